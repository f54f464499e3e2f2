/*
 * Turns the output surface's v-sync signals into begin frames, at full or half rate. The surface
 * calls OnGpuVSync while signals are enabled, and each one is either dropped or passed on as new
 * args. SetPreferredInterval picks the rate from the last signalled interval, and the skip flag
 * carries the half-rate phase from one signal to the next.
 */
#include "components/zell/service/frame_sinks/gpu_vsync_begin_frame_source.h"

#include "base/functional/bind.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/display/output_surface.h"

namespace zell {

GpuVSyncBeginFrameSource::GpuVSyncBeginFrameSource(uint32_t restart_id,
                                                   OutputSurface* output_surface)
    : ExternalBeginFrameSource(this, restart_id), output_surface_(output_surface) {
  // Bound to a weak pointer, so a signal that arrives after this source is destroyed does nothing.
  output_surface_->SetGpuVSyncCallback(base::BindRepeating(&GpuVSyncBeginFrameSource::OnGpuVSync,
                                                           weak_factory_.GetWeakPtr()));
}

GpuVSyncBeginFrameSource::~GpuVSyncBeginFrameSource() = default;

void GpuVSyncBeginFrameSource::OnNeedsBeginFrames(bool needs_begin_frames) {
  // Forgets the half-rate phase, so the first v-sync after a start is delivered, not dropped.
  skip_next_vsync_ = false;
  output_surface_->SetGpuVSyncEnabled(needs_begin_frames);
}

void GpuVSyncBeginFrameSource::OnGpuVSync(base::TimeTicks vsync_time,
                                          base::TimeDelta vsync_interval) {
  // Stored before the skip check and before any doubling, so SetPreferredInterval compares against
  // the surface's own interval even at half rate.
  vsync_interval_for_last_begin_frame_args_ = vsync_interval;
  if (skip_next_vsync_) {
    TRACE_EVENT_INSTANT0("gpu", "GpuVSyncBeginFrameSource::OnGpuVSync - skip_vsync",
                         TRACE_EVENT_SCOPE_THREAD);
    skip_next_vsync_ = false;
    return;
  }
  // With v-syncs at 0, 16 and 32 ms, the one at 0 yields a 32 ms interval and a deadline of 32,
  // the one at 16 is dropped and the one at 32 is delivered.
  if (run_at_half_refresh_rate_) {
    skip_next_vsync_ = true;
    vsync_interval = vsync_interval * 2;
  }
  OnBeginFrame(begin_frame_args_generator_.GenerateBeginFrameArgs(
      source_id(), vsync_time, vsync_time + vsync_interval, vsync_interval));
}

void GpuVSyncBeginFrameSource::SetDynamicBeginFrameDeadlineOffsetSource(
    DynamicBeginFrameDeadlineOffsetSource* dynamic_begin_frame_deadline_offset_source) {
  dynamic_begin_frame_deadline_offset_source_ = dynamic_begin_frame_deadline_offset_source;
}

void GpuVSyncBeginFrameSource::SetPreferredInterval(base::TimeDelta interval) {
  // The 500 microseconds of slack absorb rounding: at a 16,667 us interval the threshold is 32,834
  // us, so a preferred 33,333 us selects half rate although it is just short of double.
  const base::TimeDelta threshold =
      vsync_interval_for_last_begin_frame_args_ * 2 - base::Microseconds(500);
  const bool half = interval > threshold;
  // Returning here on an unchanged rate keeps the current skip phase; clearing it would let two
  // v-syncs in a row through.
  if (half == run_at_half_refresh_rate_)
    return;
  TRACE_EVENT1("gpu", "GpuVSyncBeginFrameSource::SetPreferredInterval",
               "run_at_half_refresh_rate", half);
  run_at_half_refresh_rate_ = half;
  skip_next_vsync_ = false;
}

BeginFrameArgs GpuVSyncBeginFrameSource::GetMissedBeginFrameArgs(BeginFrameObserver* observer) {
  const base::TimeTicks now = base::TimeTicks::Now();
  base::TimeTicks frame_time;
  base::TimeTicks next_frame_time;
  base::TimeDelta interval;
  if (!last_begin_frame_args_.IsValid()) {
    frame_time = now;
    interval = BeginFrameArgs::DefaultInterval();
    next_frame_time = now + interval;
  } else {
    const BeginFrameArgs& last = last_begin_frame_args_;
    // With last args at 100 ms, an interval of 16 and now at 140, the next tick is 148 and the
    // frame time 132, so new args are made. With now at 110 the frame time is 100 again and the
    // last args still serve.
    const base::TimeTicks next_tick = now.SnappedToNextTick(last.frame_time, last.interval);
    frame_time = next_tick - last.interval;
    if (last.frame_time >= frame_time)
      return ExternalBeginFrameSource::GetMissedBeginFrameArgs(observer);
    interval = last.interval;
    next_frame_time = frame_time + interval;
  }
  // Stored before the base class call, and also the grid origin for the next late observer.
  last_begin_frame_args_ = begin_frame_args_generator_.GenerateBeginFrameArgs(
      source_id(), frame_time, next_frame_time, interval);
  return ExternalBeginFrameSource::GetMissedBeginFrameArgs(observer);
}

}  // namespace zell
