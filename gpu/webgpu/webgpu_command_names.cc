#include "gpu/webgpu/webgpu_command_names.h"

#include <iterator>

namespace gpu {

namespace {

constexpr const char* kCommandNames[] = {
    "kPellisCommands",
    "kAssociateMailboxImmediate",
    "kDissociateMailbox",
    "kDissociateMailboxForPresent",
    "kSetWebGPUExecutionContextToken",
};

}  // namespace

const char* WebGpuCommandName(int command_id) {
  // Widened before subtracting so that no id can overflow.
  const long long index = static_cast<long long>(command_id) - kWebGpuFirstCommandId;
  if (index < 0 || index >= static_cast<long long>(std::size(kCommandNames)))
    return "*unknown-command*";
  return kCommandNames[index];
}

}  // namespace gpu
