#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_SOFTWARE_OUTPUT_SURFACE_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_SOFTWARE_OUTPUT_SURFACE_H_

#include <memory>
#include <vector>

#include "base/containers/circular_deque.h"

#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "components/zell/service/display/output_surface.h"
#include "components/zell/service/service_export.h"
#include "ui/latency/latency_info.h"
#include "ui/latency/latency_tracker.h"

namespace zell {

class SoftwareOutputDevice;

// The output surface of a display that composites in software: it owns a
// software output device, forwards reshape and back-buffer requests to it,
// and turns each swap into the acknowledgement and presentation feedback the
// display expects, timed on the device's v-sync grid (16666 us from time 0
// until the device's v-sync provider answers). Acknowledgements arrive as
// posted tasks, in swap order. Display compositor thread only.
class ZELL_SERVICE_EXPORT SoftwareOutputSurface : public OutputSurface {
 public:
  explicit SoftwareOutputSurface(std::unique_ptr<SoftwareOutputDevice> software_device);
  ~SoftwareOutputSurface() override;

  // OutputSurface:
  void BindToClient(OutputSurfaceClient* client) override;
  void EnsureBackbuffer() override;
  void DiscardBackbuffer() override;
  void Reshape(const ReshapeParams& params) override;
  void SwapBuffers(OutputSurfaceFrame frame) override;
  bool IsDisplayedAsOverlayPlane() const override;
  void SetUpdateVSyncParametersCallback(UpdateVSyncParametersCallback callback) override;
  void SetDisplayTransformHint(gfx::OverlayTransform transform) override {}
  gfx::OverlayTransform GetDisplayTransform() override;

  size_t pending_swaps_for_testing() const { return stored_latency_info_.size(); }

 private:
  void SwapBuffersCallback(base::TimeTicks swap_time, const gfx::Size& pixel_size);
  void UpdateVSyncParameters(base::TimeTicks timebase, base::TimeDelta interval);

  OutputSurfaceClient* client_ = nullptr;
  UpdateVSyncParametersCallback update_vsync_parameters_callback_;
  base::TimeTicks refresh_timebase_;
  base::TimeDelta refresh_interval_ = base::Microseconds(16666);
  // The latency records of each swap not acknowledged yet, oldest first.
  base::circular_deque<std::vector<ui::LatencyInfo>> stored_latency_info_;
  ui::LatencyTracker latency_tracker_;

  base::WeakPtrFactory<SoftwareOutputSurface> weak_factory_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_SOFTWARE_OUTPUT_SURFACE_H_
