/*
 * Translates a command buffer's error, and for a lost context its loss reason, into the
 * compositor's own enum with two switches in sequence.
 */
#include "zell_common/gpu/context_lost_reason.h"

namespace zell {

ContextLostReason GetContextLostReason(gpu::error::Error error,
                                       gpu::error::ContextLostReason reason) {
  switch (error) {
    case gpu::error::kInvalidSize:
      return CONTEXT_PARSE_ERROR_INVALID_SIZE;
    case gpu::error::kOutOfBounds:
      return CONTEXT_PARSE_ERROR_OUT_OF_BOUNDS;
    case gpu::error::kUnknownCommand:
      return CONTEXT_PARSE_ERROR_UNKNOWN_COMMAND;
    case gpu::error::kInvalidArguments:
      return CONTEXT_PARSE_ERROR_INVALID_ARGS;
    case gpu::error::kGenericError:
      return CONTEXT_PARSE_ERROR_GENERIC_ERROR;
    case gpu::error::kLostContext:
      // The one case that goes on to the second switch; all others return here, so |reason| cannot
      // change a parse error.
      break;
    case gpu::error::kNoError:
    // Also catches numbers outside the enum, such as 42, before |reason| is looked at.
    default:
      return CONTEXT_LOST_UNKNOWN;
  }
  switch (reason) {
    case gpu::error::kGuilty:
      return CONTEXT_LOST_GUILTY;
    case gpu::error::kInnocent:
      return CONTEXT_LOST_INNOCENT;
    case gpu::error::kOutOfMemory:
      return CONTEXT_LOST_OUT_OF_MEMORY;
    case gpu::error::kMakeCurrentFailed:
      return CONTEXT_LOST_MAKECURRENT_FAILED;
    case gpu::error::kGpuChannelLost:
      return CONTEXT_LOST_GPU_CHANNEL_LOST;
    case gpu::error::kInvalidGpuMessage:
      return CONTEXT_LOST_INVALID_GPU_MESSAGE;
    case gpu::error::kUnknown:
    // An unlisted reason, such as 99, is reported as unknown too.
    default:
      return CONTEXT_LOST_UNKNOWN;
  }
}

}  // namespace zell
