#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_SCHEDULER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_SCHEDULER_H_

#include <stdint.h>

#include <memory>
#include <optional>

#include "base/containers/flat_set.h"
#include "base/functional/callback.h"
#include "base/functional/cancelable_callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/zell/service/display/display_damage_tracker.h"
#include "components/zell/service/display/pending_swap_params.h"
#include "components/zell/service/service_export.h"
#include "zell_common/frame_sinks/begin_frame_args.h"
#include "zell_common/frame_sinks/begin_frame_source.h"

namespace zell {

class HintSession;
class HintSessionFactory;

// A third of `interval`, computed in single precision (not-a-number gives
// zero): the default deadline offset and the default estimate of a
// display's draw time.
ZELL_SERVICE_EXPORT base::TimeDelta ThirdOfFrameInterval(base::TimeDelta interval);

// What the scheduler hands the display when it asks for a draw.
struct DrawAndSwapParams {
  base::TimeTicks frame_time;
  base::TimeTicks expected_display_time;
  int32_t max_pending_swaps = -1;
  std::optional<int64_t> preferred_deadline_id;
};

// Implemented by the display.
class DisplaySchedulerClient {
 public:
  virtual ~DisplaySchedulerClient() = default;
  // True when a frame was drawn.
  virtual bool DrawAndSwap(const DrawAndSwapParams& params) = 0;
  virtual void DidFinishFrame(const BeginFrameAck& ack) = 0;
  virtual base::TimeDelta GetEstimatedDisplayDrawTime(base::TimeDelta interval,
                                                      double percentile) const = 0;
};

// What the display holds of its scheduler.
class ZELL_SERVICE_EXPORT DisplaySchedulerBase : public DisplayDamageTracker::Observer {
 public:
  DisplaySchedulerBase();
  DisplaySchedulerBase(const DisplaySchedulerBase&) = delete;
  DisplaySchedulerBase& operator=(const DisplaySchedulerBase&) = delete;
  ~DisplaySchedulerBase() override;

  virtual void SetVisible(bool visible) = 0;
  virtual void ForceImmediateSwapIfPossible() = 0;
  virtual void SetNeedsOneBeginFrame(bool needs_draw) = 0;
  virtual void DidSwapBuffers() = 0;
  virtual void DidReceiveSwapBuffersAck() = 0;
  virtual void OutputSurfaceLost() = 0;
  virtual void ReportFrameTime(base::TimeDelta frame_time,
                               base::flat_set<base::PlatformThreadId> thread_ids) = 0;

  void SetClient(DisplaySchedulerClient* client) { client_ = client; }
  // Observes `damage_tracker` until the scheduler is destroyed.
  void SetDamageTracker(DisplayDamageTracker* damage_tracker);

