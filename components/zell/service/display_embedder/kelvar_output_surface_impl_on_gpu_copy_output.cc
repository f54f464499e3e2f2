// The GPU half's copy output: readback of a render pass into system memory
// (RGBA, I420 or NV12 planes) and copies into shared-image textures, with
// their release on the GPU thread.

#include "components/zell/service/display_embedder/kelvar_output_surface_impl_on_gpu.h"

#include <algorithm>
#include <utility>

#include "base/debug/crash_logging.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/system/sys_info.h"
#include "base/task/sequenced_task_runner.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/display_embedder/async_read_result_holder.h"
#include "components/zell/service/display_embedder/kelvar_output_device_dcomp.h"
#include "components/zell/service/display_embedder/kelvar_output_device_gl.h"
#include "components/zell/service/display_embedder/kelvar_output_device_offscreen.h"
#include "components/zell/service/display_embedder/kelvar_output_device_pellis.h"
#include "components/zell/service/display_embedder/kelvar_output_device_presenter.h"
#include "components/zell/service/display_embedder/kelvar_output_device_webview.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_dependency.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl_on_gpu_internal.h"
#include "gpu/display_compositor_memory_and_task_controller_on_gpu.h"
#include "gpu/gpu_preferences.h"
#include "gpu/shared_image_manager.h"
#include "gpu/shared_image_representation_factory.h"
#include "gpu/shared_image_usage.h"
#include "gpu/vulkan/vulkan_context_provider.h"
#include "gpu/zkx_shader_cache.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_color_space.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_paint.h"
#include "kelvar/core/kv_surface.h"
#include "kelvar/core/kv_yuv_color_space.h"
#include "kelvar/core/kv_yuva_info.h"
#include "kelvar/ext/rgba_to_yuva.h"
#include "kelvar/gpu/zkx_backend_semaphore.h"
#include "kelvar/gpu/zkx_direct_context.h"
#include "libyuv/planar_functions.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "zell_common/frame_sinks/copy_output_result.h"
#include "zell_common/resources/resource_format_utils.h"

namespace zell {

using on_gpu_internal::OnFlushSubmitted;
using on_gpu_internal::ScopedShaderCacheUse;
using on_gpu_internal::SurfaceOver;

namespace {

// One system-memory readback in flight. The request is shared with
// CopyOutput: when the flush that should carry the read out fails, it is
// dropped there at once (answering with the empty result), and the read,
// should it still complete, finds nothing to answer.
struct ReadPixelsContext {
  // Two pointer levels on purpose: the outer one is shared between CopyOutput and the read's
  // callback, the inner one can be emptied by either side. A callback that finds the inner pointer
  // null has nothing to answer and drops its pixels.
  std::shared_ptr<std::unique_ptr<CopyOutputRequest>> request;
  gfx::Rect result_rect;
  // Set for RGBA reads, where it becomes the colour space of the result's bitmap. YUV reads leave
  // it null, since their colour space is fixed when the read is issued.
  kv_sp<KvColorSpace> color_space;
  // Weak because a read may complete after the GPU half has gone. The callbacks test it before
  // anything else, as both the pending count and the result lock belong to that object.
  base::WeakPtr<KelvarOutputSurfaceImplOnGpu> gpu_half;
};

// Chroma length for a luma length: 5 gives 2 + 1 = 3, 4 gives 2 + 0 = 2. Adding the remainder
// instead of computing (length + 1) / 2 keeps the largest int from overflowing.
int HalfRoundedUp(int length) {
  return length / 2 + length % 2;
}

// Y, U and V planes of a 4:2:0 read (chroma at half size, rounded up so
// odd sizes keep their last chroma row and column), in system memory. Once
// the GPU half detaches the read, the planes read as absent.
class CopyOutputResultKelvarYUV : public CopyOutputResult {
 public:
  CopyOutputResultKelvarYUV(Format format,
                            const gfx::Rect& rect,
                            scoped_refptr<AsyncReadResultLock> lock,
                            std::unique_ptr<const KvImage::AsyncReadResult> result)
      : CopyOutputResult(format, Destination::kSystemMemory, rect,
                         /*needs_lock_for_bitmap=*/false),
        holder_(std::move(lock), std::move(result)) {}
  ~CopyOutputResultKelvarYUV() override = default;

  // Checks the format, pointers and strides before looking at the read, so a false return leaves
  // the caller's buffers untouched. For a 5x3 result the smallest strides are 5 for Y and 3 for U
  // and V, and each chroma plane gets 2 rows.
  bool ReadI420Planes(uint8_t* y_out,
                      int y_out_stride,
                      uint8_t* u_out,
                      int u_out_stride,
                      uint8_t* v_out,
                      int v_out_stride) const override {
    const int chroma_width = HalfRoundedUp(size().width());
    if (format() != Format::I420_PLANES || !Writable(y_out, y_out_stride) || !u_out || !v_out ||
        u_out_stride < chroma_width || v_out_stride < chroma_width) {
      return false;
    }
    // This local reference keeps the planes alive through all three copies, even if the GPU half
    // detaches the read on another thread in the meantime.
    const std::shared_ptr<const KvImage::AsyncReadResult> result = Planes();
    if (!result)
      return false;
    CopyY(*result, y_out, y_out_stride);
    for (int plane = 1; plane < 3; ++plane) {
      libyuv::CopyPlane(Plane(*result, plane), Stride(*result, plane),
                        plane == 1 ? u_out : v_out, plane == 1 ? u_out_stride : v_out_stride,
                        chroma_width, HalfRoundedUp(size().height()));
    }
    return true;
  }

