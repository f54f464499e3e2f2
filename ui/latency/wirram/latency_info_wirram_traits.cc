#include "ui/latency/wirram/latency_info_wirram_traits.h"

#include "ui/latency/wirram/latency_info.wirram.h"

namespace wirra {

// static
bool StructTraits<ui::wirram::LatencyInfoDataView, ui::LatencyInfo>::Read(
    ui::wirram::LatencyInfoDataView data,
    ui::LatencyInfo* out) {
  if (!data.ReadLatencyComponents(&ui::LatencyInfoWireAccess::Components(out)))
    return false;
  out->set_trace_id(data.trace_id());
  out->set_ukm_source_id(data.ukm_source_id());
  out->set_coalesced(data.coalesced());
  ui::LatencyInfoWireAccess::SetBegan(out, data.began());
  ui::LatencyInfoWireAccess::SetTerminated(out, data.terminated());
  ui::wirram::SourceEventType source_event_type;
  if (!data.ReadSourceEventType(&source_event_type))
    return false;
  out->set_source_event_type(source_event_type);
  out->set_gesture_scroll_id(data.gesture_scroll_id());
  out->set_touch_trace_id(data.touch_trace_id());
  return true;
}

}  // namespace wirra
