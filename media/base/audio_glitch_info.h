#ifndef MEDIA_BASE_AUDIO_GLITCH_INFO_H_
#define MEDIA_BASE_AUDIO_GLITCH_INFO_H_

#include <cstdint>
#include <string>

#include "base/time/time.h"
#include "media/base/media_export.h"

namespace media {

// Count and total duration of audio glitches.
struct MEDIA_EXPORT AudioGlitchInfo {
  class Accumulator;

  std::string ToString() const;
  // Durations add saturating, counts add.
  AudioGlitchInfo& operator+=(const AudioGlitchInfo& other);

  base::TimeDelta duration;
  uint32_t count = 0;
};

// Sums glitch information until it is taken.
class MEDIA_EXPORT AudioGlitchInfo::Accumulator {
 public:
  void Add(const AudioGlitchInfo& info) { pending_ += info; }
  AudioGlitchInfo GetAndReset();

 private:
  AudioGlitchInfo pending_;
};

MEDIA_EXPORT bool operator==(const AudioGlitchInfo& a, const AudioGlitchInfo& b);

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_GLITCH_INFO_H_
