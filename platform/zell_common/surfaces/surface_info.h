#ifndef ZELL_COMMON_SURFACES_SURFACE_INFO_H_
#define ZELL_COMMON_SURFACES_SURFACE_INFO_H_

#include <iosfwd>
#include <string>

#include "gfx/geometry/size.h"
#include "zell_common/surfaces/surface_id.h"

namespace zell {

// A surface with the device scale factor and pixel size of its frames.
class SurfaceInfo {
 public:
  SurfaceInfo() = default;
  SurfaceInfo(const SurfaceId& id,
              float device_scale_factor,
              const gfx::Size& size_in_pixels)
      : id_(id),
        device_scale_factor_(device_scale_factor),
        size_in_pixels_(size_in_pixels) {}

  // A valid id, a non-zero scale factor and a non-empty size.
  bool is_valid() const {
    return id_.is_valid() && device_scale_factor_ != 0.0f &&
           !size_in_pixels_.IsEmpty();
  }

  const SurfaceId& id() const { return id_; }
  float device_scale_factor() const { return device_scale_factor_; }
  const gfx::Size& size_in_pixels() const { return size_in_pixels_; }

  // "SurfaceInfo(<id>, <scale factor>, <width>x<height>)".
  std::string ToString() const;

  friend bool operator==(const SurfaceInfo&, const SurfaceInfo&) = default;

 private:
  SurfaceId id_;
  float device_scale_factor_ = 1.0f;
  gfx::Size size_in_pixels_;
};

std::ostream& operator<<(std::ostream& out, const SurfaceInfo& info);

}  // namespace zell

#endif  // ZELL_COMMON_SURFACES_SURFACE_INFO_H_
