/*
 * Renders a reference edge as text, with the stream operator reusing ToString so both forms match.
 */
#include "components/zell/service/surfaces/surface_reference.h"

namespace zell {

std::string SurfaceReference::ToString() const {
  return "SurfaceReference(" + parent_id_.ToString() + ", " + child_id_.ToString() + ")";
}

std::ostream& operator<<(std::ostream& out, const SurfaceReference& ref) {
  return out << ref.ToString();
}

}  // namespace zell
