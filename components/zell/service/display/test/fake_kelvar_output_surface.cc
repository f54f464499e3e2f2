/*
 * Replays recorded drawing into bitmaps and logs the calls around it. Both Begin methods fill one
 * shared slot, recorder_ with paint_target_, and EndPaint replays and empties it, so paints cannot
 * nest. Mailboxes tie the rest together: resources_ and raw_draw_resources_ hold content a test
 * registers, while shared_images_ holds backings that are painted first and then read through
 * promise images. A root paint needs an earlier Reshape, and a pass paint needs an earlier
 * CreateSharedImage.
 */
#include "components/zell/service/display/test/fake_kelvar_output_surface.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "base/containers/contains.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_promise_image_texture.h"
#include "kelvar/core/kv_surface.h"
#include "kelvar/core/kv_surface_characterization.h"
#include "kelvar/core/kv_yuv_color_space.h"
#include "zell_common/resources/resource_format_utils.h"

namespace zell {

namespace {

// The context of one promise image plane: the pixels it is fulfilled with.
struct PromisePixels {
  KvBitmap pixels;
};

// Runs when a recording that uses the image replays, not when the image is made, so it sees
// whatever the shared pixels hold by then.
kv_sp<KvPromiseImageTexture> FulfilPixels(void* context) {
  return KvPromiseImageTexture::Make(static_cast<PromisePixels*>(context)->pixels);
}

// Frees one plane's context. Each PromisePixels is made with new and must reach this function
// exactly once, either through its image or through an early exit of MakePromiseKvImageFromYUV.
void ReleasePixels(void* context) {
  delete static_cast<PromisePixels*>(context);
}

// Recorder and replay surface have to agree, or the checked draw in EndPaint fails. Targets come
// from AllocN32, hence the same premultiplied N32 layout here.
KvSurfaceCharacterization CharacterizationFor(const KvBitmap& target) {
  return KvSurfaceCharacterization(KvImageInfo::MakeN32Premul(target.width(), target.height()),
                                   KvSurfaceProps());
}

// Remembers whether the resource may be drawn from its paint operations.
class FakeImageContext : public ExternalUseClient::ImageContext {
 public:
  // The base class has no place for the raw-draw flag, so it is kept here for MakePromiseKvImage
  // to read back through a cast.
  FakeImageContext(const gpu::MailboxHolder& holder,
                   const gfx::Size& size,
                   SharedImageFormat format,
                   const std::optional<gpu::VulkanYCbCrInfo>& ycbcr_info,
                   kv_sp<KvColorSpace> color_space,
                   bool raw_draw_is_possible)
      : ImageContext(holder, size, format, ycbcr_info, std::move(color_space)),
        raw_draw_is_possible_(raw_draw_is_possible) {}
  bool raw_draw_is_possible() const { return raw_draw_is_possible_; }

