#ifndef WEBGPU_WEBGPU_H_
#define WEBGPU_WEBGPU_H_

#include <stdint.h>

// The WebGPU C interface, as far as the system uses it. A device here is an
// in-process object that does no GPU work: it is reference counted, can be
// destroyed (lost), and routes injected errors to its uncaptured-error
// callback.

#ifdef __cplusplus
extern "C" {
#endif

typedef struct WGPUDeviceImpl* WGPUDevice;

typedef enum WGPUErrorType {
  WGPUErrorType_NoError = 0,
  WGPUErrorType_Validation = 1,
  WGPUErrorType_OutOfMemory = 2,
  WGPUErrorType_Internal = 3,
  WGPUErrorType_Unknown = 4,
  WGPUErrorType_DeviceLost = 5,
} WGPUErrorType;

typedef void (*WGPUErrorCallback)(WGPUErrorType type, const char* message, void* userdata);

// A new device with one reference (the stand-in's way to make one).
WGPUDevice wgpuCreateInProcessDevice(void);

void wgpuDeviceReference(WGPUDevice device);
// Drops a reference; the last one frees the device.
void wgpuDeviceRelease(WGPUDevice device);
// Loses the device: it stays valid, but nothing can be made on it any more.
void wgpuDeviceDestroy(WGPUDevice device);
// 1 once the device is lost.
int wgpuDeviceIsLost(WGPUDevice device);
// Calls the uncaptured-error callback, when one is set, with the error.
void wgpuDeviceInjectError(WGPUDevice device, WGPUErrorType type, const char* message);
void wgpuDeviceSetUncapturedErrorCallback(WGPUDevice device, WGPUErrorCallback callback,
                                          void* userdata);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // WEBGPU_WEBGPU_H_
