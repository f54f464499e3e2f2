/*
 * Decides whether a received message is well formed; a failed check reports one error code through
 * the ValidationContext and returns false, which ends the walk. Each message entry point builds a
 * context over the payload, checks the header, finds the method's row in a table, checks the flags
 * against that row and hands the payload to its validator. The object, handle and enum checks
 * share that context. Its claims on bytes and indices only move upwards, so objects and handles
 * must be visited in wire order and validated once. The functions ending in Slow repeat the
 * header's inline checks step by step to settle which code is reported.
 */
#include "wirra/public/cpp/bindings/lib/validation_util.h"

#include <string.h>

#include <algorithm>
#include <limits>

#include "wirra/public/cpp/bindings/message.h"

namespace wirra::internal {

namespace {

// Copies the header out once, so the later size checks and the claim all work on the same values.
// The caller must first have shown that the header's bytes lie in range.
StructHeader ReadStructHeader(const void* data) {
  StructHeader header;
  memcpy(&header, data, sizeof(header));
  return header;
}

// Alignment and range of a header about to be read.
bool ValidateObjectStart(const void* data, uint64_t header_size, ValidationContext* context) {
  if (!IsAligned(data)) {
    ReportValidationError(context, VALIDATION_ERROR_MISALIGNED_OBJECT);
    return false;
  }
  // Covers only the bytes about to be read. The size an object states for itself is still unproven
  // here and is tested later, by the claim.
  if (!context->IsValidRange(data, header_size)) {
    ReportValidationError(context, VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE);
    return false;
  }
  return true;
}

// Must come last in each object check: a successful claim changes the context, and claiming the
// same bytes again counts as an overlap.
bool Claim(const void* data, uint64_t num_bytes, ValidationContext* context) {
  if (!context->ClaimMemory(data, num_bytes)) {
    ReportValidationError(context, VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE);
    return false;
  }
  return true;
}

// Returns false, like the other Report helpers, so that a caller can report and refuse in a single
// return statement.
bool ReportHeader(ValidationContext* context) {
  ReportValidationError(context, VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER);
  return false;
}

bool ReportFlags(ValidationContext* context) {
  ReportValidationError(context, VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS);
  return false;
}

// The range covers the payload alone, so no object can claim bytes of the message header. The two
// counts are the upper bounds for handle and associated-endpoint indices. A null interface name
// becomes an empty one.
ValidationContext MakePayloadContext(const Message* message, const char* interface_name) {
  return ValidationContext(message->payload(), message->payload_num_bytes(),
                           message->handles().size(), message->associated_endpoint_ids().size(),
                           message, interface_name ? interface_name : "");
}

// Header, then the role checks of a request or a reply.
bool ValidateRequestHeader(const Message* message,
                           ValidationContext* context,
                           bool expects_response) {
  // Goes first because the flags tell something only once the header is known to fit its version.
  if (!ValidateMessageHeader(message, context))
    return false;
  return expects_response ? ValidateMessageIsRequestExpectingResponse(message, context)
                          : ValidateMessageIsRequestWithoutResponse(message, context);
}

bool ReportUnknownMethod(ValidationContext* context) {
  ReportValidationError(context, VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD);
  return false;
}

}  // namespace

// Also reached with a good offset when only the depth was exceeded. Depth is tested before the
// offset, so a pointer that fails both reports code 18, not 7.
bool ValidatePointerOffsetSlow(const void* slot, uint64_t offset, ValidationContext* context) {
  if (offset == 0)
    return true;
  if (context->ExceedsMaxDepth()) {
    ReportValidationError(context, VALIDATION_ERROR_MAX_RECURSION_DEPTH);
    return false;
  }
  // An offset of 0x100000000 fails here even where the sum would not wrap, since the limit is 2^32
  // - 1.
  if (!IsValidPointerOffset(reinterpret_cast<uintptr_t>(slot), offset)) {
    ReportValidationError(context, VALIDATION_ERROR_ILLEGAL_POINTER);
    return false;
  }
  return true;
}

// The offset must not be 0: the pointer check lets null pass, and the slot itself would then be
// taken for the record. ValidateStructPointer() filters null out beforehand. The target address is
// formed only after the offset has passed, because && stops at the first failure.
bool ValidateHeaderOnlyStructAtSlow(const void* slot,
                                    uint64_t offset,
                                    uint32_t size,
                                    ValidationContext* context) {
  return ValidatePointerOffsetOneDeeper(slot, offset, context) &&
         ValidateUnversionedStructHeaderAndSizeAndClaimMemory(
             reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(slot) + offset), size,
             context);
}

