/*
 * Lets tests drive the manager's periodic culling with their own task runner and clock.
 */
#include "components/zell/client/frame_eviction_manager.h"

#include <utility>

#include "base/task/single_thread_task_runner.h"

namespace zell {

void FrameEvictionManager::SetOverridesForTesting(
    scoped_refptr<base::SingleThreadTaskRunner> task_runner,
    const base::TickClock* tick_clock) {
  old_frame_timer_.SetTaskRunner(std::move(task_runner));
  // Queued frames keep their old timestamps, so set this before adding frames.
  tick_clock_ = tick_clock;
}

}  // namespace zell
