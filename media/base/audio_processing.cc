/*
 * Prints the processing switches as one line of labelled yes or no values.
 */
#include "media/base/audio_processing.h"

namespace media {

// Default settings begin "aec: yes, ns: yes". A new switch needs its own lines here, and the order
// differs from the declaration: stereo mirroring comes last.
std::string AudioProcessingSettings::ToString() const {
  auto yes_no = [](bool value) { return value ? "yes" : "no"; };
  std::string out;
  out += "aec: ";
  out += yes_no(echo_cancellation);
  out += ", ns: ";
  out += yes_no(noise_suppression);
  out += ", transient ns: ";
  out += yes_no(transient_noise_suppression);
  out += ", gain control: ";
  out += yes_no(automatic_gain_control);
  out += ", high pass filter: ";
  out += yes_no(high_pass_filter);
  out += ", multichannel capture processing: ";
  out += yes_no(multi_channel_capture_processing);
  out += ", force apm creation: ";
  out += yes_no(force_apm_creation);
  out += ", stereo mirroring: ";
  out += yes_no(stereo_mirroring);
  return out;
}

}  // namespace media
