/*
 * Describes the registration types to the wirra serializers through StructTraits specializations
 * with static getters and a Read. On a write the serializer calls the getters, and a getter that
 * returns another attribution_rules type leads on to that type's own specialization: a trigger
 * reaches its event entries, and those reach their Filters. Getters of larger values return
 * references into the input, so the input must outlive the write and stay unchanged during it.
 * Limits are not part of the wire form, so a read has to prove them again. A new field needs its
 * getter and its part of Read together.
 */
#ifndef COMPONENTS_REGISTRATION_WIRE_TRAITS_ATTRIBUTION_RULES_WIRRAM_TRAITS_H_
#define COMPONENTS_REGISTRATION_WIRE_TRAITS_ATTRIBUTION_RULES_WIRRAM_TRAITS_H_

// Wire traits of the parsed registrations: the getters write them with the
// generated serializers; each Read rebuilds its value from a validated
// message.
//
// Reading rules:
// - Every value that has a validating factory in attribution_rules is
//   rebuilt through it (SuitableOrigin::Create, FilterData::Create,
//   Filters::Create, AggregationKeys::FromKeys, AggregatableTriggerData::Create,
//   AggregatableValues::Create, BoundedList::Create), so a read enforces the
//   same limits as the JSON parsers; a value that breaks one fails the whole
//   read. Nothing is clamped or repaired.
// - Reads with a factory assign the output only on success. The three
//   registration reads (and EventTriggerData) fill the output field by field
//   and leave what they read before a failure; discard the output after
//   false.
// - Maps: keys and values are read as two lists, then sorted by key (byte
//   order) keeping the first of repeated keys. Sorting the whole list at once
//   keeps the cost at n log n for any key count the message carries.
// - Strings are kept byte for byte; bytes that are not UTF-8 are counted by
//   the binding library's invalid-string record and kept.
// - The reads report nothing themselves and expect a message that passed
//   validation.

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "absl/numeric/int128.h"
#include "base/containers/flat_map.h"
#include "base/time/time.h"
#include "components/aggregation_common/aggregation_coordinator.h"
#include "components/attribution_rules/aggregatable_trigger_data.h"
#include "components/attribution_rules/aggregatable_values.h"
#include "components/attribution_rules/aggregation_keys.h"
#include "components/attribution_rules/event_trigger_data.h"
#include "components/attribution_rules/filters.h"
#include "components/attribution_rules/source_registration.h"
#include "components/attribution_rules/suitable_origin.h"
#include "components/attribution_rules/trigger_registration.h"
#include "components/registration_wire_traits/attribution_rules.wirram.h"
#include "components/registration_wire_traits/registration_wire_traits_export.h"
#include "url/origin.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Only the plain url::Origin travels, so the suitability that the type stands for is not recorded
// in the message. Read has to establish it anew: an http origin on an ordinary host validates on
// the wire and is still refused.
template <>
struct REGISTRATION_WIRE_TRAITS_EXPORT
    StructTraits<attribution_rules::wirram::SuitableOriginDataView, attribution_rules::SuitableOrigin> {
  static const url::Origin& origin(const attribution_rules::SuitableOrigin& input) {
    return *input;
  }
  static bool Read(attribution_rules::wirram::SuitableOriginDataView data,
                   attribution_rules::SuitableOrigin* out);
};

// FilterData and Filters carry the same FilterValueMap but need separate specializations, because
// their factories differ: a map with the key source_type is refused for a source's FilterData and
// accepted for a trigger's Filters.
template <>
struct REGISTRATION_WIRE_TRAITS_EXPORT
    StructTraits<attribution_rules::wirram::FilterDataDataView, attribution_rules::FilterData> {
  static const attribution_rules::FilterValueMap& filter_values(
      const attribution_rules::FilterData& input) {
    return input.filter_values();
  }
  static bool Read(attribution_rules::wirram::FilterDataDataView data,
                   attribution_rules::FilterData* out);
};

// Serves filters and not_filters of triggers, event entries and aggregatable entries alike, so a
// change to this Read changes what is accepted in six fields.
template <>
struct REGISTRATION_WIRE_TRAITS_EXPORT
    StructTraits<attribution_rules::wirram::FiltersDataView, attribution_rules::Filters> {
  static const attribution_rules::FilterValueMap& filter_values(
      const attribution_rules::Filters& input) {
    return input.filter_values();
  }
  static bool Read(attribution_rules::wirram::FiltersDataView data,
                   attribution_rules::Filters* out);
};

