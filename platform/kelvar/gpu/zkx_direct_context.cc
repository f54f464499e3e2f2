/*
 * Implements the GPU context and the surfaces and promise images made with it, over pixel stores
 * in CPU memory. A texture created here is a bitmap in the process-wide registry, and the context
 * remembers its id to remove it later. The surface factories put a raster surface directly over
 * the target's memory, or over a buffer of its own that flushes write back. A factory that refuses
 * its arguments calls the release callback before it returns null, so the caller must not release
 * again. After the context is abandoned, texture creation, submits and surface factories fail.
 */
#include "kelvar/gpu/zkx_direct_context.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <memory>
#include <utility>

#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_raster_device.h"
#include "kelvar/core/kv_surface.h"
#include "kelvar/gpu/zkx_default_framebuffer.h"

ZkxDirectContext::ZkxDirectContext() : fProxy(new ZkxContextThreadSafeProxy) {}

// Textures the caller did not delete leave the registry with the context, so their ids go dead
// here. The lock is not taken, as no other thread may still use a context that is being destroyed.
ZkxDirectContext::~ZkxDirectContext() {
  abandonContext();
  for (uint32_t id : fTextures) ZkxTextureRegistry::Unregister(id);
}

kv_sp<ZkxDirectContext> ZkxDirectContext::MakeInProcess() {
  return kv_sp<ZkxDirectContext>(new ZkxDirectContext);
}

kv_sp<ZkxDirectContext> ZkxDirectContext::MakeGL(kv_sp<ZkxGLInterface> gl_interface,
                                                 const ZkxContextOptions& options) {
  if (!gl_interface || !gl_interface->validate())
    return nullptr;
  kv_sp<ZkxDirectContext> context(new ZkxDirectContext);
  context->fGLInterface = std::move(gl_interface);
  context->fOptions = options;
  return context;
}

kv_sp<ZkxDirectContext> ZkxDirectContext::MakePellis(const wgpu::Device& device,
                                                     const ZkxContextOptions& options) {
  if (!device || wgpuDeviceIsLost(device.Get()))
    return nullptr;
  kv_sp<ZkxDirectContext> context(new ZkxDirectContext);
  context->fDevice = device;
  context->fOptions = options;
  return context;
}

// The state is only appended to a list, in call order and with repeats kept; no GL state is
// touched.
void ZkxDirectContext::resetContext(uint32_t state) {
  std::lock_guard<std::mutex> hold(fLock);
  fResetStates.push_back(state);
}

std::vector<uint32_t> ZkxDirectContext::resetStatesForTesting() const {
  std::lock_guard<std::mutex> hold(fLock);
  return fResetStates;
}

kv_sp<ZkxContextThreadSafeProxy> ZkxDirectContext::threadSafeProxy() const {
  return fProxy;
}

ZkxBackendTexture ZkxDirectContext::createBackendTexture(int width, int height,
                                                         const ZkxBackendFormat& format,
                                                         ZkxMipmapped mipmapped,
                                                         ZkxRenderable renderable,
                                                         ZkxProtected is_protected,
                                                         std::string_view label) {
  return createBackendTexture(width, height, format, KvColor4f{0, 0, 0, 0}, mipmapped, renderable,
                              is_protected, label);
}

