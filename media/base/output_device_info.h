/*
 * Holds the outcome of an audio output device lookup as a status, a device ID and audio
 * parameters. The fields are set at construction and change only by assignment from another
 * object.
 */
#ifndef MEDIA_BASE_OUTPUT_DEVICE_INFO_H_
#define MEDIA_BASE_OUTPUT_DEVICE_INFO_H_

#include <cstdint>
#include <string>

#include "media/base/audio_parameters.h"
#include "media/base/media_export.h"

namespace media {

// The values are written out and the underlying type is fixed, so the numbers stay the same when
// the list is edited.
enum OutputDeviceStatus : int32_t {
  OUTPUT_DEVICE_STATUS_OK = 0,
  OUTPUT_DEVICE_STATUS_ERROR_NOT_FOUND = 1,
  OUTPUT_DEVICE_STATUS_ERROR_NOT_AUTHORIZED = 2,
  OUTPUT_DEVICE_STATUS_ERROR_TIMED_OUT = 3,
  OUTPUT_DEVICE_STATUS_ERROR_INTERNAL = 4,
  // An alias of the last status; it must move along when a higher value is added.
  OUTPUT_DEVICE_STATUS_MAX = OUTPUT_DEVICE_STATUS_ERROR_INTERNAL,
};

// The result of looking up an audio output device.
class MEDIA_EXPORT OutputDeviceInfo {
 public:
  // Status "internal error".
  OutputDeviceInfo();
  explicit OutputDeviceInfo(OutputDeviceStatus device_status);
  OutputDeviceInfo(const std::string& device_id,
                   OutputDeviceStatus device_status,
                   const AudioParameters& output_params);
  OutputDeviceInfo(const OutputDeviceInfo&);
  OutputDeviceInfo& operator=(const OutputDeviceInfo&);
  ~OutputDeviceInfo();

  // The reference stays valid only as long as this object does.
  const std::string& device_id() const { return device_id_; }
  OutputDeviceStatus device_status() const { return device_status_; }
  const AudioParameters& output_params() const { return output_params_; }
  std::string AsHumanReadableString() const;

 private:
  std::string device_id_;
  OutputDeviceStatus device_status_;
  AudioParameters output_params_;
};

}  // namespace media

#endif  // MEDIA_BASE_OUTPUT_DEVICE_INFO_H_
