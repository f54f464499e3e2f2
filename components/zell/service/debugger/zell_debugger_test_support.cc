/*
 * Completes a frame on the calling thread and returns its document instead of sending it: pending
 * filters and the draw index reset come first, under one write lock.
 */
#include "components/zell/service/debugger/zell_debugger.h"

namespace zell {

base::Value::Dict ZellDebugger::CompleteFrameForTesting(uint64_t counter,
                                                        const gfx::Size& window_size,
                                                        base::TimeTicks time) {
  lock_.WriteLock();
  UpdateFilters();
  next_draw_index_.store(0);
  base::Value::Dict frame = FrameAsJson(counter, window_size, time);
  lock_.WriteUnLock();
  return frame;
}

}  // namespace zell