// The other overloads end here. A step that fails gives back a default, invalid texture, and the
// id is recorded only once registration has succeeded. The mipmap flag is just carried into the
// result, as a single level is allocated; the renderable and protected arguments have no effect.
ZkxBackendTexture ZkxDirectContext::createBackendTexture(int width, int height,
                                                         const ZkxBackendFormat& format,
                                                         const KvColor4f& color,
                                                         ZkxMipmapped mipmapped, ZkxRenderable,
                                                         ZkxProtected, std::string_view label) {
  if (abandoned() || !format.isValid() || width <= 0 || height <= 0 || width > kMaxTextureSize ||
      height > kMaxTextureSize) {
    return ZkxBackendTexture();
  }
  KvBitmap store;
  if (!store.tryAllocPixels(KvImageInfo::Make(width, height, format.colorType(), kPremul_KvAlphaType))) {
    return ZkxBackendTexture();
  }
  store.eraseColor(color);
  const uint32_t id = ZkxTextureRegistry::Register(store);
  if (!id) return ZkxBackendTexture();
  {
    std::lock_guard<std::mutex> hold(fLock);
    fTextures.insert(id);
  }
  // The GL format comes from the colour type, so a texture asked for with a Vulkan or WebGPU
  // format is described in GL terms too.
  return ZkxBackendTexture(width, height, mipmapped,
                           // Every backend's texture is a store under a GL-style id.
                           ZkxGLTextureInfo{format.textureType(), id,
                                            ZkxColorTypeToGLFormat(format.colorType())},
                           label);
}

ZkxBackendTexture ZkxDirectContext::createBackendTexture(int width, int height,
                                                         KvColorType color_type,
                                                         ZkxMipmapped mipmapped,
                                                         ZkxRenderable renderable,
                                                         ZkxProtected is_protected,
                                                         std::string_view label) {
  return createBackendTexture(width, height, fProxy->defaultBackendFormat(color_type, renderable),
                              mipmapped, renderable, is_protected, label);
}

void ZkxDirectContext::deleteBackendTexture(const ZkxBackendTexture& texture) {
  ZkxGLTextureInfo info;
  if (!texture.getGLTextureInfo(&info)) return;
  std::lock_guard<std::mutex> hold(fLock);
  // Only ids in this context's own set are unregistered, so passing a texture that another context
  // made changes nothing.
  if (fTextures.erase(info.fID)) ZkxTextureRegistry::Unregister(info.fID);
}

// Submitting only adds to a counter, and the sync argument changes nothing. Relaxed order is
// enough, as the increment publishes no other data.
bool ZkxDirectContext::submit(ZkxSyncCpu) {
  if (abandoned()) return false;
  fSubmitCount.fetch_add(1, std::memory_order_relaxed);
  return true;
}

// Sets a flag and frees nothing: textures stay registered until they are deleted or the context is
// destroyed. Repeated calls are harmless, and the destructor makes one itself.
void ZkxDirectContext::abandonContext() {
  fAbandoned.store(true, std::memory_order_release);
}

ZkxBackendFormat ZkxContextThreadSafeProxy::defaultBackendFormat(KvColorType color_type,
                                                                 ZkxRenderable) const {
  const uint32_t gl = ZkxColorTypeToGLFormat(color_type);
  return gl ? ZkxBackendFormat::MakeGL(gl) : ZkxBackendFormat();
}

// Gives 1 for a colour type with a GL format and 0 for one that cannot be a target.
// createCharacterization uses this as its upper bound next to a lower bound of 1, so only a sample
// count of exactly 1 passes there.
int ZkxContextThreadSafeProxy::maxSurfaceSampleCountForColorType(KvColorType color_type) const {
  return ZkxColorTypeToGLFormat(color_type) ? 1 : 0;
}

// A refused argument yields a default characterization. A mipmapped surface must be textureable,
// while one on framebuffer 0 must not be, since the default framebuffer is not a texture. The
// origin, the protected flag and the last two flags are not looked at.
KvSurfaceCharacterization ZkxContextThreadSafeProxy::createCharacterization(
    size_t cache_max_resource_bytes, const KvImageInfo& info, const ZkxBackendFormat& format,
    int sample_count, ZkxSurfaceOrigin, const KvSurfaceProps& props, bool is_mipmapped,
    bool will_use_gl_fbo0, bool is_textureable, ZkxProtected, bool, bool) const {
  if (!format.isValid() || format.colorType() != info.colorType() || info.width() <= 0 ||
      info.height() <= 0 || info.width() > ZkxDirectContext::kMaxTextureSize ||
      info.height() > ZkxDirectContext::kMaxTextureSize || sample_count < 1 ||
      sample_count > maxSurfaceSampleCountForColorType(info.colorType()) ||
      (is_mipmapped && !is_textureable) || (will_use_gl_fbo0 && is_textureable)) {
    return KvSurfaceCharacterization();
  }
  return KvSurfaceCharacterization(info, props, sample_count, is_mipmapped, is_textureable,
                                   will_use_gl_fbo0, cache_max_resource_bytes);
}

