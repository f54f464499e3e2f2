/*
 * Turns wire views of attribution registrations into their C++ types, one Read function for each
 * record. A Read collects its fields in local objects, passes them to the type's Create or
 * FromKeys where there is one, and assigns the output last. Any step that fails returns false and
 * leaves the caller's object as it was. Lists and string-keyed maps go through the shared helpers
 * at the top, so null and repeated keys are handled alike throughout.
 */
#include "components/registration_wire_traits/attribution_rules_wirram_traits.h"

#include <utility>

#include "wirra/public/cpp/base/uint128_wirram_traits.h"
#include "url/wirram/origin_wirram_traits.h"
#include "wirra/public/cpp/base/time_wirram_traits.h"
#include "wirra/public/cpp/bindings/array_traits.h"
#include "wirra/public/cpp/bindings/lib/serialization.h"
#include "wirra/public/cpp/bindings/string_traits.h"

namespace wirra {

namespace {

namespace ar = attribution_rules;
namespace arw = attribution_rules::wirram;

// A list of any element view into a vector; a null array empties it.
template <typename ElementView, typename T>
bool ReadList(const ArrayDataView<ElementView>& view, std::vector<T>* out) {
  // The Get...DataView calls below only hand over a view; the elements become C++ values here, and
  // one that cannot be converted makes the whole list fail.
  return internal::Serializer<ArrayDataView<ElementView>, std::vector<T>>::Deserialize(
      view.raw(), out, view.message());
}

// A map keyed by strings: both arrays as lists, then one sort that keeps the
// first of equal keys. A null map leaves |out| as it is.
template <typename ValueView, typename V>
bool ReadStringKeyedMap(const MapDataView<StringDataView, ValueView>& view,
                        base::flat_map<std::string, V>* out) {
  // The callers pass a freshly made map, so for them a null map reads as an empty one and is not
  // an error.
  if (view.is_null())
    return true;
  std::vector<std::string> keys;
  std::vector<V> values;
  if (!ReadList(view.keys(), &keys) || !ReadList(view.values(), &values))
    return false;
  // The loop below uses an index into keys for values too. With three keys and two values it would
  // read values[2], past the end.
  if (keys.size() != values.size())
    return false;
  // Collecting the pairs first avoids inserting into a flat_map one by one, which shifts elements
  // each time and becomes quadratic for large maps.
  std::vector<std::pair<std::string, V>> entries;
  entries.reserve(keys.size());
  // Pairs are added in wire order, and that order decides between equal keys: b=1, a=2, b=3
  // becomes a=2, b=1. A repeated key is thus dropped without an error.
  for (size_t i = 0; i < keys.size(); ++i)
    entries.emplace_back(std::move(keys[i]), std::move(values[i]));
  *out = base::flat_map<std::string, V>(std::move(entries));
  return true;
}

// A template because the views of FilterData and Filters are unrelated types that offer the same
// getter for a map from strings to lists of strings.
template <typename View>
bool ReadFilterValues(const View& data, ar::FilterValueMap* out) {
  MapDataView<StringDataView, ArrayDataView<StringDataView>> view;
  data.GetFilterValuesDataView(&view);
  return ReadStringKeyedMap(view, out);
}

// A null box empties the key.
template <typename BoxView>
std::optional<uint64_t> ReadBox(const BoxView& box) {
  // The box keeps a missing key apart from the key 0: null gives an empty optional, while a box
  // holding 0 gives an optional that contains 0. Null is tested first because a null box has no
  // value to read.
  if (box.is_null())
    return std::nullopt;
  return box.value();
}

}  // namespace

// static
bool StructTraits<arw::SuitableOriginDataView, ar::SuitableOrigin>::Read(
    arw::SuitableOriginDataView data,
    ar::SuitableOrigin* out) {
  url::Origin origin;
  if (!data.ReadOrigin(&origin))
    return false;
  // An origin that reads well may still be refused here, and then the whole message field fails
  // instead of carrying an unsuitable origin further.
  std::optional<ar::SuitableOrigin> suitable = ar::SuitableOrigin::Create(std::move(origin));
  if (!suitable)
    return false;
  *out = std::move(*suitable);
  return true;
}

// static
bool StructTraits<arw::FilterDataDataView, ar::FilterData>::Read(arw::FilterDataDataView data,
                                                                  ar::FilterData* out) {
  ar::FilterValueMap filter_values;
  if (!ReadFilterValues(data, &filter_values))
    return false;
  // Create applies the type's own rules to the finished map, after repeated keys have been merged.
  std::optional<ar::FilterData> filter_data = ar::FilterData::Create(std::move(filter_values));
  if (!filter_data)
    return false;
  *out = std::move(*filter_data);
  return true;
}

// static
bool StructTraits<arw::FiltersDataView, ar::Filters>::Read(arw::FiltersDataView data,
                                                            ar::Filters* out) {
  ar::FilterValueMap filter_values;
  if (!ReadFilterValues(data, &filter_values))
    return false;
  // The map has the same shape as for FilterData, but the type is different and its own Create
  // decides what is accepted, so the two Reads are kept apart.
  std::optional<ar::Filters> filters = ar::Filters::Create(std::move(filter_values));
  if (!filters)
    return false;
  *out = std::move(*filters);
  return true;
}

// static
bool StructTraits<arw::AggregationKeysDataView, ar::AggregationKeys>::Read(
    arw::AggregationKeysDataView data,
    ar::AggregationKeys* out) {
  MapDataView<StringDataView, wirra_base::wirram::Uint128DataView> view;
  data.GetKeysDataView(&view);
  // Names the type's own map, so the helper builds exactly what FromKeys takes and the map can be
  // moved in without conversion.
  ar::AggregationKeys::Keys keys;
  if (!ReadStringKeyedMap(view, &keys))
    return false;
  // FromKeys may still refuse a map whose keys and 128-bit values all read correctly.
  std::optional<ar::AggregationKeys> aggregation_keys =
      ar::AggregationKeys::FromKeys(std::move(keys));
  if (!aggregation_keys)
    return false;
  *out = std::move(*aggregation_keys);
  return true;
}

// static
bool StructTraits<arw::AggregatableTriggerDataDataView, ar::AggregatableTriggerData>::Read(
    arw::AggregatableTriggerDataDataView data,
    ar::AggregatableTriggerData* out) {
  absl::uint128 key_piece = 0;
  if (!data.ReadKeyPiece(&key_piece))
    return false;
  ArrayDataView<StringDataView> source_keys_view;
  data.GetSourceKeysDataView(&source_keys_view);
  std::vector<std::string> source_keys;
  // A null list of source keys arrives as an empty vector, so it is up to Create to accept or
  // refuse it.
  if (!ReadList(source_keys_view, &source_keys))
    return false;
  ar::Filters filters;
  ar::Filters not_filters;
  if (!data.ReadFilters(&filters) || !data.ReadNotFilters(&not_filters))
    return false;
  // Runs last because it takes all four fields; key_piece is passed by value and the others are
  // moved and not used again.
  std::optional<ar::AggregatableTriggerData> trigger_data = ar::AggregatableTriggerData::Create(
      key_piece, std::move(source_keys), std::move(filters), std::move(not_filters));
  if (!trigger_data)
    return false;
  *out = std::move(*trigger_data);
  return true;
}

// static
bool StructTraits<arw::SourceRegistrationDataView, ar::SourceRegistration>::Read(
    arw::SourceRegistrationDataView data,
    ar::SourceRegistration* out) {
  // The record is filled as a local object, so a bad field halfway through does not leave the
  // caller with a mix of old and new values.
  ar::SourceRegistration registration;
  if (!data.ReadDestination(&registration.destination) || !data.ReadExpiry(&registration.expiry) ||
      !data.ReadEventReportWindow(&registration.event_report_window) ||
      !data.ReadAggregatableReportWindow(&registration.aggregatable_report_window)) {
    return false;
  }
  arw::DebugKeyBoxDataView debug_key;
  data.GetDebugKeyDataView(&debug_key);
  // A missing debug key is a normal case and not a failure, so there is no result to check.
  registration.debug_key = ReadBox(debug_key);
  if (!data.ReadFilterData(&registration.filter_data) ||
      !data.ReadAggregationKeys(&registration.aggregation_keys)) {
    return false;
  }
  // These are plain numbers and a flag, whose getters return the value directly and cannot fail.
  // The record has no Create step of its own, so what it accepts is decided by its fields.
  registration.source_event_id = data.source_event_id();
  registration.priority = data.priority();
  registration.debug_reporting = data.debug_reporting();
  *out = std::move(registration);
  return true;
}

// static
bool StructTraits<arw::EventTriggerDataDataView, ar::EventTriggerData>::Read(
    arw::EventTriggerDataDataView data,
    ar::EventTriggerData* out) {
  ar::EventTriggerData trigger_data;
  arw::DeduplicationKeyBoxDataView deduplication_key;
  data.GetDeduplicationKeyDataView(&deduplication_key);
  // Without a key the optional stays empty, which differs from a key of 0.
  trigger_data.deduplication_key = ReadBox(deduplication_key);
  if (!data.ReadFilters(&trigger_data.filters) || !data.ReadNotFilters(&trigger_data.not_filters))
    return false;
  // Copied as sent, with no range check at this point.
  trigger_data.trigger_data = data.trigger_data();
  trigger_data.priority = data.priority();
  *out = std::move(trigger_data);
  return true;
}

// static
bool StructTraits<arw::TriggerRegistrationDataView, ar::TriggerRegistration>::Read(
    arw::TriggerRegistrationDataView data,
    ar::TriggerRegistration* out) {
  ar::TriggerRegistration registration;
  {
    // Each list gets its own block, so the names view and entries can be used again and the
    // moved-from vector cannot be touched later.
    ArrayDataView<arw::EventTriggerDataDataView> view;
    data.GetEventTriggerDataDataView(&view);
    std::vector<ar::EventTriggerData> entries;
    if (!ReadList(view, &entries))
      return false;
    // Entries that each read well can still be refused as a list. The list type can be had just
    // through Create, so the check cannot be skipped by assigning the vector directly.
    std::optional<ar::TriggerRegistration::EventTriggerDataList> list =
        ar::TriggerRegistration::EventTriggerDataList::Create(std::move(entries));
    if (!list)
      return false;
    registration.event_trigger_data = std::move(*list);
  }

  // These filters belong to the whole trigger and are separate from those read into each entry.
  if (!data.ReadFilters(&registration.filters) || !data.ReadNotFilters(&registration.not_filters))
    return false;

  {
    ArrayDataView<arw::AggregatableTriggerDataDataView> view;
    data.GetAggregatableTriggerDataDataView(&view);
    std::vector<ar::AggregatableTriggerData> entries;
    if (!ReadList(view, &entries))
      return false;
    // A check on the whole list, in addition to the one each entry went through in its own Create.
    std::optional<ar::TriggerRegistration::AggregatableTriggerDataList> list =
        ar::TriggerRegistration::AggregatableTriggerDataList::Create(std::move(entries));
    if (!list)
      return false;
    registration.aggregatable_trigger_data = std::move(*list);
  }

  {
    MapDataView<StringDataView, uint32_t> view;
    data.GetAggregatableValuesDataView(&view);
    ar::AggregatableValues::Values values;
    // Repeated keys are merged before Create sees the map, so it judges the first value sent for a
    // key and not the later ones.
    if (!ReadStringKeyedMap(view, &values))
      return false;
    std::optional<ar::AggregatableValues> aggregatable_values =
        ar::AggregatableValues::Create(std::move(values));
    if (!aggregatable_values)
      return false;
    registration.aggregatable_values = std::move(*aggregatable_values);
  }

  arw::DebugKeyBoxDataView debug_key;
  data.GetDebugKeyDataView(&debug_key);
  registration.debug_key = ReadBox(debug_key);
  arw::DeduplicationKeyBoxDataView deduplication_key;
  data.GetAggregatableDeduplicationKeyDataView(&deduplication_key);
  // Belongs to the aggregatable part of the trigger; the event entries carry their own
  // deduplication keys.
  registration.aggregatable_deduplication_key = ReadBox(deduplication_key);
  registration.debug_reporting = data.debug_reporting();
  // The enum is taken over without a check here. Its range is the concern of the wire validator in
  // aggregation_coordinator.wirram-shared.h, which knows the value 0 alone, so a new coordinator
  // has to be added there too.
  registration.aggregation_coordinator_identifier = data.aggregation_coordinator_identifier();
  *out = std::move(registration);
  return true;
}

}  // namespace wirra
