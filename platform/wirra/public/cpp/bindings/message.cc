#include "wirra/public/cpp/bindings/message.h"

#include <string.h>

#include <algorithm>
#include <atomic>

#include "base/check.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"

namespace wirra {

Message::Message() = default;

Message::Message(uint32_t name,
                 uint32_t flags,
                 size_t payload_size,
                 size_t payload_interface_id_count,
                 std::vector<ScopedHandle>* handles)
    : Message(name, flags, payload_size, payload_interface_id_count, 0, handles) {}

Message::Message(uint32_t name,
                 uint32_t flags,
                 size_t payload_size,
                 size_t payload_interface_id_count,
                 int creation_flags,
                 std::vector<ScopedHandle>* handles)
    : is_null_(false), creation_flags_(creation_flags) {
  // Senders mostly pass no payload size: room for a small payload up front
  // spares them a second allocation and a copy when the payload is written.
  // The room is not touched until used, so being generous costs little.
  constexpr size_t kMinReserve = 512;
  buffer_.Reserve(std::max(sizeof(internal::MessageHeaderV1) + payload_size, kMinReserve));
  const size_t offset = buffer_.Allocate(sizeof(internal::MessageHeaderV1));
  auto* header = buffer_.Get<internal::MessageHeaderV1>(offset);
  internal::WriteStructHeader(header, sizeof(internal::MessageHeaderV1), 1);
  header->interface_id = 0;
  header->name = name;
  header->flags = flags;
  header->trace_id = 0;
  header->request_id = 0;
  if (handles)
    handles_ = std::move(*handles);
  associated_endpoint_ids_.reserve(payload_interface_id_count);
}

// static
Message Message::CreateFromReceivedData(base::span<const uint8_t> bytes,
                                        std::vector<ScopedHandle> handles,
                                        std::vector<uint32_t> associated_endpoint_ids) {
  Message message;
  message.is_null_ = false;
  message.buffer_ = internal::Buffer(bytes.data(), bytes.size());
  message.handles_ = std::move(handles);
  message.associated_endpoint_ids_ = std::move(associated_endpoint_ids);
  return message;
}

Message::Message(Message&&) noexcept = default;
Message& Message::operator=(Message&&) noexcept = default;
Message::~Message() = default;

void Message::RefuseSending(std::string reason) {
  if (send_refusal_.empty())
    send_refusal_ = reason.empty() ? "refused" : std::move(reason);
}

const internal::MessageHeader* Message::header() const {
  if (data_num_bytes() < sizeof(internal::MessageHeader))
    return nullptr;
  return buffer_.Get<internal::MessageHeader>(0);
}

internal::MessageHeader* Message::mutable_header() {
  CHECK(data_num_bytes() >= sizeof(internal::MessageHeader));
  return buffer_.Get<internal::MessageHeader>(0);
}

uint32_t Message::header_version() const {
  return data_num_bytes() >= sizeof(internal::StructHeader)
             ? buffer_.Get<internal::StructHeader>(0)->version
             : 0;
}

uint32_t Message::interface_id() const {
  return header() ? header()->interface_id : 0;
}

void Message::set_interface_id(uint32_t id) {
  mutable_header()->interface_id = id;
}

uint32_t Message::name() const {
  return header() ? header()->name : 0;
}

uint32_t Message::flags() const {
  return header() ? header()->flags : 0;
}

uint32_t Message::trace_id() const {
  return header() ? header()->trace_id : 0;
}

void Message::set_trace_id(uint32_t value) {
  mutable_header()->trace_id = value;
}

uint64_t Message::request_id() const {
  if (data_num_bytes() < sizeof(internal::MessageHeaderV1) || header_version() < 1 ||
      header_num_bytes() < sizeof(internal::MessageHeaderV1)) {
    return 0;
  }
  return buffer_.Get<internal::MessageHeaderV1>(0)->request_id;
}

void Message::set_request_id(uint64_t request_id) {
  CHECK(data_num_bytes() >= sizeof(internal::MessageHeaderV1) && header_version() >= 1);
  buffer_.Get<internal::MessageHeaderV1>(0)->request_id = request_id;
}

ScopedHandle Message::TakeHandle(uint32_t index) {
  if (index >= handles_.size())
    return ScopedHandle();
  return std::move(handles_[index]);
}

uint32_t Message::TakeAssociatedEndpointId(uint32_t index) {
  if (index >= associated_endpoint_ids_.size())
    return kInvalidInterfaceId;
  return std::exchange(associated_endpoint_ids_[index], kInvalidInterfaceId);
}

uint32_t Message::AppendAssociatedEndpointHandle(ScopedInterfaceEndpointHandle handle) {
  const size_t index = associated_endpoint_ids_.size();
  associated_endpoint_ids_.push_back(kInvalidInterfaceId);
  associated_endpoint_handles_.resize(index + 1);
  associated_endpoint_handles_[index] = std::move(handle);
  return static_cast<uint32_t>(index);
}

ScopedInterfaceEndpointHandle Message::TakeAssociatedEndpointHandle(uint32_t index) {
  if (index >= associated_endpoint_handles_.size())
    return ScopedInterfaceEndpointHandle();
  return std::move(associated_endpoint_handles_[index]);
}

bool Message::SerializeAssociatedEndpointHandles(AssociatedGroupController* controller) {
  bool ok = true;
  for (size_t i = 0; i < associated_endpoint_handles_.size(); ++i) {
    ScopedInterfaceEndpointHandle& handle = associated_endpoint_handles_[i];
    if (!handle.is_valid())
      continue;
    if (!handle.pending_association()) {
      // Already on a pipe: it cannot move to another one.
      ok = false;
      continue;
    }
    associated_endpoint_ids_[i] = controller->AssociateInterface(std::move(handle));
  }
  associated_endpoint_handles_.clear();
  return ok;
}

bool Message::DeserializeAssociatedEndpointHandles(AssociatedGroupController* controller) {
  associated_endpoint_handles_.clear();
  associated_endpoint_handles_.resize(associated_endpoint_ids_.size());
  for (size_t i = 0; i < associated_endpoint_ids_.size(); ++i) {
    const uint32_t id = associated_endpoint_ids_[i];
    if (id == kInvalidInterfaceId)
      continue;
    associated_endpoint_handles_[i] = controller->CreateLocalEndpointHandle(id);
    if (!associated_endpoint_handles_[i].is_valid())
      return false;
  }
  return true;
}

namespace internal {
namespace {

std::atomic<uint32_t> g_array_write_limit_for_testing{0};

}  // namespace

ScopedArrayWriteLimitForTesting::ScopedArrayWriteLimitForTesting(uint32_t max_elements)
    : previous_(g_array_write_limit_for_testing.exchange(max_elements)) {}

ScopedArrayWriteLimitForTesting::~ScopedArrayWriteLimitForTesting() {
  g_array_write_limit_for_testing.store(previous_);
}

uint32_t ArrayWriteLimitForTesting() {
  return g_array_write_limit_for_testing.load(std::memory_order_relaxed);
}

std::string OversizedArrayRefusal(size_t num_elements, uint32_t max_elements) {
  return "an array of " + std::to_string(num_elements) + " elements is above the limit of " +
         std::to_string(max_elements);
}

}  // namespace internal
}  // namespace wirra
