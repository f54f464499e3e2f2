#ifndef LAMC_BASE_REGION_H_
#define LAMC_BASE_REGION_H_

#include <pixman.h>

#include <cstddef>
#include <iosfwd>
#include <iterator>
#include <string>

#include "gfx/geometry/point.h"
#include "gfx/geometry/rect.h"

namespace lamc {

// A set of integer pixels, kept as y-x banded rectangles (pixman regions).
//
// Coordinate domain: a region only holds pixels whose x and y lie in
// [kMinCoordinate, kMaxCoordinate). Every rectangle passed in, to any
// operation or query, is first intersected with that square, so that the
// bounds of any region span at most INT_MAX and are always a valid
// gfx::Rect. Rectangles reaching past the domain (saturated mappings, for
// instance) thus behave as if cut at its edge; a point outside it is never
// contained.
class Region {
 public:
  static constexpr int kMinCoordinate = -(1 << 30);
  static constexpr int kMaxCoordinate = (1 << 30) - 1;

  // Forward iteration over the rectangles, top band first and left to right
  // within a band. The region must outlive the iterator and stay unchanged.
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = gfx::Rect;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = gfx::Rect;

    Iterator() = default;
    gfx::Rect operator*() const;
    Iterator& operator++() {
      ++box_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++box_;
      return old;
    }
    friend bool operator==(const Iterator&, const Iterator&) = default;

   private:
    friend class Region;
    explicit Iterator(const pixman_box32_t* box) : box_(box) {}
    const pixman_box32_t* box_ = nullptr;
  };

  Region();
  Region(const gfx::Rect& rect);  // NOLINT: implicit, like a one-rect region.
  Region(const Region& other);
  Region(Region&& other) noexcept;
  ~Region();

  Region& operator=(const gfx::Rect& rect);
  Region& operator=(const Region& other);
  Region& operator=(Region&& other) noexcept;

  void Swap(Region& other) noexcept;
  void Clear();
  bool IsEmpty() const;
  // The number of rectangles.
  int GetRegionComplexity() const;
  // The bounding box; empty (0, 0, 0, 0) for an empty region.
  gfx::Rect bounds() const;

  bool Contains(const gfx::Point& point) const;
  // An empty rectangle or region is never contained.
  bool Contains(const gfx::Rect& rect) const;
  bool Contains(const Region& other) const;
  bool Intersects(const gfx::Rect& rect) const;
  bool Intersects(const Region& other) const;

  void Union(const gfx::Rect& rect);
  void Union(const Region& other);
  void Subtract(const gfx::Rect& rect);
  void Subtract(const Region& other);
  void Intersect(const gfx::Rect& rect);
  void Intersect(const Region& other);

  Iterator begin() const;
  Iterator end() const;

  // The rectangles in iteration order, each as gfx::Rect::ToString, joined
  // by " | "; "empty" for an empty region.
  std::string ToString() const;

  friend bool operator==(const Region& a, const Region& b);

 private:
  pixman_region32_t region_;
};

std::ostream& operator<<(std::ostream& os, const Region& region);

}  // namespace lamc

#endif  // LAMC_BASE_REGION_H_
