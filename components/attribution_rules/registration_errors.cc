/*
 * Gives the registration enumerations their text form. ToString does the work, and the stream
 * operators and trace writers pass its result on, so a value reads the same in logs, test failures
 * and traces. The two error enumerations look their names up in tables indexed by the numeric
 * value, guarded by IsKnownEnumValue; OsSupport uses a switch.
 */
#include "components/attribution_rules/registration_errors.h"

#include <iterator>
#include <ostream>

#include "base/strings/stringprintf.h"
#include "base/trace_event/strandel/traced_value.h"

namespace attribution_rules::wirram {

namespace {

// The position is the value: entry 2 is the name of the error numbered 2. A new name must go where
// its number puts it, or the later errors are reported under wrong names.
constexpr const char* kSourceRegistrationErrorNames[] = {
    "kInvalidJson",
    "kRootWrongType",
    "kDestinationMissing",
    "kDestinationWrongType",
    "kDestinationUntrustworthy",
    "kFilterDataWrongType",
    "kFilterDataTooManyKeys",
    "kFilterDataHasSourceTypeKey",
    "kFilterDataKeyTooLong",
    "kFilterDataListWrongType",
    "kFilterDataListTooLong",
    "kFilterDataValueWrongType",
    "kFilterDataValueTooLong",
    "kAggregationKeysWrongType",
    "kAggregationKeysTooManyKeys",
    "kAggregationKeysKeyTooLong",
    "kAggregationKeysValueWrongType",
    "kAggregationKeysValueWrongFormat",
};
// Catches a missing or surplus name at compile time, but not two names in the wrong order. The
// bound in IsKnownEnumValue must stay one below this count.
static_assert(std::size(kSourceRegistrationErrorNames) == 18);

// Indexed by value like the source table. Both begin with the same two names, but the numbers
// differ in meaning from 2 on, so the tables can't be shared.
constexpr const char* kTriggerRegistrationErrorNames[] = {
    "kInvalidJson",
    "kRootWrongType",
    "kFiltersWrongType",
    "kFiltersTooManyKeys",
    "kFiltersKeyTooLong",
    "kFiltersListWrongType",
    "kFiltersListTooLong",
    "kFiltersValueWrongType",
    "kFiltersValueTooLong",
    "kAggregatableValuesWrongType",
    "kAggregatableValuesTooManyKeys",
    "kAggregatableValuesKeyTooLong",
    "kAggregatableValuesValueWrongType",
    "kAggregatableValuesValueOutOfRange",
    "kAggregatableTriggerDataWrongType",
    "kAggregatableTriggerDataKeyPieceMissing",
    "kAggregatableTriggerDataKeyPieceWrongType",
    "kAggregatableTriggerDataKeyPieceWrongFormat",
    "kAggregatableTriggerDataSourceKeysWrongType",
    "kAggregatableTriggerDataSourceKeysTooManyKeys",
    "kAggregatableTriggerDataSourceKeysKeyWrongType",
    "kAggregatableTriggerDataSourceKeysKeyTooLong",
    "kEventTriggerDataWrongType",
    "kEventTriggerDataListWrongType",
    "kEventTriggerDataListTooLong",
    "kAggregatableTriggerDataListWrongType",
    "kAggregatableTriggerDataListTooLong",
    "kAggregationCoordinatorWrongType",
    "kAggregationCoordinatorUnknownValue",
};
// 29 names for the values 0 to 28.
static_assert(std::size(kTriggerRegistrationErrorNames) == 29);

}  // namespace

// The range check comes before the lookup, because an enum variable can hold any int32_t, and an
// unknown one would index outside the table.
std::string ToString(SourceRegistrationError value) {
  if (IsKnownEnumValue(value))
    return kSourceRegistrationErrorNames[static_cast<size_t>(value)];
  return base::StringPrintf("Unknown SourceRegistrationError value: %i",
                            static_cast<int32_t>(value));
}

std::string ToString(TriggerRegistrationError value) {
  if (IsKnownEnumValue(value))
    return kTriggerRegistrationErrorNames[static_cast<size_t>(value)];
  return base::StringPrintf("Unknown TriggerRegistrationError value: %i",
                            static_cast<int32_t>(value));
}

// With no default case, compilers that warn about unhandled enumerators can point here when one is
// added. A number that matches no case leaves the switch and gets the "Unknown" text.
std::string ToString(OsSupport value) {
  switch (value) {
    case OsSupport::kDisabled:
      return "kDisabled";
    case OsSupport::kEnabled:
      return "kEnabled";
  }
  return base::StringPrintf("Unknown OsSupport value: %i", static_cast<int32_t>(value));
}

// Streaming through ToString makes unknown values printable too.
std::ostream& operator<<(std::ostream& os, SourceRegistrationError value) {
  return os << ToString(value);
}
std::ostream& operator<<(std::ostream& os, TriggerRegistrationError value) {
  return os << ToString(value);
}
std::ostream& operator<<(std::ostream& os, OsSupport value) {
  return os << ToString(value);
}

// The context comes in by value and is moved from, since it is used up by writing one value.
void WriteIntoTrace(strandel::TracedValue context, SourceRegistrationError value) {
  std::move(context).WriteString(ToString(value));
}
void WriteIntoTrace(strandel::TracedValue context, TriggerRegistrationError value) {
  std::move(context).WriteString(ToString(value));
}
void WriteIntoTrace(strandel::TracedValue context, OsSupport value) {
  std::move(context).WriteString(ToString(value));
}

}  // namespace attribution_rules::wirram
