/*
 * Turns a failed check into a report and delivers it. The ReportValidationError() forms record the
 * code in the context, copy its labels into a ValidationReport and pass that to Deliver(), which
 * calls the installed sink or, without one, logs an error. ReportValidationErrorForMessage() fills
 * its report from its arguments and touches no context. The sink pointer is shared by the whole
 * process and guarded by one mutex, while the count of invalid strings is a separate atomic that
 * takes no lock.
 */
#include "wirra/public/cpp/bindings/lib/validation_errors.h"

#include <atomic>
#include <mutex>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/strcat.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"

namespace wirra::internal {

namespace {

// Built on the first call, which C++ makes thread-safe, so the lock does not depend on the order
// in which source files are initialized.
std::mutex& SinkLock() {
  static std::mutex lock;
  return lock;
}

// Gives a reference so that SetValidationReportSink() can assign through it. Hold SinkLock() for
// reads and writes; the pointer does not own the sink.
ValidationReportSink*& Sink() {
  static ValidationReportSink* sink = nullptr;
  return sink;
}

std::atomic<uint64_t> g_invalid_string_count{0};

void Deliver(const ValidationReport& report) {
  std::lock_guard<std::mutex> guard(SinkLock());
  if (ValidationReportSink* sink = Sink()) {
    // The sink runs with the lock held, so it cannot be replaced during the call. The mutex is not
    // recursive: a sink must not report a validation error or set another sink from inside this
    // call.
    sink->OnValidationReport(report);
    return;
  }
  // With interface name "Foo" and ordinal 3 the line starts "Invalid message (Foo method 3): ";
  // with neither it starts "Invalid message (message): ".
  std::string where = report.interface_name.empty() ? std::string("message")
                                                    : report.interface_name;
  if (report.method_ordinal)
    where = base::StrCat({where, " method ", base::NumberToString(*report.method_ordinal)});
  LOG(ERROR) << "Invalid " << (report.is_response ? "reply" : "message") << " (" << where
             << "): " << report.text();
}

}  // namespace

const char* ValidationErrorToString(ValidationError error) {
  switch (error) {
    case VALIDATION_ERROR_NONE:
      return "VALIDATION_ERROR_NONE";
    case VALIDATION_ERROR_MISALIGNED_OBJECT:
      return "VALIDATION_ERROR_MISALIGNED_OBJECT";
    case VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE:
      return "VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE";
    case VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER:
      return "VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER";
    case VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER:
      return "VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER";
    case VALIDATION_ERROR_ILLEGAL_HANDLE:
      return "VALIDATION_ERROR_ILLEGAL_HANDLE";
    case VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE:
      return "VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE";
    case VALIDATION_ERROR_ILLEGAL_POINTER:
      return "VALIDATION_ERROR_ILLEGAL_POINTER";
    case VALIDATION_ERROR_UNEXPECTED_NULL_POINTER:
      return "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER";
    case VALIDATION_ERROR_ILLEGAL_INTERFACE_ID:
      return "VALIDATION_ERROR_ILLEGAL_INTERFACE_ID";
    case VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS:
      return "VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS";
    case VALIDATION_ERROR_MESSAGE_HEADER_MISSING_REQUEST_ID:
      return "VALIDATION_ERROR_MESSAGE_HEADER_MISSING_REQUEST_ID";
    case VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD:
      return "VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD";
    case VALIDATION_ERROR_MESSAGE_HEADER_INVALID:
      return "VALIDATION_ERROR_MESSAGE_HEADER_INVALID";
    case VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP:
      return "VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP";
    case VALIDATION_ERROR_UNKNOWN_UNION_TAG:
      return "VALIDATION_ERROR_UNKNOWN_UNION_TAG";
    case VALIDATION_ERROR_UNKNOWN_ENUM_VALUE:
      return "VALIDATION_ERROR_UNKNOWN_ENUM_VALUE";
    case VALIDATION_ERROR_DESERIALIZATION_FAILED:
      return "VALIDATION_ERROR_DESERIALIZATION_FAILED";
    case VALIDATION_ERROR_MAX_RECURSION_DEPTH:
      return "VALIDATION_ERROR_MAX_RECURSION_DEPTH";
  }
  // Reached when the value matches no case, as an int cast to ValidationError may.
  return "Unknown error";
}

std::string ValidationReport::text() const {
  std::string result = ValidationErrorToString(code);
  if (!description.empty())
    base::StrAppend(&result, {": ", description});
  return result;
}

void ReportValidationError(ValidationContext* context,
                           ValidationError error,
                           const char* description) {
  // Only the first code is kept by the context, but later errors are still delivered below.
  context->set_first_error(error);
  ValidationReport report;
  report.code = error;
  if (description)
    report.description = description;
  report.interface_name = context->description();
  report.method_ordinal = context->method_ordinal();
  report.is_response = context->is_response();
  Deliver(report);
}

void ReportValidationError(ValidationContext* context,
                           ValidationError error,
                           const std::string& description) {
  // c_str() is never null, so an empty string leaves the report's description empty, just as a
  // null pointer does.
  ReportValidationError(context, error, description.c_str());
}

void ReportNonNullableValidationError(ValidationContext* context,
                                      ValidationError error,
                                      int field_index) {
  // For field_index 2, a null pointer error gives "null in field 2", and a code other than the two
  // named here gives plain "field 2".
  const char* what = error == VALIDATION_ERROR_UNEXPECTED_NULL_POINTER ? "null in field "
                     : error == VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE
                         ? "invalid handle or interface ID in field "
                         : "field ";
  ReportValidationError(context, error, base::StrCat({what, base::NumberToString(field_index)}));
}

void ReportValidationErrorForMessage(const Message* /*message*/,
                                     ValidationError error,
                                     const char* interface_name,
                                     unsigned int method_index,
                                     bool is_response) {
  ValidationReport report;
  report.code = error;
  // A std::string must not be assigned from a null pointer; the empty name makes Deliver() print
  // "message" instead.
  report.interface_name = interface_name ? interface_name : "";
  report.method_ordinal = method_index;
  report.is_response = is_response;
  Deliver(report);
}

std::string MakeMessageWithArrayIndex(const char* message, size_t size, size_t index) {
  // For "bad element", size 4 and index 2 this gives "bad element (index 2 of 4 elements)"; the
  // index is printed as passed, counting from zero.
  return base::StrCat({message, " (index ", base::NumberToString(index), " of ",
                       base::NumberToString(size), " elements)"});
}

void ReportArrayElementValidationError(ValidationContext* context,
                                       ValidationError error,
                                       const char* message,
                                       size_t size,
                                       size_t index) {
  ReportValidationError(context, error, MakeMessageWithArrayIndex(message, size, index));
}

std::string MakeMessageWithExpectedArraySize(const char* message,
                                             size_t size,
                                             size_t expected_size) {
  // For "wrong size", 3 and 4 this gives "wrong size (3 elements, 4 expected)".
  return base::StrCat({message, " (", base::NumberToString(size), " elements, ",
                       base::NumberToString(expected_size), " expected)"});
}

void RecordInvalidStringDeserialization() {
  // Relaxed order loses no increments; it only gives no ordering for other memory, and the counter
  // guards none.
  g_invalid_string_count.fetch_add(1, std::memory_order_relaxed);
}

uint64_t GetInvalidStringDeserializationCount() {
  return g_invalid_string_count.load(std::memory_order_relaxed);
}

ValidationReportSink* SetValidationReportSink(ValidationReportSink* sink) {
  std::lock_guard<std::mutex> guard(SinkLock());
  // Taking the lock waits for a delivery in progress, so once this returns Deliver() no longer
  // uses the previous sink. The caller can pass the returned pointer back later to restore it;
  // null goes back to logging.
  ValidationReportSink* previous = Sink();
  Sink() = sink;
  return previous;
}

}  // namespace wirra::internal