 private:
  const bool raw_draw_is_possible_;
};

// Transparent: allocated pixels are zero.
KvBitmap AllocN32(const gfx::Size& size) {
  KvBitmap bitmap;
  bitmap.allocPixels(KvImageInfo::MakeN32Premul(size.width(), size.height()));
  return bitmap;
}

}  // namespace

FakeKelvarOutputSurface::FakeKelvarOutputSurface() : KelvarOutputSurface(OutputSurface::kOpenGL) {}

FakeKelvarOutputSurface::~FakeKelvarOutputSurface() = default;

// Registering a mailbox again replaces its entry for later promises; images already made keep the
// bitmap they were given.
void FakeKelvarOutputSurface::RegisterResourcePixels(const gpu::Mailbox& mailbox,
                                                     const KvBitmap& pixels) {
  resources_[mailbox] = pixels;
}

const KvBitmap* FakeKelvarOutputSurface::shared_image(const gpu::Mailbox& mailbox) const {
  auto it = shared_images_.find(mailbox);
  return it == shared_images_.end() ? nullptr : &it->second;
}

// The map owns the operations and MakePromiseKvImage hands out a plain pointer to them, so
// registering the same mailbox again frees what an earlier image context may still point to.
void FakeKelvarOutputSurface::RegisterResourcePaintOps(
    const gpu::Mailbox& mailbox,
    std::unique_ptr<lamc::PaintOpBuffer> paint_ops,
    std::optional<KvColor4f> clear_color) {
  raw_draw_resources_[mailbox] = RawDrawContent{std::move(paint_ops), clear_color};
}

// The last reshape, the overdraw op count and release_count_ are kept, so painting can go on
// without a new Reshape and later Flush tokens do not repeat earlier ones.
void FakeKelvarOutputSurface::ClearRecords() {
  counts_ = Counts();
  swapped_frames_.clear();
  skipped_damage_.clear();
  scheduled_overlays_.clear();
}

// Each call allocates a new transparent framebuffer, even at an unchanged size, so what was
// painted before is gone from framebuffer().
void FakeKelvarOutputSurface::Reshape(const ReshapeParams& params) {
  ++counts_.reshape;
  last_reshape_ = params;
  framebuffer_ = AllocN32(params.size);
}

// Only stores the frame. No client is kept by BindToClient, so no swap acknowledgement follows
// from here.
void FakeKelvarOutputSurface::SwapBuffers(OutputSurfaceFrame frame) {
  ++counts_.swap_buffers;
  swapped_frames_.push_back(std::move(frame));
}

void FakeKelvarOutputSurface::SwapBuffersSkipped(const gfx::Rect& root_pass_damage) {
  ++counts_.swap_buffers_skipped;
  skipped_damage_.push_back(root_pass_damage);
}

// A second add of the same observer is ignored, so LoseContext tells it once and a single remove
// is enough.
void FakeKelvarOutputSurface::AddContextLostObserver(ContextLostObserver* observer) {
  if (!base::Contains(context_lost_observers_, observer))
    context_lost_observers_.push_back(observer);
}

void FakeKelvarOutputSurface::RemoveContextLostObserver(ContextLostObserver* observer) {
  std::erase(context_lost_observers_, observer);
}

void FakeKelvarOutputSurface::LoseContext() {
  // An observer may remove itself while it is told.
  const std::vector<ContextLostObserver*> observers = context_lost_observers_;
  for (ContextLostObserver* observer : observers)
    observer->OnContextLost();
}

// Contexts must come from here, because MakePromiseKvImage casts them to FakeImageContext without
// a check.
std::unique_ptr<ExternalUseClient::ImageContext> FakeKelvarOutputSurface::CreateImageContext(
    const gpu::MailboxHolder& holder,
    const gfx::Size& size,
    SharedImageFormat format,
    bool maybe_concurrent_reads,
    const std::optional<gpu::VulkanYCbCrInfo>& ycbcr_info,
    kv_sp<KvColorSpace> color_space,
    bool raw_draw_is_possible) {
  return std::make_unique<FakeImageContext>(holder, size, format, ycbcr_info,
                                            std::move(color_space), raw_draw_is_possible);
}

// The contexts are destroyed with the by-value argument, and the empty token gives the caller
// nothing to wait for.
gpu::SyncToken FakeKelvarOutputSurface::ReleaseImageContexts(
    std::vector<std::unique_ptr<ImageContext>> image_contexts) {
  return gpu::SyncToken();
}

// The new PromisePixels belongs to the image from here on and is freed through ReleasePixels.
kv_sp<KvImage> FakeKelvarOutputSurface::MakePromise(const KvBitmap& pixels,
                                                    KvAlphaType alpha_type) {
  ++counts_.promise_images;
  return KvImage::MakePromiseTexture(pixels.dimensions(), pixels.colorType(), alpha_type, nullptr,
                                     FulfilPixels, ReleasePixels, new PromisePixels{pixels});
}

// Fills the context at most once: one that already has an image or a raster source is left alone.
// Paint operations win over pixels when both are registered and the context allows raw draw;
// otherwise the pixels are used. The raw-draw path does not add to promise_images.
void FakeKelvarOutputSurface::MakePromiseKvImage(ExternalUseClient::ImageContext* image_context,
                                                 const gfx::ColorSpace& yuv_color_space) {
  if (image_context->image() || image_context->raster_source())
    return;
  const gpu::Mailbox& mailbox = image_context->mailbox_holder().mailbox;
  auto raw = raw_draw_resources_.find(mailbox);
  if (raw != raw_draw_resources_.end() &&
      static_cast<FakeImageContext*>(image_context)->raw_draw_is_possible()) {
    image_context->set_raster_source(raw->second.paint_ops.get());
    image_context->set_raster_clear_color(raw->second.clear_color);
    return;
  }
  auto it = resources_.find(mailbox);
  // An unregistered mailbox is no error here: the context simply stays without an image.
  if (it == resources_.end())
    return;
  image_context->SetImage(MakePromise(it->second, image_context->alpha_type()), {});
}

// Takes one context per plane, in plane order, and needs at least one, since the first gives the
// image size. If that size is empty, the first plane's registered bitmap supplies it. Returns null
// when a plane has no pixels or the layout does not fit.
kv_sp<KvImage> FakeKelvarOutputSurface::MakePromiseKvImageFromYUV(
    const std::vector<ExternalUseClient::ImageContext*>& contexts,
    kv_sp<KvColorSpace> image_color_space,
    KvYUVAInfo::PlaneConfig plane_config,
    KvYUVAInfo::Subsampling subsampling) {
  std::vector<KvPromiseImageTextureContext> planes;
  for (ExternalUseClient::ImageContext* context : contexts) {
    auto it = resources_.find(context->mailbox_holder().mailbox);
    if (it == resources_.end()) {
      // No image has taken these contexts yet, so they are freed by hand. If the third of three
      // mailboxes is unknown, the two planes already made are released.
      for (void* plane : planes)
        ReleasePixels(plane);
      return nullptr;
    }
    planes.push_back(new PromisePixels{it->second});
  }
  ++counts_.promise_images;
  // The planes pass through as colour channels; the renderer converts.
  KvYUVAInfo info(contexts[0]->size().IsEmpty()
                      ? KvISize::Make(resources_[contexts[0]->mailbox_holder().mailbox].width(),
                                      resources_[contexts[0]->mailbox_holder().mailbox].height())
                      : KvISize::Make(contexts[0]->size().width(), contexts[0]->size().height()),
                  plane_config, subsampling, kIdentity_KvYUVColorSpace);
  // An invalid layout has no plane count to release by: release here.
  if (!info.isValid() || info.numPlanes() != static_cast<int>(planes.size())) {
    // The same holds for a count mismatch: a three-plane layout given two contexts fails as 3 !=
    // 2, and both are freed.
    for (void* plane : planes)
      ReleasePixels(plane);
    return nullptr;
  }
  // Ownership of the plane contexts passes to the image; the vector only carried the pointers.
  return KvImage::MakePromiseYUVATexture(info, std::move(image_color_space), FulfilPixels,
                                         ReleasePixels, planes.data());
}

// The returned canvas belongs to recorder_, so it must not be used after EndPaint.
KvCanvas* FakeKelvarOutputSurface::BeginRecording(const KvBitmap& target) {
  CHECK(!recorder_) << "a paint is in progress";
  // The copy shares its pixels with the framebuffer or shared image it came from, which is how the
  // replay in EndPaint reaches them.
  paint_target_ = target;
  recorder_ = std::make_unique<KvDeferredDisplayListRecorder>(CharacterizationFor(target));
  return recorder_->getCanvas();
}

KvCanvas* FakeKelvarOutputSurface::BeginPaintCurrentFrame() {
  ++counts_.begin_paint_current_frame;
  CHECK(last_reshape_) << "a reshape comes first";
  return BeginRecording(framebuffer_);
}

// Only the mailbox selects the target; size and format are not compared with the backing. An
// unknown mailbox gives null and opens no paint, so EndPaint must not follow, as it checks for a
// recorder.
KvCanvas* FakeKelvarOutputSurface::BeginPaintRenderPass(AggregatedRenderPassId id,
                                                        const gfx::Size& size,
                                                        ResourceFormat format,
                                                        bool mipmap,
                                                        kv_sp<KvColorSpace> color_space,
                                                        bool is_overlay,
                                                        const gpu::Mailbox& mailbox) {
  ++counts_.begin_paint_render_pass;
  auto it = shared_images_.find(mailbox);
  if (it == shared_images_.end())
    return nullptr;
  return BeginRecording(it->second);
}

// Needs a paint in progress. The second recorder has the size of the current target, but its list
// is never replayed: EndPaint keeps just its op count.
KvCanvas* FakeKelvarOutputSurface::RecordOverdrawForCurrentPaint() {
  ++counts_.record_overdraw;
  CHECK(recorder_);
  overdraw_recorder_ =
      std::make_unique<KvDeferredDisplayListRecorder>(CharacterizationFor(paint_target_));
  return overdraw_recorder_->getCanvas();
}

void FakeKelvarOutputSurface::EndPaint(
    base::OnceClosure on_finished,
    base::OnceCallback<void(gfx::GpuFenceHandle)> return_release_fence_cb,
    bool is_overlay) {
  ++counts_.end_paint;
  counts_.end_paint_overlay.push_back(is_overlay);
  CHECK(recorder_);
  // The list is taken out before the recorder is destroyed, and the emptied slot lets the next
  // paint begin.
  kv_sp<KvDeferredDisplayList> list = recorder_->detach();
  recorder_.reset();
  if (overdraw_recorder_) {
    kv_sp<KvDeferredDisplayList> overdraw = overdraw_recorder_->detach();
    last_overdraw_op_count_ = overdraw ? overdraw->opCount() : 0;
    overdraw_recorder_.reset();
  }
  // The surface wraps the target's own memory instead of allocating, so drawing the list writes
  // straight into the bitmap.
  kv_sp<KvSurface> surface = KvSurface::MakeRasterDirect(
      paint_target_.info(), paint_target_.getPixels(), paint_target_.rowBytes());
  // An empty target (a zero-sized backing) has nothing to replay onto.
  if (surface)
    CHECK(surface->draw(list, 0, 0));
  // Let go only after the replay, which writes to these pixels, and before the callbacks, so that
  // a paint begun inside a callback keeps its target.
  paint_target_ = KvBitmap();
  // The "GPU" finished at once.
  if (on_finished)
    std::move(on_finished).Run();
  if (return_release_fence_cb)
    std::move(return_release_fence_cb).Run(gfx::GpuFenceHandle());
}

// Reads the same bitmap the pass was painted into. The pass's own EndPaint must therefore come
// before that of the paint which draws this image, or the older content shows. Null when the
// mailbox has no backing.
kv_sp<KvImage> FakeKelvarOutputSurface::MakePromiseKvImageFromRenderPass(
    AggregatedRenderPassId id,
    const gfx::Size& size,
    ResourceFormat format,
    bool mipmap,
    kv_sp<KvColorSpace> color_space,
    const gpu::Mailbox& mailbox) {
  auto it = shared_images_.find(mailbox);
  if (it == shared_images_.end())
    return nullptr;
  return MakePromise(it->second, kPremul_KvAlphaType);
}

// Frees nothing: backings live until DestroySharedImage.
void FakeKelvarOutputSurface::RemoveRenderPassResource(std::vector<AggregatedRenderPassId> ids) {
  counts_.remove_render_pass_resource.push_back(std::move(ids));
}

// Copies no pixels. The request is destroyed with its argument once the mailbox is noted.
void FakeKelvarOutputSurface::CopyOutput(const copy_output::RenderPassGeometry& geometry,
                                         const gfx::ColorSpace& color_space,
                                         std::unique_ptr<CopyOutputRequest> request,
                                         const gpu::Mailbox& mailbox) {
  ++counts_.copy_output;
  counts_.copy_output_mailboxes.push_back(mailbox);
}

// Release counts start at 1 and rise by one per call, so each token differs from the earlier ones.
gpu::SyncToken FakeKelvarOutputSurface::Flush() {
  ++counts_.flush;
  return gpu::SyncToken(gpu::CommandBufferNamespace::kZellOutputSurface,
                        gpu::CommandBufferId::FromUnsafeValue(1), ++release_count_);
}

// The surface handle is recorded but not passed on to the interface.
gpu::Mailbox FakeKelvarOutputSurface::CreateSharedImage(ResourceFormat format,
                                                        const gfx::Size& size,
                                                        const gfx::ColorSpace& color_space,
                                                        uint32_t usage,
                                                        gpu::SurfaceHandle surface_handle) {
  ++counts_.create_shared_image;
  counts_.shared_image_surface_handles.push_back(surface_handle);
  gpu::Mailbox mailbox = shared_image_interface_.CreateSharedImage(
      BufferFormat(format), size, color_space, gpu::SurfaceOrigin::kTopLeft, kPremul_KvAlphaType,
      usage);
  // A zero mailbox means creation failed. It gets no bitmap, so painting to it later returns null.
  if (!mailbox.IsZero())
    shared_images_[mailbox] = AllocN32(size);
  return mailbox;
}

void FakeKelvarOutputSurface::DestroySharedImage(const gpu::Mailbox& mailbox) {
  ++counts_.destroy_shared_image;
  // The zero mailbox names an image that could not be made. Destroying an
  // image twice, or one this surface never made, is a fault of the caller.
  if (mailbox.IsZero())
    return;
  CHECK(shared_image_interface_.GetSharedImageInfo(mailbox)) << "unknown shared image";
  // Interface and map drop the image together, so shared_image() answers null for it from now on.
  // Promise images made earlier hold their own bitmap and can still replay.
  shared_image_interface_.DestroySharedImage(gpu::SyncToken(), mailbox);
  shared_images_.erase(mailbox);
}

// Allocates nothing; the answer is whatever the test set beforehand.
bool FakeKelvarOutputSurface::EnsureMinNumberOfBuffers(int n) {
  counts_.ensure_min_number_of_buffers.push_back(n);
  return buffers_reallocated_;
}

// Overlays and tokens of one call stay paired in one entry, in call order.
void FakeKelvarOutputSurface::ScheduleOverlays(DCLayerOverlayList overlays,
                                               std::vector<gpu::SyncToken> sync_tokens) {
  scheduled_overlays_.push_back({std::move(overlays), std::move(sync_tokens)});
}

void FakeKelvarOutputSurface::ScheduleOutputSurfaceAsOverlay(
    const OverlayProcessorInterface::OutputSurfaceOverlayPlane& plane) {
  counts_.output_surface_overlays.push_back(plane);
}

}  // namespace zell
