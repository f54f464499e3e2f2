#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_FAKE_SOFTWARE_WINDOW_SYSTEM_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_FAKE_SOFTWARE_WINDOW_SYSTEM_H_

#include <map>
#include <memory>
#include <vector>

#include "components/zell/service/display_embedder/software_output_device_win.h"
#include "base/memory/shared_memory_mapping.h"
#include "kelvar/core/kv_bitmap.h"
#include "services/zell/privileged/wirram/compositing/display_private.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"

namespace zell {

// Windows as pixel stores: what a device copies into a window stays there
// and can be read back, as a window's device context would show it.
class FakeSoftwareWindowSystem : public SoftwareWindowSystem {
 public:
  struct Window {
    bool layered = false;
    bool has_device_context = true;
    KvBitmap pixels;                 // N32 opaque, the window's client area
    std::vector<gfx::Rect> copies;   // rectangles copied into the window
  };

  FakeSoftwareWindowSystem();
  ~FakeSoftwareWindowSystem() override;

  Window& AddWindow(gpu::SurfaceHandle handle, const gfx::Size& size, bool layered = false);
  Window& window(gpu::SurfaceHandle handle) { return windows_.at(handle); }
  // The window's pixel at (x, y).
  KvColor PixelAt(gpu::SurfaceHandle handle, int x, int y);

  // SoftwareWindowSystem:
  bool NeedsToUseLayerWindow(gpu::SurfaceHandle window) override;
  std::unique_ptr<gfx::VSyncProvider> CreateVSyncProvider(gpu::SurfaceHandle window) override;
  bool CopyToWindow(gpu::SurfaceHandle window,
                    KvCanvas* canvas,
                    const gfx::Rect& rect,
                    bool is_opaque) override;
  bool CopyFromWindow(gpu::SurfaceHandle window, const gfx::Rect& rect, KvCanvas* canvas) override;

  int vsync_providers_made = 0;

 private:
  std::map<gpu::SurfaceHandle, Window> windows_;
};

// The browser's side of a layered window: the display client that is asked
// for an updater, and the updater, which keeps the region it was given and
// answers Draw when the test says.
class FakeLayeredWindowBrowser : public wirram::LayeredWindowUpdater,
                                 public wirram::DisplayClient {
 public:
  FakeLayeredWindowBrowser();
  ~FakeLayeredWindowBrowser() override;

  // wirram::DisplayClient:
  void CreateLayeredWindowUpdater(
      wirra::PendingReceiver<wirram::LayeredWindowUpdater> receiver) override;
  void AddChildWindowToBrowser(gpu::SurfaceHandle) override {}

  // wirram::LayeredWindowUpdater:
  void OnAllocatedSharedMemory(gfx::Size pixel_size,
                               base::UnsafeSharedMemoryRegion region) override;
  void Draw(DrawCallback callback) override;

  // The N32 pixel at (x, y) of the last region.
  uint32_t PixelAt(int x, int y) const;

  int updaters_asked = 0;
  gfx::Size size;
  base::WritableSharedMemoryMapping mapping;
  std::vector<DrawCallback> pending_draws;

 private:
  wirra::Receiver<wirram::LayeredWindowUpdater> receiver_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_FAKE_SOFTWARE_WINDOW_SYSTEM_H_
