/*
 * Maps two audio processing structs to and from their wirra messages. For sending, static getters
 * supply the field values from a const struct; for receiving, Read copies them from the data view
 * into a struct the caller provides. The optional measurements travel as a flag and a plain
 * double, while the settings are bools copied one to one. Both Read methods return true on every
 * path, so neither refuses a message.
 */
#ifndef MEDIA_WIRRA_WIRRAM_AUDIO_PROCESSING_WIRRAM_TRAITS_H_
#define MEDIA_WIRRA_WIRRAM_AUDIO_PROCESSING_WIRRAM_TRAITS_H_

#include "media/base/audio_processing.h"
#include "media/wirra/wirram/audio_processing.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// A measurement is present exactly when its flag is set, whatever its
// double holds.
template <>
struct StructTraits<media::wirram::AudioProcessingStatsDataView, media::AudioProcessingStats> {
  using S = media::AudioProcessingStats;
  static bool has_echo_return_loss(const S& s) { return s.echo_return_loss.has_value(); }
  static bool has_echo_return_loss_enhancement(const S& s) {
    return s.echo_return_loss_enhancement.has_value();
  }
  // A missing measurement goes out as 0 with its flag false, and a measured 0 goes out as 0 with
  // its flag true, so the flag alone tells them apart.
  static double echo_return_loss(const S& s) { return s.echo_return_loss.value_or(0); }
  static double echo_return_loss_enhancement(const S& s) {
    return s.echo_return_loss_enhancement.value_or(0);
  }
  // Both fields are assigned whether or not their flag is set, so a measurement already in `*out`
  // does not survive a message without one.
  static bool Read(media::wirram::AudioProcessingStatsDataView data, S* out) {
    out->echo_return_loss =
        data.has_echo_return_loss() ? std::optional<double>(data.echo_return_loss()) : std::nullopt;
    out->echo_return_loss_enhancement =
        data.has_echo_return_loss_enhancement()
            ? std::optional<double>(data.echo_return_loss_enhancement())
            : std::nullopt;
    return true;
  }
};

// A new setting needs a getter and a line in Read. Without the line in Read, the received struct
// would silently keep whatever value it had before.
template <>
struct StructTraits<media::wirram::AudioProcessingSettingsDataView,
                    media::AudioProcessingSettings> {
  using S = media::AudioProcessingSettings;
  static bool echo_cancellation(const S& s) { return s.echo_cancellation; }
  static bool noise_suppression(const S& s) { return s.noise_suppression; }
  static bool transient_noise_suppression(const S& s) { return s.transient_noise_suppression; }
  static bool automatic_gain_control(const S& s) { return s.automatic_gain_control; }
  static bool high_pass_filter(const S& s) { return s.high_pass_filter; }
  static bool multi_channel_capture_processing(const S& s) {
    return s.multi_channel_capture_processing;
  }
  static bool stereo_mirroring(const S& s) { return s.stereo_mirroring; }
  static bool force_apm_creation(const S& s) { return s.force_apm_creation; }
  static bool Read(media::wirram::AudioProcessingSettingsDataView data, S* out) {
    out->echo_cancellation = data.echo_cancellation();
    out->noise_suppression = data.noise_suppression();
    out->transient_noise_suppression = data.transient_noise_suppression();
    out->automatic_gain_control = data.automatic_gain_control();
    out->high_pass_filter = data.high_pass_filter();
    out->multi_channel_capture_processing = data.multi_channel_capture_processing();
    out->stereo_mirroring = data.stereo_mirroring();
    out->force_apm_creation = data.force_apm_creation();
    return true;
  }
};

}  // namespace wirra

#endif  // MEDIA_WIRRA_WIRRAM_AUDIO_PROCESSING_WIRRAM_TRAITS_H_
