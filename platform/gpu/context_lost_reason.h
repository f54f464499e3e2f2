#ifndef GPU_CONTEXT_LOST_REASON_H_
#define GPU_CONTEXT_LOST_REASON_H_

#include <stdint.h>

namespace gpu {
namespace error {

// Why a command buffer stopped; kLostContext when its context was lost.
enum Error : int32_t {
  kNoError = 0,
  kInvalidSize = 1,
  kOutOfBounds = 2,
  kUnknownCommand = 3,
  kInvalidArguments = 4,
  kLostContext = 5,
  kGenericError = 6,
};

// Why a context was lost (the values the GPU host interface carries).
enum ContextLostReason : int32_t {
  // This context caused the loss.
  kGuilty = 0,
  // Another context caused it.
  kInnocent = 1,
  kUnknown = 2,
  kOutOfMemory = 3,
  kMakeCurrentFailed = 4,
  kGpuChannelLost = 5,
  kInvalidGpuMessage = 6,
  kContextLostReasonLast = kInvalidGpuMessage,
};

}  // namespace error

// Whether a context could be made: a transient failure may succeed when
// tried again, a fatal one will not.
enum class ContextResult { kSuccess, kTransientFailure, kFatalFailure };
}  // namespace gpu

#endif  // GPU_CONTEXT_LOST_REASON_H_
