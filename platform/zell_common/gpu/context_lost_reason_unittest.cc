/*
 * Checks the translation of GPU errors and loss reasons through a table of input pairs, then pins
 * the numbers of some enum values.
 */
#include "zell_common/gpu/context_lost_reason.h"

#include <gtest/gtest.h>

namespace zell {
namespace {

// Out-of-range numbers are cast into both enums to reach the default branches. The rows that pair
// other errors with kGuilty would give CONTEXT_LOST_GUILTY if the loss reason were consulted too
// early.
TEST(ContextLostReasonTest, MapsErrorsAndLossReasons) {
  struct Case {
    gpu::error::Error error;
    gpu::error::ContextLostReason reason;
    ContextLostReason expected;
  } cases[] = {
      {gpu::error::kLostContext, gpu::error::kUnknown, CONTEXT_LOST_UNKNOWN},
      {gpu::error::kLostContext, gpu::error::kMakeCurrentFailed, CONTEXT_LOST_MAKECURRENT_FAILED},
      {gpu::error::kLostContext, gpu::error::kOutOfMemory, CONTEXT_LOST_OUT_OF_MEMORY},
      {gpu::error::kLostContext, gpu::error::kGuilty, CONTEXT_LOST_GUILTY},
      {gpu::error::kLostContext, gpu::error::kInvalidGpuMessage, CONTEXT_LOST_INVALID_GPU_MESSAGE},
      {gpu::error::kLostContext, static_cast<gpu::error::ContextLostReason>(99),
       CONTEXT_LOST_UNKNOWN},
      // The loss reason counts only for lost contexts.
      {gpu::error::kOutOfBounds, gpu::error::kGuilty, CONTEXT_PARSE_ERROR_OUT_OF_BOUNDS},
      {gpu::error::kGenericError, gpu::error::kGuilty, CONTEXT_PARSE_ERROR_GENERIC_ERROR},
      {gpu::error::kNoError, gpu::error::kGuilty, CONTEXT_LOST_UNKNOWN},
      {static_cast<gpu::error::Error>(42), gpu::error::kGuilty, CONTEXT_LOST_UNKNOWN},
  };
  // Streams both inputs on failure, since the line number alone would not tell which row failed.
  for (const Case& c : cases)
    EXPECT_EQ(GetContextLostReason(c.error, c.reason), c.expected) << c.error << " " << c.reason;
  // The values the compositor's own failures report.
  EXPECT_EQ(CONTEXT_LOST_UNKNOWN, 9);
  // Compared with literals, so inserting or reordering enumerators fails here even though code
  // using the names would still compile.
  EXPECT_EQ(CONTEXT_LOST_RESHAPE_FAILED, 13);
  EXPECT_EQ(CONTEXT_LOST_SET_DRAW_RECTANGLE_FAILED, 14);
  EXPECT_EQ(CONTEXT_LOST_SWAP_FAILED, 16);
  EXPECT_EQ(CONTEXT_LOST_BEGIN_PAINT_FAILED, 17);
  EXPECT_EQ(CONTEXT_LOST_ALLOCATE_FRAME_BUFFERS_FAILED, 18);
}

}  // namespace
}  // namespace zell
