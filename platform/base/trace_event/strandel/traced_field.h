#ifndef BASE_TRACE_EVENT_STRANDEL_TRACED_FIELD_H_
#define BASE_TRACE_EVENT_STRANDEL_TRACED_FIELD_H_

#include <string_view>
#include <utility>

#include "base/trace_event/strandel/traced_value.h"

namespace strandel {

// Writes one field of a record's trace form into |context| (a dictionary
// entry's slot): the value's own trace form, or |fallback| as text for a
// type that has none.
template <typename T>
void WriteTracedField(TracedValue context, const T& value, std::string_view fallback) {
  if constexpr (kIsTraceable<T>)
    WriteIntoTracedValue(std::move(context), value);
  else
    std::move(context).WriteString(fallback);
}

}  // namespace strandel

#endif  // BASE_TRACE_EVENT_STRANDEL_TRACED_FIELD_H_
