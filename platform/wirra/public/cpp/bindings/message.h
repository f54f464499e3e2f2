#ifndef WIRRA_PUBLIC_CPP_BINDINGS_MESSAGE_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_MESSAGE_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "base/containers/span.h"
#include "base/functional/callback.h"
#include "wirra/public/cpp/bindings/lib/bindings_internal.h"
#include "wirra/public/cpp/bindings/lib/buffer.h"
#include "wirra/public/cpp/bindings/scoped_interface_endpoint_handle.h"
#include "wirra/public/cpp/system/handle.h"

namespace wirra {

// Header flag bits.
inline constexpr uint32_t kMessageExpectsResponse = 1u << 0;
inline constexpr uint32_t kMessageIsResponse = 1u << 1;
inline constexpr uint32_t kMessageIsSync = 1u << 2;
// While the caller waits for this synchronous reply, no other incoming
// synchronous message is dispatched on the waiting thread.
inline constexpr uint32_t kMessageNoInterrupt = 1u << 3;

// Associated-endpoint id that names no endpoint.
inline constexpr uint32_t kInvalidInterfaceId = 0xFFFFFFFFu;

namespace internal {

// Version 0 header: 24 bytes, no request id. Only one-way requests may
// use it.
struct MessageHeader {
  StructHeader header;
  uint32_t interface_id;
  uint32_t name;
  uint32_t flags;
  uint32_t trace_id;
};
static_assert(sizeof(MessageHeader) == 24);

// Version 1 header: 32 bytes; every message this runtime writes has it.
struct MessageHeaderV1 {
  StructHeader header;
  uint32_t interface_id;
  uint32_t name;
  uint32_t flags;
  uint32_t trace_id;
  uint64_t request_id;
};
static_assert(sizeof(MessageHeaderV1) == 32);
static_assert(offsetof(MessageHeaderV1, name) == 12);
static_assert(offsetof(MessageHeaderV1, flags) == 16);
static_assert(offsetof(MessageHeaderV1, trace_id) == 20);
static_assert(offsetof(MessageHeaderV1, request_id) == 24);

}  // namespace internal

// One message: the data (header, then the payload records), the attached
// handles and the associated-endpoint ids. Move-only.
class Message {
 public:
  // A null message.
  Message();
  // An empty message with a version 1 header carrying |name| and |flags|.
  // |payload_size| only reserves room; |handles|, when given, are moved in.
  Message(uint32_t name,
          uint32_t flags,
          size_t payload_size,
          size_t payload_interface_id_count,
          std::vector<ScopedHandle>* handles);
  // The same with a creation flag word, kept for the transport.
  Message(uint32_t name,
          uint32_t flags,
          size_t payload_size,
          size_t payload_interface_id_count,
          int creation_flags,
          std::vector<ScopedHandle>* handles);
  // A message as received: a copy of |bytes| (which need not be a valid
  // message; validate before reading) and what came with it.
  static Message CreateFromReceivedData(base::span<const uint8_t> bytes,
                                        std::vector<ScopedHandle> handles,
                                        std::vector<uint32_t> associated_endpoint_ids);

  Message(Message&&) noexcept;
  Message& operator=(Message&&) noexcept;
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;
  ~Message();

  bool IsNull() const { return is_null_; }

  const uint8_t* data() const { return static_cast<const uint8_t*>(buffer_.data()); }
  uint8_t* mutable_data() { return static_cast<uint8_t*>(buffer_.data()); }
  size_t data_num_bytes() const { return buffer_.cursor(); }

  // Header fields; 0 where the data is too short to hold them.
  uint32_t header_num_bytes() const {
    return data_num_bytes() >= sizeof(internal::StructHeader)
               ? buffer_.Get<internal::StructHeader>(0)->num_bytes
               : 0;
  }
  uint32_t header_version() const;
  uint32_t interface_id() const;
  void set_interface_id(uint32_t id);
  uint32_t name() const;
  uint32_t flags() const;
  bool has_flag(uint32_t flag) const { return (flags() & flag) != 0; }
  uint32_t trace_id() const;
  void set_trace_id(uint32_t value);
  // 0 for a version 0 header.
  uint64_t request_id() const;
  void set_request_id(uint64_t request_id);

