/*
 * Prints a subtree id as an unsigned decimal, 0 included, and streams the same text.
 */
#include "zell_common/surfaces/subtree_capture_id.h"

#include <ostream>

#include "base/strings/stringprintf.h"

namespace zell {

std::string SubtreeCaptureId::ToString() const {
  return base::StringPrintf("SubtreeCaptureId(%u)", subtree_id_);
}

std::ostream& operator<<(std::ostream& out, const SubtreeCaptureId& id) {
  return out << id.ToString();
}

}  // namespace zell
