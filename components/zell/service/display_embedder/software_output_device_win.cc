#include "components/zell/service/display_embedder/software_output_device_win.h"

#include <optional>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/trace_event/trace_event.h"
#include "kelvar/ext/platform_canvas.h"

namespace zell {

SoftwareOutputDeviceWinBase::SoftwareOutputDeviceWinBase(
    gpu::SurfaceHandle window,
    SoftwareWindowSystem* window_system,
    scoped_refptr<base::SequencedTaskRunner> task_runner)
    : SoftwareOutputDevice(std::move(task_runner)),
      window_(window),
      window_system_(window_system) {
  vsync_provider_ = window_system_->CreateVSyncProvider(window_);
}

SoftwareOutputDeviceWinBase::~SoftwareOutputDeviceWinBase() = default;

void SoftwareOutputDeviceWinBase::Resize(const gfx::Size& viewport_pixel_size,
                                         float /*scale_factor*/) {
  if (viewport_pixel_size_ == viewport_pixel_size)
    return;
  viewport_pixel_size_ = viewport_pixel_size;
  ResizeDelegated();
}

KvCanvas* SoftwareOutputDeviceWinBase::BeginPaint(const gfx::Rect& damage_rect) {
  damage_rect_ = damage_rect;
  return BeginPaintDelegated();
}

void SoftwareOutputDeviceWinBase::EndPaint() {
  gfx::Rect rect = damage_rect_;
  rect.Intersect(gfx::Rect(viewport_pixel_size_));
  if (rect.IsEmpty())
    return;
  EndPaintDelegated(rect);
}

SoftwareOutputDeviceWinDirect::SoftwareOutputDeviceWinDirect(
    gpu::SurfaceHandle window,
    SoftwareWindowSystem* window_system,
    OutputDeviceBacking* backing,
    scoped_refptr<base::SequencedTaskRunner> task_runner)
    : SoftwareOutputDeviceWinBase(window, window_system, std::move(task_runner)),
      backing_(backing) {
  backing_->RegisterClient(this);
}

SoftwareOutputDeviceWinDirect::~SoftwareOutputDeviceWinDirect() {
  backing_->UnregisterClient(this);
  canvas_.reset();
}

void SoftwareOutputDeviceWinDirect::ResizeDelegated() {
  canvas_.reset();
  backing_->ClientResized();
}

KvCanvas* SoftwareOutputDeviceWinDirect::BeginPaintDelegated() {
  if (!canvas_) {
    const base::UnsafeSharedMemoryRegion* region =
        backing_->GetSharedMemoryRegion(viewport_pixel_size_);
    if (region && region->IsValid()) {
      canvas_ = kelvar::CreatePlatformCanvasWithSharedSection(
          viewport_pixel_size_.width(), viewport_pixel_size_.height(), /*is_opaque=*/true,
          region->GetPlatformSharedMemoryRegion(), kelvar::CRASH_ON_FAILURE);
    }
  }
  if (!canvas_)
    return nullptr;
  // The devices of one backing share its memory: when another device
  // painted into it since this one did, the canvas outside the damage holds
  // that device's window. Take this window's own pixels back first, so
  // that neither the window nor a copy of the whole canvas shows another's.
  if (backing_->last_painter() != this) {
    window_system()->CopyFromWindow(window(), gfx::Rect(viewport_pixel_size_), canvas_.get());
    backing_->set_last_painter(this);
  }
  return canvas_.get();
}

void SoftwareOutputDeviceWinDirect::EndPaintDelegated(const gfx::Rect& rect) {
  if (!canvas_)
    return;
  const KvImageInfo info = canvas_->imageInfo();
  const bool is_opaque =
      info.alphaType() == kOpaque_KvAlphaType || KvColorTypeIsAlwaysOpaque(info.colorType());
  // Without a device context the frame stays painted but is not shown.
  window_system()->CopyToWindow(window(), canvas_.get(), rect, is_opaque);
}

const gfx::Size& SoftwareOutputDeviceWinDirect::GetViewportPixelSize() const {
  return viewport_pixel_size_;
}

void SoftwareOutputDeviceWinDirect::ReleaseCanvas() {
  canvas_.reset();
}

SoftwareOutputDeviceWinProxy::SoftwareOutputDeviceWinProxy(
    gpu::SurfaceHandle window,
    SoftwareWindowSystem* window_system,
    wirra::PendingRemote<wirram::LayeredWindowUpdater> updater,
    scoped_refptr<base::SequencedTaskRunner> task_runner)
    : SoftwareOutputDeviceWinBase(window, window_system, std::move(task_runner)) {
  layered_window_updater_.Bind(std::move(updater));
  // A closed pipe never answers a Draw: the held acknowledgement runs then,
  // so the display does not wait for it forever.
  layered_window_updater_.set_disconnect_handler(base::BindOnce(
      &SoftwareOutputDeviceWinProxy::DrawAck, weak_factory_.GetWeakPtr()));
}

SoftwareOutputDeviceWinProxy::~SoftwareOutputDeviceWinProxy() = default;

void SoftwareOutputDeviceWinProxy::OnSwapBuffers(SwapBuffersCallback swap_ack_callback,
                                                 const OutputSurfaceFrame& /*frame*/) {
  base::OnceClosure ack = base::BindOnce(std::move(swap_ack_callback), viewport_pixel_size_);
  if (waiting_on_draw_ack_) {
    swap_ack_callback_ = std::move(ack);
    return;
  }
  task_runner_->PostTask(FROM_HERE, std::move(ack));
}

void SoftwareOutputDeviceWinProxy::ResizeDelegated() {
  canvas_.reset();
  const std::optional<size_t> bytes = ViewportByteSize(viewport_pixel_size_);
  if (!bytes)
    return;
  base::UnsafeSharedMemoryRegion region = base::UnsafeSharedMemoryRegion::Create(*bytes);
  if (!region.IsValid())
    return;
  canvas_ = kelvar::CreatePlatformCanvasWithSharedSection(
      viewport_pixel_size_.width(), viewport_pixel_size_.height(), /*is_opaque=*/true,
      region.GetPlatformSharedMemoryRegion(), kelvar::CRASH_ON_FAILURE);
  layered_window_updater_->OnAllocatedSharedMemory(viewport_pixel_size_, std::move(region));
}

KvCanvas* SoftwareOutputDeviceWinProxy::BeginPaintDelegated() {
  return canvas_.get();
}

void SoftwareOutputDeviceWinProxy::EndPaintDelegated(const gfx::Rect& /*rect*/) {
  // With the pipe closed nobody draws: the swap is acknowledged at once.
  if (!canvas_ || !layered_window_updater_.is_connected())
    return;
  layered_window_updater_->Draw(
      base::BindOnce(&SoftwareOutputDeviceWinProxy::DrawAck, weak_factory_.GetWeakPtr()));
  waiting_on_draw_ack_ = true;
  TRACE_EVENT_ASYNC_BEGIN0("zell", "SoftwareOutputDeviceWinProxy::Draw", this);
}

void SoftwareOutputDeviceWinProxy::DrawAck() {
  if (!waiting_on_draw_ack_)
    return;
  TRACE_EVENT_ASYNC_END0("zell", "SoftwareOutputDeviceWinProxy::Draw", this);
  waiting_on_draw_ack_ = false;
  if (swap_ack_callback_)
    std::move(swap_ack_callback_).Run();
}

}  // namespace zell