// Needs a non-null context. The surface takes a reference, so the context lives at least as long
// as the surface does.
void KvSurface::attachContext(ZkxDirectContext* context) {
  fContext = kv_ref_sp(context);
  if (fCanvas && fCanvas->fDevice) fCanvas->fDevice->setOwnedMemory(context->ownedMemory());
}

namespace {

struct StoreHold {
  KvBitmap store;
  KvReleaseProc release;
  void* context;
};

// Takes over the hold. The callback runs first and the bitmap is dropped when the function ends,
// so the store is still held during the call.
void ReleaseStore(void* addr, void* context) {
  std::unique_ptr<StoreHold> hold(static_cast<StoreHold*>(context));
  if (hold->release) hold->release(addr, hold->context);
}

}  // namespace

kv_sp<KvSurface> KvSurface::MakeFromBackendTexture(ZkxDirectContext* context,
                                                   const ZkxBackendTexture& texture,
                                                   ZkxSurfaceOrigin origin, int sample_count,
                                                   KvColorType color_type,
                                                   kv_sp<KvColorSpace> color_space,
                                                   const KvSurfaceProps* props,
                                                   KvReleaseProc release, void* release_context) {
  KvBitmap store = texture.store();
  const bool bottom_left = origin == kBottomLeft_ZkxSurfaceOrigin;
  // An id that is not live, or a store smaller than the texture, gives an empty bitmap, which
  // drawsNothing catches. Colour types need to agree only in bytes per pixel: a 4-byte type can be
  // laid over another 4-byte type's store, but a 2-byte one is refused. A sample count of 0
  // passes.
  if (!context || context->abandoned() || (origin != kTopLeft_ZkxSurfaceOrigin && !bottom_left) ||
      sample_count < 0 ||
      store.drawsNothing() || KvColorTypeBytesPerPixel(color_type) != store.bytesPerPixel() ||
      color_type == kUnknown_KvColorType) {
    if (release) release(nullptr, release_context);
    return nullptr;
  }
  const KvImageInfo info = KvImageInfo::Make(texture.width(), texture.height(), color_type,
                                             kPremul_KvAlphaType, std::move(color_space));
  // The surface shares the store's memory; the hold keeps the store alive
  // until the last user of the memory goes.
  auto* hold = new StoreHold{store, release, release_context};
  if (!bottom_left) {
    // The size is the texture's but the row stride is the store's, so a store wider than the
    // texture is still stepped through row by row.
    kv_sp<KvSurface> surface = MakeRasterDirectReleaseProc(
        info, store.getPixels(), store.rowBytes(), ReleaseStore, hold, props);
    if (surface) surface->attachContext(context);
    return surface;
  }
  // Drawing goes to memory of the surface's own, which starts as the
  // texture's rows read bottom-up; flushes write it back flipped.
  const size_t row_bytes = info.minRowBytes();
  const size_t bytes = info.computeByteSize(row_bytes);
  void* pixels = row_bytes && bytes != SIZE_MAX ? calloc(1, bytes) : nullptr;
  if (!pixels) {
    ReleaseStore(nullptr, hold);
    return nullptr;
  }
  const size_t copy = std::min(row_bytes, store.rowBytes());
  // With a height of 3, rows 0, 1 and 2 are filled from store rows 2, 1 and 0. The strides can
  // differ, so rows are copied one at a time, at the shorter of the two lengths.
  for (int y = 0; y < info.height(); ++y) {
    memcpy(static_cast<char*>(pixels) + static_cast<size_t>(y) * row_bytes,
           store.getAddr(0, info.height() - 1 - y), copy);
  }
  // Joins the private buffer, the store's hold and the context's memory hold for the buffer's
  // bytes. On release the buffer is freed first, then the caller's callback runs with a null
  // address, and the memory hold ends last, with the struct.
  struct FlipHold {
    void* pixels;
    StoreHold* store;
    KvOwnedMemory::Hold memory;
  };
  kv_sp<KvSurface> surface = MakeRasterDirectReleaseProc(
      info, pixels, row_bytes,
      [](void*, void* context) {
        std::unique_ptr<FlipHold> flip(static_cast<FlipHold*>(context));
        free(flip->pixels);
        ReleaseStore(nullptr, flip->store);
      },
      new FlipHold{pixels, hold, KvOwnedMemory::Hold(context->ownedMemory(), bytes)}, props);
  if (!surface) return nullptr;
  surface->attachContext(context);
  surface->fFlippedStore = store;
  return surface;
}

