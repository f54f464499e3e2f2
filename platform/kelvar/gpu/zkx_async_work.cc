// The "GPU" work that completes later or signals: flushes with semaphores
// and procedures, texture states, and asynchronous rescaled reads.

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "base/numerics/safe_conversions.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_pixmap.h"
#include "kelvar/core/kv_surface.h"
#include "kelvar/core/kv_yuv_color_space.h"
#include "kelvar/gpu/zkx_backend_semaphore.h"
#include "kelvar/gpu/zkx_direct_context.h"
#include "kelvar/ext/rgba_to_yuva.h"

namespace {

// Submitted runs before finished, and success reaches the submitted procedure alone, so a client
// that needs the outcome in its finished procedure must record it in the first call. Null
// procedures are skipped.
void RunProcs(const ZkxFlushInfo& info, bool success) {
  if (info.fSubmittedProc)
    info.fSubmittedProc(info.fSubmittedContext, success);
  if (info.fFinishedProc)
    info.fFinishedProc(info.fFinishedContext);
}

// Owns copies of the pixels, so a result stays readable after the surface and the scratch bitmap
// are gone. Pointers from data() last as long as the result, because fPlanes does not change after
// construction. An index must lie in 0 to count() - 1, as it goes straight into the vector.
class PlaneResult : public KvImage::AsyncReadResult {
 public:
  struct Plane {
    std::vector<uint8_t> bytes;
    size_t row_bytes = 0;
  };
  explicit PlaneResult(std::vector<Plane> planes) : fPlanes(std::move(planes)) {}
  int count() const override { return static_cast<int>(fPlanes.size()); }
  const void* data(int i) const override { return fPlanes[static_cast<size_t>(i)].bytes.data(); }
  size_t rowBytes(int i) const override { return fPlanes[static_cast<size_t>(i)].row_bytes; }

 private:
  std::vector<Plane> fPlanes;
};

// Hands a read's result to its callback at the context's next completion
// check, or at once without a context.
void DeliverRead(ZkxDirectContext* gpu_context,
                 KvImage::ReadPixelsCallback callback,
                 KvImage::ReadPixelsContext context,
                 std::unique_ptr<const KvImage::AsyncReadResult> result) {
  if (!gpu_context) {
    callback(context, std::move(result));
    return;
  }
  // std::function needs a copyable callable, which a lambda holding a unique_ptr is not. The
  // shared_ptr makes it copyable. Running the work moves the result out, so the work must run just
  // once.
  auto shared =
      std::make_shared<std::unique_ptr<const KvImage::AsyncReadResult>>(std::move(result));
  gpu_context->queueAsyncWork(
      [callback, context, shared] { callback(context, std::move(*shared)); });
}

KvSamplingOptions SamplingFor(KvImage::RescaleMode mode) {
  return mode == KvImage::RescaleMode::kNearest ? KvSamplingOptions(KvFilterMode::kNearest)
                                                : KvSamplingOptions(KvFilterMode::kLinear);
}

// src_rect of the surface's pixels rescaled into dst (which has pixels);
// false when src_rect is not inside the surface.
bool RescaleInto(KvSurface* surface,
                 const KvIRect& src_rect,
                 KvImage::RescaleMode mode,
                 const KvPixmap& dst) {
  // A source that sticks out is refused, not clipped: on an 8x8 surface a 9x8 source returns
  // false, and the callers then leave their result null.
  if (src_rect.isEmpty() || !KvIRect::MakeSize(surface->dimensions()).contains(src_rect))
    return false;
  KvPixmap all;
  if (!surface->peekPixels(&all))
    return false;
  KvPixmap subset;
  if (!all.extractSubset(&subset, src_rect))
    return false;
  // The size of dst sets the scale: an 8x8 subset going into a 2x2 dst shrinks by four each way.
  return subset.scalePixels(dst, SamplingFor(mode));
}

}  // namespace

// The semaphores are counted here but not touched. A failed flush returns kNo even if some were
// named, which tells the caller that none will be signalled.
ZkxSemaphoresSubmitted ZkxDirectContext::flush(const ZkxFlushInfo& info) {
  if (abandoned() || fFlushFails.load(std::memory_order_acquire)) {
    RunProcs(info, false);
    return ZkxSemaphoresSubmitted::kNo;
  }
  flush();
  RunProcs(info, true);
  return info.fNumSemaphores > 0 ? ZkxSemaphoresSubmitted::kYes : ZkxSemaphoresSubmitted::kNo;
}

bool ZkxDirectContext::setBackendTextureState(const ZkxBackendTexture& texture,
                                              const kvgpu::MutableTextureState& state,
                                              kvgpu::MutableTextureState* previous,
                                              ZkxGpuFinishedProc finished,
                                              ZkxGpuFinishedContext finished_context) {
  ZkxGLTextureInfo info;
  bool ok = !abandoned() && texture.getGLTextureInfo(&info) && info.fID != 0;
  if (ok) {
    std::lock_guard<std::mutex> hold(fLock);
    // operator[] creates a default state for a texture seen for the first time, so previous then
    // reports isValid() as false. It has to be read before the new state overwrites it.
    kvgpu::MutableTextureState& current = fTextureStates[info.fID];
    if (previous)
      *previous = current;
    current = state;
  }
  // Runs on failure too, and after the scope of the lock has closed. fLock is a std::mutex, so a
  // procedure that called back into a locking method while it was held would deadlock.
  if (finished)
    finished(finished_context);
  return ok;
}

