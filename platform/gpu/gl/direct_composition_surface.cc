/*
 * Simulates a composed window in memory, in three pixel stores: drawing goes into a root bitmap, a
 * present copies the posted part into a second bitmap, and a third holds that copy plus the ink
 * trail. Layers and ink metadata gather between presents, and each PostSubBuffer uses them up or
 * drops them. Resize has to succeed before there is a root to draw into or present. One lock
 * guards the mutable state, and the scripted setters change what later calls answer.
 */
#include "gpu/gl/direct_composition_surface.h"

#include <cstring>
#include <utility>

#include "base/time/time.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_paint.h"
#include "kelvar/core/kv_path.h"
#include "kelvar/gpu/zkx_backend_surface.h"

namespace gl {

namespace {

constexpr int kRootSurfaceBufferCount = 2;
constexpr int kMaxSide = 16384;

}  // namespace

int DirectCompositionRootSurfaceBufferCount() {
  return kRootSurfaceBufferCount;
}

// The cast is checked at run time, so a null `surface` also gives null.
DCLayerSurface* AsDCLayerSurface(GLSurface* surface) {
  return dynamic_cast<DCLayerSurface*>(surface);
}

DirectCompositionSurface::DirectCompositionSurface(gpu::SurfaceHandle window) : window_(window) {}

DirectCompositionSurface::~DirectCompositionSurface() {
  // Id 0 means no Resize has succeeded, so nothing is registered.
  if (root_id_)
    ZkxTextureRegistry::Unregister(root_id_);
}

GLDisplay* DirectCompositionSurface::GetGLDisplay() const {
  return nullptr;
}

// With a null handle, the inherited IsSurfaceless() answers true: drawing goes through
// GetBackingFramebufferObject(), not framebuffer 0.
void* DirectCompositionSurface::GetHandle() const {
  return nullptr;
}

gfx::Size DirectCompositionSurface::GetSize() const {
  base::AutoLock hold(lock_);
  return gfx::Size(root_.width(), root_.height());
}

bool DirectCompositionSurface::IsOffscreen() const {
  return false;
}

const GLSurfaceFormat& DirectCompositionSurface::GetFormat() const {
  return format_;
}

gpu::SurfaceHandle DirectCompositionSurface::GetSurfaceHandle() const {
  return window_;
}

// Even an unchanged size gets a new, cleared root and a new registration, so the framebuffer id
// must be fetched again after each success. The presented pixels stay as they are until the next
// present.
bool DirectCompositionSurface::Resize(const gfx::Size& size) {
  base::AutoLock hold(lock_);
  if (resize_fails_ || size.IsEmpty() || size.width() > kMaxSide || size.height() > kMaxSide)
    return false;
  // Built in a local so that a failure leaves the old root in use. At the largest size the pixels
  // take 16384 * 16384 * 4 bytes, 1 GiB, so allocation can really fail.
  KvBitmap root;
  if (!root.tryAllocPixels(KvImageInfo::Make(size.width(), size.height(), kRGBA_8888_KvColorType,
                                             kPremul_KvAlphaType))) {
    return false;
  }
  root.eraseColor(KvColor4f{0, 0, 0, 0});
  const uint32_t id = ZkxTextureRegistry::Register(root);
  if (!id)
    return false;
  // The old id is released only once the new one exists; the other order would leave no usable
  // root if registering failed.
  if (root_id_)
    ZkxTextureRegistry::Unregister(root_id_);
  root_ = std::move(root);
  root_id_ = id;
  return true;
}

bool DirectCompositionSurface::SupportsDCLayers() const {
  base::AutoLock hold(lock_);
  return supports_dc_layers_;
}

bool DirectCompositionSurface::SupportsDelegatedInk() const {
  base::AutoLock hold(lock_);
  return supports_delegated_ink_;
}

void DirectCompositionSurface::set_supports_delegated_ink(bool supports) {
  base::AutoLock hold(lock_);
  supports_delegated_ink_ = supports;
}

void DirectCompositionSurface::SetDelegatedInkTrailStartPoint(
    std::unique_ptr<gfx::DelegatedInkMetadata> metadata) {
  base::AutoLock hold(lock_);
  ink_metadata_ = std::move(metadata);
}

void DirectCompositionSurface::StoreDelegatedInkPoint(const gfx::DelegatedInkPoint& point) {
  base::AutoLock hold(lock_);
  // The map is sorted by time stamp: a second point with the same stamp replaces the first, and
  // the 129th distinct one pushes out the earliest stamp, whatever the order of arrival.
  ink_points_[point.timestamp()] = point.point();
  if (ink_points_.size() > kMaxInkPoints)
    ink_points_.erase(ink_points_.begin());
}

// Call with `lock_` held. The trail goes into `shown_` and never into `presented_`, so the next
// present starts from pixels without ink, even where it posts a different rectangle.
void DirectCompositionSurface::ShowWithInkTrailLocked() {
  if (!shown_.tryAllocPixels(presented_.info()))
    return;
  presented_.readPixels(shown_.pixmap(), 0, 0);
  // The trail belongs to the frame it came with.
  std::unique_ptr<gfx::DelegatedInkMetadata> metadata = std::move(ink_metadata_);
  if (!metadata)
    return;
  const gfx::RectF& area = metadata->presentation_area();
  KvPath path;
  path.moveTo(metadata->point().x(), metadata->point().y());
  // Strictly later points only: with metadata at 20 ms and points at 10, 20 and 30 ms, the line
  // runs from the metadata's point to the 30 ms one. Points stay stored for later trails.
  for (auto it = ink_points_.upper_bound(metadata->timestamp()); it != ink_points_.end(); ++it)
    path.lineTo(it->second.x(), it->second.y());
  KvPaint paint;
  paint.setAntiAlias(true);
  paint.setStyle(KvPaint::kStroke_Style);
  paint.setStrokeWidth(static_cast<float>(metadata->diameter()));
  paint.setStrokeCap(KvPaint::kRound_Cap);
  paint.setStrokeJoin(KvPaint::kRound_Join);
  paint.setColor(static_cast<KvColor>(metadata->color()));
  KvCanvas canvas(shown_);
  canvas.clipRect(KvRect::MakeXYWH(area.x(), area.y(), area.width(), area.height()));
  canvas.drawPath(path, paint);
}

int DirectCompositionSurface::GetBufferCount() const {
  return kRootSurfaceBufferCount;
}

unsigned DirectCompositionSurface::GetBackingFramebufferObject() {
  base::AutoLock hold(lock_);
  return root_id_;
}

bool DirectCompositionSurface::SetDrawRectangle(const gfx::Rect& rect) {
  base::AutoLock hold(lock_);
  // Recorded even when the rectangle reaches outside the root and the answer is false.
  draw_rectangle_ = rect;
  return gfx::Rect(root_.width(), root_.height()).Contains(rect);
}

bool DirectCompositionSurface::SetEnableDCLayers(bool enable) {
  base::AutoLock hold(lock_);
  // Only recorded; ScheduleDCLayer goes by `supports_dc_layers_` instead.
  dc_layers_enabled_ = enable;
  return true;
}

void DirectCompositionSurface::SetGpuVSyncEnabled(bool enable) {}

bool DirectCompositionSurface::ScheduleDCLayer(std::unique_ptr<ui::DCRendererLayerParams> params) {
  base::AutoLock hold(lock_);
  if (!supports_dc_layers_ || !params)
    return false;
  pending_layers_.push_back(std::move(params));
  return true;
}

gfx::SwapResult DirectCompositionSurface::PostSubBuffer(int x,
                                                        int y,
                                                        int width,
                                                        int height,
                                                        PresentationCallback callback,
                                                        FrameData data) {
  gfx::SwapResult result;
  {
    base::AutoLock hold(lock_);
    result = present_result_;
    if (result != gfx::SwapResult::FAILED && !root_.drawsNothing()) {
      // After a resize the window's copy starts transparent, so parts not yet posted at the new
      // size show nothing of the old frame.
      if (presented_.width() != root_.width() || presented_.height() != root_.height()) {
        presented_.allocPixels(root_.info());
        presented_.eraseColor(KvColor4f{0, 0, 0, 0});
      }
      gfx::Rect rect(x, y, width, height);
      // Clipping keeps the row copies inside both bitmaps. On a 100x50 root, posting (90, 40, 20,
      // 20) becomes (90, 40, 10, 10): rows 40 to 49, 40 bytes each.
      rect.Intersect(gfx::Rect(root_.width(), root_.height()));
      for (int row = rect.y(); row < rect.bottom(); ++row) {
        memcpy(presented_.getAddr(rect.x(), row), root_.getAddr(rect.x(), row),
               static_cast<size_t>(rect.width()) * 4);
      }
      presented_layers_.clear();
      for (const auto& layer : pending_layers_)
        presented_layers_.push_back(*layer);
      ++present_count_;
      ShowWithInkTrailLocked();
    }
    // Dropped after a failed present too, so one frame's layers and trail never reach the next.
    pending_layers_.clear();
    ink_metadata_.reset();
  }
  // Run after the lock is released, since the callback may call back into this surface and the
  // lock is not recursive. It runs before this method returns.
  if (callback) {
    std::move(callback).Run(result == gfx::SwapResult::FAILED
                                ? gfx::PresentationFeedback::Failure()
                                : gfx::PresentationFeedback(base::TimeTicks::Now(),
                                                            base::TimeDelta(), 0));
  }
  return result;
}

void DirectCompositionSurface::set_resize_fails(bool fails) {
  base::AutoLock hold(lock_);
  resize_fails_ = fails;
}

// Stays in force for every later present until set again; only FAILED keeps the frame from being
// copied.
void DirectCompositionSurface::set_present_result(gfx::SwapResult result) {
  base::AutoLock hold(lock_);
  present_result_ = result;
}

// Affects later ScheduleDCLayer calls; layers already pending are still presented.
void DirectCompositionSurface::set_supports_dc_layers(bool supports) {
  base::AutoLock hold(lock_);
  supports_dc_layers_ = supports;
}

KvBitmap DirectCompositionSurface::presented_root() const {
  base::AutoLock hold(lock_);
  // A copy of the pixels, because assigning a bitmap would share its store with the caller. Empty
  // before the first present.
  KvBitmap copy;
  if (!shown_.drawsNothing() && copy.tryAllocPixels(shown_.info()))
    shown_.readPixels(copy.pixmap(), 0, 0);
  return copy;
}

std::vector<ui::DCRendererLayerParams> DirectCompositionSurface::presented_layers() const {
  base::AutoLock hold(lock_);
  return presented_layers_;
}

int DirectCompositionSurface::present_count() const {
  base::AutoLock hold(lock_);
  return present_count_;
}

gfx::Rect DirectCompositionSurface::last_draw_rectangle() const {
  base::AutoLock hold(lock_);
  return draw_rectangle_;
}

bool DirectCompositionSurface::dc_layers_enabled() const {
  base::AutoLock hold(lock_);
  return dc_layers_enabled_;
}

}  // namespace gl
