#ifndef MEDIA_BASE_MEDIA_UTIL_H_
#define MEDIA_BASE_MEDIA_UTIL_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/time/time.h"
#include "media/base/audio_codecs.h"
#include "media/base/audio_parameters.h"
#include "media/base/media_export.h"

namespace media {

enum class MediaContentType : int32_t { kPersistent = 0, kTransient = 1 };

// Transient for non-zero durations up to five seconds (negative ones and the
// no-timestamp marker included), persistent otherwise.
MEDIA_EXPORT MediaContentType DurationToMediaContentType(base::TimeDelta duration);

MEDIA_EXPORT std::vector<uint8_t> EmptyExtraData();

// The output bitstream format of a pass-through codec (E-AC-3, AC-3, DTS,
// DTS:X profile 2); AUDIO_FAKE (no bitstream format) for other codecs.
MEDIA_EXPORT AudioParameters::Format ConvertAudioCodecToBitstreamFormat(AudioCodec codec);

// hash = hash x 33 + byte over the bytes, from `seed`, wrapping in 32 bits.
MEDIA_EXPORT uint32_t DJB2Hash(const void* data, size_t length, uint32_t seed);

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_UTIL_H_
