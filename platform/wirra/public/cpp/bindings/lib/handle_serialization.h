#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_HANDLE_SERIALIZATION_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_HANDLE_SERIALIZATION_H_

#include <stdint.h>

#include "wirra/public/cpp/bindings/lib/bindings_internal.h"
#include "wirra/public/cpp/bindings/lib/serialization.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"
#include "wirra/public/cpp/bindings/pending_remote.h"
#include "wirra/public/cpp/system/handle.h"
#include "wirra/public/cpp/system/message_pipe.h"
#include "wirra/public/cpp/system/platform_handle.h"

namespace wirra {

// Data views of handle fields and elements: an index into the message's
// handle table. |kKind| is what the handle must name when it is read
// (kNone: anything).
class HandleDataView {
 public:
  using HandleWire_ = internal::Handle_Data;
  static constexpr HandleKind kKind = HandleKind::kNone;
};
class MessagePipeHandleDataView {
 public:
  using HandleWire_ = internal::Handle_Data;
  static constexpr HandleKind kKind = HandleKind::kMessagePipe;
};
class SharedBufferHandleDataView {
 public:
  using HandleWire_ = internal::Handle_Data;
  static constexpr HandleKind kKind = HandleKind::kSharedMemoryRegion;
};
class PlatformHandleDataView {
 public:
  using HandleWire_ = internal::Handle_Data;
  static constexpr HandleKind kKind = HandleKind::kPlatformHandle;
};

// Data views of pending remotes and receivers of interface I where they are
// elements of arrays and maps or members of unions: a pipe's handle index
// (with the version for remotes).
template <typename I>
class PendingRemoteDataView {
 public:
  using HandleWire_ = internal::Interface_Data;
};
template <typename I>
class PendingReceiverDataView {
 public:
  using HandleWire_ = internal::Handle_Data;
};

}  // namespace wirra

namespace wirra::internal {

// Moves |handle| into the message's handle table and writes its index; an
// invalid handle writes the invalid index.
void SerializeHandle(ScopedHandle handle, Message& message, Handle_Data* output);
// A pending remote: the pipe's handle and the interface version.
void SerializeInterfaceInfo(ScopedHandle pipe,
                            uint32_t version,
                            Message& message,
                            Interface_Data* output);

// Take them back out of a received, validated message. An invalid index
// (or one already taken) gives an invalid handle. (Associated endpoints:
// associated_endpoint_serialization.h.)
ScopedHandle DeserializeHandle(const Handle_Data& input, Message& message);
ScopedHandle DeserializeHandleAsReceiver(const Handle_Data& input, Message& message);
// Into |slot|, closing what it held.
void DeserializeScopedHandle(const Handle_Data* input, ScopedHandle* slot, Message* message);

// Takes the handle of |input| for a field or element that expects |kind|
// (kNone: any). An invalid index, one already taken or one outside the
// table give an invalid handle; a handle of another kind is refused (false;
// it is closed).
bool TakeHandleOfKind(const Handle_Data& input,
                      HandleKind kind,
                      Message* message,
                      ScopedHandle* output);

// Handles held as ScopedHandle (plain handles, message pipes, shared
// buffers): moved into the message on writing, out of it on reading.
template <typename V>
  requires(std::is_same_v<V, HandleDataView> || std::is_same_v<V, MessagePipeHandleDataView> ||
           std::is_same_v<V, SharedBufferHandleDataView>)
struct Serializer<V, ScopedHandle> {
  static void Serialize(ScopedHandle& input, Handle_Data* output, Message* message) {
    SerializeHandle(std::move(input), *message, output);
  }
  static bool Deserialize(const Handle_Data* input, ScopedHandle* output, Message* message) {
    return TakeHandleOfKind(*input, V::kKind, message, output);
  }
};

template <>
struct Serializer<PlatformHandleDataView, PlatformHandle> {
  // Wraps the platform handle and moves it into the message.
  static void Serialize(PlatformHandle& input, Handle_Data* output, Message* message) {
    SerializeHandle(WrapPlatformHandle(std::move(input)), *message, output);
  }
  // Replaces |output|; an invalid index gives an empty handle. A handle
  // that is not a platform handle is refused.
  static bool Deserialize(const Handle_Data* input, PlatformHandle* output, Message* message) {
    ScopedHandle handle;
    if (!TakeHandleOfKind(*input, HandleKind::kPlatformHandle, message, &handle))
      return false;
    *output = UnwrapPlatformHandle(std::move(handle));
    return true;
  }
};

// Pending remotes and receivers as elements and union members: the pipe
// moves into the message; reading refuses a handle that is not a message
// pipe. A remote read without a pipe has version 0.
template <typename I>
struct Serializer<PendingRemoteDataView<I>, PendingRemote<I>> {
  static void Serialize(PendingRemote<I>& input, Interface_Data* output, Message* message) {
    const uint32_t version = input.version();
    SerializeInterfaceInfo(input.PassPipe(), version, *message, output);
  }
  static bool Deserialize(const Interface_Data* input, PendingRemote<I>* output, Message* message) {
    ScopedHandle pipe;
    if (!TakeHandleOfKind(input->handle, HandleKind::kMessagePipe, message, &pipe))
      return false;
    const uint32_t version = pipe.is_valid() ? input->version : 0;
    *output = PendingRemote<I>(std::move(pipe), version);
    return true;
  }
};

template <typename I>
struct Serializer<PendingReceiverDataView<I>, PendingReceiver<I>> {
  static void Serialize(PendingReceiver<I>& input, Handle_Data* output, Message* message) {
    SerializeHandle(input.PassPipe(), *message, output);
  }
  static bool Deserialize(const Handle_Data* input, PendingReceiver<I>* output, Message* message) {
    ScopedHandle pipe;
    if (!TakeHandleOfKind(*input, HandleKind::kMessagePipe, message, &pipe))
      return false;
    *output = PendingReceiver<I>(std::move(pipe));
    return true;
  }
};

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_HANDLE_SERIALIZATION_H_