bool ValidateStructHeaderAndClaimMemory(const void* data, ValidationContext* context) {
  if (!ValidateObjectStart(data, sizeof(StructHeader), context))
    return false;
  const StructHeader header = ReadStructHeader(data);
  // A record smaller than its own header would claim fewer bytes than were just read, leaving part
  // of the header open to the next object.
  if (header.num_bytes < sizeof(StructHeader))
    return ReportHeader(context);
  return Claim(data, header.num_bytes, context);
}

// Tells apart the reasons the fast path gave up. With v0_size 24 and only 16 bytes left in the
// payload, a header stating 24 passes the header test and fails the claim (code 2), while one
// stating 16 is refused as a header (code 3).
bool ValidateUnversionedStructHeaderAndSizeAndClaimMemorySlow(const void* data,
                                                              size_t v0_size,
                                                              ValidationContext* context) {
  if (!ValidateObjectStart(data, sizeof(StructHeader), context))
    return false;
  const StructHeader header = ReadStructHeader(data);
  if (header.num_bytes != v0_size || header.version != 0)
    return ReportHeader(context);
  return Claim(data, header.num_bytes, context);
}

bool ValidateStructHeaderAndVersionSizeAndClaimMemory(
    const void* data,
    base::span<const StructVersionSize> version_sizes,
    ValidationContext* context) {
  if (!ValidateObjectStart(data, sizeof(StructHeader), context))
    return false;
  const StructHeader header = ReadStructHeader(data);
  if (header.num_bytes < sizeof(StructHeader) || version_sizes.empty())
    return ReportHeader(context);
  const StructVersionSize& newest = version_sizes[version_sizes.size() - 1];
  // A sender with a newer version may append fields, so only a lower bound applies. The claim
  // below still takes the full stated size, unknown tail included.
  if (header.version > newest.version) {
    if (header.num_bytes < newest.num_bytes)
      return ReportHeader(context);
  } else {
    // Keeps the last entry not above the stated version, which is the newest one only because the
    // list ascends. With entries {0, 16} and {2, 24}, version 1 must have exactly 16 bytes,
    // version 2 exactly 24, and version 3 at least 24. No match is left when the list starts above
    // the stated version.
    const StructVersionSize* match = nullptr;
    for (const StructVersionSize& entry : version_sizes) {
      if (entry.version <= header.version)
        match = &entry;
    }
    if (!match || header.num_bytes != match->num_bytes)
      return ReportHeader(context);
  }
  return Claim(data, header.num_bytes, context);
}

bool ValidateNonInlinedUnionHeaderAndClaimMemory(const void* data, ValidationContext* context) {
  if (!ValidateObjectStart(data, kUnionDataSize, context))
    return false;
  // A union behind a pointer is never null: a null member is a null pointer.
  UnionHeader header;
  memcpy(&header, data, sizeof(header));
  // A size word of 0, which means null for an inline union, is therefore an error here.
  if (header.size != kUnionDataSize)
    return ReportHeader(context);
  return Claim(data, kUnionDataSize, context);
}

// These overloads only look at the value and claim nothing, so a required field can be tested for
// presence before ValidateHandleOrInterface() claims it.
bool IsHandleOrInterfaceValid(const Handle_Data& input) {
  return input.is_valid();
}
bool IsHandleOrInterfaceValid(const Interface_Data& input) {
  return input.is_valid();
}
bool IsHandleOrInterfaceValid(const AssociatedEndpointHandle_Data& input) {
  return input.is_valid();
}
bool IsHandleOrInterfaceValid(const AssociatedInterface_Data& input) {
  return input.is_valid();
}

// Claiming has a side effect: the index becomes the last claimed one, so a second call with the
// same valid handle fails. Two fields that share an index are refused the same way.
bool ValidateHandleOrInterface(const Handle_Data& input, ValidationContext* context) {
  if (context->ClaimHandle(input))
    return true;
  ReportValidationError(context, VALIDATION_ERROR_ILLEGAL_HANDLE);
  return false;
}

