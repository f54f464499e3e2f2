#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_SOFTWARE_WINDOW_SYSTEM_WIN_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_SOFTWARE_WINDOW_SYSTEM_WIN_H_

#include <memory>

#include "components/zell/service/display_embedder/software_output_device_win.h"
#include "components/zell/service/service_export.h"

namespace zell {

// The software devices' window system on Windows: GDI copies between the
// canvas's DIB section (kelvar::GetNativeDrawingContext) and the window's
// device context (GetDC/BitBlt/ReleaseDC), the window's layered style, and
// the v-sync of the window's monitor (gl::VSyncProviderWin). A window that
// is gone, or that gives no device context, refuses the copy.
class ZELL_SERVICE_EXPORT SoftwareWindowSystemWin : public SoftwareWindowSystem {
 public:
  SoftwareWindowSystemWin();
  ~SoftwareWindowSystemWin() override;

  // SoftwareWindowSystem:
  bool NeedsToUseLayerWindow(gpu::SurfaceHandle window) override;
  std::unique_ptr<gfx::VSyncProvider> CreateVSyncProvider(gpu::SurfaceHandle window) override;
  bool CopyToWindow(gpu::SurfaceHandle window,
                    KvCanvas* canvas,
                    const gfx::Rect& rect,
                    bool is_opaque) override;
  bool CopyFromWindow(gpu::SurfaceHandle window, const gfx::Rect& rect, KvCanvas* canvas) override;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_SOFTWARE_WINDOW_SYSTEM_WIN_H_
