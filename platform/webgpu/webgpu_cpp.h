#ifndef WEBGPU_WEBGPU_CPP_H_
#define WEBGPU_WEBGPU_CPP_H_

#include <utility>

#include "webgpu/webgpu.h"

namespace wgpu {

// Owns one reference to a WGPUDevice: construction from a handle adds one,
// destruction drops it.
class Device {
 public:
  Device() = default;
  explicit Device(WGPUDevice device) : device_(device) {
    if (device_)
      wgpuDeviceReference(device_);
  }
  Device(const Device& other) : Device(other.device_) {}
  Device(Device&& other) noexcept : device_(std::exchange(other.device_, nullptr)) {}
  Device& operator=(Device other) noexcept {
    std::swap(device_, other.device_);
    return *this;
  }
  ~Device() {
    if (device_)
      wgpuDeviceRelease(device_);
  }

  WGPUDevice Get() const { return device_; }
  explicit operator bool() const { return device_ != nullptr; }

 private:
  WGPUDevice device_ = nullptr;
};

}  // namespace wgpu

#endif  // WEBGPU_WEBGPU_CPP_H_
