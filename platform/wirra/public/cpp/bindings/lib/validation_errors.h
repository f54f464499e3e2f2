#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_ERRORS_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_ERRORS_H_

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>

namespace wirra {
class Message;
}

namespace wirra::internal {

class ValidationContext;

// Why a received message was refused. The numbers are part of the contract
// with the generated validators and the tests that check them.
enum ValidationError : int32_t {
  VALIDATION_ERROR_NONE = 0,
  // An object (record, array, map, out-of-line union) not on an 8-byte boundary.
  VALIDATION_ERROR_MISALIGNED_OBJECT = 1,
  // An object outside the message, wrapping, overlapping, or before the
  // lowest unclaimed address.
  VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE = 2,
  // A record, map or out-of-line union header that does not fit its type.
  VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER = 3,
  // An array count too large for its width or its byte size, or a
  // fixed-size array of the wrong count.
  VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER = 4,
  // A handle index beyond the handle table, or not above the last claimed one.
  VALIDATION_ERROR_ILLEGAL_HANDLE = 5,
  // An invalid handle or interface where a valid one is required.
  VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE = 6,
  // A pointer offset of 2^32 or more, or one whose target wraps the address.
  VALIDATION_ERROR_ILLEGAL_POINTER = 7,
  // A null pointer, union or array element where a value is required.
  VALIDATION_ERROR_UNEXPECTED_NULL_POINTER = 8,
  // An associated-endpoint index beyond the message's list, or not above the
  // last claimed one.
  VALIDATION_ERROR_ILLEGAL_INTERFACE_ID = 9,
  // Header flags that do not fit the message's role.
  VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS = 10,
  // A request expecting a reply, or a reply, with a header too old to
  // carry a request id.
  VALIDATION_ERROR_MESSAGE_HEADER_MISSING_REQUEST_ID = 11,
  // A message name that the interface does not have (or no reply for it).
  VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD = 12,
  // A message header of the wrong size for its version, or truncated data.
  VALIDATION_ERROR_MESSAGE_HEADER_INVALID = 13,
  VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP = 14,
  VALIDATION_ERROR_UNKNOWN_UNION_TAG = 15,
  VALIDATION_ERROR_UNKNOWN_ENUM_VALUE = 16,
  // Valid on the wire, but a reader refused a value.
  VALIDATION_ERROR_DESERIALIZATION_FAILED = 17,
  VALIDATION_ERROR_MAX_RECURSION_DEPTH = 18,
};

// The enumerator's name, e.g. "VALIDATION_ERROR_ILLEGAL_POINTER"; "Unknown
// error" for any other value.
const char* ValidationErrorToString(ValidationError error);

// Records the failure of the message being checked in |context|. The
// description may be null. The reports are cold, so the compiler moves the
// paths that lead to them out of the validators' hot code.
[[gnu::cold]] void ReportValidationError(ValidationContext* context,
                                         ValidationError error,
                                         const char* description = nullptr);
[[gnu::cold]] void ReportValidationError(ValidationContext* context,
                                         ValidationError error,
                                         const std::string& description);

// The same for a required value that is absent; the text names the
// 1-based field index (0 and 1 for map keys and values, tag + 1 for union
// members).
[[gnu::cold]] void ReportNonNullableValidationError(ValidationContext* context,
                                                    ValidationError error,
                                                    int field_index);

// Records a failure found while dispatching a whole message (code 17).
void ReportValidationErrorForMessage(const Message* message,
                                     ValidationError error,
                                     const char* interface_name,
                                     unsigned int method_index,
                                     bool is_response);

// "<text> (index <i> of <count> elements)".
std::string MakeMessageWithArrayIndex(const char* message, size_t size, size_t index);
// ReportValidationError() with that text.
[[gnu::cold]] void ReportArrayElementValidationError(ValidationContext* context,
                                                     ValidationError error,
                                                     const char* message,
                                                     size_t size,
                                                     size_t index);
// "<text> (<count> elements, <expected> expected)".
std::string MakeMessageWithExpectedArraySize(const char* message,
                                             size_t size,
                                             size_t expected_size);

// Counts a received string that is not valid UTF-8 (it is still accepted).
void RecordInvalidStringDeserialization();
uint64_t GetInvalidStringDeserializationCount();

// One refused message, as the report hook sees it.
struct ValidationReport {
  ValidationError code = VALIDATION_ERROR_NONE;
  std::string description;  // Detail text; may be empty.
  std::string interface_name;
  std::optional<uint32_t> method_ordinal;  // Unknown before the name lookup.
  bool is_response = false;

  // "VALIDATION_ERROR_X" or "VALIDATION_ERROR_X: <description>".
  std::string text() const;
};

// Receives every report; installed by wirra::test::ScopedValidationReportCapture.
// Without a sink a report is logged as an error.
class ValidationReportSink {
 public:
  virtual ~ValidationReportSink() = default;
  virtual void OnValidationReport(const ValidationReport& report) = 0;
};
// Returns the previous sink.
ValidationReportSink* SetValidationReportSink(ValidationReportSink* sink);

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_ERRORS_H_
