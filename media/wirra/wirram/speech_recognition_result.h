#ifndef MEDIA_WIRRA_WIRRAM_SPEECH_RECOGNITION_RESULT_H_
#define MEDIA_WIRRA_WIRRAM_SPEECH_RECOGNITION_RESULT_H_

#include <optional>
#include <string>
#include <vector>

#include "base/time/time.h"

namespace media {

// The value types that speech recognition results travel as. Equality is
// field by field; lists compare element by element, and an absent
// optional equals only another absent one.

// Words of a hypothesis and where in the audio they start.
struct HypothesisParts {
  std::vector<std::string> text;
  base::TimeDelta hypothesis_part_offset;

  friend bool operator==(const HypothesisParts&, const HypothesisParts&) = default;
};

// The stretch of audio a final result covers, with its parts in order.
struct TimingInformation {
  base::TimeDelta audio_start_time;
  base::TimeDelta audio_end_time;
  std::optional<std::vector<HypothesisParts>> hypothesis_parts;

  friend bool operator==(const TimingInformation&, const TimingInformation&) = default;
};

struct SpeechRecognitionResult {
  std::string transcription;
  bool is_final = false;
  // Only final results have timing.
  std::optional<TimingInformation> timing_information;

  friend bool operator==(const SpeechRecognitionResult&, const SpeechRecognitionResult&) = default;
};

}  // namespace media

#endif  // MEDIA_WIRRA_WIRRAM_SPEECH_RECOGNITION_RESULT_H_
