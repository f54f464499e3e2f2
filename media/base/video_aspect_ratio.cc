#include "media/base/video_aspect_ratio.h"

#include <cmath>
#include <limits>

namespace media {

VideoAspectRatio VideoAspectRatio::PAR(int width, int height) {
  return VideoAspectRatio(Type::kPixel, width, height);
}

VideoAspectRatio VideoAspectRatio::DAR(int width, int height) {
  return VideoAspectRatio(Type::kDisplay, width, height);
}

VideoAspectRatio::VideoAspectRatio(Type type, int width, int height) : type_(type) {
  aspect_ratio_ = height ? static_cast<double>(width) / height : 0.0;
}

VideoAspectRatio::VideoAspectRatio(const gfx::Rect& visible_rect, const gfx::Size& natural_size)
    : type_(Type::kPixel) {
  const double w = static_cast<double>(visible_rect.width());
  const double h = static_cast<double>(visible_rect.height());
  const double nw = static_cast<double>(natural_size.width());
  const double nh = static_cast<double>(natural_size.height());
  const double denominator = nh * w;
  aspect_ratio_ = denominator ? (nw * h) / denominator : 0.0;
}

bool VideoAspectRatio::IsValid() const {
  return std::isfinite(aspect_ratio_) && aspect_ratio_ > 0.0;
}

gfx::Size VideoAspectRatio::GetNaturalSize(const gfx::Rect& visible_rect) const {
  if (!IsValid() || visible_rect.IsEmpty())
    return visible_rect.size();
  double w = visible_rect.width();
  double h = visible_rect.height();
  if (type_ == Type::kPixel) {
    if (aspect_ratio_ >= 1.0)
      w *= aspect_ratio_;
    else
      h /= aspect_ratio_;
  } else {
    if (aspect_ratio_ >= w / h)
      w = h * aspect_ratio_;
    else
      h = w / aspect_ratio_;
  }
  w = std::round(w);
  h = std::round(h);
  constexpr double kMax = std::numeric_limits<int>::max();
  if (w < 1.0 || w > kMax || h < 1.0 || h > kMax)
    return visible_rect.size();
  return gfx::Size(static_cast<int>(w), static_cast<int>(h));
}

}  // namespace media