// A WebGPU view's texture is drawn in place: top-left, 8-bit RGBA only.
// The surface holds a reference to the view until it goes.
kv_sp<KvSurface> KvSurface::MakeFromPellisRenderTarget(
    ZkxDirectContext* context, const ZkxBackendRenderTarget& render_target,
    ZkxSurfaceOrigin origin, KvColorType color_type, kv_sp<KvColorSpace> color_space,
    const KvSurfaceProps* props, KvReleaseProc release, void* release_context) {
  ZkxPellisTextureInfo info;
  WGPUTexturePixels pixels{};
  // The order of the tests matters: getPellisTextureInfo fills info before its format and view are
  // read, and wgpuTextureViewGetPixels fills pixels before their format and size are. The view's
  // texture may be larger than the target but not smaller.
  if (!context || context->abandoned() || origin != kTopLeft_ZkxSurfaceOrigin ||
      color_type != kRGBA_8888_KvColorType || !render_target.getPellisTextureInfo(&info) ||
      info.fFormat != WGPUTextureFormat_RGBA8Unorm ||
      !wgpuTextureViewGetPixels(info.fTextureView, &pixels) ||
      pixels.format != WGPUTextureFormat_RGBA8Unorm ||
      static_cast<int64_t>(pixels.width) < render_target.width() ||
      static_cast<int64_t>(pixels.height) < render_target.height()) {
    if (release) release(nullptr, release_context);
    return nullptr;
  }
  struct ViewHold {
    WGPUTextureView view;
    KvReleaseProc release;
    void* context;
  };
  // Paired with the release in the callback below. It is taken before the surface is made, so the
  // caller may drop its own reference once this returns.
  wgpuTextureViewReference(info.fTextureView);
  const KvImageInfo image_info =
      KvImageInfo::Make(render_target.width(), render_target.height(), color_type,
                        kPremul_KvAlphaType, std::move(color_space));
  kv_sp<KvSurface> surface = MakeRasterDirectReleaseProc(
      image_info, pixels.pixels, pixels.row_bytes,
      [](void* addr, void* raw) {
        std::unique_ptr<ViewHold> hold(static_cast<ViewHold*>(raw));
        wgpuTextureViewRelease(hold->view);
        if (hold->release) hold->release(addr, hold->context);
      },
      new ViewHold{info.fTextureView, release, release_context}, props);
  if (surface) surface->attachContext(context);
  return surface;
}

// The proxy is only checked for null, and the mipmap flag is not used. On refusal the release
// callback runs although the fulfil callback never did.
kv_sp<KvImage> KvImage::MakePromiseTexture(kv_sp<ZkxContextThreadSafeProxy> proxy,
                                           const ZkxBackendFormat& format, KvISize dimensions,
                                           ZkxMipmapped, ZkxSurfaceOrigin origin,
                                           KvColorType color_type, KvAlphaType alpha_type,
                                           kv_sp<KvColorSpace> color_space,
                                           KvPromiseImageTextureFulfillProc fulfil,
                                           KvPromiseImageTextureReleaseProc release,
                                           KvPromiseImageTextureContext context) {
  if (!proxy || !format.isValid() || origin != kTopLeft_ZkxSurfaceOrigin ||
      KvColorTypeBytesPerPixel(format.colorType()) != KvColorTypeBytesPerPixel(color_type)) {
    if (release) release(context);
    return nullptr;
  }
  return MakePromiseTexture(dimensions, color_type, alpha_type, std::move(color_space), fulfil,
                            release, context);
}

