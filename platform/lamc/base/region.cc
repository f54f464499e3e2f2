/*
 * Keeps a set of pixels in a pixman 32-bit region and cuts every incoming rectangle to the
 * coordinate domain before pixman sees it. Rectangle overloads go through ToBox, and when nothing
 * is left there each operation takes its own early exit. Those that change the region then wrap
 * the box in a BoxRegion, while region overloads hand both regions straight to pixman, as both
 * already lie in the domain. Boxes come back out as gfx::Rect through FromBox. Steps that may
 * allocate are passed to CheckOp, so running out of memory ends the process instead of leaving a
 * wrong region.
 */
#include "lamc/base/region.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <utility>

#include "base/check.h"

namespace lamc {

namespace {

// The rectangle cut to the coordinate domain, as a pixman box; false when
// nothing of it remains.
bool ToBox(const gfx::Rect& rect, pixman_box32_t* box) {
  if (rect.IsEmpty())
    return false;
  // gfx::Rect keeps right() and bottom() within the int range.
  box->x1 = std::max(rect.x(), Region::kMinCoordinate);
  box->y1 = std::max(rect.y(), Region::kMinCoordinate);
  box->x2 = std::min(rect.right(), Region::kMaxCoordinate);
  box->y2 = std::min(rect.bottom(), Region::kMaxCoordinate);
  // Each edge is cut by itself, so a rectangle wholly outside ends with crossed edges: x = INT_MAX
  // - 5 with width 5 gives x1 = INT_MAX - 5 but x2 = kMaxCoordinate. On false the box holds such
  // leftovers and must not be used.
  return box->x1 < box->x2 && box->y1 < box->y2;
}

// Only boxes inside the domain reach here, so the extents fit gfx::Rect.
gfx::Rect FromBox(const pixman_box32_t& box) {
  // The widest box runs from -(1 << 30) to (1 << 30) - 1, which makes its width exactly INT_MAX; a
  // domain one pixel larger would overflow here.
  return gfx::Rect(box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
}

// pixman reports failure only when it cannot allocate.
void CheckOp(pixman_bool_t ok) {
  CHECK(ok) << "region operation ran out of memory";
}

// A one-box region on the stack for the rectangle forms of the operations.
class BoxRegion {
 public:
  // Takes only boxes that ToBox accepted, so the region made here is never empty or inverted.
  explicit BoxRegion(const pixman_box32_t& box) { pixman_region32_init_with_extents(&region_, &box); }
  ~BoxRegion() { pixman_region32_fini(&region_); }
  // A copy would share pixman's storage, and both destructors would then release it.
  BoxRegion(const BoxRegion&) = delete;
  BoxRegion& operator=(const BoxRegion&) = delete;
  pixman_region32_t* get() { return &region_; }

 private:
  pixman_region32_t region_;
};

}  // namespace

gfx::Rect Region::Iterator::operator*() const {
  return FromBox(*box_);
}

Region::Region() {
  pixman_region32_init(&region_);
}

Region::Region(const gfx::Rect& rect) {
  pixman_box32_t box;
  if (ToBox(rect, &box))
    pixman_region32_init_with_extents(&region_, &box);
  else
    pixman_region32_init(&region_);
}

Region::Region(const Region& other) {
  // pixman_region32_copy looks at what the destination already holds, so the region has to be
  // initialised first.
  pixman_region32_init(&region_);
  CheckOp(pixman_region32_copy(&region_, &other.region_));
}

Region::Region(Region&& other) noexcept {
  // The swap hands this fresh region to the source, which is thus left empty and usable.
  pixman_region32_init(&region_);
  Swap(other);
}

Region::~Region() {
  pixman_region32_fini(&region_);
}

Region& Region::operator=(const gfx::Rect& rect) {
  // The old rectangles move into tmp and are released when it goes out of scope.
  Region tmp(rect);
  Swap(tmp);
  return *this;
}

Region& Region::operator=(const Region& other) {
  if (this != &other)
    CheckOp(pixman_region32_copy(&region_, &other.region_));
  return *this;
}

Region& Region::operator=(Region&& other) noexcept {
  if (this != &other) {
    // Clearing first means that the source gets an empty region from the swap, not the old
    // rectangles. The check above keeps a self-move from wiping the region.
    Clear();
    Swap(other);
  }
  return *this;
}

// A pixman region holds no pointer into itself, so its bytes can be swapped.
void Region::Swap(Region& other) noexcept {
  std::swap(region_, other.region_);
}

void Region::Clear() {
  pixman_region32_clear(&region_);
}

bool Region::IsEmpty() const {
  return !pixman_region32_not_empty(&region_);
}

int Region::GetRegionComplexity() const {
  return pixman_region32_n_rects(&region_);
}

gfx::Rect Region::bounds() const {
  if (IsEmpty())
    return gfx::Rect();
  return FromBox(*pixman_region32_extents(&region_));
}

bool Region::Contains(const gfx::Point& point) const {
  // Right and bottom edges are exclusive, so kMaxCoordinate itself is already outside.
  if (point.x() < kMinCoordinate || point.x() >= kMaxCoordinate ||
      point.y() < kMinCoordinate || point.y() >= kMaxCoordinate) {
    return false;
  }
  return pixman_region32_contains_point(&region_, point.x(),
                                        point.y(), nullptr);
}

bool Region::Contains(const gfx::Rect& rect) const {
  pixman_box32_t box;
  if (!ToBox(rect, &box))
    return false;
  // pixman answers in, out or partly in; only a rectangle wholly covered counts here, judged by
  // its part inside the domain.
  return pixman_region32_contains_rectangle(&region_, &box) ==
         PIXMAN_REGION_IN;
}

bool Region::Contains(const Region& other) const {
  // Without this test an empty region would leave nothing after the subtraction and so count as
  // contained.
  if (other.IsEmpty())
    return false;
  // Whatever this region does not cover stays in rest: 0,0 4x4 against a region of 0,0 3x4 leaves
  // 3,0 1x4, so the answer is false.
  Region rest(other);
  rest.Subtract(*this);
  return rest.IsEmpty();
}

bool Region::Intersects(const gfx::Rect& rect) const {
  pixman_box32_t box;
  if (!ToBox(rect, &box))
    return false;
  // A partial overlap is enough, so both other answers count.
  return pixman_region32_contains_rectangle(&region_, &box) !=
         PIXMAN_REGION_OUT;
}

bool Region::Intersects(const Region& other) const {
  if (IsEmpty() || other.IsEmpty())
    return false;
  // Intersect changes its target, hence the copy.
  Region both(*this);
  both.Intersect(other);
  return !both.IsEmpty();
}

void Region::Union(const gfx::Rect& rect) {
  pixman_box32_t box;
  if (!ToBox(rect, &box))
    return;
  BoxRegion r(box);
  CheckOp(pixman_region32_union(&region_, &region_, r.get()));
}

void Region::Union(const Region& other) {
  CheckOp(pixman_region32_union(&region_, &region_, &other.region_));
}

void Region::Subtract(const gfx::Rect& rect) {
  pixman_box32_t box;
  if (!ToBox(rect, &box))
    return;
  BoxRegion r(box);
  CheckOp(pixman_region32_subtract(&region_, &region_, r.get()));
}

void Region::Subtract(const Region& other) {
  CheckOp(pixman_region32_subtract(&region_, &region_, &other.region_));
}

void Region::Intersect(const gfx::Rect& rect) {
  pixman_box32_t box;
  // Union and Subtract leave the region alone when the box is empty, but intersecting with nothing
  // must empty it.
  if (!ToBox(rect, &box)) {
    Clear();
    return;
  }
  BoxRegion r(box);
  CheckOp(pixman_region32_intersect(&region_, &region_, r.get()));
}

void Region::Intersect(const Region& other) {
  CheckOp(pixman_region32_intersect(&region_, &region_, &other.region_));
}

Region::Iterator Region::begin() const {
  int n = 0;
  const pixman_box32_t* boxes =
      pixman_region32_rectangles(&region_, &n);
  // An empty region gives null here and in end(), so the two compare equal and a loop runs zero
  // times.
  return Iterator(n > 0 ? boxes : nullptr);
}

Region::Iterator Region::end() const {
  int n = 0;
  const pixman_box32_t* boxes =
      pixman_region32_rectangles(&region_, &n);
  // Matches begin() only while the region is unchanged, since both point into the array that
  // pixman holds.
  return Iterator(n > 0 ? boxes + n : nullptr);
}

std::string Region::ToString() const {
  if (IsEmpty())
    return "empty";
  std::string out;
  for (const gfx::Rect& rect : *this) {
    if (!out.empty())
      out += " | ";
    out += rect.ToString();
  }
  return out;
}

bool operator==(const Region& a, const Region& b) {
  return pixman_region32_equal(&a.region_,
                               &b.region_);
}

std::ostream& operator<<(std::ostream& os, const Region& region) {
  return os << region.ToString();
}

}  // namespace lamc
