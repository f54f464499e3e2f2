#ifndef ZELL_COMMON_FRAME_SINKS_BEGIN_FRAME_SOURCE_H_
#define ZELL_COMMON_FRAME_SINKS_BEGIN_FRAME_SOURCE_H_

#include <stdint.h>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "base/observer_list.h"
#include "base/time/time.h"
#include "zell_common/frame_sinks/begin_frame_args.h"
#include "zell_common/frame_sinks/delay_based_time_source.h"

namespace base::trace_event {
class TracedValue;
}

namespace zell {

// Receives the ticks of a begin-frame source.
class BeginFrameObserver {
 public:
  virtual ~BeginFrameObserver() = default;

  virtual void OnBeginFrame(const BeginFrameArgs& args) = 0;
  // The last args the observer acted on; sources never hand it args that are
  // not newer (IsNewerThanLastUsed).
  virtual const BeginFrameArgs& LastUsedBeginFrameArgs() const = 0;
  // Sources tell every observer their paused state when it is added, and
  // again whenever it changes.
  virtual void OnBeginFrameSourcePausedChanged(bool paused) = 0;
  virtual bool WantsAnimateOnlyBeginFrames() const = 0;
  virtual bool IsRoot() const { return false; }

  // |args| are newer than |last_used|: nothing was used yet, the frame time
  // is later, or it is the same frame time with a later number of the same
  // source (ticks that follow one another within one clock reading).
  static bool IsNewerThanLastUsed(const BeginFrameArgs& args,
                                  const BeginFrameArgs& last_used);
};

// An observer that drops invalid args and args that are not newer than the
// last ones used, and remembers the args its subclass used. Dropped args,
// and args the subclass declined, are counted.
class BeginFrameObserverBase : public BeginFrameObserver {
 public:
  BeginFrameObserverBase();
  BeginFrameObserverBase(const BeginFrameObserverBase&) = delete;
  BeginFrameObserverBase& operator=(const BeginFrameObserverBase&) = delete;
  ~BeginFrameObserverBase() override;

  void OnBeginFrame(const BeginFrameArgs& args) override;
  const BeginFrameArgs& LastUsedBeginFrameArgs() const override;
  bool WantsAnimateOnlyBeginFrames() const override;

  int64_t dropped_begin_frame_args() const { return dropped_begin_frame_args_; }

  void AsValueInto(base::trace_event::TracedValue* state) const;

 protected:
  // Handles args that passed the filter; true when they were used (they then
  // become the last used args).
  virtual bool OnBeginFrameDerivedImpl(const BeginFrameArgs& args) = 0;

  BeginFrameArgs last_begin_frame_args_;
  int64_t dropped_begin_frame_args_ = 0;
  // Whether this observer also takes animate-only ticks; subclasses set it.
  bool wants_animate_only_begin_frames_ = false;
};

// Tells a source how long before the next frame time the display needs its
// deadline, given the interval.
class DynamicBeginFrameDeadlineOffsetSource {
 public:
  virtual ~DynamicBeginFrameDeadlineOffsetSource() = default;
  virtual base::TimeDelta GetDeadlineOffset(base::TimeDelta interval) const = 0;
};

// A producer of begin frames. Its source id is unique in the process for the
// restart id it was given: the restart id in the high 32 bits, a process-wide
// counter (never 0) in the low 32 bits, so no source uses the manual id 0.
//
// GPU busy: while SetIsGpuBusy(true) holds, a source keeps the latest tick it
// could not deliver (RequestCallbackOnGpuAvailable() returned true) and
// delivers it from OnGpuNoLongerBusy(), which runs synchronously inside
// SetIsGpuBusy(false) when a tick was held.
class BeginFrameSource {
 public:
  // The restart id of sources that do not survive a restart of the service.
  static constexpr uint32_t kNotRestartableId = std::numeric_limits<uint32_t>::max();

  // Numbers generated begin frames: one number per distinct frame time, from
  // kStartingFrameNumber, so args made again for the last frame time keep its
  // number. Deadline = next frame time.
  class BeginFrameArgsGenerator {
   public:
    BeginFrameArgsGenerator();
    ~BeginFrameArgsGenerator();

