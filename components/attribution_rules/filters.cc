/*
 * Reads, checks and writes the filter maps of sources (FilterData) and triggers (Filters). Both
 * FromJSON() methods share ReadFilterValueMap(), whose neutral FilterMapError is then translated
 * into the caller's own enum. Both Create() methods test a finished map with
 * IsValidFilterValueMap() instead. The private constructors check nothing, so one of these two
 * routes has to run before them, and a new limit must be added to both.
 */
#include "components/attribution_rules/filters.h"

#include <atomic>
#include <utility>

#include "base/metrics/histogram.h"
#include "base/metrics/histogram_base.h"
#include "components/attribution_rules/constants.h"

namespace attribution_rules {

namespace {

using wirram::SourceRegistrationError;
using wirram::TriggerRegistrationError;

// A new kind needs a case in both ToSourceError() and ToTriggerError(), or it ends up as their
// wrong-type error.
enum class FilterMapError {
  kWrongType,
  kTooManyKeys,
  kHasSourceTypeKey,
  kKeyTooLong,
  kListWrongType,
  kListTooLong,
  kValueWrongType,
  kValueTooLong,
};

// Counts histogram (1..100, 50 buckets), looked up once per process. A
// concurrent first use repeats the lookup, which gives the same histogram.
base::HistogramBase* CountsHistogram(std::atomic<base::HistogramBase*>& cache,
                                     const char* name) {
  // The acquire load pairs with the release store below: a thread that sees the pointer also sees
  // the finished histogram behind it.
  base::HistogramBase* histogram = cache.load(std::memory_order_acquire);
  if (!histogram) {
    histogram = base::Histogram::FactoryGet(name, 1, 100, 50,
                                            base::HistogramBase::kUmaTargetedHistogramFlag);
    cache.store(histogram, std::memory_order_release);
  }
  return histogram;
}

void RecordFiltersPerFilterData(size_t count) {
  // The cache belongs to one histogram name. Sharing it with RecordValuesPerFilter() would send
  // both kinds of sample to whichever histogram was looked up first.
  static std::atomic<base::HistogramBase*> histogram{nullptr};
  CountsHistogram(histogram, "Conversions.FiltersPerFilterData")
      ->Add(static_cast<base::HistogramBase::Sample>(count));
}

void RecordValuesPerFilter(size_t count) {
  static std::atomic<base::HistogramBase*> histogram{nullptr};
  CountsHistogram(histogram, "Conversions.ValuesPerFilter")
      ->Add(static_cast<base::HistogramBase::Sample>(count));
}

// Counts bytes, not characters: six 4-byte characters (24 bytes) fit, seven (28 bytes) do not. The
// empty string is valid.
bool IsValidFilterString(const std::string& s) {
  return s.size() <= kMaxBytesPerFilterString;
}

// Applies the same size limits as ReadFilterValueMap() but records no histogram. It does not look
// for "source_type", which FilterData::Create() tests itself.
bool IsValidFilterValueMap(const FilterValueMap& map) {
  if (map.size() > kMaxFiltersPerSource)
    return false;
  for (const auto& [key, values] : map) {
    if (!IsValidFilterString(key) || values.size() > kMaxValuesPerFilter)
      return false;
    for (const std::string& value : values) {
      if (!IsValidFilterString(value))
        return false;
    }
  }
  return true;
}

base::expected<FilterValueMap, FilterMapError> ReadFilterValueMap(base::Value* input_value,
                                                                 bool is_filter_data) {
  // Returns before anything is recorded, so an absent key leaves no sample, while an empty
  // dictionary counts as 0.
  if (!input_value)
    return FilterValueMap();

  base::Value::Dict* dict = input_value->GetIfDict();
  if (!dict)
    return base::unexpected(FilterMapError::kWrongType);

  // Comes before all other tests of the content, so 51 keys give kTooManyKeys even if they are
  // also too long, and the refused size is not recorded.
  if (dict->size() > kMaxFiltersPerSource)
    return base::unexpected(FilterMapError::kTooManyKeys);

  RecordFiltersPerFilterData(dict->size());

  // Done ahead of the loop so that the reserved key is reported whatever faults the other entries
  // have. Trigger filters may use this key.
  if (is_filter_data && dict->Find(FilterData::kSourceTypeFilterKey))
    return base::unexpected(FilterMapError::kHasSourceTypeKey);

  std::vector<FilterValueMap::value_type> entries;
  entries.reserve(dict->size());

  for (auto [key, value] : *dict) {
    if (!IsValidFilterString(key))
      return base::unexpected(FilterMapError::kKeyTooLong);

    base::Value::List* list = value.GetIfList();
    if (!list)
      return base::unexpected(FilterMapError::kListWrongType);

    if (list->size() > kMaxValuesPerFilter)
      return base::unexpected(FilterMapError::kListTooLong);

    // Recorded before the elements are checked, so a list with a bad element still counts, as do
    // the lists of earlier entries when a later one fails.
    RecordValuesPerFilter(list->size());

    std::vector<std::string> values;
    values.reserve(list->size());
    for (base::Value& item : *list) {
      std::string* string = item.GetIfString();
      // Each element is tested for type and then length before the next one is looked at, so the
      // first bad element decides the error.
      if (!string)
        return base::unexpected(FilterMapError::kValueWrongType);
      if (!IsValidFilterString(*string))
        return base::unexpected(FilterMapError::kValueTooLong);
      // Leaves the caller's JSON with moved-from strings, even if a later element fails, so the
      // input must not be read again.
      values.push_back(std::move(*string));
    }

    entries.emplace_back(key, std::move(values));
  }

  // The dictionary iterates in key order, so the entries are sorted and
  // unique already.
  return FilterValueMap(base::sorted_unique, std::move(entries));
}

base::Value::Dict FilterValueMapToJson(const FilterValueMap& map) {
  base::Value::Dict dict;
  for (const auto& [key, values] : map) {
    base::Value::List list;
    list.reserve(values.size());
    for (const std::string& value : values)
      list.Append(value);
    dict.Set(key, std::move(list));
  }
  return dict;
}

// The switch has no default, so a compiler can warn when a kind is left out. The return after it
// handles a number outside the enum.
SourceRegistrationError ToSourceError(FilterMapError error) {
  switch (error) {
    case FilterMapError::kWrongType:
      return SourceRegistrationError::kFilterDataWrongType;
    case FilterMapError::kTooManyKeys:
      return SourceRegistrationError::kFilterDataTooManyKeys;
    case FilterMapError::kHasSourceTypeKey:
      return SourceRegistrationError::kFilterDataHasSourceTypeKey;
    case FilterMapError::kKeyTooLong:
      return SourceRegistrationError::kFilterDataKeyTooLong;
    case FilterMapError::kListWrongType:
      return SourceRegistrationError::kFilterDataListWrongType;
    case FilterMapError::kListTooLong:
      return SourceRegistrationError::kFilterDataListTooLong;
    case FilterMapError::kValueWrongType:
      return SourceRegistrationError::kFilterDataValueWrongType;
    case FilterMapError::kValueTooLong:
      return SourceRegistrationError::kFilterDataValueTooLong;
  }
  return SourceRegistrationError::kFilterDataWrongType;
}

TriggerRegistrationError ToTriggerError(FilterMapError error) {
  switch (error) {
    case FilterMapError::kWrongType:
      return TriggerRegistrationError::kFiltersWrongType;
    case FilterMapError::kTooManyKeys:
      return TriggerRegistrationError::kFiltersTooManyKeys;
    // ReadFilterValueMap() gives this kind only when is_filter_data is true, and
    // Filters::FromJSON() passes false.
    case FilterMapError::kHasSourceTypeKey:
      // Not checked for filters.
      break;
    case FilterMapError::kKeyTooLong:
      return TriggerRegistrationError::kFiltersKeyTooLong;
    case FilterMapError::kListWrongType:
      return TriggerRegistrationError::kFiltersListWrongType;
    case FilterMapError::kListTooLong:
      return TriggerRegistrationError::kFiltersListTooLong;
    case FilterMapError::kValueWrongType:
      return TriggerRegistrationError::kFiltersValueWrongType;
    case FilterMapError::kValueTooLong:
      return TriggerRegistrationError::kFiltersValueTooLong;
  }
  return TriggerRegistrationError::kFiltersWrongType;
}

}  // namespace

// static
std::optional<FilterData> FilterData::Create(FilterValueMap filter_values) {
  if (filter_values.contains(kSourceTypeFilterKey) || !IsValidFilterValueMap(filter_values))
    return std::nullopt;
  return FilterData(std::move(filter_values));
}

// static
base::expected<FilterData, SourceRegistrationError> FilterData::FromJSON(
    base::Value* input_value) {
  auto map = ReadFilterValueMap(input_value, /*is_filter_data=*/true);
  if (!map.has_value())
    return base::unexpected(ToSourceError(map.error()));
  // Needs no second check, since the reader has already enforced the limits and refused
  // "source_type".
  return FilterData(std::move(*map));
}

FilterData::FilterData() = default;
FilterData::FilterData(FilterValueMap filter_values) : filter_values_(std::move(filter_values)) {}
FilterData::FilterData(const FilterData&) = default;
FilterData& FilterData::operator=(const FilterData&) = default;
FilterData::FilterData(FilterData&&) noexcept = default;
FilterData& FilterData::operator=(FilterData&&) noexcept = default;
FilterData::~FilterData() = default;

base::Value::Dict FilterData::ToJson() const {
  return FilterValueMapToJson(filter_values_);
}

// static
std::optional<Filters> Filters::Create(FilterValueMap filter_values) {
  // Unlike FilterData::Create(), this accepts the key "source_type".
  if (!IsValidFilterValueMap(filter_values))
    return std::nullopt;
  return Filters(std::move(filter_values));
}

// static
base::expected<Filters, TriggerRegistrationError> Filters::FromJSON(base::Value* input_value) {
  auto map = ReadFilterValueMap(input_value, /*is_filter_data=*/false);
  if (!map.has_value())
    return base::unexpected(ToTriggerError(map.error()));
  return Filters(std::move(*map));
}

Filters::Filters() = default;
Filters::Filters(FilterValueMap filter_values) : filter_values_(std::move(filter_values)) {}
Filters::Filters(const Filters&) = default;
Filters& Filters::operator=(const Filters&) = default;
Filters::Filters(Filters&&) noexcept = default;
Filters& Filters::operator=(Filters&&) noexcept = default;
Filters::~Filters() = default;

base::Value::Dict Filters::ToJson() const {
  return FilterValueMapToJson(filter_values_);
}

void Filters::SerializeIfNotEmpty(base::Value::Dict& dict, std::string_view key) const {
  // With an empty map `dict` is left as it is; an entry already stored under `key` is not removed.
  if (!filter_values_.empty())
    dict.Set(key, ToJson());
}

}  // namespace attribution_rules
