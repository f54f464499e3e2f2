/*
 * Keeps the last frame presented to each window in a process-wide table. CreateNativeSwapChainImpl
 * packs a device and a window number into a callback record; the record's holder calls Present to
 * copy a frame in, and GetPresentedFrame copies it out. One mutex guards the table's entries.
 */
#include "webgpu/pellis/native/d3d12_backend.h"

#include <cstring>
#include <map>
#include <mutex>

#include "base/no_destructor.h"

namespace pellis::native::d3d12 {

namespace {

struct Windows {
  std::mutex lock;
  std::map<uint64_t, PresentedFrame> frames;
};

Windows& GetWindows() {
  static base::NoDestructor<Windows> windows;
  return *windows;
}

struct NativeSwapChain {
  WGPUDevice device;
  uint64_t window;
};

bool Present(void* user_data, const WGPUTexturePixels& frame) {
  auto* swap_chain = static_cast<NativeSwapChain*>(user_data);
  // Checked before the table is touched, so a refused frame leaves the window's last picture and
  // count as they were.
  if (!swap_chain->device || !swap_chain->window || wgpuDeviceIsLost(swap_chain->device) ||
      frame.format != WGPUTextureFormat_RGBA8Unorm) {
    return false;
  }
  Windows& windows = GetWindows();
  std::lock_guard<std::mutex> hold(windows.lock);
  // The first present into a window creates its entry, with present_count at 0.
  PresentedFrame& shown = windows.frames[swap_chain->window];
  shown.width = frame.width;
  shown.height = frame.height;
  const size_t row = static_cast<size_t>(frame.width) * 4;
  shown.rgba.resize(row * frame.height);
  for (uint32_t y = 0; y < frame.height; ++y) {
    // Rows are copied one by one because the source steps by row_bytes while the stored copy is
    // tightly packed.
    memcpy(shown.rgba.data() + y * row,
           static_cast<const uint8_t*>(frame.pixels) + y * frame.row_bytes, row);
  }
  ++shown.present_count;
  return true;
}

void Destroy(void* user_data) {
  auto* swap_chain = static_cast<NativeSwapChain*>(user_data);
  if (swap_chain->device)
    wgpuDeviceRelease(swap_chain->device);
  delete swap_chain;
}

}  // namespace

SwapChainImplementation CreateNativeSwapChainImpl(WGPUDevice device, uint64_t window) {
  // Destroy drops this reference, so the device lives at least as long as the record.
  if (device)
    wgpuDeviceReference(device);
  SwapChainImplementation implementation;
  implementation.present = &Present;
  implementation.destroy = &Destroy;
  implementation.user_data = new NativeSwapChain{device, window};
  return implementation;
}

std::optional<PresentedFrame> GetPresentedFrame(uint64_t window) {
  Windows& windows = GetWindows();
  std::lock_guard<std::mutex> hold(windows.lock);
  auto it = windows.frames.find(window);
  if (it == windows.frames.end())
    return std::nullopt;
  // The copy is made while the lock is held, so a later present cannot change what the caller got.
  return it->second;
}

void ForgetWindow(uint64_t window) {
  Windows& windows = GetWindows();
  std::lock_guard<std::mutex> hold(windows.lock);
  windows.frames.erase(window);
}

}  // namespace pellis::native::d3d12
