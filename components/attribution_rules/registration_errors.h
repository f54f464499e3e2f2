/*
 * Numbers the reasons for which a registration is refused, and the operating-system support
 * setting, and declares how they are turned into text. IsKnownEnumValue tells whether a number
 * belongs to an enumeration, which the name lookup for the two error types relies on. Adding an
 * error therefore takes matching changes in three places: the enumerator, the bound below, and the
 * name table with its size check in the source file.
 */
#ifndef COMPONENTS_ATTRIBUTION_RULES_REGISTRATION_ERRORS_H_
#define COMPONENTS_ATTRIBUTION_RULES_REGISTRATION_ERRORS_H_

// The enumerations of the registrations' IDL module that the JSON readers
// return (the first error met) or take, with the text functions that IDL
// enumerations have: a name function (the value's name, or "Unknown <Enum>
// value: N"), a stream operator and a trace writer. Written by hand until
// the IDL code generator emits them; values and names are the module's.

#include <stdint.h>

#include <iosfwd>
#include <string>

#include "components/attribution_rules/attribution_rules_export.h"

namespace strandel {
// A forward declaration is enough for declaring functions that take the type by value, and it
// spares users of the enumerations the tracing header. Code that calls or defines WriteIntoTrace
// needs the full class.
class TracedValue;
}  // namespace strandel

namespace attribution_rules::wirram {

// The fixed underlying type lets a variable hold any int32_t, so a number without an enumerator,
// such as 18, is well defined and has to be handled. Values must stay contiguous from 0, as they
// index the name table.
enum class SourceRegistrationError : int32_t {
  kInvalidJson = 0,
  kRootWrongType = 1,
  kDestinationMissing = 2,
  kDestinationWrongType = 3,
  kDestinationUntrustworthy = 4,
  kFilterDataWrongType = 5,
  kFilterDataTooManyKeys = 6,
  kFilterDataHasSourceTypeKey = 7,
  kFilterDataKeyTooLong = 8,
  kFilterDataListWrongType = 9,
  kFilterDataListTooLong = 10,
  kFilterDataValueWrongType = 11,
  kFilterDataValueTooLong = 12,
  kAggregationKeysWrongType = 13,
  kAggregationKeysTooManyKeys = 14,
  kAggregationKeysKeyTooLong = 15,
  kAggregationKeysValueWrongType = 16,
  kAggregationKeysValueWrongFormat = 17,
};

// The numbers aren't grouped by field throughout: errors about aggregatable trigger data are 14 to
// 21, and then 25 and 26. Moving them together would change values and break the match with the
// name table.
enum class TriggerRegistrationError : int32_t {
  kInvalidJson = 0,
  kRootWrongType = 1,
  kFiltersWrongType = 2,
  kFiltersTooManyKeys = 3,
  kFiltersKeyTooLong = 4,
  kFiltersListWrongType = 5,
  kFiltersListTooLong = 6,
  kFiltersValueWrongType = 7,
  kFiltersValueTooLong = 8,
  kAggregatableValuesWrongType = 9,
  kAggregatableValuesTooManyKeys = 10,
  kAggregatableValuesKeyTooLong = 11,
  kAggregatableValuesValueWrongType = 12,
  kAggregatableValuesValueOutOfRange = 13,
  kAggregatableTriggerDataWrongType = 14,
  kAggregatableTriggerDataKeyPieceMissing = 15,
  kAggregatableTriggerDataKeyPieceWrongType = 16,
  kAggregatableTriggerDataKeyPieceWrongFormat = 17,
  kAggregatableTriggerDataSourceKeysWrongType = 18,
  kAggregatableTriggerDataSourceKeysTooManyKeys = 19,
  kAggregatableTriggerDataSourceKeysKeyWrongType = 20,
  kAggregatableTriggerDataSourceKeysKeyTooLong = 21,
  kEventTriggerDataWrongType = 22,
  kEventTriggerDataListWrongType = 23,
  kEventTriggerDataListTooLong = 24,
  kAggregatableTriggerDataListWrongType = 25,
  kAggregatableTriggerDataListTooLong = 26,
  kAggregationCoordinatorWrongType = 27,
  kAggregationCoordinatorUnknownValue = 28,
};

enum class OsSupport : int32_t {
  kDisabled = 0,
  kEnabled = 1,
};

// The cast turns negative numbers into large ones, so a single comparison checks both ends: -1
// becomes 4294967295, which is above 17.
constexpr bool IsKnownEnumValue(SourceRegistrationError value) {
  return static_cast<uint32_t>(value) <= 17;
}
// 28 is the last enumerator. A higher bound without a longer name table would let ToString read
// past the table's end.
constexpr bool IsKnownEnumValue(TriggerRegistrationError value) {
  return static_cast<uint32_t>(value) <= 28;
}
// ToString doesn't consult this overload; its switch covers the same two values.
constexpr bool IsKnownEnumValue(OsSupport value) {
  return static_cast<uint32_t>(value) <= 1;
}

ATTRIBUTION_RULES_EXPORT std::string ToString(SourceRegistrationError value);
ATTRIBUTION_RULES_EXPORT std::string ToString(TriggerRegistrationError value);
ATTRIBUTION_RULES_EXPORT std::string ToString(OsSupport value);

// Declared in the namespace of the enumerations so that argument-dependent lookup finds the
// operators from code in other namespaces.
ATTRIBUTION_RULES_EXPORT std::ostream& operator<<(std::ostream& os, SourceRegistrationError value);
ATTRIBUTION_RULES_EXPORT std::ostream& operator<<(std::ostream& os,
                                                  TriggerRegistrationError value);
ATTRIBUTION_RULES_EXPORT std::ostream& operator<<(std::ostream& os, OsSupport value);

ATTRIBUTION_RULES_EXPORT void WriteIntoTrace(strandel::TracedValue context,
                                             SourceRegistrationError value);
ATTRIBUTION_RULES_EXPORT void WriteIntoTrace(strandel::TracedValue context,
                                             TriggerRegistrationError value);
ATTRIBUTION_RULES_EXPORT void WriteIntoTrace(strandel::TracedValue context, OsSupport value);

}  // namespace attribution_rules::wirram

#endif  // COMPONENTS_ATTRIBUTION_RULES_REGISTRATION_ERRORS_H_