// Only the handle inside takes part in the check, so a bad index gives code 5.
bool ValidateHandleOrInterface(const Interface_Data& input, ValidationContext* context) {
  return ValidateHandleOrInterface(input.handle, context);
}

bool ValidateHandleOrInterface(const AssociatedEndpointHandle_Data& input,
                               ValidationContext* context) {
  return ValidateAssociatedEndpointHandle(input, context);
}

// Draws on the associated-endpoint list instead of the handle table, hence code 9 for a bad index.
bool ValidateHandleOrInterface(const AssociatedInterface_Data& input, ValidationContext* context) {
  return ValidateAssociatedEndpointHandle(input.handle, context);
}

bool ValidateAssociatedEndpointHandle(const AssociatedEndpointHandle_Data& input,
                                      ValidationContext* context) {
  if (context->ClaimAssociatedEndpointHandle(input))
    return true;
  ReportValidationError(context, VALIDATION_ERROR_ILLEGAL_INTERFACE_ID);
  return false;
}

// The list must ascend, or the binary search can miss values that are present. In {1, 4, 9}, 4 is
// found and 5 is not; an empty list holds nothing.
bool IsEnumValueInSet(int32_t value, base::span<const int32_t> sorted_values) {
  return std::binary_search(sorted_values.begin(), sorted_values.end(), value);
}

