/*
 * Keeps an opaque raster surface the size of the viewport, lends out its canvas for painting and
 * answers swaps through the task runner. Resize has to come before BeginPaint for there to be a
 * canvas, and the hooks with empty bodies leave their work to derived devices.
 */
#include "components/zell/service/display/software_output_device.h"

#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "components/zell/service/display/output_surface_frame.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/ext/legacy_display_globals.h"

namespace zell {

SoftwareOutputDevice::SoftwareOutputDevice()
    : SoftwareOutputDevice(base::SequencedTaskRunner::GetCurrentDefault()) {}

SoftwareOutputDevice::SoftwareOutputDevice(scoped_refptr<base::SequencedTaskRunner> task_runner)
    : task_runner_(std::move(task_runner)) {}

SoftwareOutputDevice::~SoftwareOutputDevice() = default;

void SoftwareOutputDevice::BindToClient(SoftwareOutputDeviceClient* client) {
  DCHECK(client);
  DCHECK(!client_);
  client_ = client;
}

void SoftwareOutputDevice::Resize(const gfx::Size& viewport_pixel_size, float scale_factor) {
  // A change of the scale factor alone keeps the surface and its pixels. An empty size on the
  // first call also ends here, because the stored size starts out empty.
  if (viewport_pixel_size_ == viewport_pixel_size)
    return;
  viewport_pixel_size_ = viewport_pixel_size;
  const KvImageInfo info = KvImageInfo::MakeN32(viewport_pixel_size.width(),
                                                viewport_pixel_size.height(), kOpaque_KvAlphaType);
  const KvSurfaceProps props = kelvar::LegacyDisplayGlobals::GetKvSurfaceProps();
  surface_ = KvSurface::MakeRaster(info, &props);
}

KvCanvas* SoftwareOutputDevice::BeginPaint(const gfx::Rect& damage_rect) {
  damage_rect_ = damage_rect;
  return surface_ ? surface_->getCanvas() : nullptr;
}

void SoftwareOutputDevice::EndPaint() {}

void SoftwareOutputDevice::DiscardBackbuffer() {}

void SoftwareOutputDevice::EnsureBackbuffer() {}

gfx::VSyncProvider* SoftwareOutputDevice::GetVSyncProvider() {
  return vsync_provider_.get();
}

void SoftwareOutputDevice::OnSwapBuffers(SwapBuffersCallback swap_ack_callback,
                                         const OutputSurfaceFrame& frame) {
  // The size is copied into the task now, so a Resize before it runs does not alter the
  // acknowledged size. Posting also means the caller is not re-entered from inside this call.
  task_runner_->PostTask(FROM_HERE,
                         base::BindOnce(std::move(swap_ack_callback), viewport_pixel_size_));
}

int SoftwareOutputDevice::MaxFramesPending() const {
  return 1;
}

bool SoftwareOutputDevice::SupportsOverridePlatformSize() const {
  return false;
}

}  // namespace zell
