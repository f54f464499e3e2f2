#ifndef KELVAR_CORE_KV_SURFACE_H_
#define KELVAR_CORE_KV_SURFACE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_pixel_ref.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/core/kv_surface_props.h"

class KvDeferredDisplayList;
class KvSurfaceCharacterization;
class ZkxBackendTexture;
class ZkxBackendRenderTarget;
class ZkxBackendSemaphore;
class ZkxDirectContext;
struct ZkxFlushInfo;
enum class ZkxSemaphoresSubmitted : bool;
enum KvYUVColorSpace : int;
namespace kvgpu {
class MutableTextureState;
}  // namespace kvgpu
enum ZkxSurfaceOrigin : int;

// Pixels plus the canvas that draws into them. Raster surfaces own their
// pixels or wrap caller memory; the canvas belongs to the surface.
class KvSurface : public KvRefCnt {
 public:
  // Zero-filled pixels; row_bytes 0 means the minimum. Null when the info
  // cannot be drawn into (unknown colour type, empty or too large).
  static kv_sp<KvSurface> MakeRaster(const KvImageInfo& info, size_t row_bytes = 0,
                                     const KvSurfaceProps* props = nullptr);
  static kv_sp<KvSurface> MakeRaster(const KvImageInfo& info, const KvSurfaceProps* props) {
    return MakeRaster(info, 0, props);
  }
  static kv_sp<KvSurface> MakeRasterN32Premul(int width, int height,
                                              const KvSurfaceProps* props = nullptr);
  // Draws into caller memory, which must outlive the surface. With the
  // release form, release runs exactly once: when no surface uses the
  // memory any more, or at once when no surface is made.
  static kv_sp<KvSurface> MakeRasterDirect(const KvImageInfo& info, void* pixels, size_t row_bytes,
                                           const KvSurfaceProps* props = nullptr);
  static kv_sp<KvSurface> MakeRasterDirectReleaseProc(const KvImageInfo& info, void* pixels,
                                                      size_t row_bytes, KvReleaseProc release,
                                                      void* context,
                                                      const KvSurfaceProps* props = nullptr);
  // A raster surface matching a characterization (its size, colour type,
  // alpha type, colour space and properties); null for an invalid one.
  static kv_sp<KvSurface> MakeRaster(const KvSurfaceCharacterization& characterization);

  // Draws into the texture's pixel store (see kelvar/gpu/), read as
  // color_type (same bytes per pixel as the store), premultiplied. Null for
  // a null or abandoned context, a texture without a live store, a
  // mismatched pixel size; with a bottom-left origin the canvas draws top row
  // first and each flush stores the rows bottom-up in the texture; release
  // runs once, at once on failure, otherwise when the surface is gone.
  // Multisampling is not done (the sample count is only checked).
  static kv_sp<KvSurface> MakeFromBackendTexture(ZkxDirectContext* context,
                                                 const ZkxBackendTexture& texture,
                                                 ZkxSurfaceOrigin origin, int sample_count,
                                                 KvColorType color_type,
                                                 kv_sp<KvColorSpace> color_space,
                                                 const KvSurfaceProps* props,
                                                 KvReleaseProc release = nullptr,
                                                 void* release_context = nullptr);

  // The same over a render target's attached store (see kelvar/gpu/), read
  // at the render target's size. Null, release run at once, on the same
  // failures. Framebuffer 0 of a context over real GL is the real one:
  // kelvar/gpu/zkx_default_framebuffer.h.
  static kv_sp<KvSurface> MakeFromBackendRenderTarget(ZkxDirectContext* context,
                                                      const ZkxBackendRenderTarget& render_target,
                                                      ZkxSurfaceOrigin origin,
                                                      KvColorType color_type,
                                                      kv_sp<KvColorSpace> color_space,
                                                      const KvSurfaceProps* props,
                                                      KvReleaseProc release = nullptr,
                                                      void* release_context = nullptr);

  ~KvSurface() override;

  int width() const { return fBitmap.width(); }
  int height() const { return fBitmap.height(); }
  KvISize dimensions() const { return fBitmap.dimensions(); }
  const KvImageInfo& imageInfo() const { return fBitmap.info(); }
  const KvSurfaceProps& props() const { return fProps; }
  uint32_t uniqueID() const { return fUniqueID; }

  // The same canvas every time.
  KvCanvas* getCanvas();

  // Immutable copy of the pixels now (or of the part inside bounds,
  // clipped; null when nothing is left).
  kv_sp<KvImage> makeImageSnapshot();
  kv_sp<KvImage> makeImageSnapshot(const KvIRect& bounds);