bool ReportUnknownEnumValue(ValidationContext* context) {
  ReportValidationError(context, VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  return false;
}

// Has the parameters of an enum check, so it can stand where one is required without refusing a
// value.
bool AcceptAnyEnumValue(int32_t /*value*/, ValidationContext* /*context*/) {
  return true;
}

bool ValidateMessageHeader(const Message* message, ValidationContext* context) {
  const size_t available = message->data_num_bytes();
  const uint32_t num_bytes = message->header_num_bytes();
  const uint32_t version = message->header_version();
  // The stated size may not run past the data received; the branches below add the lower bound.
  // Versions 0 and 1 have one exact size each, while later ones may grow beyond MessageHeaderV1
  // but not shrink below it.
  bool ok = available >= sizeof(MessageHeader) && num_bytes <= available;
  if (ok) {
    if (version == 0)
      ok = num_bytes == sizeof(MessageHeader);
    else if (version == 1)
      ok = num_bytes == sizeof(MessageHeaderV1);
    else
      ok = num_bytes >= sizeof(MessageHeaderV1);
  }
  if (!ok) {
    ReportValidationError(context, VALIDATION_ERROR_MESSAGE_HEADER_INVALID);
    return false;
  }
  // A version 0 header has no request id, so a reply could not be matched to its request. This
  // comes after the size test, so a header of the wrong size reports code 13 first.
  if (version < 1 && (message->flags() & (kMessageExpectsResponse | kMessageIsResponse))) {
    ReportValidationError(context, VALIDATION_ERROR_MESSAGE_HEADER_MISSING_REQUEST_ID);
    return false;
  }
  return true;
}

bool ValidateMessageIsRequestWithoutResponse(const Message* message, ValidationContext* context) {
  // Neither a reply nor a request for one; a call without reply cannot be
  // synchronous.
  if (message->flags() &
      (kMessageExpectsResponse | kMessageIsResponse | kMessageIsSync | kMessageNoInterrupt)) {
    return ReportFlags(context);
  }
  return true;
}

bool ValidateMessageIsRequestExpectingResponse(const Message* message,
                                               ValidationContext* context) {
  const uint32_t flags = message->flags();
  // The sync flag is optional, but no-interrupt is accepted only together with it:
  // expects-response with sync and no-interrupt passes, expects-response with no-interrupt alone
  // does not.
  if (!(flags & kMessageExpectsResponse) || (flags & kMessageIsResponse) ||
      ((flags & kMessageNoInterrupt) && !(flags & kMessageIsSync))) {
    return ReportFlags(context);
  }
  return true;
}

bool ValidateMessageIsResponse(const Message* message, ValidationContext* context) {
  const uint32_t flags = message->flags();
  // The sync flag is left out of the mask, so a reply may carry it.
  if (!(flags & kMessageIsResponse) || (flags & (kMessageExpectsResponse | kMessageNoInterrupt)))
    return ReportFlags(context);
  return true;
}

bool ValidateMessagePayload(const Message* message,
                            ValidationContext* context,
                            ValidateFunction validate) {
  return validate(message->payload(), context);
}

namespace {

bool RunRequest(const Message* message,
                ValidationContext* context,
                const GenericValidationInfo* info,
                uint32_t ordinal) {
  // Null info means the name was not found or lies beyond the table; a null request validator
  // marks an empty row. Both count as an unknown method.
  if (!info || !info->request_validator)
    return ReportUnknownMethod(context);
  // Set before the remaining checks so that their reports name the method; an unknown method is
  // reported without an ordinal.
  context->set_method_ordinal(ordinal);
  // The presence of a response validator defines whether the method replies, so a request whose
  // expects-response flag disagrees with the table is refused with code 10.
  if (!ValidateRequestHeader(message, context, info->response_validator != nullptr))
    return false;
  return ValidateMessagePayload(message, context, info->request_validator);
}

bool RunResponse(const Message* message,
                 ValidationContext* context,
                 const GenericValidationInfo* info,
                 uint32_t ordinal) {
  // A known method without a reply ends here too: a response to it counts as an unknown method,
  // even though requests for it are accepted.
  if (!info || !info->response_validator)
    return ReportUnknownMethod(context);
  context->set_method_ordinal(ordinal);
  if (!ValidateMessageIsResponse(message, context))
    return false;
  return ValidateMessagePayload(message, context, info->response_validator);
}

}  // namespace

bool ValidateRequestGeneric(const Message* message,
                            const char* interface_name,
                            base::span<const std::pair<uint32_t, GenericValidationInfo>> table) {
  ValidationContext context = MakePayloadContext(message, interface_name);
  if (!ValidateMessageHeader(message, &context))
    return false;
  // Tested before the lookup, so a reply arriving as a request gives code 10 even if its name is
  // unknown.
  if (message->has_flag(kMessageIsResponse))
    return ReportFlags(&context);
  for (size_t i = 0; i < table.size(); ++i) {
    // The ordinal passed on is the row index, not the name: a message named 70 that matches the
    // third row is reported as method 2.
    if (table[i].first == message->name())
      return RunRequest(message, &context, &table[i].second, static_cast<uint32_t>(i));
  }
  return ReportUnknownMethod(&context);
}

bool ValidateResponseGeneric(const Message* message,
                             const char* interface_name,
                             base::span<const std::pair<uint32_t, GenericValidationInfo>> table) {
  ValidationContext context = MakePayloadContext(message, interface_name);
  // Set before the first check, so that even a header failure is reported as belonging to a
  // response.
  context.set_is_response(true);
  if (!ValidateMessageHeader(message, &context))
    return false;
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].first == message->name())
      return RunResponse(message, &context, &table[i].second, static_cast<uint32_t>(i));
  }
  return ReportUnknownMethod(&context);
}

bool ValidateRequestGenericPacked(const Message* message,
                                  const char* interface_name,
                                  base::span<const GenericValidationInfo> table) {
  ValidationContext context = MakePayloadContext(message, interface_name);
  if (!ValidateMessageHeader(message, &context))
    return false;
  if (message->has_flag(kMessageIsResponse))
    return ReportFlags(&context);
  const uint32_t ordinal = message->name();
  // The bound test guards the indexing: with three rows, name 2 selects the last one and name 3
  // yields null, which RunRequest() reports as an unknown method.
  return RunRequest(message, &context, ordinal < table.size() ? &table[ordinal] : nullptr,
                    ordinal);
}

bool ValidateResponseGenericPacked(const Message* message,
                                   const char* interface_name,
                                   base::span<const GenericValidationInfo> table) {
  ValidationContext context = MakePayloadContext(message, interface_name);
  context.set_is_response(true);
  if (!ValidateMessageHeader(message, &context))
    return false;
  const uint32_t ordinal = message->name();
  // Flags are examined only after the lookup, inside RunResponse(), so a message that is no reply
  // and also has an unknown name gives code 12 rather than 10.
  return RunResponse(message, &context, ordinal < table.size() ? &table[ordinal] : nullptr,
                     ordinal);
}

}  // namespace wirra::internal
