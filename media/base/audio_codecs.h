/*
 * Declares the audio codec and profile enumerations and the functions that convert between them
 * and text.
 */
#ifndef MEDIA_BASE_AUDIO_CODECS_H_
#define MEDIA_BASE_AUDIO_CODECS_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "media/base/media_export.h"

namespace media {

// The numbers are written out, so appending a codec leaves the existing values unchanged.
enum class AudioCodec : int32_t {
  kUnknown = 0,
  kAAC = 1,
  kMP3 = 2,
  kPCM = 3,
  kVorbis = 4,
  kFLAC = 5,
  kAMR_NB = 6,
  kAMR_WB = 7,
  kPCM_MULAW = 8,
  kGSM_MS = 9,
  kPCM_S16BE = 10,
  kPCM_S24BE = 11,
  kOpus = 12,
  kEAC3 = 13,
  kPCM_ALAW = 14,
  kALAC = 15,
  kAC3 = 16,
  kMpegHAudio = 17,
  kDTS = 18,
  kDTSXP2 = 19,
  // An alias of the last codec, not a codec of its own; it has to move when one is appended.
  kMaxValue = kDTSXP2,
};

enum class AudioCodecProfile : int32_t {
  kUnknown = 0,
  kXHE_AAC = 1,
  kMaxValue = kXHE_AAC,
};

// "aac", "pcm" ...; values outside the enumeration are "pcm" too.
MEDIA_EXPORT std::string GetCodecName(AudioCodec codec);
MEDIA_EXPORT std::string GetProfileName(AudioCodecProfile profile);
MEDIA_EXPORT std::ostream& operator<<(std::ostream& os, const AudioCodec& codec);
// Whole-string, case-sensitive; kUnknown when nothing matches.
MEDIA_EXPORT AudioCodec StringToAudioCodec(std::string_view codec_id);

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_CODECS_H_
