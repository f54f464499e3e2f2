#ifndef WIRRA_PUBLIC_CPP_BINDINGS_MESSAGE_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_MESSAGE_H_

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "base/containers/span.h"
#include "wirra/public/cpp/bindings/lib/bindings_internal.h"
#include "wirra/public/cpp/bindings/lib/buffer.h"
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
  uint32_t header_num_bytes() const;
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
  const uint8_t* payload() const;
  uint8_t* mutable_payload();
  uint32_t payload_num_bytes() const;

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

  int creation_flags() const { return creation_flags_; }

 private:
  const internal::MessageHeader* header() const;
  internal::MessageHeader* mutable_header();

  bool is_null_ = true;
  internal::Buffer buffer_;
  std::vector<ScopedHandle> handles_;
  std::vector<uint32_t> associated_endpoint_ids_;
  int creation_flags_ = 0;
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_MESSAGE_H_
