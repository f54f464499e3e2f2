/*
 * Adds up glitch counts and durations, hands the running total over through the accumulator, and
 * prints or compares it.
 */
#include "media/base/audio_glitch_info.h"

#include "base/strings/stringprintf.h"

namespace media {

AudioGlitchInfo AudioGlitchInfo::Accumulator::GetAndReset() {
  AudioGlitchInfo result = pending_;
  // Back to zero, so a glitch is reported once: a second call with no Add in between returns count
  // 0.
  pending_ = AudioGlitchInfo();
  return result;
}

std::string AudioGlitchInfo::ToString() const {
  return base::StringPrintf("duration (ms): %lld, count: %u",
                            static_cast<long long>(duration.InMilliseconds()), count);
}

AudioGlitchInfo& AudioGlitchInfo::operator+=(const AudioGlitchInfo& other) {
  duration += other.duration;
  count += other.count;
  return *this;
}

bool operator==(const AudioGlitchInfo& a, const AudioGlitchInfo& b) {
  return a.duration == b.duration && a.count == b.count;
}

}  // namespace media
