#ifndef COMPONENTS_ATTRIBUTION_RULES_SOURCE_REGISTRATION_H_
#define COMPONENTS_ATTRIBUTION_RULES_SOURCE_REGISTRATION_H_

// An attribution source registration, parsed and validated from the JSON a
// server sends in a response header.
//
// Decisions:
// - Parse(text) reads strict JSON (no extensions) nested at most 200 deep;
//   the strict reader refuses text that is not valid UTF-8, so every string
//   of a parsed registration is valid UTF-8 and ToJson writes it back
//   unchanged.
// - Checks run in a fixed order and the first failure is the result:
//   destination, filter data, aggregation keys. The number fields come
//   after and cannot fail: a malformed or out-of-range number (a JSON
//   number instead of a decimal string included) reads as absent (0 for
//   the id and the priority, empty otherwise).
// - Durations are seconds; reading multiplies by 10^6 µs with saturation to
//   the infinite durations, writing divides with truncation toward zero and
//   writes the infinities as the int64 bounds, so any value read is written
//   back as the same digits.
// - All 64-bit numbers are written as decimal strings, the form Parse reads.

#include <stdint.h>

#include <optional>
#include <string_view>

#include "base/time/time.h"
#include "base/types/expected.h"
#include "base/values.h"
#include "components/attribution_rules/aggregation_keys.h"
#include "components/attribution_rules/attribution_rules_export.h"
#include "components/attribution_rules/filters.h"
#include "components/attribution_rules/registration_errors.h"
#include "components/attribution_rules/suitable_origin.h"

namespace wirra {
template <typename DataViewType, typename T>
struct StructTraits;
}  // namespace wirra

namespace attribution_rules {

struct ATTRIBUTION_RULES_EXPORT SourceRegistration {
  static base::expected<SourceRegistration, wirram::SourceRegistrationError> Parse(
      std::string_view json);
  static base::expected<SourceRegistration, wirram::SourceRegistrationError> Parse(
      base::Value::Dict registration);

  explicit SourceRegistration(SuitableOrigin destination);
  SourceRegistration(const SourceRegistration&);
  SourceRegistration& operator=(const SourceRegistration&);
  SourceRegistration(SourceRegistration&&) noexcept;
  SourceRegistration& operator=(SourceRegistration&&) noexcept;
  ~SourceRegistration();

  base::Value::Dict ToJson() const;

  friend bool operator==(const SourceRegistration&, const SourceRegistration&) = default;

  uint64_t source_event_id = 0;
  SuitableOrigin destination;
  std::optional<base::TimeDelta> expiry;
  std::optional<base::TimeDelta> event_report_window;
  std::optional<base::TimeDelta> aggregatable_report_window;
  int64_t priority = 0;
  FilterData filter_data;
  std::optional<uint64_t> debug_key;
  AggregationKeys aggregation_keys;
  bool debug_reporting = false;

 private:
  template <typename DataViewType, typename T>
  friend struct wirra::StructTraits;

  // For the wire reader only: the destination is not valid until assigned.
  SourceRegistration();
};

}  // namespace attribution_rules

#endif  // COMPONENTS_ATTRIBUTION_RULES_SOURCE_REGISTRATION_H_
