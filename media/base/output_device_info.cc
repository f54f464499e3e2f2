/*
 * Builds the result of a device lookup and prints it. The shorter constructors delegate to the
 * longest one, so the fields are set in one place.
 */
#include "media/base/output_device_info.h"

namespace media {

OutputDeviceInfo::OutputDeviceInfo() : OutputDeviceInfo(OUTPUT_DEVICE_STATUS_ERROR_INTERNAL) {}

// For results without a device: the ID is empty and the parameters are the unavailable
// placeholder.
OutputDeviceInfo::OutputDeviceInfo(OutputDeviceStatus device_status)
    : OutputDeviceInfo(std::string(), device_status, AudioParameters::UnavailableDeviceParams()) {}

OutputDeviceInfo::OutputDeviceInfo(const std::string& device_id,
                                   OutputDeviceStatus device_status,
                                   const AudioParameters& output_params)
    : device_id_(device_id), device_status_(device_status), output_params_(output_params) {}

OutputDeviceInfo::OutputDeviceInfo(const OutputDeviceInfo&) = default;
OutputDeviceInfo& OutputDeviceInfo::operator=(const OutputDeviceInfo&) = default;
OutputDeviceInfo::~OutputDeviceInfo() = default;

// The status is printed as its number, for example "device_status: 4" for an internal error.
std::string OutputDeviceInfo::AsHumanReadableString() const {
  return "device_id: " + device_id_ +
         " device_status: " + std::to_string(static_cast<int>(device_status_)) +
         " output_params: [ " + output_params_.AsHumanReadableString() + " ]";
}

}  // namespace media
