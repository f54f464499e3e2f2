#ifndef MEDIA_BASE_VIDEO_ASPECT_RATIO_H_
#define MEDIA_BASE_VIDEO_ASPECT_RATIO_H_

#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "media/base/media_export.h"

namespace media {

// A pixel or display aspect ratio; the ratio is 0 when built from a zero
// denominator (and is then not valid).
class MEDIA_EXPORT VideoAspectRatio {
 public:
  static VideoAspectRatio PAR(int width, int height);
  static VideoAspectRatio DAR(int width, int height);

  VideoAspectRatio() = default;
  // The pixel ratio that maps `visible_rect` to `natural_size`.
  VideoAspectRatio(const gfx::Rect& visible_rect, const gfx::Size& natural_size);

  bool IsValid() const;
  // The size at which `visible_rect` is shown: it only grows, never shrinks.
  // The visible size when the ratio is not valid or the result is out of
  // range.
  gfx::Size GetNaturalSize(const gfx::Rect& visible_rect) const;

  friend bool operator==(const VideoAspectRatio&, const VideoAspectRatio&) = default;

 private:
  enum class Type { kDisplay = 0, kPixel = 1 };
  VideoAspectRatio(Type type, int width, int height);

  Type type_ = Type::kDisplay;
  double aspect_ratio_ = 0.0;
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_ASPECT_RATIO_H_
