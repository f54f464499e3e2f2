/*
 * Keeps the number of saved frames in the process within a budget by asking clients with unlocked
 * frames to drop them. A frame sits either in the locked map, with its lock count, or in the
 * unlocked list, newest at the front; both count toward the limit, but culls take from the back of
 * the list. Adding, unlocking and memory pressure lead to CullUnlockedFrames, which runs
 * RunCullLoop or, while paused, leaves one limit for the last Unpause. The periodic timer goes
 * through CullOldUnlockedFrames instead, which judges by age and not by count.
 */
#include "components/zell/client/frame_eviction_manager.h"

#include <stdint.h>

#include <algorithm>

#include "base/check_op.h"
#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/memory_pressure_monitor.h"
#include "base/system/sys_info.h"
#include "base/task/single_thread_task_runner.h"
#include "base/time/default_tick_clock.h"
#include "base/time/tick_clock.h"
#include "zell_common/features.h"

namespace zell {

namespace {

base::LazyInstance<FrameEvictionManager> g_frame_eviction_manager = LAZY_INSTANCE_INITIALIZER;

// Two frames, one more per 256 MiB of physical memory, at most five.
size_t MaxSavedFramesForPhysicalMemory(uint64_t bytes) {
  const uint64_t mebibytes = bytes >> 20;
  // For example, 300 MiB gives 300 / 256 = 1, plus 2 is 3; the minimum is taken in 64 bits, before
  // narrowing to size_t.
  return static_cast<size_t>(std::min<uint64_t>(mebibytes / 256, 3) + 2);
}

}  // namespace

FrameEvictionManager::ScopedPause::ScopedPause() {
  FrameEvictionManager::GetInstance()->Pause();
}

FrameEvictionManager::ScopedPause::~ScopedPause() {
  // Ending the outermost pause runs a deferred cull right here, so client eviction code may run
  // inside this destructor.
  FrameEvictionManager::GetInstance()->Unpause();
}

// static
FrameEvictionManager* FrameEvictionManager::GetInstance() {
  return g_frame_eviction_manager.Pointer();
}

FrameEvictionManager::FrameEvictionManager()
    : pressure_listener_(std::make_unique<base::MemoryPressureListener>(
          FROM_HERE,
          base::BindRepeating(&FrameEvictionManager::OnMemoryPressure, base::Unretained(this)))),
      saved_frame_max_(MaxSavedFramesForPhysicalMemory(base::SysInfo::AmountOfPhysicalMemory())),
      tick_clock_(base::DefaultTickClock::GetInstance()) {}

FrameEvictionManager::~FrameEvictionManager() = default;

void FrameEvictionManager::AddFrame(FrameEvictionManagerClient* frame, bool locked) {
  // Clearing first keeps a frame in just one of the two containers and resets nested locks to one.
  RemoveFrame(frame);
  if (locked)
    locked_frame_counts_[frame] = 1;
  else
    RegisterUnlockedFrame(frame);
  CullUnlockedFrames(GetMaxNumberOfSavedFrames());
}

void FrameEvictionManager::RemoveFrame(FrameEvictionManagerClient* frame) {
  locked_frame_counts_.erase(frame);
  unlocked_frame_queue_.remove_if([frame](const auto& entry) { return entry.first == frame; });
}

void FrameEvictionManager::LockFrame(FrameEvictionManagerClient* frame) {
  const size_t unlocked_before = unlocked_frame_queue_.size();
  unlocked_frame_queue_.remove_if([frame](const auto& entry) { return entry.first == frame; });
  if (unlocked_frame_queue_.size() != unlocked_before)
    locked_frame_counts_[frame] = 1;
  else
    ++locked_frame_counts_[frame];
}

void FrameEvictionManager::UnlockFrame(FrameEvictionManagerClient* frame) {
  // Indexing inserts 0 for a frame that holds no lock, so 0 and 1 both fall through; RemoveFrame
  // then erases this entry, after which count must not be used.
  size_t& count = locked_frame_counts_[frame];
  if (count >= 2) {
    --count;
    return;
  }
  RemoveFrame(frame);
  RegisterUnlockedFrame(frame);
  CullUnlockedFrames(GetMaxNumberOfSavedFrames());
}

size_t FrameEvictionManager::GetMaxNumberOfSavedFrames() const {
  const base::MemoryPressureMonitor* monitor = base::MemoryPressureMonitor::Get();
  if (!monitor)
    return saved_frame_max_;
  uint64_t percentage = 100;
  switch (monitor->GetCurrentPressureLevel()) {
    case base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL:
      percentage = 10;
      break;
    case base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_MODERATE:
      percentage = 50;
      break;
    default:
      break;
  }
  // With a budget of 5, moderate gives 5 * 50 / 100 = 2 and critical gives 0, raised to 1.
  return std::max<size_t>(1, static_cast<size_t>(saved_frame_max_ * percentage / 100));
}

void FrameEvictionManager::OnMemoryPressure(
    base::MemoryPressureListener::MemoryPressureLevel level) {
  switch (level) {
    case base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_MODERATE:
      if (saved_frame_max_ >= 2)
        CullUnlockedFrames(saved_frame_max_ / 2);
      break;
    case base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL:
      if (base::FeatureList::IsEnabled(features::kAggressiveFrameCulling))
        PurgeAllUnlockedFrames();
      else
        PurgeMemory(10);
      break;
    case base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_NONE:
      break;
  }
}

void FrameEvictionManager::PurgeAllUnlockedFrames() {
  // Locked frames can keep the count above 0; the loop then ends because the unlocked list is
  // empty.
  CullUnlockedFrames(0);
}

void FrameEvictionManager::RegisterUnlockedFrame(FrameEvictionManagerClient* frame) {
  unlocked_frame_queue_.emplace_front(frame, tick_clock_->NowTicks());
  // A running timer is not restarted for later frames, which would keep postponing the check of
  // older ones.
  if (base::FeatureList::IsEnabled(features::kAggressiveFrameCulling) &&
      !old_frame_timer_.IsRunning()) {
    old_frame_timer_.Start(FROM_HERE, kPeriodicCullingDelay,
                           base::BindRepeating(&FrameEvictionManager::CullOldUnlockedFrames,
                                               base::Unretained(this)));
  }
}

void FrameEvictionManager::CullUnlockedFrames(size_t saved_frame_limit) {
  if (pause_depth_ != 0) {
    deferred_cull_ = true;
    deferred_cull_limit_ = saved_frame_limit;
    return;
  }
  RunCullLoop(saved_frame_limit);
}

void FrameEvictionManager::RunCullLoop(size_t saved_frame_limit) {
  // Eviction runs the client's code, which changes the list: re-read it
  // after every call.
  while (!unlocked_frame_queue_.empty() && SavedFrameCount() > saved_frame_limit) {
    // A client that keeps its entry would be picked again without end, so an unchanged size ends
    // the loop.
    const size_t unlocked_before = unlocked_frame_queue_.size();
    unlocked_frame_queue_.back().first->EvictCurrentFrame();
    if (unlocked_frame_queue_.size() == unlocked_before)
      return;
  }
}

void FrameEvictionManager::CullOldUnlockedFrames() {
  if (pause_depth_ != 0)
    return;
  const base::TimeTicks now = tick_clock_->NowTicks();
  while (true) {
    if (unlocked_frame_queue_.empty()) {
      old_frame_timer_.Stop();
      return;
    }
    FrameEvictionManagerClient* const frame = unlocked_frame_queue_.back().first;
    // The back entry is the oldest, so the first one under 300 s ends the scan.
    if (now - unlocked_frame_queue_.back().second < kPeriodicCullingDelay)
      return;
    const size_t unlocked_before = unlocked_frame_queue_.size();
    frame->EvictCurrentFrame();
    // The scan goes on only if exactly one entry went; otherwise the eviction changed the list in
    // another way, and any remaining frames wait for the next tick.
    if (unlocked_frame_queue_.size() + 1 != unlocked_before) {
      if (unlocked_frame_queue_.empty())
        old_frame_timer_.Stop();
      return;
    }
  }
}

void FrameEvictionManager::PurgeMemory(int percentage) {
  if (saved_frame_max_ < 2)
    return;
  const int limit = static_cast<int>(saved_frame_max_) * percentage / 100;
  CullUnlockedFrames(static_cast<size_t>(std::max(1, limit)));
}

void FrameEvictionManager::Pause() {
  ++pause_depth_;
}

void FrameEvictionManager::Unpause() {
  DCHECK_GT(pause_depth_, 0);
  --pause_depth_;
  if (pause_depth_ != 0 || !deferred_cull_)
    return;
  // Cleared first: a cull asked for from inside an eviction is not lost.
  deferred_cull_ = false;
  // The limit is passed by value and the depth is already 0, so culls requested during these
  // evictions run at once, nested in this loop.
  RunCullLoop(deferred_cull_limit_);
}

}  // namespace zell
