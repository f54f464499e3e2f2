#ifndef ZELL_COMMON_GPU_CONTEXT_LOST_REASON_H_
#define ZELL_COMMON_GPU_CONTEXT_LOST_REASON_H_

#include "gpu/context_lost_reason.h"

namespace zell {

// Why the compositor lost its GPU context. The numbers are stable: they are
// recorded and reported.
enum ContextLostReason {
  CONTEXT_INIT_FAILED = 0,
  CONTEXT_LOST_GL_OUT_OF_MEMORY = 1,
  CONTEXT_LOST_MAKECURRENT_FAILED = 2,
  CONTEXT_LOST_INVALID_GPU_MESSAGE = 3,
  CONTEXT_PARSE_ERROR_INVALID_SIZE = 4,
  CONTEXT_PARSE_ERROR_OUT_OF_BOUNDS = 5,
  CONTEXT_PARSE_ERROR_UNKNOWN_COMMAND = 6,
  CONTEXT_PARSE_ERROR_INVALID_ARGS = 7,
  CONTEXT_PARSE_ERROR_GENERIC_ERROR = 8,
  // Lost for a reason nobody recorded: no display list, a failed write
  // access, a loss the shared context reported.
  CONTEXT_LOST_UNKNOWN = 9,
  CONTEXT_LOST_GUILTY = 10,
  CONTEXT_LOST_INNOCENT = 11,
  CONTEXT_LOST_GPU_CHANNEL_LOST = 12,
  CONTEXT_LOST_RESHAPE_FAILED = 13,
  CONTEXT_LOST_SET_DRAW_RECTANGLE_FAILED = 14,
  CONTEXT_LOST_OUT_OF_MEMORY = 15,
  CONTEXT_LOST_SWAP_FAILED = 16,
  CONTEXT_LOST_BEGIN_PAINT_FAILED = 17,
  CONTEXT_LOST_ALLOCATE_FRAME_BUFFERS_FAILED = 18,
  CONTEXT_LOST_REASON_MAX = CONTEXT_LOST_ALLOCATE_FRAME_BUFFERS_FAILED,
};

// The compositor's reason for a command buffer that stopped with |error|:
// parse errors by kind, and for kLostContext the GPU's |reason|. kNoError
// and unknown values give CONTEXT_LOST_UNKNOWN.
ContextLostReason GetContextLostReason(gpu::error::Error error,
                                       gpu::error::ContextLostReason reason);

}  // namespace zell

#endif  // ZELL_COMMON_GPU_CONTEXT_LOST_REASON_H_
