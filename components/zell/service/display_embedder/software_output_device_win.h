#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_SOFTWARE_OUTPUT_DEVICE_WIN_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_SOFTWARE_OUTPUT_DEVICE_WIN_H_

#include <memory>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "components/zell/service/display/software_output_device.h"
#include "components/zell/service/display_embedder/output_device_backing.h"
#include "components/zell/service/service_export.h"
#include "gpu/surface_handle.h"
#include "services/zell/privileged/wirram/compositing/layered_window_updater.wirram.h"
#include "wirra/public/cpp/bindings/pending_remote.h"
#include "wirra/public/cpp/bindings/remote.h"

namespace zell {

namespace wirram {
class DisplayClient;
}

// What the Windows software devices ask of the window system: the window's
// device context and GDI copies, its layered style and its vsync. The
// Windows build answers with the real calls; tests with a scriptable fake.
class ZELL_SERVICE_EXPORT SoftwareWindowSystem {
 public:
  virtual ~SoftwareWindowSystem() = default;

  // The window is layered: the browser process draws it.
  virtual bool NeedsToUseLayerWindow(gpu::SurfaceHandle window) = 0;
  virtual std::unique_ptr<gfx::VSyncProvider> CreateVSyncProvider(gpu::SurfaceHandle window) = 0;
  // Copies `rect` of the canvas to the same place of the window through the
  // window's device context; false when the window has none.
  virtual bool CopyToWindow(gpu::SurfaceHandle window,
                            KvCanvas* canvas,
                            const gfx::Rect& rect,
                            bool is_opaque) = 0;
  // Copies `rect` of what the window shows into the canvas; false when the
  // window has no device context.
  virtual bool CopyFromWindow(gpu::SurfaceHandle window,
                              const gfx::Rect& rect,
                              KvCanvas* canvas) = 0;
};

// Damage clipping and the window's vsync over the software output device;
// the painting itself is the derived device's.
class ZELL_SERVICE_EXPORT SoftwareOutputDeviceWinBase : public SoftwareOutputDevice {
 public:
  SoftwareOutputDeviceWinBase(gpu::SurfaceHandle window,
                              SoftwareWindowSystem* window_system,
                              scoped_refptr<base::SequencedTaskRunner> task_runner);
  ~SoftwareOutputDeviceWinBase() override;

  // SoftwareOutputDevice:
  void Resize(const gfx::Size& viewport_pixel_size, float scale_factor) override;
  KvCanvas* BeginPaint(const gfx::Rect& damage_rect) override;
  void EndPaint() override;

  virtual void ResizeDelegated() = 0;
  virtual KvCanvas* BeginPaintDelegated() = 0;
  // `rect`: the damage within the viewport, never empty.
  virtual void EndPaintDelegated(const gfx::Rect& rect) = 0;

 protected:
  gpu::SurfaceHandle window() const { return window_; }
  SoftwareWindowSystem* window_system() const { return window_system_; }

 private:
  const gpu::SurfaceHandle window_;
  SoftwareWindowSystem* const window_system_;
};

// Paints into the provider's shared backing and copies the damage into the
// window itself.
class ZELL_SERVICE_EXPORT SoftwareOutputDeviceWinDirect : public SoftwareOutputDeviceWinBase,
                                                          public OutputDeviceBacking::Client {
 public:
  // `backing` and `window_system` are not owned and outlive the device.
  SoftwareOutputDeviceWinDirect(gpu::SurfaceHandle window,
                                SoftwareWindowSystem* window_system,
                                OutputDeviceBacking* backing,
                                scoped_refptr<base::SequencedTaskRunner> task_runner);
  ~SoftwareOutputDeviceWinDirect() override;

  // SoftwareOutputDeviceWinBase:
  void ResizeDelegated() override;
  KvCanvas* BeginPaintDelegated() override;
  void EndPaintDelegated(const gfx::Rect& rect) override;

  // OutputDeviceBacking::Client:
  const gfx::Size& GetViewportPixelSize() const override;
  void ReleaseCanvas() override;

 private:
  OutputDeviceBacking* const backing_;
  std::unique_ptr<KvCanvas> canvas_;
};

// Paints into shared memory of its own that the browser process draws into
// the layered window; a swap is acknowledged once the browser has drawn.
class ZELL_SERVICE_EXPORT SoftwareOutputDeviceWinProxy : public SoftwareOutputDeviceWinBase {
 public:
  SoftwareOutputDeviceWinProxy(gpu::SurfaceHandle window,
                               SoftwareWindowSystem* window_system,
                               wirra::PendingRemote<wirram::LayeredWindowUpdater> updater,
                               scoped_refptr<base::SequencedTaskRunner> task_runner);
  ~SoftwareOutputDeviceWinProxy() override;

  // SoftwareOutputDevice:
  void OnSwapBuffers(SwapBuffersCallback swap_ack_callback,
                     const OutputSurfaceFrame& frame) override;

  // SoftwareOutputDeviceWinBase:
  void ResizeDelegated() override;
  KvCanvas* BeginPaintDelegated() override;
  void EndPaintDelegated(const gfx::Rect& rect) override;

  bool waiting_on_draw_ack_for_testing() const { return waiting_on_draw_ack_; }

 private:
  void DrawAck();

  wirra::Remote<wirram::LayeredWindowUpdater> layered_window_updater_;
  std::unique_ptr<KvCanvas> canvas_;
  bool waiting_on_draw_ack_ = false;
  base::OnceClosure swap_ack_callback_;
  base::WeakPtrFactory<SoftwareOutputDeviceWinProxy> weak_factory_{this};
};

// The proxy device, with a layered window updater asked of `display_client`,
// when the window is layered; else a direct device over `backing`.
ZELL_SERVICE_EXPORT std::unique_ptr<SoftwareOutputDevice> CreateSoftwareOutputDeviceWin(
    gpu::SurfaceHandle window,
    OutputDeviceBacking* backing,
    wirram::DisplayClient* display_client,
    SoftwareWindowSystem* window_system,
    scoped_refptr<base::SequencedTaskRunner> task_runner);

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_SOFTWARE_OUTPUT_DEVICE_WIN_H_
