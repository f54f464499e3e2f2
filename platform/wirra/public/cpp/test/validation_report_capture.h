#ifndef WIRRA_PUBLIC_CPP_TEST_VALIDATION_REPORT_CAPTURE_H_
#define WIRRA_PUBLIC_CPP_TEST_VALIDATION_REPORT_CAPTURE_H_

#include <stdint.h>

#include <mutex>
#include <vector>

#include "wirra/public/cpp/bindings/lib/validation_errors.h"

namespace wirra::test {

using internal::ValidationReport;

// Captures every validation report (from any thread) for its lifetime,
// instead of logging it. Captures nest; the innermost one receives.
class ScopedValidationReportCapture : public internal::ValidationReportSink {
 public:
  ScopedValidationReportCapture();
  ScopedValidationReportCapture(const ScopedValidationReportCapture&) = delete;
  ScopedValidationReportCapture& operator=(const ScopedValidationReportCapture&) = delete;
  ~ScopedValidationReportCapture() override;

  std::vector<ValidationReport> reports() const;
  // Code of the last report; VALIDATION_ERROR_NONE when there is none.
  internal::ValidationError last_code() const;
  // Text of the last report ("" when none).
  std::string last_text() const;
  void Clear();

  // Invalid-UTF-8 strings counted since construction.
  uint64_t invalid_string_count() const;

  // internal::ValidationReportSink:
  void OnValidationReport(const ValidationReport& report) override;

 private:
  mutable std::mutex lock_;
  std::vector<ValidationReport> reports_;
  internal::ValidationReportSink* previous_;
  const uint64_t invalid_strings_at_start_;
};

}  // namespace wirra::test

#endif  // WIRRA_PUBLIC_CPP_TEST_VALIDATION_REPORT_CAPTURE_H_
