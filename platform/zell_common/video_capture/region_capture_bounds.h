#ifndef ZELL_COMMON_VIDEO_CAPTURE_REGION_CAPTURE_BOUNDS_H_
#define ZELL_COMMON_VIDEO_CAPTURE_REGION_CAPTURE_BOUNDS_H_

#include <string>

#include "base/containers/flat_map.h"
#include "base/token.h"
#include "gfx/geometry/rect.h"

namespace zell {

// The regions of a frame that a capturer may crop to: for each crop id, its
// rectangle in the frame's root render pass. Ordered by crop id (its high
// word, then its low word).
class RegionCaptureBounds {
 public:
  using Map = base::flat_map<base::Token, gfx::Rect>;

  RegionCaptureBounds();
  explicit RegionCaptureBounds(Map bounds);
  RegionCaptureBounds(const RegionCaptureBounds&);
  RegionCaptureBounds(RegionCaptureBounds&&) noexcept;
  RegionCaptureBounds& operator=(const RegionCaptureBounds&);
  RegionCaptureBounds& operator=(RegionCaptureBounds&&) noexcept;
  ~RegionCaptureBounds();

  // A shared empty value.
  static const RegionCaptureBounds& Empty();

  // Sets (or replaces) the rectangle of |crop_id|.
  void Set(const base::Token& crop_id, const gfx::Rect& region);
  void Reset() { bounds_.clear(); }
  bool empty() const { return bounds_.empty(); }
  const Map& bounds() const { return bounds_; }

  // "RegionCaptureBounds{<crop id>: <rect>, ...}".
  std::string ToString() const;

  friend bool operator==(const RegionCaptureBounds&, const RegionCaptureBounds&) = default;

 private:
  Map bounds_;
};

}  // namespace zell

#endif  // ZELL_COMMON_VIDEO_CAPTURE_REGION_CAPTURE_BOUNDS_H_
