#ifndef COMPONENTS_ATTRIBUTION_RULES_AGGREGATION_KEYS_H_
#define COMPONENTS_ATTRIBUTION_RULES_AGGREGATION_KEYS_H_

// Named 128-bit key pieces of a source registration: at most 50 key ids of
// at most 25 bytes each, any key piece. Sorted by key id in byte order.

#include <optional>
#include <string>

#include "absl/numeric/int128.h"
#include "base/containers/flat_map.h"
#include "base/types/expected.h"
#include "base/values.h"
#include "components/attribution_rules/attribution_rules_export.h"
#include "components/attribution_rules/registration_errors.h"

namespace attribution_rules {

class ATTRIBUTION_RULES_EXPORT AggregationKeys {
 public:
  using Keys = base::flat_map<std::string, absl::uint128>;

  // None when a limit fails.
  static std::optional<AggregationKeys> FromKeys(Keys keys);

  // `value` is null when the key was absent (no keys).
  static base::expected<AggregationKeys, wirram::SourceRegistrationError> FromJSON(
      const base::Value* value);

  AggregationKeys();
  AggregationKeys(const AggregationKeys&);
  AggregationKeys& operator=(const AggregationKeys&);
  AggregationKeys(AggregationKeys&&) noexcept;
  AggregationKeys& operator=(AggregationKeys&&) noexcept;
  ~AggregationKeys();

  const Keys& keys() const { return keys_; }

  base::Value::Dict ToJson() const;

  friend bool operator==(const AggregationKeys& a, const AggregationKeys& b) {
    return a.keys_ == b.keys_;
  }

 private:
  explicit AggregationKeys(Keys keys);

  Keys keys_;
};

}  // namespace attribution_rules

#endif  // COMPONENTS_ATTRIBUTION_RULES_AGGREGATION_KEYS_H_