template <>
struct REGISTRATION_WIRE_TRAITS_EXPORT
    StructTraits<attribution_rules::wirram::AggregationKeysDataView,
                 attribution_rules::AggregationKeys> {
  static const attribution_rules::AggregationKeys::Keys& keys(
      const attribution_rules::AggregationKeys& input) {
    return input.keys();
  }
  static bool Read(attribution_rules::wirram::AggregationKeysDataView data,
                   attribution_rules::AggregationKeys* out);
};

// Read has to gather all four parts before it can build the value, since
// AggregatableTriggerData::Create takes the key piece, the source keys and both filters in one
// call.
template <>
struct REGISTRATION_WIRE_TRAITS_EXPORT
    StructTraits<attribution_rules::wirram::AggregatableTriggerDataDataView,
                 attribution_rules::AggregatableTriggerData> {
  // Returned by value, yet on the wire the field is an 8-byte pointer to the 128-bit number, so it
  // can arrive null; validation refuses that before Read runs.
  static absl::uint128 key_piece(const attribution_rules::AggregatableTriggerData& input) {
    return input.key_piece();
  }
  static const std::vector<std::string>& source_keys(
      const attribution_rules::AggregatableTriggerData& input) {
    return input.source_keys();
  }
  static const attribution_rules::Filters& filters(
      const attribution_rules::AggregatableTriggerData& input) {
    return input.filters();
  }
  static const attribution_rules::Filters& not_filters(
      const attribution_rules::AggregatableTriggerData& input) {
    return input.not_filters();
  }
  static bool Read(attribution_rules::wirram::AggregatableTriggerDataDataView data,
                   attribution_rules::AggregatableTriggerData* out);
};

// Read needs an existing SourceRegistration to fill. The type is built from a destination, so
// callers pass one with a placeholder that the read replaces.
template <>
struct REGISTRATION_WIRE_TRAITS_EXPORT
    StructTraits<attribution_rules::wirram::SourceRegistrationDataView,
                 attribution_rules::SourceRegistration> {
  static const attribution_rules::SuitableOrigin& destination(
      const attribution_rules::SourceRegistration& input) {
    return input.destination;
  }
  static uint64_t source_event_id(const attribution_rules::SourceRegistration& input) {
    return input.source_event_id;
  }
  // nullopt becomes a null pointer, while a present duration of zero is written as a value of its
  // own, so the two stay distinct after a read. The same holds for the two report windows below.
  static const std::optional<base::TimeDelta>& expiry(
      const attribution_rules::SourceRegistration& input) {
    return input.expiry;
  }
  static const std::optional<base::TimeDelta>& event_report_window(
      const attribution_rules::SourceRegistration& input) {
    return input.event_report_window;
  }
  static const std::optional<base::TimeDelta>& aggregatable_report_window(
      const attribution_rules::SourceRegistration& input) {
    return input.aggregatable_report_window;
  }
  static int64_t priority(const attribution_rules::SourceRegistration& input) {
    return input.priority;
  }
  // The key travels in a box because a bare uint64_t has no spare value for absence: 0 is a valid
  // key and gets a box holding 0, nullopt gets a null pointer. The returned pointer owns a freshly
  // made box, so unlike the reference getters this one allocates.
  static attribution_rules::wirram::DebugKeyBoxPtr debug_key(
      const attribution_rules::SourceRegistration& input) {
    return input.debug_key ? attribution_rules::wirram::DebugKeyBox::New(*input.debug_key)
                           : nullptr;
  }
  static const attribution_rules::FilterData& filter_data(
      const attribution_rules::SourceRegistration& input) {
    return input.filter_data;
  }
  static const attribution_rules::AggregationKeys& aggregation_keys(
      const attribution_rules::SourceRegistration& input) {
    return input.aggregation_keys;
  }
  static bool debug_reporting(const attribution_rules::SourceRegistration& input) {
    return input.debug_reporting;
  }
  static bool Read(attribution_rules::wirram::SourceRegistrationDataView data,
                   attribution_rules::SourceRegistration* out);
};