    BeginFrameArgs GenerateBeginFrameArgs(uint64_t source_id,
                                          base::TimeTicks frame_time,
                                          base::TimeTicks next_frame_time,
                                          base::TimeDelta vsync_interval);

   private:
    uint64_t last_sequence_number_ = BeginFrameArgs::kInvalidFrameNumber;
    base::TimeTicks last_frame_time_;
  };

  explicit BeginFrameSource(uint32_t restart_id);
  BeginFrameSource(const BeginFrameSource&) = delete;
  BeginFrameSource& operator=(const BeginFrameSource&) = delete;
  virtual ~BeginFrameSource();

  uint64_t source_id() const { return source_id_; }
  uint32_t restart_id() const { return static_cast<uint32_t>(source_id_ >> 32); }

  // The observer is done with the last tick it was given.
  virtual void DidFinishFrame(BeginFrameObserver* observer) = 0;
  // Adding an observer already present, or removing one that is absent, is a
  // caller error (DCHECKed) and otherwise does nothing.
  virtual void AddObserver(BeginFrameObserver* observer) = 0;
  virtual void RemoveObserver(BeginFrameObserver* observer) = 0;
  virtual void AsValueInto(base::trace_event::TracedValue* state) const;
  // Not owned; must outlive its registration (set null to clear it).
  virtual void SetDynamicBeginFrameDeadlineOffsetSource(
      DynamicBeginFrameDeadlineOffsetSource* offset_source);
  // Delivers the tick held while the GPU was busy.
  virtual void OnGpuNoLongerBusy() = 0;

  void SetIsGpuBusy(bool busy);
  bool is_gpu_busy() const { return is_gpu_busy_; }

 protected:
  // False when the GPU is free: deliver the tick now. True when it is busy:
  // hold the tick; OnGpuNoLongerBusy() follows once it is free.
  bool RequestCallbackOnGpuAvailable();

 private:
  const uint64_t source_id_;
  bool is_gpu_busy_ = false;
  bool callback_requested_ = false;
};

// A source that paces itself, optionally on the display's v-sync.
class SyntheticBeginFrameSource : public BeginFrameSource {
 public:
  explicit SyntheticBeginFrameSource(uint32_t restart_id);
  ~SyntheticBeginFrameSource() override;

