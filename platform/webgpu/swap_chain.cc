// Swap chains, textures and texture views of the WebGPU stand-in.

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "base/check.h"
#include "base/check_op.h"
#include "webgpu/pellis/native/swap_chain_implementation.h"
#include "webgpu/webgpu.h"

namespace {

// One texture is current while the other waits its turn; presents alternate between them.
constexpr int kSwapChainTextures = 2;

void AddReference(std::atomic<int>& references) {
  // Relaxed order is enough here: the caller already holds a reference, so the object cannot go
  // away during the increment.
  references.fetch_add(1, std::memory_order_relaxed);
}

// True when the last reference went.
bool DropReference(std::atomic<int>& references) {
  // Acquire-release order makes writes by threads that dropped their references earlier visible to
  // the thread that deletes the object.
  const int previous = references.fetch_sub(1, std::memory_order_acq_rel);
  // The old value must be positive; 0 would mean a release without a matching reference.
  CHECK_GT(previous, 0);
  return previous == 1;
}

}  // namespace

struct WGPUTextureImpl {
  std::atomic<int> references{1};
  uint32_t width = 0;
  uint32_t height = 0;
  WGPUTextureFormat format = WGPUTextureFormat_RGBA8Unorm;
  std::vector<uint8_t> pixels;
};

struct WGPUTextureViewImpl {
  std::atomic<int> references{1};
  // Owned: the view holds one reference, which wgpuTextureViewRelease gives back.
  WGPUTexture texture = nullptr;
};

// Owns one reference to the device, one to each texture, and the copied implementation record.
// `current` is a valid index whenever `textures` is not empty, and 0 when it is.
struct WGPUSwapChainImpl {
  std::atomic<int> references{1};
  WGPUDevice device = nullptr;
  pellis::native::SwapChainImplementation implementation;
  std::vector<WGPUTexture> textures;
  size_t current = 0;
};

namespace pellis::native {

void DestroySwapChainImplementation(SwapChainImplementation* implementation) {
  // Resetting the record afterwards clears the callback, so a second call on the same record does
  // nothing.
  if (implementation->destroy)
    implementation->destroy(implementation->user_data);
  *implementation = SwapChainImplementation();
}

}  // namespace pellis::native

namespace {

// Drops only the swap chain's own references. A texture that a caller or a view still holds stays
// alive, but later presents no longer show it.
void ReleaseTextures(WGPUSwapChain swap_chain) {
  for (WGPUTexture texture : swap_chain->textures)
    wgpuTextureRelease(texture);
  swap_chain->textures.clear();
  swap_chain->current = 0;
}

// Borrowed: adds no reference, unlike wgpuSwapChainGetCurrentTexture.
WGPUTexture CurrentTexture(WGPUSwapChain swap_chain) {
  return swap_chain->textures.empty() ? nullptr : swap_chain->textures[swap_chain->current];
}

}  // namespace

WGPUSwapChain wgpuDeviceCreateSwapChain(WGPUDevice device, WGPUSurface surface,
                                        const WGPUSwapChainDescriptor* descriptor) {
  CHECK(descriptor);
  // Returning before the record is copied leaves it with the caller, who must still destroy it.
  if (!device || wgpuDeviceIsLost(device) || surface || !descriptor->implementation)
    return nullptr;
  auto* swap_chain = new WGPUSwapChainImpl;
  swap_chain->device = device;
  wgpuDeviceReference(device);
  // The descriptor carries the record's address as an integer. The struct is copied, so the
  // caller's record need not outlive this call, but its user_data now belongs to the swap chain.
  swap_chain->implementation =
      *reinterpret_cast<const pellis::native::SwapChainImplementation*>(
          static_cast<uintptr_t>(descriptor->implementation));
  // With a zero size the swap chain is still returned, without textures; a later
  // wgpuSwapChainConfigure can supply them.
  if (descriptor->width && descriptor->height) {
    wgpuSwapChainConfigure(swap_chain, descriptor->format, descriptor->usage, descriptor->width,
                           descriptor->height);
  }
  return swap_chain;
}

void wgpuSwapChainReference(WGPUSwapChain swap_chain) {
  CHECK(swap_chain);
  AddReference(swap_chain->references);
}

void wgpuSwapChainRelease(WGPUSwapChain swap_chain) {
  CHECK(swap_chain);
  if (!DropReference(swap_chain->references))
    return;
  ReleaseTextures(swap_chain);
  // Runs before the swap chain drops its own device reference, so the device is still alive inside
  // the `destroy` callback, which may release a reference of its own.
  pellis::native::DestroySwapChainImplementation(&swap_chain->implementation);
  wgpuDeviceRelease(swap_chain->device);
  delete swap_chain;
}

