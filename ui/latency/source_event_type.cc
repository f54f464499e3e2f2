/*
 * Gives SourceEventType values a readable form for strings, streams and traces. EnumValueName
 * holds the names, ToString adds a fallback for numbers without one, and the stream and trace
 * writers both go through ToString.
 */
#include "ui/latency/source_event_type.h"

#include <ostream>

namespace ui::wirram {

std::optional<std::string_view> EnumValueName(SourceEventType value) {
  // kMinValue and kMaxValue share the numbers of UNKNOWN and OTHER, so they need no cases. A
  // number such as 9 matches none and reaches the nullopt below.
  switch (value) {
    case SourceEventType::UNKNOWN:
      return "UNKNOWN";
    case SourceEventType::WHEEL:
      return "WHEEL";
    case SourceEventType::MOUSE:
      return "MOUSE";
    case SourceEventType::TOUCH:
      return "TOUCH";
    case SourceEventType::INERTIAL:
      return "INERTIAL";
    case SourceEventType::KEY_PRESS:
      return "KEY_PRESS";
    case SourceEventType::TOUCHPAD:
      return "TOUCHPAD";
    case SourceEventType::SCROLLBAR:
      return "SCROLLBAR";
    case SourceEventType::OTHER:
      return "OTHER";
  }
  return std::nullopt;
}

std::string ToString(SourceEventType value) {
  if (std::optional<std::string_view> name = EnumValueName(value))
    return std::string(*name);
  return "Unknown SourceEventType value: " + std::to_string(static_cast<int32_t>(value));
}

std::ostream& operator<<(std::ostream& os, SourceEventType value) {
  return os << ToString(value);
}

void WriteIntoTrace(strandel::TracedValue context, SourceEventType value) {
  std::move(context).WriteString(ToString(value));
}

}  // namespace ui::wirram
