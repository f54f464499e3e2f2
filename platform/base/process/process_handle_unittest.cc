/*
 * Checks that the current process has a non-null id and that its handle maps back to it.
 */
#include "base/process/process_handle.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(ProcessHandleTest, CurrentProcess) {
  EXPECT_NE(GetCurrentProcId(), kNullProcessId);
  EXPECT_EQ(GetProcId(GetCurrentProcessHandle()), GetCurrentProcId());
}

}  // namespace
}  // namespace base
