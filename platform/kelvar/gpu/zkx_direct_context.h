#ifndef KELVAR_GPU_ZKX_DIRECT_CONTEXT_H_
#define KELVAR_GPU_ZKX_DIRECT_CONTEXT_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_color_space.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_owned_memory.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/core/kv_surface_characterization.h"
#include "kelvar/core/kv_surface_props.h"
#include "kelvar/gpu/gl/zkx_gl_interface.h"
#include "kelvar/gpu/zkx_backend_semaphore.h"
#include "kelvar/gpu/zkx_backend_surface.h"
#include "kelvar/gpu/zkx_context_options.h"
#include "webgpu/webgpu_cpp.h"

class ZkxContextThreadSafeProxy;

// The in-process "GPU" context: it creates texture stores (CPU bitmaps in
// the process-wide registry) and surfaces over them. Drawing reaches the
// pixels at once, so flush and submit only count. After abandonment it
// creates nothing more; stores already handed out stay valid.
class ZkxDirectContext : public KvRefCnt {
 public:
  static constexpr int kMaxTextureSize = 16384;
  static constexpr size_t kDefaultResourceCacheLimit = 256u << 20;

  static kv_sp<ZkxDirectContext> MakeInProcess();
  // A context over a GL interface, which it keeps; null when the interface
  // is null or does not validate. Its textures are the in-process ones;
  // the interface serves the callers that draw GL themselves.
  static kv_sp<ZkxDirectContext> MakeGL(kv_sp<ZkxGLInterface> gl_interface,
                                        const ZkxContextOptions& options);
  // A context over a WebGPU device, which it keeps a reference to; null when
  // the device is null or lost.
  static kv_sp<ZkxDirectContext> MakePellis(const wgpu::Device& device,
                                            const ZkxContextOptions& options);
  ~ZkxDirectContext() override;

  ZkxBackendApi backend() const { return ZkxBackendApi::kOpenGL; }
  kv_sp<ZkxContextThreadSafeProxy> threadSafeProxy() const;

  // A zero-filled (or colour-filled, converted to the format) texture of
  // the format's colour type, premultiplied; invalid (id 0) for an invalid
  // format, a size outside 1..kMaxTextureSize, failed allocation or an
  // abandoned context. Textures are 2D; mipmap and renderable flags are
  // kept only in the description.
  ZkxBackendTexture createBackendTexture(int width, int height, const ZkxBackendFormat& format,
                                         ZkxMipmapped mipmapped, ZkxRenderable renderable,
                                         ZkxProtected is_protected = ZkxProtected::kNo,
                                         std::string_view label = {});
  ZkxBackendTexture createBackendTexture(int width, int height, const ZkxBackendFormat& format,
                                         const KvColor4f& color, ZkxMipmapped mipmapped,
                                         ZkxRenderable renderable,
                                         ZkxProtected is_protected = ZkxProtected::kNo,
                                         std::string_view label = {});
  ZkxBackendTexture createBackendTexture(int width, int height, KvColorType color_type,
                                         ZkxMipmapped mipmapped, ZkxRenderable renderable,
                                         ZkxProtected is_protected = ZkxProtected::kNo,
                                         std::string_view label = {});
  // Drops the store's registry entry of a texture this context created;
  // surfaces and promise textures over it keep their pixels.
  void deleteBackendTexture(const ZkxBackendTexture& texture);

  void flush() { fFlushCount.fetch_add(1, std::memory_order_relaxed); }
  // Signals the info's semaphores and runs its procedures at once (the
  // work is already done); kYes when semaphores were asked for. An
  // abandoned context submits nothing: kNo, submitted proc with false.
  ZkxSemaphoresSubmitted flush(const ZkxFlushInfo& info);
  // Records the state a texture of this context is in (read back with
  // backendTextureStateForTesting); previous gets the state before. False
  // for an invalid texture or an abandoned context. finished runs once.
  bool setBackendTextureState(const ZkxBackendTexture& texture,
                              const kvgpu::MutableTextureState& state,
                              kvgpu::MutableTextureState* previous = nullptr,
                              ZkxGpuFinishedProc finished = nullptr,
                              ZkxGpuFinishedContext finished_context = nullptr);
  kvgpu::MutableTextureState backendTextureStateForTesting(const ZkxBackendTexture& texture) const;
  // Runs the callbacks of asynchronous work that finished (every read
  // queued so far), in the order they were queued.
  void checkAsyncWorkCompletion();
  // Used by surfaces: queues a callback for checkAsyncWorkCompletion.
  void queueAsyncWork(std::function<void()> work);
  // True unless abandoned.
  bool submit(ZkxSyncCpu sync = ZkxSyncCpu::kNo);
  void flushAndSubmit(ZkxSyncCpu sync = ZkxSyncCpu::kNo) {
    flush();
    submit(sync);
  }
  int flushCountForTesting() const { return fFlushCount.load(std::memory_order_relaxed); }
  // While set, flushes with a flush info submit nothing, as on an abandoned
  // context, though the context stays usable.
  void setFlushFailsForTesting(bool fails) { fFlushFails.store(fails, std::memory_order_release); }
  int submitCountForTesting() const { return fSubmitCount.load(std::memory_order_relaxed); }

