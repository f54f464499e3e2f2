#ifndef WEBGPU_WEBGPU_H_
#define WEBGPU_WEBGPU_H_

#include <stddef.h>
#include <stdint.h>

// The WebGPU C interface, as far as the system uses it. A device here is an
// in-process object that does no GPU work: it is reference counted, can be
// destroyed (lost), and routes injected errors to its uncaptured-error
// callback. Swap chains made on it hold textures of CPU pixels (see
// "Swap chains" below).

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

// Swap chains, textures and texture views. Every handle is reference
// counted and starts with one reference; a view holds its texture, a
// swap chain its textures. Releasing a handle more often than it was
// referenced is a fatal check; so is using a null one, except where a line
// says otherwise.

typedef struct WGPUSurfaceImpl* WGPUSurface;
typedef struct WGPUSwapChainImpl* WGPUSwapChain;
typedef struct WGPUTextureImpl* WGPUTexture;
typedef struct WGPUTextureViewImpl* WGPUTextureView;

typedef enum WGPUTextureFormat {
  WGPUTextureFormat_Undefined = 0x00,
  WGPUTextureFormat_R8Unorm = 0x01,
  WGPUTextureFormat_RG8Unorm = 0x0A,
  WGPUTextureFormat_R16Unorm = 0x0C,
  WGPUTextureFormat_RG16Unorm = 0x0E,
  WGPUTextureFormat_RGBA8Unorm = 0x12,
  WGPUTextureFormat_BGRA8Unorm = 0x17,
  WGPUTextureFormat_RGB10A2Unorm = 0x19,
  WGPUTextureFormat_RGBA16Float = 0x21,
} WGPUTextureFormat;

typedef uint32_t WGPUTextureUsageFlags;
enum {
  WGPUTextureUsage_None = 0x00,
  WGPUTextureUsage_CopySrc = 0x01,
  WGPUTextureUsage_CopyDst = 0x02,
  WGPUTextureUsage_TextureBinding = 0x04,
  WGPUTextureUsage_StorageBinding = 0x08,
  WGPUTextureUsage_RenderAttachment = 0x10,
};

typedef enum WGPUPresentMode {
  WGPUPresentMode_Immediate = 0,
  WGPUPresentMode_Mailbox = 1,
  WGPUPresentMode_Fifo = 2,
} WGPUPresentMode;

// What a present did (the stand-in's present answers, so that a caller can
// report a frame that never reached the window).
typedef enum WGPUPresentStatus {
  WGPUPresentStatus_Success = 0,
  // The swap chain has no texture, or its window refused the frame.
  WGPUPresentStatus_Error = 1,
  WGPUPresentStatus_DeviceLost = 2,
} WGPUPresentStatus;

typedef struct WGPUSwapChainDescriptor {
  const char* label;
  WGPUTextureUsageFlags usage;
  WGPUTextureFormat format;
  uint32_t width;
  uint32_t height;
  WGPUPresentMode presentMode;
  // Address of a native swap-chain implementation record
  // (pellis/native/swap_chain_implementation.h); 0 for none.
  uint64_t implementation;
} WGPUSwapChainDescriptor;

// A swap chain over the native implementation the descriptor names (a
// surface is not supported: it must be null). Null for a null or lost
// device or a descriptor without an implementation; otherwise the swap
// chain owns the implementation from then on.
WGPUSwapChain wgpuDeviceCreateSwapChain(WGPUDevice device, WGPUSurface surface,
                                        const WGPUSwapChainDescriptor* descriptor);
void wgpuSwapChainReference(WGPUSwapChain swap_chain);
void wgpuSwapChainRelease(WGPUSwapChain swap_chain);
// (Re)makes the swap chain's textures: zeroed, `width` x `height`. Only
// RGBA8Unorm is held; another format, or a zero size, leaves it with none.
void wgpuSwapChainConfigure(WGPUSwapChain swap_chain, WGPUTextureFormat format,
                            WGPUTextureUsageFlags allowed_usage, uint32_t width,
                            uint32_t height);
// The texture the next present shows, with a new reference; null when the
// swap chain has none.
WGPUTexture wgpuSwapChainGetCurrentTexture(WGPUSwapChain swap_chain);
// A new view of that texture; null when there is none.
WGPUTextureView wgpuSwapChainGetCurrentTextureView(WGPUSwapChain swap_chain);
// Hands the current texture to the native implementation, then moves on
// to the next texture.
WGPUPresentStatus wgpuSwapChainPresent(WGPUSwapChain swap_chain);

void wgpuTextureReference(WGPUTexture texture);
void wgpuTextureRelease(WGPUTexture texture);
uint32_t wgpuTextureGetWidth(WGPUTexture texture);
uint32_t wgpuTextureGetHeight(WGPUTexture texture);
WGPUTextureFormat wgpuTextureGetFormat(WGPUTexture texture);
void wgpuTextureViewReference(WGPUTextureView view);
void wgpuTextureViewRelease(WGPUTextureView view);

// The CPU pixels behind a texture: RGBA8 rows, premultiplied as drawn.
typedef struct WGPUTexturePixels {
  void* pixels;
  size_t row_bytes;
  uint32_t width;
  uint32_t height;
  WGPUTextureFormat format;
} WGPUTexturePixels;

// The stand-in's own: the pixels of the view's texture, valid while the
// texture lives. 0 for a null view.
int wgpuTextureViewGetPixels(WGPUTextureView view, WGPUTexturePixels* pixels);
int wgpuTextureGetPixels(WGPUTexture texture, WGPUTexturePixels* pixels);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // WEBGPU_WEBGPU_H_
