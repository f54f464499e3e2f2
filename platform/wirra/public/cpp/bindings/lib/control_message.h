#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_CONTROL_MESSAGE_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_CONTROL_MESSAGE_H_

#include <stdint.h>

#include <optional>

#include "wirra/public/cpp/bindings/disconnect_reason.h"
#include "wirra/public/cpp/bindings/message.h"

namespace wirra::internal {

// Messages of the runtime itself.
//
// Pipe control: interface id kInvalidInterfaceId, one-way.
//   kPeerEndpointClosedName: {u32 interface id @8, u32 custom reason @12,
//   u32 has reason @16, string? description @24} (32 bytes): the sender
//   closed its endpoint of that id.
// Interface control: on the endpoint's own interface id.
//   kRunMessageName (expects a reply) and kRunOrClosePipeMessageName
//   (one-way): {u32 operation @8, u32 value @12} (16 bytes); the reply of a
//   run has the same form.
inline constexpr uint32_t kPeerEndpointClosedName = 0xFFFFFFF0u;
inline constexpr uint32_t kRunMessageName = 0xFFFFFFFFu;
inline constexpr uint32_t kRunOrClosePipeMessageName = 0xFFFFFFFEu;

inline constexpr char kPipeControlInterfaceName[] = "wirra.pipe_control.PipeControl";
inline constexpr char kInterfaceControlInterfaceName[] = "wirra.interface_control.Control";

enum class ControlOperation : uint32_t {
  kUnknown = 0,
  kQueryVersion = 1,     // Run: the reply carries the receiver's version.
  kFlushForTesting = 2,  // Run: the reply follows everything sent before.
  kRequireVersion = 3,   // RunOrClosePipe: the receiver closes when older.
};

inline bool IsInterfaceControlMessage(const Message& message) {
  return message.name() == kRunMessageName || message.name() == kRunOrClosePipeMessageName;
}

Message BuildPeerEndpointClosedMessage(uint32_t interface_id,
                                       const std::optional<DisconnectReason>& reason);
// Validates and reads one; false (reported) when it is malformed.
bool ReadPeerEndpointClosedMessage(const Message& message,
                                   uint32_t* interface_id,
                                   std::optional<DisconnectReason>* reason);

Message BuildControlMessage(uint32_t name, uint32_t flags, ControlOperation operation, uint32_t value);
// Validates a control request (|is_response| false) or a run reply and
// reads it; false (reported) when it is malformed.
bool ReadControlMessage(const Message& message,
                        bool is_response,
                        ControlOperation* operation,
                        uint32_t* value);

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_CONTROL_MESSAGE_H_
