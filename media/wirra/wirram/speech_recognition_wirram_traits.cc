/*
 * Turns received speech recognition records back into value types, refusing those that break the
 * timing rules. The readers nest: reading a result reads its timing, which reads its parts. Each
 * one reads into locals and assigns the output only after its last check, so a failure leaves it
 * unchanged.
 */
#include "media/wirra/wirram/speech_recognition_wirram_traits.h"

#include <utility>

#include "media/wirra/wirram/speech_recognition.wirram.h"

namespace wirra {

bool StructTraits<media::wirram::HypothesisPartsDataView, media::HypothesisParts>::Read(
    media::wirram::HypothesisPartsDataView data,
    media::HypothesisParts* out) {
  std::vector<std::string> text;
  base::TimeDelta offset;
  if (!data.ReadText(&text) || !data.ReadHypothesisPartOffset(&offset) || offset.is_negative())
    return false;
  out->text = std::move(text);
  out->hypothesis_part_offset = offset;
  return true;
}

bool StructTraits<media::wirram::TimingInformationDataView, media::TimingInformation>::Read(
    media::wirram::TimingInformationDataView data,
    media::TimingInformation* out) {
  base::TimeDelta start, end;
  std::optional<std::vector<media::HypothesisParts>> parts;
  if (!data.ReadAudioStartTime(&start) || !data.ReadAudioEndTime(&end) ||
      !data.ReadHypothesisParts(&parts)) {
    return false;
  }
  if (start.is_negative() || start.is_inf() || end < start)
    return false;
  if (parts && !parts->empty()) {
    // Start is finite here, so the subtraction cannot meet two infinities.
    const base::TimeDelta duration = end.is_max() ? base::TimeDelta::Max() : end - start;
    base::TimeDelta bound;
    for (const media::HypothesisParts& part : *parts) {
      // The bound starts at zero and then follows the previous offset, so equal offsets pass. For
      // 10 to 30 the duration is 20: an offset of 20 passes and 21 fails.
      if (part.hypothesis_part_offset < bound || part.hypothesis_part_offset > duration)
        return false;
      bound = part.hypothesis_part_offset;
    }
  }
  out->audio_start_time = start;
  out->audio_end_time = end;
  out->hypothesis_parts = std::move(parts);
  return true;
}

bool StructTraits<media::wirram::SpeechRecognitionResultDataView,
                  media::SpeechRecognitionResult>::Read(
    media::wirram::SpeechRecognitionResultDataView data,
    media::SpeechRecognitionResult* out) {
  std::string transcription;
  std::optional<media::TimingInformation> timing;
  if (!data.ReadTranscription(&transcription) || !data.ReadTimingInformation(&timing))
    return false;
  // A final result may still come without timing; only the reverse is refused.
  if (!data.is_final() && timing)
    return false;
  out->transcription = std::move(transcription);
  out->is_final = data.is_final();
  out->timing_information = std::move(timing);
  return true;
}

}  // namespace wirra