  bool peekPixels(KvPixmap* pixmap);
  bool readPixels(const KvPixmap& dst, int src_x, int src_y);
  bool readPixels(const KvImageInfo& dst_info, void* dst_pixels, size_t dst_row_bytes, int src_x,
                  int src_y);
  bool readPixels(const KvBitmap& dst, int src_x, int src_y);
  void writePixels(const KvPixmap& src, int dst_x, int dst_y);

  // Draws the surface's pixels into canvas at (x, y).
  void draw(KvCanvas* canvas, float x, float y, const KvSamplingOptions& sampling = {},
            const KvPaint* paint = nullptr);

  // Pending drawing reaches the pixels (raster surfaces draw at once).
  void flush();
  void flushAndSubmit() { flush(); }

  // GPU work of a surface over a backend texture (kelvar/gpu/). Waits on
  // the semaphores before later drawing; false when the surface cannot be
  // painted (its context is abandoned).
  bool wait(int num_semaphores, const ZkxBackendSemaphore* wait_semaphores,
            bool delete_semaphores_after_wait = true);
  // Flushes the surface's drawing, signals the info's semaphores and runs
  // its procedures (see ZkxFlushInfo); new_state is the state the texture
  // is left in. kYes when semaphores were asked for and submitted.
  ZkxSemaphoresSubmitted flush(const ZkxFlushInfo& info,
                               const kvgpu::MutableTextureState* new_state = nullptr);
  // Reads src_rect rescaled to info's size and converted to its colour
  // type. The callback runs later, from the context's
  // checkAsyncWorkCompletion (at once for raster surfaces), with the result
  // or null (src_rect not inside the surface, an empty or unusable info).
  void asyncRescaleAndReadPixels(const KvImageInfo& info, const KvIRect& src_rect,
                                 KvImage::RescaleGamma rescale_gamma,
                                 KvImage::RescaleMode rescale_mode,
                                 KvImage::ReadPixelsCallback callback,
                                 KvImage::ReadPixelsContext context);
  // The same as Y, U and V planes of dst_size (chroma at half size rounded
  // up, each sample the average of its 2x2 block) in the YUV colour space's
  // matrix and range (the identity and 10/12-bit spaces are refused).
  void asyncRescaleAndReadPixelsYUV420(KvYUVColorSpace yuv_color_space,
                                       kv_sp<KvColorSpace> dst_color_space,
                                       const KvIRect& src_rect, const KvISize& dst_size,
                                       KvImage::RescaleGamma rescale_gamma,
                                       KvImage::RescaleMode rescale_mode,
                                       KvImage::ReadPixelsCallback callback,
                                       KvImage::ReadPixelsContext context);

  // The description recordings for this surface are made against.
  bool characterize(KvSurfaceCharacterization* characterization) const;
  bool isCompatible(const KvSurfaceCharacterization& characterization) const;
  // Plays a recording back at (x, y). False (drawing nothing) for a null
  // list or one recorded for an incompatible characterization.
  bool draw(const kv_sp<const KvDeferredDisplayList>& list, int x = 0, int y = 0);

 private:
  KvSurface(const KvBitmap& bitmap, const KvSurfaceProps* props);
  static kv_sp<KvSurface> Wrap(KvBitmap bitmap, const KvSurfaceProps* props);
  // Makes the surface one of `context`'s: what its canvas holds for itself
  // counts as the context's own memory.
  void attachContext(ZkxDirectContext* context);
  static kv_sp<KvSurface> MakeFromPellisRenderTarget(ZkxDirectContext* context,
                                                     const ZkxBackendRenderTarget& render_target,
                                                     ZkxSurfaceOrigin origin,
                                                     KvColorType color_type,
                                                     kv_sp<KvColorSpace> color_space,
                                                     const KvSurfaceProps* props,
                                                     KvReleaseProc release,
                                                     void* release_context);

  KvBitmap fBitmap;
  KvSurfaceProps fProps;
  std::unique_ptr<KvCanvas> fCanvas;
  const uint32_t fUniqueID;
  // The context of a surface over a backend texture.
  kv_sp<ZkxDirectContext> fContext;
  // A bottom-left texture's store: drawing goes to fBitmap (top row first)
  // and every flush writes it here rows bottom-up, as the texture holds it.
  KvBitmap fFlippedStore;
  // A surface over a real GL framebuffer 0 (kelvar/gpu/zkx_default_framebuffer.h):
  // every GPU flush hands the pixels to this upload.
  std::function<void(const KvPixmap&)> fFramebufferUpload;
};

#endif  // KELVAR_CORE_KV_SURFACE_H_