void wgpuSwapChainConfigure(WGPUSwapChain swap_chain, WGPUTextureFormat format,
                            WGPUTextureUsageFlags allowed_usage, uint32_t width,
                            uint32_t height) {
  CHECK(swap_chain);
  // The old textures go first, so a refused format or size leaves the swap chain empty instead of
  // keeping the earlier ones.
  ReleaseTextures(swap_chain);
  if (format != WGPUTextureFormat_RGBA8Unorm || !width || !height)
    return;
  // Textures above 16384 pixels a side are refused, as by the 2D library.
  if (width > 16384 || height > 16384)
    return;
  for (int i = 0; i < kSwapChainTextures; ++i) {
    auto* texture = new WGPUTextureImpl;
    texture->width = width;
    texture->height = height;
    texture->format = format;
    // Four bytes a pixel: 640 x 480 takes 1,228,800 bytes for each texture, and the largest
    // allowed size takes 1 GiB for each.
    texture->pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    swap_chain->textures.push_back(texture);
  }
}

WGPUTexture wgpuSwapChainGetCurrentTexture(WGPUSwapChain swap_chain) {
  CHECK(swap_chain);
  WGPUTexture texture = CurrentTexture(swap_chain);
  if (texture)
    wgpuTextureReference(texture);
  return texture;
}

WGPUTextureView wgpuSwapChainGetCurrentTextureView(WGPUSwapChain swap_chain) {
  CHECK(swap_chain);
  // This call already added a reference for the caller. The view takes it over below, so no
  // further one is added.
  WGPUTexture texture = wgpuSwapChainGetCurrentTexture(swap_chain);
  if (!texture)
    return nullptr;
  auto* view = new WGPUTextureViewImpl;
  view->texture = texture;
  return view;
}

WGPUPresentStatus wgpuSwapChainPresent(WGPUSwapChain swap_chain) {
  CHECK(swap_chain);
  // Tested first, so a lost device is reported as such even when the swap chain has no texture.
  if (wgpuDeviceIsLost(swap_chain->device))
    return WGPUPresentStatus_DeviceLost;
  WGPUTexture texture = CurrentTexture(swap_chain);
  if (!texture || !swap_chain->implementation.present)
    return WGPUPresentStatus_Error;
  WGPUTexturePixels frame;
  // The frame points straight into the texture's pixels without copying. The implementation must
  // copy whatever it wants to keep after its callback returns.
  wgpuTextureGetPixels(texture, &frame);
  const bool shown =
      swap_chain->implementation.present(swap_chain->implementation.user_data, frame);
  // Advances even when the frame was refused. With two textures the index goes 0, 1, 0; the
  // texture that becomes current is not cleared and keeps the pixels last drawn into it. The size
  // cannot be 0 here because a current texture was found.
  swap_chain->current = (swap_chain->current + 1) % swap_chain->textures.size();
  return shown ? WGPUPresentStatus_Success : WGPUPresentStatus_Error;
}

void wgpuTextureReference(WGPUTexture texture) {
  CHECK(texture);
  AddReference(texture->references);
}

void wgpuTextureRelease(WGPUTexture texture) {
  CHECK(texture);
  if (DropReference(texture->references))
    delete texture;
}

uint32_t wgpuTextureGetWidth(WGPUTexture texture) {
  CHECK(texture);
  return texture->width;
}

uint32_t wgpuTextureGetHeight(WGPUTexture texture) {
  CHECK(texture);
  return texture->height;
}

WGPUTextureFormat wgpuTextureGetFormat(WGPUTexture texture) {
  CHECK(texture);
  return texture->format;
}

void wgpuTextureViewReference(WGPUTextureView view) {
  CHECK(view);
  AddReference(view->references);
}

void wgpuTextureViewRelease(WGPUTextureView view) {
  CHECK(view);
  if (!DropReference(view->references))
    return;
  // May free the texture, if the view held the last reference to it.
  wgpuTextureRelease(view->texture);
  delete view;
}

int wgpuTextureGetPixels(WGPUTexture texture, WGPUTexturePixels* pixels) {
  CHECK(pixels);
  if (!texture)
    return 0;
  // No reference is added, so the caller must keep the texture alive while it uses this pointer.
  pixels->pixels = texture->pixels.data();
  pixels->row_bytes = static_cast<size_t>(texture->width) * 4;
  pixels->width = texture->width;
  pixels->height = texture->height;
  pixels->format = texture->format;
  return 1;
}

int wgpuTextureViewGetPixels(WGPUTextureView view, WGPUTexturePixels* pixels) {
  return view ? wgpuTextureGetPixels(view->texture, pixels) : 0;
}
