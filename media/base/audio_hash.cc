/*
 * Folds rendered audio into six running float sums and compares them with a printed hash by
 * numeric tolerance, not by text. Buses must arrive in stream order, since sample_count_ carries
 * the position from one Update to the next.
 */
#include "media/base/audio_hash.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/strings/stringprintf.h"
#include "media/base/audio_bus.h"

namespace media {

AudioHash::AudioHash() = default;
AudioHash::~AudioHash() = default;

void AudioHash::Update(const AudioBus* audio_bus, int frames) {
  constexpr uint32_t kSlots = 6;
  constexpr double kTwoPiSquared = 19.739208802178716;
  for (int ch = 0; ch < audio_bus->channels(); ++ch) {
    const float* channel = audio_bus->channel(ch);
    for (uint32_t i = 0; i < static_cast<uint32_t>(frames); ++i) {
      const uint32_t sample = sample_count_ + i;
      // The channel number sets the stride, so swapped channels hash differently: sample 1 lands
      // in slot 1 for channel 0 but in slot 2 for channel 1.
      const uint32_t slot = ((static_cast<uint32_t>(ch) + 1) * sample) % kSlots;
      if (ch == 0) {
        audio_hash_[slot] = static_cast<float>(
            audio_hash_[slot] + (std::sin(sample * kTwoPiSquared) + channel[i]));
      } else {
        audio_hash_[slot] += channel[i];
      }
    }
  }
  sample_count_ += static_cast<uint32_t>(frames);
}

std::string AudioHash::ToString() const {
  std::string result;
  for (float value : audio_hash_)
    result += base::StringPrintf("%.2f,", value);
  return result;
}

bool AudioHash::IsEquivalent(std::string_view other, double tolerance) const {
  const std::string text(other);
  const char* cursor = text.c_str();
  for (float value : audio_hash_) {
    char* end = nullptr;
    const float parsed = std::strtof(cursor, &end);
    if (end == cursor)
      return false;
    if (std::fabs(value - parsed) > tolerance)
      return false;
    // Steps over one separator. At the terminator it stays put, so text with fewer than six
    // numbers fails in the next strtof.
    cursor = *end ? end + 1 : end;
  }
  return true;
}

}  // namespace media
