/*
 * Formats a selection bound as text, with visibility as 1 or 0.
 */
#include "gfx/selection_bound.h"

#include "base/strings/stringprintf.h"

namespace gfx {

std::string SelectionBound::ToString() const {
  static constexpr const char* kTypes[] = {"LEFT", "RIGHT", "CENTER", "EMPTY"};
  // The names follow the enum's order; the range check keeps a stray value from indexing past the
  // table.
  const char* type = (type_ >= LEFT && type_ <= LAST) ? kTypes[type_] : "?";
  return base::StringPrintf("SelectionBound(%s, %s, %s, %s, %s, %d)", type,
                            edge_start_.ToString().c_str(), edge_end_.ToString().c_str(),
                            visible_edge_start_.ToString().c_str(),
                            visible_edge_end_.ToString().c_str(), visible_ ? 1 : 0);
}

}  // namespace gfx
