#ifndef GPU_COMMAND_BUFFER_ID_H_
#define GPU_COMMAND_BUFFER_ID_H_

#include <stdint.h>

#include <iosfwd>

#include "base/types/id_type.h"

namespace gpu {

// The command stream that a sync token belongs to. Values are 8-bit on the
// wire and in memory; any int8_t may appear in a token read from a peer, so
// code must not assume the value is one of the named ones.
enum class CommandBufferNamespace : int8_t {
  kInvalid = -1,
  // Command buffers of GPU channels (client processes).
  kGpuIo = 0,
  // Command buffers driven in the GPU process itself.
  kInProcess = 1,
  // The compositor's output surface on the GPU thread.
  kZellOutputSurface = 2,
};

// The enumerator name ("kGpuIo" ...), or null for an unnamed value.
const char* CommandBufferNamespaceToString(CommandBufferNamespace value);
// Writes the name, or the number for an unnamed value.
std::ostream& operator<<(std::ostream& out, CommandBufferNamespace value);

// Names one command buffer inside its namespace. 0 is the null id.
using CommandBufferId = base::IdTypeU64<class CommandBufferIdTag>;

// A GPU-channel command buffer id: the channel id in the high 32 bits and the
// route id in the low 32 bits, so ids of different channels never collide.
constexpr CommandBufferId CommandBufferIdFromChannelAndRoute(int32_t channel_id,
                                                             int32_t route_id) {
  return CommandBufferId::FromUnsafeValue(
      (static_cast<uint64_t>(static_cast<uint32_t>(channel_id)) << 32) |
      static_cast<uint32_t>(route_id));
}

constexpr int32_t ChannelIdFromCommandBufferId(CommandBufferId id) {
  return static_cast<int32_t>(static_cast<uint32_t>(id.GetUnsafeValue() >> 32));
}

constexpr int32_t RouteIdFromCommandBufferId(CommandBufferId id) {
  return static_cast<int32_t>(static_cast<uint32_t>(id.GetUnsafeValue()));
}

// A fresh id of an in-process stream: bit 62 set (never so in an id made from
// a channel and a route), the rest from one process-wide counter.
CommandBufferId NextInProcessCommandBufferId();

}  // namespace gpu

#endif  // GPU_COMMAND_BUFFER_ID_H_
