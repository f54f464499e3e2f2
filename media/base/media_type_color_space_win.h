#ifndef MEDIA_BASE_MEDIA_TYPE_COLOR_SPACE_WIN_H_
#define MEDIA_BASE_MEDIA_TYPE_COLOR_SPACE_WIN_H_

#include "media/base/media_export.h"
#include "media/base/media_type_color_space.h"

struct IMFMediaType;

namespace media {

// The four colour attributes of a Media Foundation media type: its video
// primaries, transfer function, YUV matrix and nominal range, each read as
// a 32-bit value. An attribute the type lacks, or holds as another kind of
// value, is absent; so is every attribute of a null type.
MEDIA_EXPORT MediaTypeColorAttributes GetMediaTypeColorAttributes(IMFMediaType* media_type);

// The colour space the media type describes.
inline gfx::ColorSpace GetMediaTypeColorSpace(IMFMediaType* media_type) {
  return GetMediaTypeColorSpace(GetMediaTypeColorAttributes(media_type));
}

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_TYPE_COLOR_SPACE_WIN_H_
