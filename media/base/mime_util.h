#ifndef MEDIA_BASE_MIME_UTIL_H_
#define MEDIA_BASE_MIME_UTIL_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "media/base/audio_codecs.h"
#include "media/base/media_export.h"
#include "media/base/video_codecs.h"
#include "media/base/video_color_space.h"

namespace media {

enum class SupportsType : int32_t {
  kNotSupported = 0,
  kSupported = 1,
  kMaybeSupported = 2,
};

// MIME types are compared in ASCII lower case; codec strings case-sensitively.
MEDIA_EXPORT bool IsSupportedMediaMimeType(std::string_view mime_type);
MEDIA_EXPORT SupportsType IsSupportedMediaFormat(std::string_view mime_type,
                                                 const std::vector<std::string>& codecs);
// Splits a codecs parameter: outer double quotes dropped, pieces trimmed,
// empty pieces kept (an empty value gives no piece).
MEDIA_EXPORT void SplitCodecs(std::string_view codecs, std::vector<std::string>* codecs_out);
// Cuts each string at its first '.'.
MEDIA_EXPORT void StripCodecs(std::vector<std::string>* codecs);
// An empty `mime_type` parses the codec string on its own.
MEDIA_EXPORT bool ParseVideoCodecString(std::string_view mime_type,
                                        std::string_view codec_id,
                                        bool* out_is_ambiguous,
                                        VideoCodec* out_codec,
                                        VideoCodecProfile* out_profile,
                                        uint8_t* out_level,
                                        VideoColorSpace* out_color_space);
MEDIA_EXPORT bool ParseAudioCodecString(std::string_view mime_type,
                                        std::string_view codec_id,
                                        bool* out_is_ambiguous,
                                        AudioCodec* out_codec);

}  // namespace media

#endif  // MEDIA_BASE_MIME_UTIL_H_
