/*
 * Stands in for the window system and for the browser side of layered windows, using bitmaps and a
 * mapped memory region. Copies in either direction work on a subset of the window's own bitmap, so
 * pixels copied in by one call are seen by later reads. A window must be added before another call
 * names it, because the lookups use at(). The browser half binds an updater receiver, maps the
 * region it is sent and holds draw callbacks until they are run from outside.
 */
#include "components/zell/service/display_embedder/test/fake_software_window_system.h"

#include <utility>

#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_image_info.h"

namespace zell {
namespace {

// Gives no timing by either route: the asynchronous query drops its callback without running it,
// and the other returns false with its outputs untouched.
class NoVSync : public gfx::VSyncProvider {
 public:
  void GetVSyncParameters(UpdateVSyncCallback callback) override {}
  bool GetVSyncParametersIfAvailable(base::TimeTicks*, base::TimeDelta*) override { return false; }
  bool SupportGetVSyncParametersIfAvailable() const override { return false; }
  bool IsHWClock() const override { return false; }
};

}  // namespace

FakeSoftwareWindowSystem::FakeSoftwareWindowSystem() = default;
FakeSoftwareWindowSystem::~FakeSoftwareWindowSystem() = default;

FakeSoftwareWindowSystem::Window& FakeSoftwareWindowSystem::AddWindow(gpu::SurfaceHandle handle,
                                                                      const gfx::Size& size,
                                                                      bool layered) {
  // Adding a handle again reuses its entry: the pixels are reallocated and turn black, but the
  // recorded copies and has_device_context stay. The returned reference survives later additions,
  // since std::map does not move its nodes.
  Window& window = windows_[handle];
  window.layered = layered;
  window.pixels.allocPixels(
      KvImageInfo::MakeN32(size.width(), size.height(), kOpaque_KvAlphaType));
  window.pixels.eraseColor(KV_ColorBLACK);
  return window;
}

KvColor FakeSoftwareWindowSystem::PixelAt(gpu::SurfaceHandle handle, int x, int y) {
  return windows_.at(handle).pixels.getColor(x, y);
}

bool FakeSoftwareWindowSystem::NeedsToUseLayerWindow(gpu::SurfaceHandle window) {
  return windows_.at(window).layered;
}

std::unique_ptr<gfx::VSyncProvider> FakeSoftwareWindowSystem::CreateVSyncProvider(
    gpu::SurfaceHandle) {
  ++vsync_providers_made;
  return std::make_unique<NoVSync>();
}

bool FakeSoftwareWindowSystem::CopyToWindow(gpu::SurfaceHandle handle,
                                            KvCanvas* canvas,
                                            const gfx::Rect& rect,
                                            bool) {
  Window& window = windows_.at(handle);
  if (!window.has_device_context)
    return false;
  // Logged before the subset is taken, so a rectangle that yields no pixels is still recorded and
  // still counts as success. Only a missing device context makes the copy fail.
  window.copies.push_back(rect);
  KvBitmap part;
  if (!window.pixels.extractSubset(
          &part, KvIRect::MakeXYWH(rect.x(), rect.y(), rect.width(), rect.height())))
    return true;
  // The subset shares the window's pixel memory, so reading the canvas into this local bitmap is
  // what changes the window.
  canvas->readPixels(part, rect.x(), rect.y());
  return true;
}

bool FakeSoftwareWindowSystem::CopyFromWindow(gpu::SurfaceHandle handle,
                                              const gfx::Rect& rect,
                                              KvCanvas* canvas) {
  Window& window = windows_.at(handle);
  if (!window.has_device_context)
    return false;
  KvBitmap part;
  if (!window.pixels.extractSubset(
          &part, KvIRect::MakeXYWH(rect.x(), rect.y(), rect.width(), rect.height())))
    return true;
  KvPixmap pixmap;
  if (part.peekPixels(&pixmap))
    canvas->writePixels(pixmap.info(), pixmap.addr(), pixmap.rowBytes(), rect.x(), rect.y());
  return true;
}

FakeLayeredWindowBrowser::FakeLayeredWindowBrowser() = default;
FakeLayeredWindowBrowser::~FakeLayeredWindowBrowser() = default;

void FakeLayeredWindowBrowser::CreateLayeredWindowUpdater(
    wirra::PendingReceiver<wirram::LayeredWindowUpdater> receiver) {
  ++updaters_asked;
  receiver_.Bind(std::move(receiver));
}

void FakeLayeredWindowBrowser::OnAllocatedSharedMemory(gfx::Size pixel_size,
                                                       base::UnsafeSharedMemoryRegion region) {
  size = pixel_size;
  // The mapping stays usable after the region handle is dropped on return. A later allocation
  // replaces it together with the size, and PixelAt needs the two to match.
  mapping = region.Map();
}

void FakeLayeredWindowBrowser::Draw(DrawCallback callback) {
  pending_draws.push_back(std::move(callback));
}

uint32_t FakeLayeredWindowBrowser::PixelAt(int x, int y) const {
  // Rows are packed without padding: in a region 64 pixels wide, (3, 2) is element 2 * 64 + 3 =
  // 131. The caller keeps x and y inside the size.
  return static_cast<const uint32_t*>(mapping.memory())[y * size.width() + x];
}

}  // namespace zell
