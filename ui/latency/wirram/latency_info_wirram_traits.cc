/*
 * Rebuilds a ui::LatencyInfo from its wire view. The component map and source type are read first,
 * as they can be refused; the remaining fields are then copied over.
 */
#include "ui/latency/wirram/latency_info_wirram_traits.h"

#include <utility>

#include "ui/latency/wirram/latency_info.wirram.h"

namespace wirra {

// static
bool StructTraits<ui::wirram::LatencyInfoDataView, ui::LatencyInfo>::Read(
    ui::wirram::LatencyInfoDataView data,
    ui::LatencyInfo* out) {
  // Filled locally and moved out at the end, so a refused record leaves *out untouched.
  ui::LatencyInfo info;
  ui::wirram::SourceEventType source_event_type;
  if (!data.ReadLatencyComponents(&ui::LatencyInfoWireAccess::Components(&info)) ||
      !data.ReadSourceEventType(&source_event_type)) {
    return false;
  }
  info.set_trace_id(data.trace_id());
  info.set_ukm_source_id(data.ukm_source_id());
  info.set_coalesced(data.coalesced());
  ui::LatencyInfoWireAccess::SetBegan(&info, data.began());
  ui::LatencyInfoWireAccess::SetTerminated(&info, data.terminated());
  info.set_source_event_type(source_event_type);
  info.set_gesture_scroll_id(data.gesture_scroll_id());
  info.set_touch_trace_id(data.touch_trace_id());
  *out = std::move(info);
  return true;
}

}  // namespace wirra
