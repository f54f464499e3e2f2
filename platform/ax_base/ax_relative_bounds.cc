/*
 * Gives the bounds record value semantics although it owns its transform through a unique_ptr:
 * copying clones the transform, moving hands it over, and equality compares contents.
 */
#include "ax_base/ax_relative_bounds.h"

#include <utility>

namespace ui {

AXRelativeBounds::AXRelativeBounds() = default;

AXRelativeBounds::AXRelativeBounds(const AXRelativeBounds& other)
    : offset_container_id(other.offset_container_id),
      bounds(other.bounds),
      transform(other.transform
                    ? std::make_unique<gfx::Transform>(*other.transform)
                    : nullptr) {}

AXRelativeBounds& AXRelativeBounds::operator=(const AXRelativeBounds& other) {
  if (this != &other) {
    // The clone is made before anything is changed, so a failed allocation leaves the target as it
    // was.
    AXRelativeBounds copy(other);
    *this = std::move(copy);
  }
  return *this;
}

AXRelativeBounds::AXRelativeBounds(AXRelativeBounds&& other) noexcept = default;
AXRelativeBounds& AXRelativeBounds::operator=(
    AXRelativeBounds&& other) noexcept = default;
AXRelativeBounds::~AXRelativeBounds() = default;

bool operator==(const AXRelativeBounds& a, const AXRelativeBounds& b) {
  if (a.offset_container_id != b.offset_container_id || a.bounds != b.bounds)
    return false;
  // Two missing transforms are equal and one missing is not, even against an identity transform.
  // Past this point both pointers are non-null.
  if (!a.transform || !b.transform)
    return !a.transform && !b.transform;
  return *a.transform == *b.transform;
}

std::string AXRelativeBounds::ToString() const {
  std::string result =
      "offset_container_id=" + std::to_string(offset_container_id) + " " +
      bounds.ToString();
  if (transform)
    result += " transform=" + transform->ToString();
  return result;
}

}  // namespace ui
