#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_SOFTWARE_OUTPUT_DEVICE_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_SOFTWARE_OUTPUT_DEVICE_H_

#include <memory>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "components/zell/service/service_export.h"
#include "gfx/ca_layer_params.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "gfx/vsync_provider.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/core/kv_surface.h"

namespace zell {

class OutputSurfaceFrame;

// Told of updated CA layer parameters; the display implements it.
class SoftwareOutputDeviceClient {
 public:
  virtual ~SoftwareOutputDeviceClient() = default;
  virtual void SoftwareDeviceUpdatedCALayerParams(const gfx::CALayerParams& ca_layer_params) = 0;
};

// The pixel destination of the software renderer: it owns the memory the
// root pass is painted into, hands out a canvas over it for each frame and
// acknowledges swaps (always later, as a posted task). On its own it paints
// into an offscreen raster surface; platform devices derive from it.
// Display compositor thread only.
class ZELL_SERVICE_EXPORT SoftwareOutputDevice {
 public:
  using SwapBuffersCallback = base::OnceCallback<void(const gfx::Size& viewport_pixel_size)>;

  // Posts acknowledgements to the current default sequenced task runner.
  SoftwareOutputDevice();
  explicit SoftwareOutputDevice(scoped_refptr<base::SequencedTaskRunner> task_runner);
  SoftwareOutputDevice(const SoftwareOutputDevice&) = delete;
  SoftwareOutputDevice& operator=(const SoftwareOutputDevice&) = delete;
  virtual ~SoftwareOutputDevice();

  // Once, with a non-null client.
  void BindToClient(SoftwareOutputDeviceClient* client);

  // A new opaque N32 surface of `viewport_pixel_size` unless the size is the
  // current one; null when the library cannot make it (an empty size).
  virtual void Resize(const gfx::Size& viewport_pixel_size, float scale_factor);
  // The canvas over the whole viewport (null without a surface);
  // `damage_rect` says what the caller will change.
  virtual KvCanvas* BeginPaint(const gfx::Rect& damage_rect);
  virtual void EndPaint();
  virtual void DiscardBackbuffer();
  virtual void EnsureBackbuffer();
  virtual gfx::VSyncProvider* GetVSyncProvider();
  // Posts one task that runs `swap_ack_callback` with the viewport size at
  // the time of this call.
  virtual void OnSwapBuffers(SwapBuffersCallback swap_ack_callback,
                             const OutputSurfaceFrame& frame);
  virtual int MaxFramesPending() const;
  virtual bool SupportsOverridePlatformSize() const;

  const gfx::Size& viewport_pixel_size() const { return viewport_pixel_size_; }
  const gfx::Rect& damage_rect() const { return damage_rect_; }
  KvSurface* surface() const { return surface_.get(); }

 protected:
  scoped_refptr<base::SequencedTaskRunner> task_runner_;
  SoftwareOutputDeviceClient* client_ = nullptr;
  gfx::Size viewport_pixel_size_;
  gfx::Rect damage_rect_;
  kv_sp<KvSurface> surface_;
  std::unique_ptr<gfx::VSyncProvider> vsync_provider_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_SOFTWARE_OUTPUT_DEVICE_H_
