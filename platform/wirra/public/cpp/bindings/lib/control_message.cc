/*
 * Writes and reads the messages the runtime sends on its own behalf: the notice that an endpoint
 * was closed, and the run and run-or-close requests with their reply. The build functions allocate
 * a fixed record in a new message and fill it in place. The read functions first run the generic
 * validation against a table that maps message names to record validators, and only then cast the
 * payload to the record. A false return leaves the caller's outputs untouched.
 */
#include "wirra/public/cpp/bindings/lib/control_message.h"

#include <string>
#include <utility>

#include "wirra/public/cpp/bindings/array_data_view.h"
#include "wirra/public/cpp/bindings/lib/array_internal.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/serialization.h"
#include "wirra/public/cpp/bindings/lib/validation_util.h"

namespace wirra::internal {
namespace {

struct PeerEndpointClosed_Data {
  static constexpr uint32_t kSize = 32;
  PeerEndpointClosed_Data() { WriteStructHeader(this, kSize, 0); }
  static bool Validate(const void* data, ValidationContext* context) {
    static constexpr ContainerValidateParams kPlain{};
    if (!data)
      return true;
    if (!ValidateUnversionedStructHeaderAndSizeAndClaimMemory(data, kSize, context))
      return false;
    const auto* object = static_cast<const PeerEndpointClosed_Data*>(data);
    return ValidateContainerPointer(object->description, context, &kPlain);
  }

  StructHeader header_;
  uint32_t interface_id;
  uint32_t custom_reason;
  uint32_t has_reason;
  // Keeps the pointer below at offset 24, a multiple of 8. It goes out as 0 because fragment
  // memory comes zero-filled.
  uint32_t pad_;
  Pointer<String_Data> description;
};
// Allocate reserves sizeof bytes while the header records kSize, so the two have to agree: 8 of
// header, 4 x 4 of integers and 8 of pointer.
static_assert(sizeof(PeerEndpointClosed_Data) == 32);

struct ControlParams_Data {
  static constexpr uint32_t kSize = 16;
  ControlParams_Data() { WriteStructHeader(this, kSize, 0); }
  static bool Validate(const void* data, ValidationContext* context) {
    return !data || ValidateUnversionedStructHeaderAndSizeAndClaimMemory(data, kSize, context);
  }

  StructHeader header_;
  uint32_t operation;
  uint32_t value;
};
static_assert(sizeof(ControlParams_Data) == 16);

// The first validator checks a request and the second a reply; a null second one marks a one-way
// message.
constexpr std::pair<uint32_t, GenericValidationInfo> kPipeControlTable[] = {
    {kPeerEndpointClosedName, {&PeerEndpointClosed_Data::Validate, nullptr}},
};

constexpr std::pair<uint32_t, GenericValidationInfo> kInterfaceControlTable[] = {
    {kRunMessageName, {&ControlParams_Data::Validate, &ControlParams_Data::Validate}},
    {kRunOrClosePipeMessageName, {&ControlParams_Data::Validate, nullptr}},
};

}  // namespace

Message BuildPeerEndpointClosedMessage(uint32_t interface_id,
                                       const std::optional<DisconnectReason>& reason) {
  Message message(kPeerEndpointClosedName, 0, 0, 0, nullptr);
  message.set_interface_id(kInvalidInterfaceId);
  MessageFragment<PeerEndpointClosed_Data> params(message);
  params.Allocate();
  params->interface_id = interface_id;
  // Allocated memory is zeroed, so without a reason has_reason stays 0. That keeps no reason apart
  // from a reason of code 0 with an empty text.
  if (reason) {
    params->custom_reason = reason->custom_reason;
    params->has_reason = 1;
    MessageFragment<String_Data> description(message);
    Serializer<StringDataView, std::string>::Serialize(reason->description, description);
    // Serializing the text may have moved the buffer; both addresses are computed afresh here,
    // after the last allocation.
    params->description.Set(description.data());
  }
  return message;
}

bool ReadPeerEndpointClosedMessage(const Message& message,
                                   uint32_t* interface_id,
                                   std::optional<DisconnectReason>* reason) {
  if (!ValidateRequestGeneric(&message, kPipeControlInterfaceName, kPipeControlTable))
    return false;
  const auto* params = reinterpret_cast<const PeerEndpointClosed_Data*>(message.payload());
  *interface_id = params->interface_id;
  reason->reset();
  if (params->has_reason) {
    DisconnectReason read;
    read.custom_reason = params->custom_reason;
    // A null text leaves the description empty, while the reason itself still counts as given.
    if (const String_Data* text = params->description.Get())
      Serializer<StringDataView, std::string>::Deserialize(text, &read.description);
    *reason = std::move(read);
  }
  return true;
}

Message BuildControlMessage(uint32_t name, uint32_t flags, ControlOperation operation, uint32_t value) {
  Message message(name, flags, 0, 0, nullptr);
  MessageFragment<ControlParams_Data> params(message);
  params.Allocate();
  params->operation = static_cast<uint32_t>(operation);
  params->value = value;
  return message;
}

bool ReadControlMessage(const Message& message,
                        bool is_response,
                        ControlOperation* operation,
                        uint32_t* value) {
  const bool valid =
      is_response
          ? ValidateResponseGeneric(&message, kInterfaceControlInterfaceName, kInterfaceControlTable)
          : ValidateRequestGeneric(&message, kInterfaceControlInterfaceName, kInterfaceControlTable);
  if (!valid)
    return false;
  // The operation is cast unchecked, so a number outside the enum reaches the caller as it is.
  const auto* params = reinterpret_cast<const ControlParams_Data*>(message.payload());
  *operation = static_cast<ControlOperation>(params->operation);
  *value = params->value;
  return true;
}

}  // namespace wirra::internal