// EventTriggerData is built without a factory. The limits that touch it are those of its two
// Filters and the cap of 10 entries, which the trigger's read enforces on the whole list.
template <>
struct REGISTRATION_WIRE_TRAITS_EXPORT
    StructTraits<attribution_rules::wirram::EventTriggerDataDataView,
                 attribution_rules::EventTriggerData> {
  static uint64_t trigger_data(const attribution_rules::EventTriggerData& input) {
    return input.trigger_data;
  }
  static int64_t priority(const attribution_rules::EventTriggerData& input) {
    return input.priority;
  }
  static attribution_rules::wirram::DeduplicationKeyBoxPtr deduplication_key(
      const attribution_rules::EventTriggerData& input) {
    return input.deduplication_key
               ? attribution_rules::wirram::DeduplicationKeyBox::New(*input.deduplication_key)
               : nullptr;
  }
  static const attribution_rules::Filters& filters(
      const attribution_rules::EventTriggerData& input) {
    return input.filters;
  }
  static const attribution_rules::Filters& not_filters(
      const attribution_rules::EventTriggerData& input) {
    return input.not_filters;
  }
  static bool Read(attribution_rules::wirram::EventTriggerDataDataView data,
                   attribution_rules::EventTriggerData* out);
};

template <>
struct REGISTRATION_WIRE_TRAITS_EXPORT
    StructTraits<attribution_rules::wirram::TriggerRegistrationDataView,
                 attribution_rules::TriggerRegistration> {
  // vec() drops the BoundedList wrapper, so the message holds a plain array of any length. The
  // read has to pass it through EventTriggerDataList::Create again: 10 entries are accepted, 11
  // fail.
  static const std::vector<attribution_rules::EventTriggerData>& event_trigger_data(
      const attribution_rules::TriggerRegistration& input) {
    return input.event_trigger_data.vec();
  }
  static const attribution_rules::Filters& filters(
      const attribution_rules::TriggerRegistration& input) {
    return input.filters;
  }
  static const attribution_rules::Filters& not_filters(
      const attribution_rules::TriggerRegistration& input) {
    return input.not_filters;
  }
  // Unwrapped the same way, with its own cap: 50 entries are accepted and 51 fail the read.
  static const std::vector<attribution_rules::AggregatableTriggerData>&
  aggregatable_trigger_data(const attribution_rules::TriggerRegistration& input) {
    return input.aggregatable_trigger_data.vec();
  }
  // Written as a bare map field, not as a record like Filters or AggregationKeys. No
  // specialization for AggregatableValues checks it on the way in, so the range of 1 to 65536, the
  // key length and the key count fall to this registration's Read.
  static const attribution_rules::AggregatableValues::Values& aggregatable_values(
      const attribution_rules::TriggerRegistration& input) {
    return input.aggregatable_values.values();
  }
  static attribution_rules::wirram::DebugKeyBoxPtr debug_key(
      const attribution_rules::TriggerRegistration& input) {
    return input.debug_key ? attribution_rules::wirram::DebugKeyBox::New(*input.debug_key)
                           : nullptr;
  }
  static attribution_rules::wirram::DeduplicationKeyBoxPtr aggregatable_deduplication_key(
      const attribution_rules::TriggerRegistration& input) {
    return input.aggregatable_deduplication_key
               ? attribution_rules::wirram::DeduplicationKeyBox::New(
                     *input.aggregatable_deduplication_key)
               : nullptr;
  }
  static bool debug_reporting(const attribution_rules::TriggerRegistration& input) {
    return input.debug_reporting;
  }
  // The registration stores the wire enum itself, so no mapping is needed here. A number outside
  // the enum, such as 1 or -1, is refused by validation and does not get as far as Read.
  static aggregation_common::wirram::AggregationCoordinator aggregation_coordinator_identifier(
      const attribution_rules::TriggerRegistration& input) {
    return input.aggregation_coordinator_identifier;
  }
  static bool Read(attribution_rules::wirram::TriggerRegistrationDataView data,
                   attribution_rules::TriggerRegistration* out);
};

}  // namespace wirra

#endif  // COMPONENTS_REGISTRATION_WIRE_TRAITS_ATTRIBUTION_RULES_WIRRAM_TRAITS_H_