  // The first payload record: right after the header (the end of the data
  // when the header claims more than there is).
  const uint8_t* payload() const {
    const size_t header_bytes = header_num_bytes();
    return data() + (header_bytes <= data_num_bytes() ? header_bytes : data_num_bytes());
  }
  uint8_t* mutable_payload() { return const_cast<uint8_t*>(payload()); }
  uint32_t payload_num_bytes() const {
    return static_cast<uint32_t>(data() + data_num_bytes() - payload());
  }

  internal::Buffer* payload_buffer() { return &buffer_; }

  const std::vector<ScopedHandle>& handles() const { return handles_; }
  std::vector<ScopedHandle>* mutable_handles() { return &handles_; }
  // Takes the handle at |index| out of the table; invalid when out of range
  // or already taken.
  ScopedHandle TakeHandle(uint32_t index);

  const std::vector<uint32_t>& associated_endpoint_ids() const {
    return associated_endpoint_ids_;
  }
  std::vector<uint32_t>* mutable_associated_endpoint_ids() { return &associated_endpoint_ids_; }
  // kInvalidInterfaceId when out of range or already taken.
  uint32_t TakeAssociatedEndpointId(uint32_t index);

  // Endpoint handles of pending associated remotes and receivers, at the
  // same indexes as the ids (whose slots hold kInvalidInterfaceId until the
  // message is sent). Returns the index. A message uses either these or
  // raw ids, not both.
  uint32_t AppendAssociatedEndpointHandle(ScopedInterfaceEndpointHandle handle);
  // Invalid when out of range or already taken.
  ScopedInterfaceEndpointHandle TakeAssociatedEndpointHandle(uint32_t index);
  bool has_associated_endpoint_handles() const { return !associated_endpoint_handles_.empty(); }
  // Sender side, over the pipe of |controller|: associates each pending
  // handle and writes its id; false when a handle cannot go over this pipe
  // (it is already on one).
  bool SerializeAssociatedEndpointHandles(AssociatedGroupController* controller);
  // Receiver side: a handle for each id. False when an id cannot be taken
  // (the message is then refused).
  bool DeserializeAssociatedEndpointHandles(AssociatedGroupController* controller);

  int creation_flags() const { return creation_flags_; }

  // Set while writing, when a value has no wire form: the message is then
  // never sent, and the sender logs |reason|. The first reason stays.
  void RefuseSending(std::string reason);
  const std::string& send_refusal() const { return send_refusal_; }

  // Set by the senders of modules whose writers refuse an array, string or
  // map above the element limit of its width (the message is then refused
  // as above) instead of ending the process.
  void set_refuses_oversized_arrays() { refuses_oversized_arrays_ = true; }
  bool refuses_oversized_arrays() const { return refuses_oversized_arrays_; }

 private:
  const internal::MessageHeader* header() const;
  internal::MessageHeader* mutable_header();

  bool is_null_ = true;
  internal::Buffer buffer_;
  std::vector<ScopedHandle> handles_;
  std::vector<uint32_t> associated_endpoint_ids_;
  std::vector<ScopedInterfaceEndpointHandle> associated_endpoint_handles_;
  int creation_flags_ = 0;
  std::string send_refusal_;
  bool refuses_oversized_arrays_ = false;
};

// Bad messages: a message that passed validation but that the receiving
// code refuses. Called while a message is dispatched, ReportBadMessage
// reports |error| (through the process error handler) and closes the
// message's pipe: every endpoint on it is disconnected once the dispatch
// returns. Outside a dispatch it only reports.
void ReportBadMessage(const std::string& error);
// The same for later: a callback, made while the message is dispatched,
// that reports and closes the pipe when it runs (on any sequence). Nothing
// happens when it is dropped without running.
using ReportBadMessageCallback = base::OnceCallback<void(const std::string& error)>;
ReportBadMessageCallback GetBadMessageCallback();

// Receives every bad-message report as "<interface>: <error>"; without one
// the report is logged as an error. Returns the previous handler.
using ProcessErrorCallback = base::RepeatingCallback<void(const std::string& error)>;
ProcessErrorCallback SetDefaultProcessErrorHandler(ProcessErrorCallback handler);

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_MESSAGE_H_
