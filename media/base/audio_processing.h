#ifndef MEDIA_BASE_AUDIO_PROCESSING_H_
#define MEDIA_BASE_AUDIO_PROCESSING_H_

#include <optional>
#include <string>

#include "media/base/media_export.h"

namespace media {

// Echo measurements of capture-side audio processing, in dB; absent until
// the processing has measured them.
struct MEDIA_EXPORT AudioProcessingStats {
  std::optional<double> echo_return_loss;
  std::optional<double> echo_return_loss_enhancement;
};

// Switches of capture-side audio processing.
struct MEDIA_EXPORT AudioProcessingSettings {
  bool echo_cancellation = true;
  bool noise_suppression = true;
  bool transient_noise_suppression = true;
  bool automatic_gain_control = true;
  bool high_pass_filter = true;
  bool multi_channel_capture_processing = true;
  bool stereo_mirroring = false;
  bool force_apm_creation = true;

  std::string ToString() const;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_PROCESSING_H_