kvgpu::MutableTextureState ZkxDirectContext::backendTextureStateForTesting(
    const ZkxBackendTexture& texture) const {
  ZkxGLTextureInfo info;
  if (!texture.getGLTextureInfo(&info))
    return {};
  std::lock_guard<std::mutex> hold(fLock);
  auto it = fTextureStates.find(info.fID);
  return it == fTextureStates.end() ? kvgpu::MutableTextureState() : it->second;
}

void ZkxDirectContext::queueAsyncWork(std::function<void()> work) {
  std::lock_guard<std::mutex> hold(fLock);
  fAsyncWork.push_back(std::move(work));
}

void ZkxDirectContext::checkAsyncWorkCompletion() {
  std::vector<std::function<void()>> work;
  {
    // The queue is swapped out under the lock and run without it, so a callback may queue more
    // work. That work lands in the emptied fAsyncWork and waits for the next check.
    std::lock_guard<std::mutex> hold(fLock);
    work.swap(fAsyncWork);
  }
  for (auto& w : work)
    w();
}

// Neither the semaphores nor their count is looked at. The result is false just when the surface
// has a context and that context was abandoned.
bool KvSurface::wait(int, const ZkxBackendSemaphore*, bool) {
  return !fContext || !fContext->abandoned();
}

ZkxSemaphoresSubmitted KvSurface::flush(const ZkxFlushInfo& info,
                                        const kvgpu::MutableTextureState*) {
  flush();
  // The upload comes before the procedures, so a finished callback finds it already made. With a
  // context, its flush runs the procedures; the early return below keeps them from running a
  // second time.
  if (fFramebufferUpload && fContext && !fContext->abandoned())
    fFramebufferUpload(fBitmap.pixmap());
  if (fContext)
    return fContext->flush(info);
  RunProcs(info, true);
  return ZkxSemaphoresSubmitted::kNo;
}

void KvSurface::asyncRescaleAndReadPixels(const KvImageInfo& info,
                                          const KvIRect& src_rect,
                                          KvImage::RescaleGamma,
                                          KvImage::RescaleMode rescale_mode,
                                          KvImage::ReadPixelsCallback callback,
                                          KvImage::ReadPixelsContext context) {
  flush();
  std::unique_ptr<const KvImage::AsyncReadResult> result;
  KvBitmap scaled;
  // Whichever step fails, result stays null and is still delivered, so the callback learns of a
  // failure by a null result.
  if (!info.isEmpty() && scaled.tryAllocPixels(info) &&
      RescaleInto(this, src_rect, rescale_mode, scaled.pixmap())) {
    PlaneResult::Plane plane;
    plane.row_bytes = scaled.rowBytes();
    const auto* bytes = static_cast<const uint8_t*>(scaled.getPixels());
    // Copied now because scaled dies on return, while delivery may come later. Drawing done
    // between this call and the callback does not show in the result.
    plane.bytes.assign(bytes, bytes + scaled.computeByteSize());
    std::vector<PlaneResult::Plane> planes;
    planes.push_back(std::move(plane));
    result = std::make_unique<PlaneResult>(std::move(planes));
  }
  DeliverRead(fContext.get(), callback, context, std::move(result));
}

void KvSurface::asyncRescaleAndReadPixelsYUV420(KvYUVColorSpace yuv_color_space,
                                                kv_sp<KvColorSpace>,
                                                const KvIRect& src_rect,
                                                const KvISize& dst_size,
                                                KvImage::RescaleGamma,
                                                KvImage::RescaleMode rescale_mode,
                                                KvImage::ReadPixelsCallback callback,
                                                KvImage::ReadPixelsContext context) {
  flush();
  std::unique_ptr<const KvImage::AsyncReadResult> result;
  KvBitmap rgba;
  if (!dst_size.isEmpty() &&
      rgba.tryAllocPixels(
          KvImageInfo::Make(dst_size, kRGBA_8888_KvColorType, kUnpremul_KvAlphaType)) &&
      RescaleInto(this, src_rect, rescale_mode, rgba.pixmap())) {
    const size_t w = static_cast<size_t>(dst_size.width());
    const size_t h = static_cast<size_t>(dst_size.height());
    // Rounding up keeps a chroma sample for an odd last column or row: a 5x3 read has 15 luma
    // bytes and 3x2, that is 6, bytes in each chroma plane.
    const size_t cw = (w + 1) / 2, ch = (h + 1) / 2;
    std::vector<PlaneResult::Plane> planes(3);
    planes[0].row_bytes = w;
    planes[0].bytes.resize(w * h);
    for (size_t p = 1; p < 3; ++p) {
      planes[p].row_bytes = cw;
      planes[p].bytes.resize(cw * ch);
    }
    // If the converter refuses, for example for a colour space it does not handle, the planes are
    // dropped and the callback gets null.
    if (kelvar::ConvertRGBAToYUV420(rgba.pixmap(), yuv_color_space, planes[0].bytes.data(), w,
                                    planes[1].bytes.data(), planes[2].bytes.data(), cw,
                                    /*chroma_step=*/1)) {
      result = std::make_unique<PlaneResult>(std::move(planes));
    }
  }
  DeliverRead(fContext.get(), callback, context, std::move(result));
}
