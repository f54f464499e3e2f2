#ifndef MEDIA_WIRRA_WIRRAM_SPEECH_RECOGNITION_WIRRAM_TRAITS_H_
#define MEDIA_WIRRA_WIRRAM_SPEECH_RECOGNITION_WIRRAM_TRAITS_H_

#include <optional>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "media/wirra/wirram/media_wirram_export.h"
#include "media/wirra/wirram/speech_recognition.wirram-shared.h"
#include "media/wirra/wirram/speech_recognition_result.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Writers are the plain inverse of the readers; the readers refuse what
// breaks the timing rules and leave the output untouched then.

// Refused: a negative offset.
template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<media::wirram::HypothesisPartsDataView, media::HypothesisParts> {
  static const std::vector<std::string>& text(const media::HypothesisParts& p) { return p.text; }
  static base::TimeDelta hypothesis_part_offset(const media::HypothesisParts& p) {
    return p.hypothesis_part_offset;
  }
  static bool Read(media::wirram::HypothesisPartsDataView data, media::HypothesisParts* out);
};

// Refused: a negative or infinite start, an end before the start, and parts
// whose offsets decrease or leave 0..(end - start). An infinite end makes
// the duration infinite (the parts then only have to be in order); an
// infinite start is refused, since [infinity, infinity] has no duration.
template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<media::wirram::TimingInformationDataView, media::TimingInformation> {
  static base::TimeDelta audio_start_time(const media::TimingInformation& t) {
    return t.audio_start_time;
  }
  static base::TimeDelta audio_end_time(const media::TimingInformation& t) {
    return t.audio_end_time;
  }
  static const std::optional<std::vector<media::HypothesisParts>>& hypothesis_parts(
      const media::TimingInformation& t) {
    return t.hypothesis_parts;
  }
  static bool Read(media::wirram::TimingInformationDataView data, media::TimingInformation* out);
};

// Refused: timing information on a result that is not final.
template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<media::wirram::SpeechRecognitionResultDataView, media::SpeechRecognitionResult> {
  static const std::string& transcription(const media::SpeechRecognitionResult& r) {
    return r.transcription;
  }
  static bool is_final(const media::SpeechRecognitionResult& r) { return r.is_final; }
  static const std::optional<media::TimingInformation>& timing_information(
      const media::SpeechRecognitionResult& r) {
    return r.timing_information;
  }
  static bool Read(media::wirram::SpeechRecognitionResultDataView data,
                   media::SpeechRecognitionResult* out);
};

}  // namespace wirra

#endif  // MEDIA_WIRRA_WIRRAM_SPEECH_RECOGNITION_WIRRAM_TRAITS_H_