  virtual void OnTimebaseAndIntervalChanged(base::TimeTicks timebase,
                                            base::TimeDelta interval) = 0;
  // The output's v-sync parameters; the same as the call above.
  void OnUpdateVSyncParameters(base::TimeTicks timebase, base::TimeDelta interval) {
    OnTimebaseAndIntervalChanged(timebase, interval);
  }
};

// Ticks on the time source's grid while it has observers: NORMAL args with
// deadline = next frame time (less the dynamic offset, when one is set). An
// observer that joins between ticks first gets the tick that began before it
// joined, as MISSED args, unless a tick is due at that very moment.
class DelayBasedBeginFrameSource : public SyntheticBeginFrameSource,
                                   public DelayBasedTimeSourceClient {
 public:
  DelayBasedBeginFrameSource(std::unique_ptr<DelayBasedTimeSource> time_source,
                             uint32_t restart_id);
  ~DelayBasedBeginFrameSource() override;

  // BeginFrameSource:
  void DidFinishFrame(BeginFrameObserver* /*observer*/) override {}
  void AddObserver(BeginFrameObserver* observer) override;
  void RemoveObserver(BeginFrameObserver* observer) override;
  void AsValueInto(base::trace_event::TracedValue* state) const override;
  void SetDynamicBeginFrameDeadlineOffsetSource(
      DynamicBeginFrameDeadlineOffsetSource* offset_source) override;
  void OnGpuNoLongerBusy() override;

  // SyntheticBeginFrameSource: an interval that is not positive and finite
  // is taken as BeginFrameArgs::DefaultInterval(), a timebase that is not
  // finite as zero.
  void OnTimebaseAndIntervalChanged(base::TimeTicks timebase,
                                    base::TimeDelta interval) override;

  // DelayBasedTimeSourceClient:
  void OnTimerTick() override;

  const DelayBasedTimeSource* time_source() const { return time_source_.get(); }

 private:
  BeginFrameArgs CreateBeginFrameArgs(base::TimeTicks frame_time,
                                      BeginFrameArgs::BeginFrameArgsType type);

  std::unique_ptr<DelayBasedTimeSource> time_source_;
  base::ObserverList<BeginFrameObserver> observers_;
  BeginFrameArgsGenerator generator_;
  BeginFrameArgs last_begin_frame_args_;
  std::optional<BeginFrameArgs> pending_begin_frame_args_;
  DynamicBeginFrameDeadlineOffsetSource* offset_source_ = nullptr;
};

// Ticks each observer again as soon as it has finished its frame: the next
// tick is a zero-delay task on the time source's runner (never run inside
// DidFinishFrame), stamped now, with the default interval as interval and
// deadline. V-sync parameters are ignored. Restart id kNotRestartableId.
class BackToBackBeginFrameSource : public SyntheticBeginFrameSource,
                                   public DelayBasedTimeSourceClient {
 public:
  explicit BackToBackBeginFrameSource(
      std::unique_ptr<DelayBasedTimeSource> time_source);
  ~BackToBackBeginFrameSource() override;

  // BeginFrameSource:
  void DidFinishFrame(BeginFrameObserver* observer) override;
  void AddObserver(BeginFrameObserver* observer) override;
  void RemoveObserver(BeginFrameObserver* observer) override;
  void OnGpuNoLongerBusy() override;

  // SyntheticBeginFrameSource:
  void OnTimebaseAndIntervalChanged(base::TimeTicks /*timebase*/,
                                    base::TimeDelta /*interval*/) override {}

  // DelayBasedTimeSourceClient:
  void OnTimerTick() override;

 private:
  std::unique_ptr<DelayBasedTimeSource> time_source_;
  base::ObserverList<BeginFrameObserver> observers_;
  // Observers due a tick, in the order they became due.
  std::vector<BeginFrameObserver*> pending_begin_frame_observers_;
  uint64_t next_sequence_number_ = BeginFrameArgs::kStartingFrameNumber;
};

class ExternalBeginFrameSourceClient {
 public:
  // The source gained its first observer (true) or lost its last (false).
  virtual void OnNeedsBeginFrames(bool needs_begin_frames) = 0;

 protected:
  virtual ~ExternalBeginFrameSourceClient() = default;
};

// A source whose ticks come from outside through OnBeginFrame(). A new
// observer is told the paused state and then, unless paused, gets the last
// tick as MISSED args (GetMissedBeginFrameArgs) if it has not used it.
class ExternalBeginFrameSource : public BeginFrameSource {
 public:
  explicit ExternalBeginFrameSource(ExternalBeginFrameSourceClient* client,
                                    uint32_t restart_id = kNotRestartableId);
  ~ExternalBeginFrameSource() override;

  // BeginFrameSource:
  void DidFinishFrame(BeginFrameObserver* /*observer*/) override {}
  void AddObserver(BeginFrameObserver* observer) override;
  void RemoveObserver(BeginFrameObserver* observer) override;
  void AsValueInto(base::trace_event::TracedValue* state) const override;
  void OnGpuNoLongerBusy() override;

  // The interval the display would like; ignored here.
  virtual void SetPreferredInterval(base::TimeDelta /*interval*/) {}
  // The args a newly added observer gets: the last tick as MISSED, or
  // invalid args when there was none or the observer has used it.
  virtual BeginFrameArgs GetMissedBeginFrameArgs(BeginFrameObserver* observer);

  // Hands |args| to every observer that has not used them; invalid args are
  // dropped. The args become the last args even when the GPU is busy.
  void OnBeginFrame(const BeginFrameArgs& args);
  void OnSetBeginFrameSourcePaused(bool paused);

  const BeginFrameArgs& last_begin_frame_args() const { return last_begin_frame_args_; }
  bool paused() const { return paused_; }

 protected:
  BeginFrameArgs last_begin_frame_args_;

 private:
  ExternalBeginFrameSourceClient* const client_;
  base::ObserverList<BeginFrameObserver> observers_;
  bool paused_ = false;
  std::optional<BeginFrameArgs> pending_begin_frame_args_;
};

}  // namespace zell

#endif  // ZELL_COMMON_FRAME_SINKS_BEGIN_FRAME_SOURCE_H_
