#ifndef UI_LATENCY_WIRRAM_LATENCY_INFO_WIRRAM_TRAITS_H_
#define UI_LATENCY_WIRRAM_LATENCY_INFO_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "ui/latency/latency_info.h"
#include "ui/latency/source_event_type.h"
#include "ui/latency/wirram/latency_info.wirram-shared.h"
#include "wirra/public/cpp/base/time_wirram_traits.h"
#include "wirra/public/cpp/bindings/map_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// The in-memory and the wire numbering are the same; a value the
// enumeration does not have is written as 0 and refused when read.
template <>
struct EnumTraits<ui::wirram::LatencyComponentType, ui::LatencyComponentType> {
  static ui::wirram::LatencyComponentType ToWirram(ui::LatencyComponentType type) {
    const int32_t value = static_cast<int32_t>(type);
    return static_cast<ui::wirram::LatencyComponentType>(
        value >= 0 && value <= ui::LATENCY_COMPONENT_TYPE_LAST ? value : 0);
  }
  static bool FromWirram(ui::wirram::LatencyComponentType input, ui::LatencyComponentType* out) {
    const int32_t value = static_cast<int32_t>(input);
    if (value < 0 || value > ui::LATENCY_COMPONENT_TYPE_LAST)
      return false;
    *out = static_cast<ui::LatencyComponentType>(value);
    return true;
  }
};

// Reading fills the component map first (a component type the in-memory
// enumeration lacks refuses the record; of two pairs with the same type
// the first stays), then every other field as received.
template <>
struct StructTraits<ui::wirram::LatencyInfoDataView, ui::LatencyInfo> {
  static const ui::LatencyInfo::LatencyMap& latency_components(const ui::LatencyInfo& info) {
    return info.latency_components();
  }
  static int64_t trace_id(const ui::LatencyInfo& info) { return info.trace_id(); }
  static int64_t ukm_source_id(const ui::LatencyInfo& info) { return info.ukm_source_id(); }
  static bool coalesced(const ui::LatencyInfo& info) { return info.coalesced(); }
  static bool began(const ui::LatencyInfo& info) { return info.began(); }
  static bool terminated(const ui::LatencyInfo& info) { return info.terminated(); }
  static ui::wirram::SourceEventType source_event_type(const ui::LatencyInfo& info) {
    return info.source_event_type();
  }
  static int64_t gesture_scroll_id(const ui::LatencyInfo& info) { return info.gesture_scroll_id(); }
  static int64_t touch_trace_id(const ui::LatencyInfo& info) { return info.touch_trace_id(); }

  static bool Read(ui::wirram::LatencyInfoDataView data, ui::LatencyInfo* out);
};

}  // namespace wirra

#endif  // UI_LATENCY_WIRRAM_LATENCY_INFO_WIRRAM_TRAITS_H_
