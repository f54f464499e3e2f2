#ifndef MEDIA_BASE_MEDIA_TYPE_COLOR_SPACE_H_
#define MEDIA_BASE_MEDIA_TYPE_COLOR_SPACE_H_

#include <cstdint>
#include <optional>

#include "gfx/color_space.h"
#include "media/base/media_export.h"

namespace media {

// The four colour attributes of a platform media type (primaries, transfer
// function, YUV matrix, nominal range) in the platform's own numbering; an
// attribute that could not be read is absent.
struct MediaTypeColorAttributes {
  std::optional<uint32_t> primaries;
  std::optional<uint32_t> transfer;
  std::optional<uint32_t> matrix;
  std::optional<uint32_t> nominal_range;
};

// Maps the attributes to H.273 code points and then to a colour space, with
// unknown parts guessed from the known ones. The hybrid log-gamma transfer
// is kept as HLG.
MEDIA_EXPORT gfx::ColorSpace GetMediaTypeColorSpace(const MediaTypeColorAttributes& attributes);

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_TYPE_COLOR_SPACE_H_
