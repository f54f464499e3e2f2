/*
 * Checks the id to name lookup for the known ids, 256 to 260, their direct neighbours and the
 * extremes of int.
 */
#include "gpu/webgpu/webgpu_command_names.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace gpu {
namespace {

TEST(WebGpuCommandNamesTest, KnownAndUnknownIds) {
  const struct {
    int id;
    const char* name;
  } kCases[] = {
      {256, "kPellisCommands"},
      {257, "kAssociateMailboxImmediate"},
      {258, "kDissociateMailbox"},
      {259, "kDissociateMailboxForPresent"},
      {260, "kSetWebGPUExecutionContextToken"},
      {255, "*unknown-command*"},
      {261, "*unknown-command*"},
      {0, "*unknown-command*"},
      {-1, "*unknown-command*"},
      {std::numeric_limits<int>::min(), "*unknown-command*"},
      {std::numeric_limits<int>::max(), "*unknown-command*"},
  };
  // Compared as std::string, since EXPECT_EQ on two char pointers would compare addresses; the id
  // is printed on failure.
  for (const auto& c : kCases)
    EXPECT_EQ(std::string(WebGpuCommandName(c.id)), c.name) << c.id;
}

}  // namespace
}  // namespace gpu
