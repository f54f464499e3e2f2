/*
 * Maps a sample rate in hertz to its metric bucket by scanning a constant table.
 */
#include "media/base/sample_rates.h"

namespace media {

bool ToAudioSampleRate(int sample_rate, AudioSampleRate* asr) {
  static constexpr struct {
    int rate;
    AudioSampleRate bucket;
  } kBuckets[] = {
      {8000, k8000Hz},     {16000, k16000Hz},   {32000, k32000Hz},   {48000, k48000Hz},
      {96000, k96000Hz},   {11025, k11025Hz},   {22050, k22050Hz},   {44100, k44100Hz},
      {88200, k88200Hz},   {176400, k176400Hz}, {192000, k192000Hz}, {24000, k24000Hz},
      {384000, k384000Hz}, {768000, k768000Hz},
  };
  // Only an equal rate matches: 44100 gives k44100Hz, while 44099 runs through the whole table and
  // gives false.
  for (const auto& entry : kBuckets) {
    if (entry.rate == sample_rate) {
      *asr = entry.bucket;
      return true;
    }
  }
  return false;
}

}  // namespace media