  // The read arrives as three planes for this format too; U and V are interleaved here, while
  // being copied out, as U first and V second in each pair.
  bool ReadNV12Planes(uint8_t* y_out,
                      int y_out_stride,
                      uint8_t* uv_out,
                      int uv_out_stride) const override {
    const int chroma_width = HalfRoundedUp(size().width());
    // One UV row holds two bytes per chroma sample. Halving the stride instead of doubling the
    // width makes the same test without a multiplication that could overflow: for width 5,
    // chroma_width is 3, so a stride of 6 or 7 passes and 5 fails.
    if (format() != Format::NV12_PLANES || !Writable(y_out, y_out_stride) || !uv_out ||
        uv_out_stride / 2 < chroma_width) {
      return false;
    }
    const std::shared_ptr<const KvImage::AsyncReadResult> result = Planes();
    if (!result)
      return false;
    CopyY(*result, y_out, y_out_stride);
    libyuv::MergeUVPlane(Plane(*result, 1), Stride(*result, 1), Plane(*result, 2),
                         Stride(*result, 2), uv_out, uv_out_stride, chroma_width,
                         HalfRoundedUp(size().height()));
    return true;
  }

 private:
  static const uint8_t* Plane(const KvImage::AsyncReadResult& result, int i) {
    return static_cast<const uint8_t*>(result.data(i));
  }
  static int Stride(const KvImage::AsyncReadResult& result, int i) {
    return static_cast<int>(result.rowBytes(i));
  }

  // The test shared by both plane readers: a Y buffer, a stride that covers a full row, and a
  // result that is not empty. Because the width is not negative, a negative stride fails here as
  // well.
  bool Writable(const uint8_t* y_out, int y_out_stride) const {
    return y_out && y_out_stride >= size().width() && !IsEmpty();
  }

  // The three planes, or null once detached.
  std::shared_ptr<const KvImage::AsyncReadResult> Planes() const {
    // Returns a counted reference and not a bare pointer, so that a caller which got the planes
    // can finish copying from them. A read with any other number of planes counts as absent, which
    // lets the readers index planes 0 to 2 unchecked.
    std::shared_ptr<const KvImage::AsyncReadResult> result = holder_.Get();
    return result && result->count() == 3 ? result : nullptr;
  }

  void CopyY(const KvImage::AsyncReadResult& result, uint8_t* y_out, int y_out_stride) const {
    libyuv::CopyPlane(Plane(result, 0), Stride(result, 0), y_out, y_out_stride, size().width(),
                      size().height());
  }

  const AsyncReadResultHolder holder_;
};

// An RGBA read in system memory. The bitmap is made over the read's pixels
// (not copied) and keeps them alive; once the GPU half detaches the read,
// LockKvBitmap() fails and the result reads as absent.
class CopyOutputResultKelvarRGBA : public CopyOutputResult {
 public:
  CopyOutputResultKelvarRGBA(const gfx::Rect& rect,
                             scoped_refptr<AsyncReadResultLock> lock,
                             std::unique_ptr<const KvImage::AsyncReadResult> result,
                             kv_sp<KvColorSpace> color_space)
      : CopyOutputResult(Format::RGBA, Destination::kSystemMemory, rect,
                         /*needs_lock_for_bitmap=*/true),
        holder_(std::move(lock), std::move(result)),
        color_space_(std::move(color_space)) {}
  ~CopyOutputResultKelvarRGBA() override = default;

  // The bitmap's pixels stay alive while it is used, so the lock is held
  // only to look at the result.
  bool LockKvBitmap() const override { return holder_.Get() != nullptr; }

  // Nothing to undo: LockKvBitmap() keeps no lock after it returns, and the pixels are kept alive
  // by the bitmap's own reference.
  void UnlockKvBitmap() const override {}

  const KvBitmap& AsKvBitmap() const override {
    std::shared_ptr<const KvImage::AsyncReadResult> result = holder_.Get();
    if (!result) {
      // Dropping the cached bitmap also gives up its hold on the read's memory. Bitmap copies a
      // caller took earlier share the pixels and keep them alive for as long as they need.
      cached_bitmap_.reset();
      return cached_bitmap_;
    }
    // The wrapper is built once, on the first call that finds the read attached; later calls
    // return the same cached bitmap. The flag is set before the attempt, so the attempt is not
    // repeated.
    if (!bitmap_made_) {
      bitmap_made_ = true;
      const KvImageInfo info =
          KvImageInfo::MakeN32Premul(size().width(), size().height(), color_space_);
      // A heap-allocated shared_ptr serves as the release context. It gives the bitmap's pixels
      // their own count on the read, so they can outlive this result object, and the callback
      // below deletes it when the last user of the pixels is done.
      auto* keep = new std::shared_ptr<const KvImage::AsyncReadResult>(result);
      // The 2D library's bitmaps take writable memory; nothing writes these.
      if (cached_bitmap_.installPixels(
              info, const_cast<void*>(result->data(0)), result->rowBytes(0),
              [](void*, void* context) {
                delete static_cast<std::shared_ptr<const KvImage::AsyncReadResult>*>(context);
              },
              keep)) {
        // Marks the pixels as never changing, which holds because the memory belongs to a finished
        // read, and lets the library share them where it would otherwise have to copy.
        cached_bitmap_.setImmutable();
      } else {
        delete keep;
      }
    }
    return cached_bitmap_;
  }

