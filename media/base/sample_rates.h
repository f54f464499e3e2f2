#ifndef MEDIA_BASE_SAMPLE_RATES_H_
#define MEDIA_BASE_SAMPLE_RATES_H_

#include <cstdint>

#include "media/base/media_export.h"

namespace media {

// Metric buckets of the usual sample rates.
enum AudioSampleRate : int32_t {
  k8000Hz = 0,
  k16000Hz = 1,
  k32000Hz = 2,
  k48000Hz = 3,
  k96000Hz = 4,
  k11025Hz = 5,
  k22050Hz = 6,
  k44100Hz = 7,
  k88200Hz = 8,
  k176400Hz = 9,
  k192000Hz = 10,
  k24000Hz = 11,
  k384000Hz = 12,
  k768000Hz = 13,
  kAudioSampleRateMax = k768000Hz,
};

// True and the bucket for a rate of the table; false, `asr` untouched,
// otherwise.
MEDIA_EXPORT bool ToAudioSampleRate(int sample_rate, AudioSampleRate* asr);

}  // namespace media

#endif  // MEDIA_BASE_SAMPLE_RATES_H_
