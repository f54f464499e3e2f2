/*
 * Collects validation reports by standing in as the process's report sink from construction to
 * destruction. Reports may arrive on other threads, so each access to the list takes the lock, and
 * readers get copies.
 */
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace wirra::test {

// The lock and the list are declared before previous_, so they already exist when this object
// becomes the sink.
ScopedValidationReportCapture::ScopedValidationReportCapture()
    : previous_(internal::SetValidationReportSink(this)),
      invalid_strings_at_start_(internal::GetInvalidStringDeserializationCount()) {}

ScopedValidationReportCapture::~ScopedValidationReportCapture() {
  // Puts back the sink found at construction, so nested captures must end in reverse order.
  internal::SetValidationReportSink(previous_);
}

std::vector<ValidationReport> ScopedValidationReportCapture::reports() const {
  std::lock_guard<std::mutex> guard(lock_);
  return reports_;
}

internal::ValidationError ScopedValidationReportCapture::last_code() const {
  std::lock_guard<std::mutex> guard(lock_);
  return reports_.empty() ? internal::VALIDATION_ERROR_NONE : reports_.back().code;
}

std::string ScopedValidationReportCapture::last_text() const {
  std::lock_guard<std::mutex> guard(lock_);
  return reports_.empty() ? std::string() : reports_.back().text();
}

void ScopedValidationReportCapture::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  reports_.clear();
}

uint64_t ScopedValidationReportCapture::invalid_string_count() const {
  // A difference of two readings of a running count, which Clear() does not reset.
  return internal::GetInvalidStringDeserializationCount() - invalid_strings_at_start_;
}

void ScopedValidationReportCapture::OnValidationReport(const ValidationReport& report) {
  std::lock_guard<std::mutex> guard(lock_);
  reports_.push_back(report);
}

}  // namespace wirra::test