 protected:
  DisplaySchedulerClient* client_ = nullptr;
  DisplayDamageTracker* damage_tracker_ = nullptr;
};

// Decides when the display draws: at a deadline picked for every begin frame
// from the damage it was told of, whether the root frame is missing,
// whether surfaces are still expected and how many swaps are in flight.
// Display compositor thread only.
class ZELL_SERVICE_EXPORT DisplayScheduler : public DisplaySchedulerBase,
                                             public DynamicBeginFrameDeadlineOffsetSource {
 public:
  enum class BeginFrameDeadlineMode : int32_t {
    kImmediate = 0,
    kRegular = 1,
    kLate = 2,
    kNone = 3,
  };

  // Neither `begin_frame_source` nor `hint_session_factory` (which may be
  // null) is owned; both outlive the scheduler.
  DisplayScheduler(BeginFrameSource* begin_frame_source,
                   scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                   PendingSwapParams pending_swap_params,
                   HintSessionFactory* hint_session_factory = nullptr,
                   bool draw_waits_for_all_surfaces = false);
  ~DisplayScheduler() override;

  // DisplaySchedulerBase:
  void SetVisible(bool visible) override;
  void ForceImmediateSwapIfPossible() override;
  void SetNeedsOneBeginFrame(bool needs_draw) override;
  void DidSwapBuffers() override;
  void DidReceiveSwapBuffersAck() override;
  void OutputSurfaceLost() override;
  void ReportFrameTime(base::TimeDelta frame_time,
                       base::flat_set<base::PlatformThreadId> thread_ids) override;

  // DisplayDamageTracker::Observer:
  void OnDisplayDamaged(SurfaceId surface_id) override;
  void OnRootFrameMissing(bool missing) override;
  void OnPendingSurfacesChanged() override;

  // DynamicBeginFrameDeadlineOffsetSource:
  base::TimeDelta GetDeadlineOffset(base::TimeDelta interval) const override;

  // The limit of swaps in flight for the current begin frame; at least 1,
  // so that a display is never throttled with no swap pending.
  int MaxPendingSwaps() const;
  int pending_swaps() const { return pending_swaps_; }
  bool inside_begin_frame_deadline_interval() const {
    return inside_begin_frame_deadline_interval_;
  }
  base::TimeTicks desired_begin_frame_deadline_time_for_testing() const {
    return desired_begin_frame_deadline_time_;
  }
  bool deadline_timer_running_for_testing() const {
    return begin_frame_deadline_timer_.IsRunning();
  }
  BeginFrameDeadlineMode AdjustedBeginFrameDeadlineModeForTesting() const {
    return AdjustedBeginFrameDeadlineMode();
  }
  const BeginFrameArgs& current_begin_frame_args() const { return current_begin_frame_args_; }

 protected:
  class BeginFrameObserverAdapter;

  virtual void ScheduleBeginFrameDeadline();
  bool OnBeginFrame(const BeginFrameArgs& args);
  void OnBeginFrameDeadline();
  bool AttemptDrawAndSwap();
  bool DrawAndSwap();
  bool ShouldDraw() const;
  void StartObservingBeginFrames();
  void MaybeStartObservingBeginFrames();
  void StopObservingBeginFrames();
  bool UpdateHasPendingSurfaces();
  void DidFinishFrame(bool did_draw);
  BeginFrameDeadlineMode DesiredBeginFrameDeadlineMode() const;
  BeginFrameDeadlineMode AdjustedBeginFrameDeadlineMode() const;
  base::TimeTicks DesiredBeginFrameDeadlineTime(BeginFrameDeadlineMode mode,
                                                const BeginFrameArgs& args) const;
  void MaybeCreateHintSession(base::flat_set<base::PlatformThreadId> thread_ids);
  base::TimeDelta HintSessionTarget(const BeginFrameArgs& args) const;

  std::unique_ptr<BeginFrameObserverAdapter> begin_frame_observer_;
  BeginFrameSource* const begin_frame_source_;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  BeginFrameArgs current_begin_frame_args_;
  base::RepeatingClosure begin_frame_deadline_closure_;
  base::DeadlineTimer begin_frame_deadline_timer_;
  base::TimeTicks desired_begin_frame_deadline_time_;
  base::CancelableOnceClosure missed_begin_frame_task_;
  bool inside_surface_damaged_ = false;
  bool visible_ = false;
  bool output_surface_lost_ = false;
  bool inside_begin_frame_deadline_interval_ = false;
  bool needs_draw_ = false;
  bool has_pending_surfaces_ = false;
  int32_t next_swap_id_ = 1;
  int32_t pending_swaps_ = 0;
  const PendingSwapParams pending_swap_params_;
  const bool draw_waits_for_all_surfaces_;
  bool observing_begin_frame_source_ = false;
  HintSessionFactory* const hint_session_factory_;
  base::flat_set<base::PlatformThreadId> hint_session_thread_ids_;
  std::unique_ptr<HintSession> hint_session_;
  bool hint_session_creation_failed_ = false;
  const std::optional<double> dynamic_clients_percentile_;
  const std::optional<double> dynamic_draw_percentile_;
  base::WeakPtrFactory<DisplayScheduler> weak_ptr_factory_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_SCHEDULER_H_
