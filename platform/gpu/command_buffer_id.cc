/*
 * Turns command buffer namespaces into text and hands out ids for in-process streams from an
 * atomic counter.
 */
#include "gpu/command_buffer_id.h"

#include <atomic>
#include <ostream>

namespace gpu {

const char* CommandBufferNamespaceToString(CommandBufferNamespace value) {
  switch (value) {
    case CommandBufferNamespace::kInvalid:
      return "kInvalid";
    case CommandBufferNamespace::kGpuIo:
      return "kGpuIo";
    case CommandBufferNamespace::kInProcess:
      return "kInProcess";
    case CommandBufferNamespace::kZellOutputSurface:
      return "kZellOutputSurface";
  }
  return nullptr;
}

std::ostream& operator<<(std::ostream& out, CommandBufferNamespace value) {
  if (const char* name = CommandBufferNamespaceToString(value))
    return out << name;
  // The cast makes the 8-bit value print as a number, not as a character.
  return out << static_cast<int>(value);
}

CommandBufferId NextInProcessCommandBufferId() {
  // Relaxed order is enough, since only uniqueness matters; the first id is 0x4000000000000001.
  static std::atomic<uint64_t> next{1};
  return CommandBufferId::FromUnsafeValue((uint64_t{1} << 62) |
                                          next.fetch_add(1, std::memory_order_relaxed));
}

}  // namespace gpu
