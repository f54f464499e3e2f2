#ifndef GPU_WEBGPU_CLIENT_INTERFACE_H_
#define GPU_WEBGPU_CLIENT_INTERFACE_H_

#include "webgpu/webgpu.h"

// The WebGPU command-buffer client, as far as the 2D library's context
// holders use it.
class WebGPUClientInterface {
 public:
  virtual ~WebGPUClientInterface() = default;

  // The device to make a context on; always a valid device.
  virtual WGPUDevice CurrentDevice() = 0;
};

#endif  // GPU_WEBGPU_CLIENT_INTERFACE_H_
