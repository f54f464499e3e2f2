#ifndef UI_LATENCY_SOURCE_EVENT_TYPE_H_
#define UI_LATENCY_SOURCE_EVENT_TYPE_H_

#include <stdint.h>

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "base/trace_event/strandel/traced_value.h"
#include "ui/latency/ui_latency_export.h"

// The kind of input a latency record measures. The wire enumeration of the
// latency module is this enum (the bindings take it as it stands), so the
// record holds it without depending on generated code.
namespace ui::wirram {

enum class SourceEventType : int32_t {
  UNKNOWN = 0,
  WHEEL = 1,
  MOUSE = 2,
  TOUCH = 3,
  INERTIAL = 4,
  KEY_PRESS = 5,
  TOUCHPAD = 6,
  SCROLLBAR = 7,
  OTHER = 8,
  kMinValue = 0,
  kMaxValue = 8,
};

constexpr bool IsKnownEnumValue(SourceEventType value) {
  return static_cast<uint32_t>(value) < 9u;
}

// The name of a known value.
UI_LATENCY_EXPORT std::optional<std::string_view> EnumValueName(SourceEventType value);
// The name, or "Unknown SourceEventType value: <n>".
UI_LATENCY_EXPORT std::string ToString(SourceEventType value);
UI_LATENCY_EXPORT std::ostream& operator<<(std::ostream& os, SourceEventType value);
UI_LATENCY_EXPORT void WriteIntoTrace(strandel::TracedValue context, SourceEventType value);

}  // namespace ui::wirram

#endif  // UI_LATENCY_SOURCE_EVENT_TYPE_H_