  // Tells the context that the GL state groups of `state` (bits of the
  // library's state groups) were changed by someone else.
  void resetContext(uint32_t state = 0xFFFFFFFF);
  std::vector<uint32_t> resetStatesForTesting() const;
  int maxTextureSize() const { return kMaxTextureSize; }
  int maxRenderTargetSize() const { return kMaxTextureSize; }
  void setResourceCacheLimit(size_t bytes) { fCacheLimit.store(bytes, std::memory_order_relaxed); }
  size_t getResourceCacheLimit() const { return fCacheLimit.load(std::memory_order_relaxed); }
  void freeGpuResources() { fFreeCount.fetch_add(1, std::memory_order_relaxed); }
  // What the context holds for itself, now: the memory the library
  // allocated, beyond what callers asked for, for the surfaces over the
  // context's textures and render targets (a bottom-left surface's own
  // rows, framebuffer 0's pixels, the native copy a canvas draws through
  // for other colour types, open layers). Textures made by
  // createBackendTexture are the callers' and do not count.
  void getResourceCacheUsage(int* resource_count, size_t* resource_bytes) const {
    if (resource_count) *resource_count = fOwnedMemory->count();
    if (resource_bytes) *resource_bytes = fOwnedMemory->bytes();
  }
  // The account of that memory, for the surfaces that hold it.
  const kv_sp<KvOwnedMemory>& ownedMemory() const { return fOwnedMemory; }
  int freeGpuResourcesCountForTesting() const { return fFreeCount.load(std::memory_order_relaxed); }

  // The GL interface of a context made by MakeGL, null otherwise.
  const ZkxGLInterface* glInterface() const { return fGLInterface.get(); }
  const ZkxContextOptions& options() const { return fOptions; }
  // The device of a context made by MakePellis, null otherwise.
  WGPUDevice webGpuDevice() const { return fDevice.Get(); }

  void abandonContext();
  void releaseResourcesAndAbandonContext() { abandonContext(); }
  bool abandoned() const { return fAbandoned.load(std::memory_order_acquire); }

 private:
  ZkxDirectContext();

  std::atomic<bool> fAbandoned{false};
  std::atomic<bool> fFlushFails{false};
  std::atomic<int> fFlushCount{0};
  std::atomic<int> fSubmitCount{0};
  std::atomic<size_t> fCacheLimit{kDefaultResourceCacheLimit};
  std::atomic<int> fFreeCount{0};
  const kv_sp<KvOwnedMemory> fOwnedMemory = kv_make_sp<KvOwnedMemory>();
  kv_sp<ZkxGLInterface> fGLInterface;
  wgpu::Device fDevice;
  ZkxContextOptions fOptions;
  mutable std::mutex fLock;
  std::set<uint32_t> fTextures;  // ids this context created and still holds
  std::vector<uint32_t> fResetStates;
  std::map<uint32_t, kvgpu::MutableTextureState> fTextureStates;
  std::vector<std::function<void()>> fAsyncWork;
  kv_sp<ZkxContextThreadSafeProxy> fProxy;
};

// What the display thread may ask of the context: fixed capabilities, so
// it is safe on any thread.
class ZkxContextThreadSafeProxy : public KvNVRefCnt<ZkxContextThreadSafeProxy> {
 public:
  // The format textures of color_type get; invalid for colour types without
  // one.
  ZkxBackendFormat defaultBackendFormat(KvColorType color_type, ZkxRenderable renderable) const;
  // 1 for drawable colour types (no multisampling), 0 otherwise.
  int maxSurfaceSampleCountForColorType(KvColorType color_type) const;

  // Invalid (unknown colour type) when the format is invalid or does not
  // match the info's colour type, the size is outside 1..kMaxTextureSize,
  // the sample count is below 1 or above the maximum, a mipmapped
  // characterization is not textureable, or GL framebuffer 0 is combined
  // with textureable.
  KvSurfaceCharacterization createCharacterization(size_t cache_max_resource_bytes,
                                                   const KvImageInfo& info,
                                                   const ZkxBackendFormat& format,
                                                   int sample_count, ZkxSurfaceOrigin origin,
                                                   const KvSurfaceProps& props,
                                                   bool is_mipmapped, bool will_use_gl_fbo0 = false,
                                                   bool is_textureable = true,
                                                   ZkxProtected is_protected = ZkxProtected::kNo,
                                                   bool vk_rt_supports_input_attachment = false,
                                                   bool for_vulkan_secondary_command_buffer = false) const;

 private:
  friend class ZkxDirectContext;
  ZkxContextThreadSafeProxy() = default;
};

#endif  // KELVAR_GPU_ZKX_DIRECT_CONTEXT_H_
