/*
 * Implements the device as a reference count, a lost flag and an error callback. Losing a device
 * and freeing it are separate: wgpuDeviceDestroy only sets the flag, and the memory goes with the
 * last wgpuDeviceRelease.
 */
#include "webgpu/webgpu.h"

#include <atomic>

#include "base/check.h"
#include "base/check_op.h"

struct WGPUDeviceImpl {
  std::atomic<int> references{1};
  std::atomic<bool> lost{false};
  WGPUErrorCallback error_callback = nullptr;
  void* error_userdata = nullptr;
};

WGPUDevice wgpuCreateInProcessDevice(void) {
  return new WGPUDeviceImpl;
}

void wgpuDeviceReference(WGPUDevice device) {
  CHECK(device);
  device->references.fetch_add(1, std::memory_order_relaxed);
}

void wgpuDeviceRelease(WGPUDevice device) {
  CHECK(device);
  int previous = device->references.fetch_sub(1, std::memory_order_acq_rel);
  CHECK_GT(previous, 0);
  if (previous == 1)
    delete device;
}

void wgpuDeviceDestroy(WGPUDevice device) {
  CHECK(device);
  // Nothing clears the flag again. The release store pairs with the acquire load in
  // wgpuDeviceIsLost.
  device->lost.store(true, std::memory_order_release);
}

int wgpuDeviceIsLost(WGPUDevice device) {
  CHECK(device);
  return device->lost.load(std::memory_order_acquire) ? 1 : 0;
}

void wgpuDeviceInjectError(WGPUDevice device, WGPUErrorType type, const char* message) {
  CHECK(device);
  if (device->error_callback)
    device->error_callback(type, message, device->error_userdata);
}

void wgpuDeviceSetUncapturedErrorCallback(WGPUDevice device, WGPUErrorCallback callback,
                                          void* userdata) {
  CHECK(device);
  // Replaces any earlier callback; null turns reporting off. The device hands userdata back as
  // given and never frees it.
  device->error_callback = callback;
  device->error_userdata = userdata;
}