 private:
  const AsyncReadResultHolder holder_;
  const kv_sp<KvColorSpace> color_space_;
  mutable bool bitmap_made_ = false;
};

// The source type stores position and size, the target stores edges, and adding the two can exceed
// 32 bits. The sums are made in 64 bits and then clamped: x = 2147483000 with width 1000 gives a
// right edge of 2147483647 and not a wrapped negative one.
KvIRect ToKvIRect(const gfx::Rect& rect) {
  const int64_t right = static_cast<int64_t>(rect.x()) + rect.width();
  const int64_t bottom = static_cast<int64_t>(rect.y()) + rect.height();
  constexpr int64_t kMax = 2147483647;
  return KvIRect::MakeLTRB(rect.x(), rect.y(), static_cast<int32_t>(std::clamp(right, -kMax, kMax)),
                           static_cast<int32_t>(std::clamp(bottom, -kMax, kMax)));
}

void OnRGBAReadDone(void* raw_context, std::unique_ptr<const KvImage::AsyncReadResult> result) {
  // Takes back ownership of the context that CopyOutput allocated with new, so it is freed on each
  // return path below. Freeing it also drops its share of the request.
  std::unique_ptr<ReadPixelsContext> context(static_cast<ReadPixelsContext*>(raw_context));
  if (!context->gpu_half)
    return;
  // Counted down before the result is examined, so a failed read or a dropped request also leaves
  // the count balanced. Otherwise CheckReadbackCompletion() would keep polling for a read that has
  // already ended.
  context->gpu_half->ReadbackDone();
  // Returning here lets the context go with the request unanswered, and a request that is
  // destroyed this way reports the empty result.
  if (!result || result->count() < 1 || !*context->request)
    return;
  (*context->request)
      ->SendResult(std::make_unique<CopyOutputResultKelvarRGBA>(
          context->result_rect, context->gpu_half->async_read_result_lock(), std::move(result),
          std::move(context->color_space)));
}

// I420 and NV12 reads: the same planes, handed out in either layout.
void OnYUVReadDone(void* raw_context, std::unique_ptr<const KvImage::AsyncReadResult> result) {
  std::unique_ptr<ReadPixelsContext> context(static_cast<ReadPixelsContext*>(raw_context));
  if (!context->gpu_half)
    return;
  context->gpu_half->ReadbackDone();
  // Exactly three planes are required, since the result class hands out Y, U and V by index.
  if (!result || result->count() != 3 || !*context->request)
    return;
  // The read itself does not record a layout, so it is taken from the request. Anything other than
  // NV12 can only be I420 here, as CopyOutput issues this read for just those two formats.
  const CopyOutputResult::Format format =
      (*context->request)->result_format() == CopyOutputRequest::ResultFormat::NV12_PLANES
          ? CopyOutputResult::Format::NV12_PLANES
          : CopyOutputResult::Format::I420_PLANES;
  (*context->request)
      ->SendResult(std::make_unique<CopyOutputResultKelvarYUV>(
          format, context->result_rect, context->gpu_half->async_read_result_lock(),
          std::move(result)));
}

// The Y and interleaved UV planes of an NV12 copy in system memory.
class CopyOutputResultNV12Planes : public CopyOutputResult {
 public:
  // Takes bitmaps that own their pixels (CopyNV12Rect allocates them), so unlike the asynchronous
  // results this one does not depend on the GPU half and needs no lock.
  CopyOutputResultNV12Planes(const gfx::Rect& rect, KvBitmap y, KvBitmap uv)
      : CopyOutputResult(Format::NV12_PLANES, Destination::kSystemMemory, rect,
                         /*needs_lock_for_bitmap=*/false),
        y_(std::move(y)),
        uv_(std::move(uv)) {}

  bool ReadNV12Planes(uint8_t* y_out,
                      int y_out_stride,
                      uint8_t* uv_out,
                      int uv_out_stride) const override {
    const int chroma_width = HalfRoundedUp(size().width());
    if (IsEmpty() || !y_out || !uv_out || y_out_stride < size().width() ||
        uv_out_stride / 2 < chroma_width) {
      return false;
    }
    libyuv::CopyPlane(static_cast<const uint8_t*>(y_.getPixels()), static_cast<int>(y_.rowBytes()),
                      y_out, y_out_stride, size().width(), size().height());
    // The UV plane is already interleaved, so it is copied as plain bytes, two per chroma sample:
    // a 5x3 result copies 2 rows of 6 bytes.
    libyuv::CopyPlane(static_cast<const uint8_t*>(uv_.getPixels()),
                      static_cast<int>(uv_.rowBytes()), uv_out, uv_out_stride, 2 * chroma_width,
                      HalfRoundedUp(size().height()));
    return true;
  }

 private:
  const KvBitmap y_;
  const KvBitmap uv_;
};

// `source_rect` of the source drawn at the destination's origin, scaled.
void RenderSurface(KvSurface* source,
                   const KvIRect& source_rect,
                   std::optional<KvPoint> scale,
                   bool downscale_or_identity,
                   KvCanvas* destination) {
  // Drawing still queued on the source has to be carried out before the snapshot, or the copy
  // could miss it.
  source->flush();
  kv_sp<KvImage> image = source->makeImageSnapshot();
  if (!image)
    return;
  destination->save();
  if (scale)
    destination->scale(scale->x(), scale->y());
  // The clip is set after the scale and is therefore in source units. A 200x100 source rectangle
  // at scale 0.5 confines drawing to 100x50 destination pixels, which keeps neighbouring source
  // content out of the copy.
  destination->clipRect(KvRect::MakeWH(static_cast<float>(source_rect.width()),
                                       static_cast<float>(source_rect.height())),
                        KvClipOp::kIntersect, false);
  // A translucent image blends with what lies below it. Filling the clip with transparent in kSrc
  // mode replaces old destination pixels instead of blending with them; an opaque image covers
  // them anyway, so the fill is skipped.
  if (!image->isOpaque()) {
    KvPaint clear;
    clear.setColor(KV_ColorTRANSPARENT);
    clear.setBlendMode(KvBlendMode::kSrc);
    destination->drawPaint(clear);
  }
  // Shrinking uses linear filtering with mipmaps, so that source pixels are averaged and not
  // skipped. Growth on either axis uses the Mitchell cubic filter for smoother edges.
  const KvSamplingOptions sampling =
      downscale_or_identity ? KvSamplingOptions(KvFilterMode::kLinear, KvMipmapMode::kLinear)
                            : KvSamplingOptions(KvCubicResampler::Mitchell());
  // The negative offset brings the rectangle's corner to the origin: with a source rectangle
  // starting at (40, 20), the image is drawn at (-40, -20) and pixel (40, 20) lands at (0, 0).
  destination->drawImage(image, static_cast<float>(-source_rect.left()),
                         static_cast<float>(-source_rect.top()), sampling, nullptr);
  destination->restore();
}

// Flushes and reports whether the work was submitted. The flag lives on this stack frame, so the
// submitted callback has to run before flush() returns; if it has not set the flag by then, the
// flush counts as failed.
bool FlushSurface(KvSurface* surface) {
  bool submitted = false;
  ZkxFlushInfo flush_info;
  flush_info.fSubmittedProc = &OnFlushSubmitted;
  flush_info.fSubmittedContext = &submitted;
  surface->flush(flush_info);
  return submitted;
}

// The image of a texture result: registered while its consumer may read
// it, unregistered when it goes (on the GPU thread, once released).
class CopyOutputImage {
 public:
  CopyOutputImage(gpu::SharedImageManager* images,
                  std::unique_ptr<gpu::KelvarImageRepresentation> representation)
      : images_(images), representation_(std::move(representation)) {}
  // Not copyable, because each instance unregisters its mailbox when destroyed and a second one
  // would do so again.
  CopyOutputImage(const CopyOutputImage&) = delete;
  CopyOutputImage& operator=(const CopyOutputImage&) = delete;
  // The mailbox is read from the representation, which is still alive here: members are destroyed
  // after the destructor's body has run.
  ~CopyOutputImage() {
    if (images_ && representation_)
      images_->Unregister(representation_->mailbox());
  }

