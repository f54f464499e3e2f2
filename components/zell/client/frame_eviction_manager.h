#ifndef COMPONENTS_ZELL_CLIENT_FRAME_EVICTION_MANAGER_H_
#define COMPONENTS_ZELL_CLIENT_FRAME_EVICTION_MANAGER_H_

#include <stddef.h>

#include <list>
#include <map>
#include <memory>
#include <utility>

#include "base/lazy_instance.h"
#include "base/memory/memory_pressure_listener.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/zell/client/client_export.h"

namespace base {
class SingleThreadTaskRunner;
class TickClock;
}  // namespace base

namespace zell {

// A view with a saved frame, as the eviction manager sees it.
class CLIENT_EXPORT FrameEvictionManagerClient {
 public:
  virtual ~FrameEvictionManagerClient() = default;
  // Drops the saved frame; the client is expected to call RemoveFrame.
  virtual void EvictCurrentFrame() = 0;
};

// The process-wide budget of saved frames.
//
// A frame is locked while its view is visible and never evicted; unlocked
// frames are kept least recently used last. Whenever locked plus unlocked
// frames exceed the current limit, the least recently used unlocked frames
// are asked to evict themselves until the count fits. The limit is
// min(physical MiB / 256, 3) + 2, scaled down to 50% under moderate and 10%
// under critical pressure of the memory pressure monitor (at least 1).
// With features::kAggressiveFrameCulling a timer also evicts unlocked frames
// not shown for kPeriodicCullingDelay, and critical pressure evicts every
// unlocked frame.
//
// ScopedPause defers culls for its lifetime; only the limit of the last
// cull asked for then runs when the last pause ends.
//
// A client whose EvictCurrentFrame does not leave the unlocked list ends
// the cull in progress. Clients are not owned. Used on one thread.
class CLIENT_EXPORT FrameEvictionManager {
 public:
  static constexpr base::TimeDelta kPeriodicCullingDelay = base::Seconds(300);

  class CLIENT_EXPORT ScopedPause {
   public:
    ScopedPause();
    ScopedPause(const ScopedPause&) = delete;
    ScopedPause& operator=(const ScopedPause&) = delete;
    ~ScopedPause();
  };

  // Created on first use, destroyed at process exit.
  static FrameEvictionManager* GetInstance();

  FrameEvictionManager(const FrameEvictionManager&) = delete;
  FrameEvictionManager& operator=(const FrameEvictionManager&) = delete;

  // Registers `frame` afresh, locked or as the most recently used unlocked
  // frame, then culls.
  void AddFrame(FrameEvictionManagerClient* frame, bool locked);
  void RemoveFrame(FrameEvictionManagerClient* frame);
  // Locks nest; the last unlock makes the frame the most recently used
  // unlocked one and culls.
  void LockFrame(FrameEvictionManagerClient* frame);
  void UnlockFrame(FrameEvictionManagerClient* frame);

  // The current limit, following the monitor's pressure level.
  size_t GetMaxNumberOfSavedFrames() const;

  void OnMemoryPressure(base::MemoryPressureListener::MemoryPressureLevel level);
  // Evicts every unlocked frame.
  void PurgeAllUnlockedFrames();

 private:
  friend class FrameEvictionManagerTest;
  friend class base::LazyInstance<FrameEvictionManager>;

  FrameEvictionManager();
  ~FrameEvictionManager();

  void RegisterUnlockedFrame(FrameEvictionManagerClient* frame);
  // Evicts until no more than `saved_frame_limit` frames are saved, or
  // records the request while paused.
  void CullUnlockedFrames(size_t saved_frame_limit);
  void RunCullLoop(size_t saved_frame_limit);
  void CullOldUnlockedFrames();
  void PurgeMemory(int percentage);
  void Pause();
  void Unpause();
  void SetOverridesForTesting(scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                              const base::TickClock* tick_clock);

  size_t SavedFrameCount() const {
    return locked_frame_counts_.size() + unlocked_frame_queue_.size();
  }

  std::unique_ptr<base::MemoryPressureListener> pressure_listener_;
  std::map<FrameEvictionManagerClient*, size_t> locked_frame_counts_;
  // Most recently unlocked first, with the time each was unlocked.
  std::list<std::pair<FrameEvictionManagerClient*, base::TimeTicks>> unlocked_frame_queue_;
  size_t saved_frame_max_;
  int pause_depth_ = 0;
  bool deferred_cull_ = false;
  size_t deferred_cull_limit_ = 0;
  base::RepeatingTimer old_frame_timer_;
  const base::TickClock* tick_clock_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_CLIENT_FRAME_EVICTION_MANAGER_H_
