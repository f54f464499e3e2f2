#ifndef WEBGPU_PELLIS_NATIVE_D3D12_BACKEND_H_
#define WEBGPU_PELLIS_NATIVE_D3D12_BACKEND_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "webgpu/pellis/native/swap_chain_implementation.h"
#include "webgpu/webgpu.h"

namespace pellis::native::d3d12 {

// A Direct3D 12 swap chain of `device` presenting into `window` (a native
// window handle, 0 for none). Stand-in: a window is a CPU front buffer
// in a process-wide table, and a present copies the frame there. A present
// fails without a device, for window 0 and once the device is lost. The
// record holds a reference to the device until it is destroyed.
SwapChainImplementation CreateNativeSwapChainImpl(WGPUDevice device, uint64_t window);

// What a window shows: the pixels of the last present (RGBA rows, tightly
// packed) and how many presents reached it.
struct PresentedFrame {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;
  uint64_t present_count = 0;
};
// None for a window nothing was presented into.
std::optional<PresentedFrame> GetPresentedFrame(uint64_t window);
// Forgets what `window` shows (a window that went away).
void ForgetWindow(uint64_t window);

}  // namespace pellis::native::d3d12

#endif  // WEBGPU_PELLIS_NATIVE_D3D12_BACKEND_H_
