#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_GPU_VSYNC_BEGIN_FRAME_SOURCE_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_GPU_VSYNC_BEGIN_FRAME_SOURCE_H_

#include <stdint.h>

#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "components/zell/service/service_export.h"
#include "zell_common/frame_sinks/begin_frame_source.h"

namespace zell {

class OutputSurface;

// Begin frames from the GPU's v-sync signals of an output surface, asked
// for only while an observer needs them. At half rate every second v-sync
// is dropped and the others carry twice the interval; a late observer gets
// args stamped at the latest v-sync of the grid.
class ZELL_SERVICE_EXPORT GpuVSyncBeginFrameSource : public ExternalBeginFrameSource,
                                                    public ExternalBeginFrameSourceClient {
 public:
  GpuVSyncBeginFrameSource(uint32_t restart_id, OutputSurface* output_surface);
  GpuVSyncBeginFrameSource(const GpuVSyncBeginFrameSource&) = delete;
  GpuVSyncBeginFrameSource& operator=(const GpuVSyncBeginFrameSource&) = delete;
  ~GpuVSyncBeginFrameSource() override;

  // ExternalBeginFrameSourceClient:
  void OnNeedsBeginFrames(bool needs_begin_frames) override;

  // ExternalBeginFrameSource:
  void SetDynamicBeginFrameDeadlineOffsetSource(
      DynamicBeginFrameDeadlineOffsetSource* dynamic_begin_frame_deadline_offset_source) override;
  void SetPreferredInterval(base::TimeDelta interval) override;
  BeginFrameArgs GetMissedBeginFrameArgs(BeginFrameObserver* observer) override;

  bool run_at_half_refresh_rate_for_testing() const { return run_at_half_refresh_rate_; }
  void OnGpuVSyncForTesting(base::TimeTicks timestamp, base::TimeDelta interval) {
    OnGpuVSync(timestamp, interval);
  }

 private:
  void OnGpuVSync(base::TimeTicks vsync_time, base::TimeDelta vsync_interval);

  OutputSurface* const output_surface_;
  BeginFrameArgsGenerator begin_frame_args_generator_;
  DynamicBeginFrameDeadlineOffsetSource* dynamic_begin_frame_deadline_offset_source_ = nullptr;
  bool run_at_half_refresh_rate_ = false;
  bool skip_next_vsync_ = false;
  base::TimeDelta vsync_interval_for_last_begin_frame_args_ = BeginFrameArgs::DefaultInterval();
  base::WeakPtrFactory<GpuVSyncBeginFrameSource> weak_factory_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_GPU_VSYNC_BEGIN_FRAME_SOURCE_H_
