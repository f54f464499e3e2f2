#ifndef AX_BASE_AX_RELATIVE_BOUNDS_H_
#define AX_BASE_AX_RELATIVE_BOUNDS_H_

#include <memory>
#include <string>

#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/transform.h"

namespace ui {

// Where a node lies: a rect relative to its offset container, mapped by an
// optional transform first. Copies copy the transform deeply.
struct AXRelativeBounds {
  AXRelativeBounds();
  AXRelativeBounds(const AXRelativeBounds& other);
  AXRelativeBounds& operator=(const AXRelativeBounds& other);
  AXRelativeBounds(AXRelativeBounds&& other) noexcept;
  AXRelativeBounds& operator=(AXRelativeBounds&& other) noexcept;
  ~AXRelativeBounds();

  friend bool operator==(const AXRelativeBounds& a, const AXRelativeBounds& b);

  // "offset_container_id=5 (0,0) 10x10" with " transform=..." when present.
  std::string ToString() const;

  // -1 when the bounds are relative to the tree's root.
  int32_t offset_container_id = -1;
  gfx::RectF bounds;
  std::unique_ptr<gfx::Transform> transform;
};

}  // namespace ui

#endif  // AX_BASE_AX_RELATIVE_BOUNDS_H_
