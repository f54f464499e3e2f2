#ifndef WEBGPU_PELLIS_NATIVE_SWAP_CHAIN_IMPLEMENTATION_H_
#define WEBGPU_PELLIS_NATIVE_SWAP_CHAIN_IMPLEMENTATION_H_

#include "webgpu/webgpu.h"

namespace pellis::native {

// The platform half of a swap chain made without a surface: where its
// frames go. `wgpuDeviceCreateSwapChain` copies the record it is given
// and owns it from then on (runs `destroy` once when the swap chain goes);
// a record no swap chain was made from is destroyed by its maker.
struct SwapChainImplementation {
  // Shows `frame`; false when it cannot reach the window.
  bool (*present)(void* user_data, const WGPUTexturePixels& frame) = nullptr;
  void (*destroy)(void* user_data) = nullptr;
  void* user_data = nullptr;
};

// Runs the record's `destroy` when it has one; the record is then empty.
void DestroySwapChainImplementation(SwapChainImplementation* implementation);

}  // namespace pellis::native

#endif  // WEBGPU_PELLIS_NATIVE_SWAP_CHAIN_IMPLEMENTATION_H_