 private:
  // The GPU service's manager: it outlives every display.
  const raw_ptr<gpu::SharedImageManager> images_;
  const std::unique_ptr<gpu::KelvarImageRepresentation> representation_;
};

}  // namespace

// Picks the source surface, works out which part of it to read and at what scale, then takes one
// of three routes: CopyOutputNV12 for NV12 going to textures or carrying a blit request,
// CopyOutputRGBAToTexture for RGBA textures, and an asynchronous read for the other system-memory
// copies. Any early return destroys the request, which answers it with the empty result.
void KelvarOutputSurfaceImplOnGpu::CopyOutput(const copy_output::RenderPassGeometry& geometry,
                                              const gfx::ColorSpace& color_space,
                                              std::unique_ptr<CopyOutputRequest> request,
                                              const gpu::Mailbox& mailbox) {
  if (context_is_lost_)
    return;
  const ScopedShaderCacheUse shader_cache_use(dependency_->GetZkxShaderCache());
  // Both objects are declared at function scope because the surface borrows the pixels the access
  // exposes and is used until the end. Declared in this order, the surface is destroyed before the
  // access that backs it.
  std::unique_ptr<gpu::KelvarImageRepresentation::ScopedReadAccess> pass_read_access;
  kv_sp<KvSurface> pass_surface;
  KvSurface* surface = nullptr;
  // A zero mailbox means the output device's own surface, which can be read only while a paint on
  // it is in progress. Any other mailbox names a render pass backing.
  if (mailbox.IsZero()) {
    if (!scoped_output_device_paint_)
      return;
    surface = scoped_output_device_paint_->surface();
    if (device_->is_emulated_rgbx()) {
      // The back buffer has an alpha channel the output does not: read it
      // as opaque.
      KvPaint paint;
      paint.setColor(KV_ColorBLACK);
      // With opaque black as the source, this mode keeps the existing colour where the buffer has
      // coverage, fills the rest with black and sets alpha to 1.
      paint.setBlendMode(KvBlendMode::kDstATop);
      surface->getCanvas()->drawPaint(paint);
      surface->flush();
    }
  } else {
    // The backing is read while its read access lasts (the copy is made
    // before this returns), or through the write an overlay pass holds.
    gpu::KelvarImageRepresentation* representation = GetKelvarRepresentation(mailbox);
    if (!representation)
      return;
    const KvBitmap* pixels = nullptr;
    auto open = open_write_accesses_.find(mailbox);
    if (open != open_write_accesses_.end()) {
      pixels = open->second->bitmap();
    } else {
      pass_read_access = representation->BeginScopedReadAccess();
      if (pass_read_access)
        pixels = &pass_read_access->bitmap();
    }
    if (!pixels || !pixels->getPixels())
      return;
    // Wraps the backing's pixels without copying them, so the routes below can treat a pass and
    // the output device alike. The cast drops const because the call takes writable memory; in
    // this function a pass surface is only read from.
    pass_surface = KvSurface::MakeRasterDirect(
        pixels->info(), const_cast<void*>(pixels->getPixels()), pixels->rowBytes());
    if (!pass_surface)
      return;
    surface = pass_surface.get();
  }

  const gfx::Vector2d& from = request->scale_from();
  const gfx::Vector2d& to = request->scale_to();
  KvImage::RescaleMode mode = KvImage::RescaleMode::kRepeatedLinear;
  // Growth on a single axis is enough to choose the cubic filter: from (2, 2) to (1, 3) shrinks
  // the width but enlarges the height. This mode serves the asynchronous reads; the drawing routes
  // make the same choice through downscale_or_identity.
  if (to.x() > from.x() || to.y() > from.y())
    mode = KvImage::RescaleMode::kRepeatedCubic;
  gfx::Rect sampling = geometry.sampling_bounds;
  if (request->has_result_selection()) {
    gfx::Rect selection = request->result_selection();
    // The selection is given in result pixels, so the scale is applied backwards, with `to` and
    // `from` swapped, to express it in source pixels. With sampling bounds at (100, 50) of 400x300
    // and a scale from 2 to 1, selection (10, 10) of 50x50 becomes (20, 20) of 100x100, and after
    // the offset (120, 70) of 100x100.
    if (request->is_scaled())
      selection = copy_output::ComputeResultRect(selection, to, from);
    selection.Offset(sampling.OffsetFromOrigin());
    // A selection reaching past the pass is cut to what can be sampled.
    sampling.Intersect(selection);
  }
  const KvIRect source = ToKvIRect(sampling);
  const bool downscale_or_identity = to.x() <= from.x() && to.y() <= from.y();
  // Left unset for an unscaled request, in which case RenderSurface draws without touching the
  // canvas scale.
  std::optional<KvPoint> scale;
  if (request->is_scaled()) {
    scale = KvPoint::Make(static_cast<float>(to.x()) / static_cast<float>(from.x()),
                          static_cast<float>(to.y()) / static_cast<float>(from.y()));
  }

  const CopyOutputRequest::ResultFormat format = request->result_format();
  const bool to_textures =
      request->result_destination() == CopyOutputRequest::ResultDestination::kNativeTextures;
  // The asynchronous read can deliver NV12 only as plain system memory. Writing to textures, or
  // into planes the requester supplied, needs the drawing route, even if the final result is then
  // read back.
  if (format == CopyOutputRequest::ResultFormat::NV12_PLANES &&
      (to_textures || request->has_blit_request())) {
    CopyOutputNV12(surface, geometry, color_space, source, scale, downscale_or_identity,
                   std::move(request));
    return;
  }
  // Of the formats still possible here, RGBA alone can be delivered as a texture. An I420 request
  // for textures ends here and is answered empty.
  if (to_textures) {
    if (format == CopyOutputRequest::ResultFormat::RGBA) {
      CopyOutputRGBAToTexture(surface, geometry, color_space, source, scale,
                              downscale_or_identity, std::move(request));
    }
    return;
  }
  const gfx::Rect result_rect = geometry.result_selection;
  auto shared_request =
      std::make_shared<std::unique_ptr<CopyOutputRequest>>(std::move(request));
  switch (format) {
    case CopyOutputRequest::ResultFormat::RGBA: {
      kv_sp<KvColorSpace> dest_color_space = color_space.ToKvColorSpace();
      const KvImageInfo info =
          KvImageInfo::Make(result_rect.width(), result_rect.height(), kBGRA_8888_KvColorType,
                            kPremul_KvAlphaType, dest_color_space);
      // Counted before the call, so that the count cannot fall below zero should the callback run
      // before the call returns. The callback takes over the context allocated here.
      ++num_readbacks_pending_;
      surface->asyncRescaleAndReadPixels(
          info, source, KvImage::RescaleGamma::kSrc, mode, &OnRGBAReadDone,
          new ReadPixelsContext{shared_request, result_rect, std::move(dest_color_space),
                                weak_ptr_});
      break;
    }
    case CopyOutputRequest::ResultFormat::I420_PLANES:
    case CopyOutputRequest::ResultFormat::NV12_PLANES:
      // Both formats share one read of three separate planes in limited-range Rec. 709; the layout
      // is settled later, when OnYUVReadDone builds the result.
      ++num_readbacks_pending_;
      surface->asyncRescaleAndReadPixelsYUV420(
          kRec709_Limited_KvYUVColorSpace, KvColorSpace::MakeSRGB(), source,
          KvISize::Make(result_rect.width(), result_rect.height()), KvImage::RescaleGamma::kSrc,
          mode, &OnYUVReadDone,
          new ReadPixelsContext{shared_request, result_rect, nullptr, weak_ptr_});
      break;
  }
  // The read has only been recorded so far and this flush sends it off. On failure the request is
  // emptied through the shared pointer, while the context stays with the callback, which owns it.
  if (!FlushSurface(surface)) {
    FailedKelvarFlush("surface->flush() failed.");
    shared_request->reset();
  }
  // Work of the in-process context is done once flushed: check at once
  // rather than after a delay.
  CheckReadbackCompletion();
}

// Called by both read callbacks, once for each increment made in CopyOutput.
void KelvarOutputSurfaceImplOnGpu::ReadbackDone() {
  --num_readbacks_pending_;
}

// Lets finished reads run their callbacks, then arranges another check if some are still
// outstanding. Polling stops when the count reaches zero or the context cannot be made current.
void KelvarOutputSurfaceImplOnGpu::CheckReadbackCompletion() {
  readback_poll_pending_ = false;
  if (num_readbacks_pending_ <= 0 || !MakeCurrent(/*need_framebuffer=*/false))
    return;
  context_state_->zkx_context()->checkAsyncWorkCompletion();
  // The count is tested again because the callbacks run inside the call above and lower it. The
  // flag is tested again too, in case a callback led back into this method and a check is already
  // scheduled.
  if (num_readbacks_pending_ > 0 && !readback_poll_pending_) {
    readback_poll_pending_ = true;
    // The next check goes by way of the client thread, which schedules it as a GPU task with no
    // sync tokens to wait for. Other GPU work can run in between, and the weak pointer turns the
    // check into a no-op once this object is gone.
    PostTaskToClientThread(base::BindOnce(
        schedule_gpu_task_,
        base::BindOnce(&KelvarOutputSurfaceImplOnGpu::CheckReadbackCompletion, weak_ptr_),
        std::vector<gpu::SyncToken>()));
  }
}

// Makes a new shared image and returns access to it, or null when there is no manager, the size is
// empty, or registering or producing fails. On success the caller has to see to the unregistering,
// since destroying the representation here does not do it.
std::unique_ptr<gpu::KelvarImageRepresentation>
KelvarOutputSurfaceImplOnGpu::CreateSharedImageRepresentationKelvar(
    gfx::BufferFormat format,
    const gfx::Size& size,
    const gfx::ColorSpace& color_space) {
  gpu::SharedImageManager* images = dependency_->GetSharedImageManager();
  if (!images || size.IsEmpty())
    return nullptr;
  gpu::SharedImageInfo info;
  info.format = format;
  info.size = size;
  info.color_space = color_space;
  info.alpha_type = kUnpremul_KvAlphaType;
  info.usage = 31;
  const gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
  if (!images->Register(mailbox, info))
    return nullptr;
  std::unique_ptr<gpu::KelvarImageRepresentation> representation =
      gpu::SharedImageRepresentationFactory(images, nullptr).ProduceKelvar(mailbox);
  // The image stays registered, so that the consumer can read it by its
  // mailbox, until its release callback destroys it.
  if (!representation)
    images->Unregister(mailbox);
  return representation;
}

CopyOutputResult::ReleaseCallback
KelvarOutputSurfaceImplOnGpu::CreateDestroyCopyOutputResourcesOnGpuThreadCallback(
    std::unique_ptr<gpu::KelvarImageRepresentation> representation) {
  // Wrapping the representation ties unregistering to destruction, so the callback only needs to
  // let go of this object on the right thread.
  auto image = std::make_unique<CopyOutputImage>(dependency_->GetSharedImageManager(),
                                                 std::move(representation));
  // Run on any thread, perhaps after this object, its display and the
  // display's task sequence went: the callback holds only the service's
  // managers and a counted handle to this GPU thread's runner. The image
  // goes on this thread once the consumer's sync token is released.
  return base::BindOnce(
      [](std::unique_ptr<CopyOutputImage> image, gpu::SyncPointManager* sync_points,
         scoped_refptr<base::SequencedTaskRunner> gpu_runner, const gpu::SyncToken& sync_token,
         bool /*is_lost*/) {
        // This closure runs on whichever thread releases the sync token, so it does not destroy
        // the image itself but posts it to the GPU thread's runner.
        base::OnceClosure destroy = base::BindOnce(
            [](scoped_refptr<base::SequencedTaskRunner> runner,
               std::unique_ptr<CopyOutputImage> image) {
              // The posted task has an empty body on purpose: it owns the image as its argument,
              // and destroying that argument on the GPU thread is the whole job.
              runner->PostTask(FROM_HERE, base::BindOnce(
                                              [](std::unique_ptr<CopyOutputImage>) {},
                                              std::move(image)));
            },
            std::move(gpu_runner), std::move(image));
        // Runs at once when there is nothing to wait for.
        sync_points->Wait(sync_token, gpu::SequenceId(), gpu::SyncPointManager::kMaxOrderNum,
                          std::move(destroy));
      },
      std::move(image), dependency_->GetSyncPointManager(),
      base::SequencedTaskRunner::GetCurrentDefault());
}

void KelvarOutputSurfaceImplOnGpu::CopyOutputRGBAToTexture(
    KvSurface* source,
    const copy_output::RenderPassGeometry& geometry,
    const gfx::ColorSpace& color_space,
    const KvIRect& source_rect,
    std::optional<KvPoint> scale,
    bool downscale_or_identity,
    std::unique_ptr<CopyOutputRequest> request) {
  // Negative extents become 0. An empty size then makes the image creation below return null, and
  // the request is answered empty.
  const gfx::Size size(std::max(geometry.result_selection.width(), 0),
                       std::max(geometry.result_selection.height(), 0));
  std::unique_ptr<gpu::KelvarImageRepresentation> image =
      CreateSharedImageRepresentationKelvar(gfx::BufferFormat::RGBA_8888, size, color_space);
  if (!image)
    return;
  {
    // The block bounds the write access: it ends before the mailbox is handed out, so the consumer
    // does not meet an image still open for writing.
    std::unique_ptr<gpu::KelvarImageRepresentation::ScopedWriteAccess> access =
        image->BeginScopedWriteAccess();
    kv_sp<KvSurface> destination = SurfaceOver(access.get());
    if (!destination) {
      // No release callback exists yet at this point, so a failure has to unregister the image by
      // hand.
      dependency_->GetSharedImageManager()->Unregister(image->mailbox());
      return;
    }
    RenderSurface(source, source_rect, scale, downscale_or_identity, destination->getCanvas());
    if (!FlushSurface(destination.get())) {
      FailedKelvarFlush("CopyOutputRGBA dest_surface->flush()");
      dependency_->GetSharedImageManager()->Unregister(image->mailbox());
      return;
    }
  }
  // Read before the image is moved into the release callback, after which the pointer is null.
  const gpu::Mailbox mailbox = image->mailbox();
  CopyOutputResult::ReleaseCallbacks release_callbacks;
  release_callbacks.push_back(
      CreateDestroyCopyOutputResourcesOnGpuThreadCallback(std::move(image)));
  request->SendResult(std::make_unique<CopyOutputTextureResult>(
      CopyOutputResult::Format::RGBA, geometry.result_bounds,
      CopyOutputResult::TextureResult(mailbox, gpu::SyncToken(), color_space),
      std::move(release_callbacks)));
}

// The two planes an NV12 copy writes, Y and interleaved UV: the requester's
// (a blit request) or made here, and their write accesses while written.
struct KelvarOutputSurfaceImplOnGpu::NV12Planes {
  explicit NV12Planes(gpu::SharedImageManager* images) : images(images) {}

