#ifndef GFX_SWAP_RESULT_H_
#define GFX_SWAP_RESULT_H_

#include <stdint.h>

#include <utility>

#include "base/time/time.h"
#include "gfx/gpu_fence_handle.h"

namespace gfx {

enum class SwapResult : uint8_t {
  ACK = 0,
  FAILED = 1,
  // Nothing was presented, and nothing failed.
  SKIPPED = 2,
  // Presented, but the buffers must be re-created before the next swap.
  NAK_RECREATE_BUFFERS = 3,
  kMaxValue = NAK_RECREATE_BUFFERS,
};

// When a swap happened, plus where the GPU spent the time before it. A null
// time stamp means unknown.
struct SwapTimings {
  base::TimeTicks swap_start;
  base::TimeTicks swap_end;
  // When the display compositor scheduled the draw on the GPU.
  base::TimeTicks scheduled_draw;
  // When the GPU started drawing.
  base::TimeTicks gpu_started_draw;
  // When the dependencies of the GPU task were resolved.
  base::TimeTicks gpu_task_ready;

  bool is_null() const { return swap_start.is_null() && swap_end.is_null(); }

  friend bool operator==(const SwapTimings&, const SwapTimings&) = default;
};

// The result of one swap with its timings, as the GPU side reports it.
struct SwapResponse {
  uint64_t swap_id = 0;
  SwapResult result = SwapResult::ACK;
  SwapTimings timings;
};

// The result of a completed swap and the fence that releases its buffer.
struct SwapCompletionResult {
  SwapCompletionResult() = default;
  explicit SwapCompletionResult(SwapResult swap_result) : swap_result(swap_result) {}
  SwapCompletionResult(SwapResult swap_result, GpuFenceHandle release_fence)
      : swap_result(swap_result), release_fence(std::move(release_fence)) {}
  SwapCompletionResult(SwapCompletionResult&&) = default;
  SwapCompletionResult& operator=(SwapCompletionResult&&) = default;

  SwapResult swap_result = SwapResult::FAILED;
  GpuFenceHandle release_fence;
};

}  // namespace gfx

#endif  // GFX_SWAP_RESULT_H_
