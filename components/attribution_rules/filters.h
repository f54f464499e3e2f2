#ifndef COMPONENTS_ATTRIBUTION_RULES_FILTERS_H_
#define COMPONENTS_ATTRIBUTION_RULES_FILTERS_H_

// Filter maps: filter key -> list of filter values, sorted by key in byte
// order. Limits (bytes of UTF-8): at most 50 keys of at most 25 bytes, at
// most 50 values per key of at most 25 bytes each. Empty keys, values and
// lists and repeated values are allowed. Every Filters and FilterData
// instance satisfies the limits whichever way it was made; FilterData in
// addition never has the key "source_type".
//
// Strings read from JSON are valid UTF-8 (the strict reader refuses
// anything else). Strings that reach the factories from the wire are kept
// byte for byte, as the wire rules require; ToJson leaves them as they are
// and the JSON writer replaces invalid sequences with U+FFFD, so written
// JSON is always valid.

#include <string>
#include <string_view>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/types/expected.h"
#include "base/values.h"
#include "components/attribution_rules/attribution_rules_export.h"
#include "components/attribution_rules/registration_errors.h"

namespace attribution_rules {

using FilterValueMap = base::flat_map<std::string, std::vector<std::string>>;

class ATTRIBUTION_RULES_EXPORT FilterData {
 public:
  static constexpr char kSourceTypeFilterKey[] = "source_type";

  // None when the map has the key "source_type" or breaks a limit.
  static std::optional<FilterData> Create(FilterValueMap filter_values);

  // `input_value` is null when the key was absent (empty filter data).
  // Strings are moved out of it.
  static base::expected<FilterData, wirram::SourceRegistrationError> FromJSON(
      base::Value* input_value);

  FilterData();
  FilterData(const FilterData&);
  FilterData& operator=(const FilterData&);
  FilterData(FilterData&&) noexcept;
  FilterData& operator=(FilterData&&) noexcept;
  ~FilterData();

  const FilterValueMap& filter_values() const { return filter_values_; }

  base::Value::Dict ToJson() const;

  friend bool operator==(const FilterData& a, const FilterData& b) {
    return a.filter_values_ == b.filter_values_;
  }

 private:
  explicit FilterData(FilterValueMap filter_values);

  FilterValueMap filter_values_;
};

class ATTRIBUTION_RULES_EXPORT Filters {
 public:
  static constexpr char kFilters[] = "filters";
  static constexpr char kNotFilters[] = "not_filters";

  // None when the map breaks a limit.
  static std::optional<Filters> Create(FilterValueMap filter_values);

  // `input_value` is null when the key was absent (empty filters). Strings
  // are moved out of it.
  static base::expected<Filters, wirram::TriggerRegistrationError> FromJSON(
      base::Value* input_value);

  Filters();
  Filters(const Filters&);
  Filters& operator=(const Filters&);
  Filters(Filters&&) noexcept;
  Filters& operator=(Filters&&) noexcept;
  ~Filters();

  const FilterValueMap& filter_values() const { return filter_values_; }

  base::Value::Dict ToJson() const;

  // Sets `dict[key]` to ToJson() unless the map is empty.
  void SerializeIfNotEmpty(base::Value::Dict& dict, std::string_view key) const;

  friend bool operator==(const Filters& a, const Filters& b) {
    return a.filter_values_ == b.filter_values_;
  }

 private:
  explicit Filters(FilterValueMap filter_values);

  FilterValueMap filter_values_;
};

}  // namespace attribution_rules

#endif  // COMPONENTS_ATTRIBUTION_RULES_FILTERS_H_