  // Ends the writes; planes made here are unregistered again (unless a
  // texture result took them).
  void Release() {
    // Writes are closed before the images are unregistered. A plane that a texture result took
    // over is a null pointer by now and is skipped, leaving it registered for its consumer.
    accesses[0].reset();
    accesses[1].reset();
    for (auto& plane : planes) {
      if (made_here && plane)
        images->Unregister(plane->mailbox());
    }
  }

  gpu::SharedImageManager* const images;
  // Declared before the accesses, so that on destruction the accesses go first and the
  // representations they came from after them. Destruction alone does not unregister planes made
  // here; failure paths have to call Release().
  std::unique_ptr<gpu::KelvarImageRepresentation> planes[2];
  // Decides who owns the images: when false they are the requester's, and neither Release() nor a
  // release callback may unregister them.
  bool made_here = false;
  KvYUVAInfo yuva_info;
  // Where the result goes in the requester's planes.
  gfx::Rect blit_rect;
  std::unique_ptr<gpu::KelvarImageRepresentation::ScopedWriteAccess> accesses[2];
  kv_sp<KvSurface> surfaces[2];
};

namespace {

// NV12 planes of a Y plane of `size`: 4:2:0, Rec. 709 limited range.
KvYUVAInfo NV12Layout(const gfx::Size& size) {
  return KvYUVAInfo(KvISize::Make(size.width(), size.height()), KvYUVAInfo::PlaneConfig::kY_UV,
                    KvYUVAInfo::Subsampling::k420, kRec709_Limited_KvYUVColorSpace,
                    kTopLeft_KvEncodedOrigin, KvYUVAInfo::Siting::kCentered,
                    KvYUVAInfo::Siting::kCentered);
}

// The source, scaled, with the requester's bitmaps over it; null when no
// image of it can be made.
kv_sp<KvImage> RenderNV12Content(KvSurface* source,
                                 const KvIRect& source_rect,
                                 std::optional<KvPoint> scale,
                                 bool downscale_or_identity,
                                 const gfx::Size& result_size,
                                 const CopyOutputRequest& request,
                                 bool* made_surface) {
  // The content is composed in RGBA at result size first, because the requester's bitmaps have to
  // be blended over it before the conversion to YUV.
  kv_sp<KvSurface> intermediate = KvSurface::MakeRaster(KvImageInfo::Make(
      result_size.width(), result_size.height(), kRGBA_8888_KvColorType, kPremul_KvAlphaType));
  *made_surface = !!intermediate;
  if (!intermediate)
    return nullptr;
  RenderSurface(source, source_rect, scale, downscale_or_identity, intermediate->getCanvas());
  if (request.has_blit_request()) {
    // Bitmaps are drawn in list order, so a later one covers an earlier one where they overlap.
    // Each is stretched from its source bounds to its destination bounds, which are in result
    // pixels.
    for (const BlendBitmap& bitmap : request.blit_request().blend_bitmaps()) {
      const gfx::Rect& from = bitmap.source_bounds();
      const gfx::Rect& to = bitmap.destination_bounds();
      intermediate->getCanvas()->drawImageRect(
          bitmap.image(), KvRect::MakeXYWH(from.x(), from.y(), from.width(), from.height()),
          KvRect::MakeXYWH(to.x(), to.y(), to.width(), to.height()),
          KvSamplingOptions(KvFilterMode::kLinear), nullptr,
          KvCanvas::kFast_SrcRectConstraint);
    }
  }
  return intermediate->makeImageSnapshot();
}

// Copies of the rectangle `y_rect` of the written Y plane and of its chroma
// (rounded up at odd sizes) of the UV plane.
bool CopyNV12Rect(const KvBitmap& y_plane,
                  const KvBitmap& uv_plane,
                  const gfx::Rect& y_rect,
                  KvBitmap* y_copy,
                  KvBitmap* uv_copy) {
  // The UV plane has half the resolution on each axis: a Y rectangle at (4, 2) of 5x3 maps to the
  // UV rectangle at (2, 1) of 3x2, each UV pixel holding a U and V pair.
  const gfx::Rect uv_rect(y_rect.x() / 2, y_rect.y() / 2, HalfRoundedUp(y_rect.width()),
                          HalfRoundedUp(y_rect.height()));
  KvBitmap y, uv;
  // The subsets merely share the planes' pixels, so they are read into newly allocated bitmaps
  // that stay valid after the write accesses end. The first step that fails stops the chain and
  // returns false.
  return y_plane.extractSubset(
             &y, KvIRect::MakeXYWH(y_rect.x(), y_rect.y(), y_rect.width(), y_rect.height())) &&
         uv_plane.extractSubset(
             &uv, KvIRect::MakeXYWH(uv_rect.x(), uv_rect.y(), uv_rect.width(), uv_rect.height())) &&
         y_copy->tryAllocPixels(y.info()) && y.readPixels(y_copy->pixmap(), 0, 0) &&
         uv_copy->tryAllocPixels(uv.info()) && uv.readPixels(uv_copy->pixmap(), 0, 0);
}

}  // namespace

// Opens the requester's two planes and places the result in them. It refuses a request without a
// selection, or with one whose size differs from the result's, because the rectangle written is
// exactly the result's size.
bool KelvarOutputSurfaceImplOnGpu::ImportNV12PlanesForBlit(const CopyOutputRequest& request,
                                                           const gfx::Size& result_size,
                                                           NV12Planes* planes) {
  if (!request.has_result_selection() || request.result_selection().size() != result_size ||
      !planes->images) {
    return false;
  }
  for (size_t i = 0; i < 2; ++i) {
    planes->planes[i] = gpu::SharedImageRepresentationFactory(planes->images, nullptr)
                            .ProduceKelvar(request.blit_request().mailbox(i).mailbox);
    if (!planes->planes[i])
      return false;
  }
  const gfx::Size y_size = planes->planes[0]->info().size;
  planes->yuva_info = NV12Layout(y_size);
  planes->blit_rect = gfx::Rect(request.blit_request().destination_region_offset(), result_size);
  // Guards against writing outside the plane: a 100x50 result at offset (20, 10) needs a Y plane
  // of at least 120x60.
  return gfx::Rect(y_size).Contains(planes->blit_rect);
}

bool KelvarOutputSurfaceImplOnGpu::CreateNV12Planes(const gfx::Size& result_size,
                                                    const gfx::ColorSpace& color_space,
                                                    NV12Planes* planes) {
  planes->yuva_info = NV12Layout(result_size);
  KvISize dimensions[KvYUVAInfo::kMaxPlanes];
  planes->yuva_info.planeDimensions(dimensions);
  // Set before either plane is made, so that if the second cannot be created, Release() still
  // unregisters the first.
  planes->made_here = true;
  // Y takes one 8-bit channel per pixel, and UV two channels for each pair, matching the layout
  // chosen above.
  const gfx::BufferFormat formats[2] = {gfx::BufferFormat::R_8, gfx::BufferFormat::RG_88};
  for (size_t i = 0; i < 2; ++i) {
    planes->planes[i] = CreateSharedImageRepresentationKelvar(
        formats[i], gfx::Size(dimensions[i].width(), dimensions[i].height()), color_space);
  }
  return planes->planes[0] && planes->planes[1];
}

// May return false with one plane already open; the caller's Release() closes whatever was begun.
bool KelvarOutputSurfaceImplOnGpu::BeginNV12PlaneWrites(NV12Planes* planes) {
  for (size_t i = 0; i < 2; ++i) {
    planes->accesses[i] = planes->planes[i]->BeginScopedWriteAccess();
    planes->surfaces[i] = SurfaceOver(planes->accesses[i].get());
    if (!planes->surfaces[i])
      return false;
  }
  return true;
}

// Converts the RGBA content into both planes and flushes each one. Without a blit request the
// target region is empty and letterboxing is off; with one, the content goes to the blit
// rectangle.
bool KelvarOutputSurfaceImplOnGpu::WriteNV12Planes(KvImage* content,
                                                   const CopyOutputRequest& request,
                                                   NV12Planes* planes) {
  const bool blit = request.has_blit_request();
  KvSurface* targets[KvYUVAInfo::kMaxPlanes] = {planes->surfaces[0].get(),
                                                 planes->surfaces[1].get()};
  const gfx::Rect& blit_rect = planes->blit_rect;
  const KvRect region = blit ? KvRect::MakeXYWH(blit_rect.x(), blit_rect.y(), blit_rect.width(),
                                                blit_rect.height())
                             : KvRect::MakeEmpty();
  const bool letterbox = blit && request.blit_request().letterboxing_behavior() ==
                                     LetterboxingBehavior::kLetterbox;
  if (!content || !kelvar::BlitRGBAToYUVA(content, targets, planes->yuva_info, region, letterbox))
    return false;
  // The planes are separate surfaces, so each needs its own flush, and the copy counts as written
  // only if both succeed.
  for (size_t i = 0; i < 2; ++i) {
    if (!FlushSurface(planes->surfaces[i].get())) {
      FailedKelvarFlush("CopyOutputNV12 plane_surfaces[i]->flush()");
      return false;
    }
  }
  return true;
}

void KelvarOutputSurfaceImplOnGpu::SendNV12Textures(const copy_output::RenderPassGeometry& geometry,
                                                    const gfx::ColorSpace& color_space,
                                                    NV12Planes* planes,
                                                    std::unique_ptr<CopyOutputRequest> request) {
  std::array<gpu::MailboxHolder, CopyOutputResult::kMaxPlanes> holders;
  for (size_t i = 0; i < 2; ++i) {
    // The mailboxes are collected first, because the loop below moves the planes into release
    // callbacks. The sync tokens are empty: the planes were flushed and their write accesses
    // closed before this call.
    holders[i] =
        gpu::MailboxHolder(planes->planes[i]->mailbox(), gpu::SyncToken(), /*GL_TEXTURE_2D*/ 3553);
  }
  // The requester's own images need no release; planes made here do.
  CopyOutputResult::ReleaseCallbacks release_callbacks;
  if (planes->made_here) {
    for (auto& plane : planes->planes)
      release_callbacks.push_back(
          CreateDestroyCopyOutputResourcesOnGpuThreadCallback(std::move(plane)));
  }
  request->SendResult(std::make_unique<CopyOutputTextureResult>(
      CopyOutputResult::Format::NV12_PLANES, geometry.result_selection,
      CopyOutputResult::TextureResult(holders, color_space), std::move(release_callbacks)));
}

// Obtains the planes, composes the content, converts it into the planes, then answers with either
// a system-memory copy or the textures. Failure paths go through Release(), since planes made here
// would otherwise stay registered.
void KelvarOutputSurfaceImplOnGpu::CopyOutputNV12(KvSurface* source,
                                                  const copy_output::RenderPassGeometry& geometry,
                                                  const gfx::ColorSpace& color_space,
                                                  const KvIRect& source_rect,
                                                  std::optional<KvPoint> scale,
                                                  bool downscale_or_identity,
                                                  std::unique_ptr<CopyOutputRequest> request) {
  const gfx::Size result_size = geometry.result_selection.size();
  if (result_size.IsEmpty())
    return;
  NV12Planes planes(dependency_->GetSharedImageManager());
  const bool have_planes = request->has_blit_request()
                               ? ImportNV12PlanesForBlit(*request, result_size, &planes)
                               : CreateNV12Planes(result_size, color_space, &planes);
  if (!have_planes) {
    planes.Release();
    return;
  }
  bool made_surface = false;
  kv_sp<KvImage> content = RenderNV12Content(source, source_rect, scale, downscale_or_identity,
                                             result_size, *request, &made_surface);
  if (!made_surface || !BeginNV12PlaneWrites(&planes)) {
    planes.Release();
    return;
  }
  bool written = WriteNV12Planes(content.get(), *request, &planes);

  if (written &&
      request->result_destination() == CopyOutputRequest::ResultDestination::kSystemMemory) {
    // The planes of the result's rectangle (the blit rectangle of the
    // requester's planes).
    KvBitmap y_copy, uv_copy;
    // Has to happen while the write accesses are open, as the bitmaps being read come from them.
    // Release() follows, whether or not the copy succeeded, and the result is then sent from the
    // independent copies.
    written = CopyNV12Rect(*planes.accesses[0]->bitmap(), *planes.accesses[1]->bitmap(),
                           request->has_blit_request() ? planes.blit_rect : gfx::Rect(result_size),
                           &y_copy, &uv_copy);
    planes.Release();
    if (written) {
      request->SendResult(std::make_unique<CopyOutputResultNV12Planes>(
          geometry.result_selection, std::move(y_copy), std::move(uv_copy)));
    }
    return;
  }
  if (!written) {
    planes.Release();
    return;
  }
  // Ends the writes without calling Release(), which would also unregister the planes made here
  // just as their mailboxes are about to be handed to the consumer.
  planes.accesses[0].reset();
  planes.accesses[1].reset();
  SendNV12Textures(geometry, color_space, &planes, std::move(request));
}

}  // namespace zell