// Picks one of three routes: a WebGPU view, framebuffer 0, or a framebuffer id that names a
// registered store. A GL target without a positive size fails both framebuffer queries and reaches
// the last route with texture id 0, which no store has, so it is refused there.
kv_sp<KvSurface> KvSurface::MakeFromBackendRenderTarget(
    ZkxDirectContext* context, const ZkxBackendRenderTarget& render_target,
    ZkxSurfaceOrigin origin, KvColorType color_type, kv_sp<KvColorSpace> color_space,
    const KvSurfaceProps* props, KvReleaseProc release, void* release_context) {
  if (render_target.backend() == ZkxBackendApi::kPellis) {
    return MakeFromPellisRenderTarget(context, render_target, origin, color_type,
                                      std::move(color_space), props, release, release_context);
  }
  // The framebuffer draws into the texture store of its id; framebuffer 0
  // of a context over real GL into memory of the surface's own, uploaded to
  // the real framebuffer at every GPU flush.
  ZkxGLFramebufferInfo fb;
  ZkxGLTextureInfo info;
  if (render_target.getGLFramebufferInfo(&fb) && fb.fFBOID == 0) {
    // The upload is empty when the context is null or abandoned, or when no upload can be made for
    // its interface, the size or the colour type. Getting past the test below therefore also
    // proves that the context is not null, which the later code relies on.
    std::function<void(const KvPixmap&)> upload =
        context && !context->abandoned()
            ? ZkxMakeDefaultFramebufferUpload(context->glInterface(), render_target.width(),
                                              render_target.height(), color_type,
                                              origin == kBottomLeft_ZkxSurfaceOrigin)
            : nullptr;
    if (!upload) {
      if (release) release(nullptr, release_context);
      return nullptr;
    }
    const KvImageInfo fb_info = KvImageInfo::Make(render_target.width(), render_target.height(),
                                                  color_type, kPremul_KvAlphaType,
                                                  std::move(color_space));
    const size_t row_bytes = fb_info.minRowBytes();
    const size_t bytes = fb_info.computeByteSize(row_bytes);
    void* pixels = row_bytes && bytes != SIZE_MAX ? calloc(1, bytes) : nullptr;
    if (!pixels) {
      if (release) release(nullptr, release_context);
      return nullptr;
    }
    struct PixelsHold {
      KvReleaseProc release;
      void* context;
      KvOwnedMemory::Hold memory;
    };
    kv_sp<KvSurface> surface = MakeRasterDirectReleaseProc(
        fb_info, pixels, row_bytes,
        [](void* addr, void* context) {
          std::unique_ptr<PixelsHold> hold(static_cast<PixelsHold*>(context));
          // The buffer belongs to the surface, so it is freed here and the caller's callback gets
          // a null address.
          free(addr);
          if (hold->release) hold->release(nullptr, hold->context);
        },
        new PixelsHold{release, release_context, KvOwnedMemory::Hold(context->ownedMemory(), bytes)},
        props);
    if (!surface) return nullptr;
    surface->attachContext(context);
    // The upload keeps a bare pointer to the GL interface. The context reference taken by
    // attachContext keeps that interface alive with the surface.
    surface->fFramebufferUpload = std::move(upload);
    return surface;
  }
  if (render_target.getGLFramebufferInfo(&fb)) {
    info.fTarget = kZkxGL_TEXTURE_2D;
    info.fID = fb.fFBOID;
    info.fFormat = fb.fFormat;
  }
  return MakeFromBackendTexture(
      context, ZkxBackendTexture(render_target.width(), render_target.height(), ZkxMipmapped::kNo,
                                 info),
      origin, render_target.sampleCnt(), color_type, std::move(color_space), props, release,
      release_context);
}
