/*
 * Keeps the latency record of one input event and mirrors its life into trace events. Whatever
 * adds a component, the merge included, ends in AddLatencyComponentInternal, where the begin
 * component opens the trace and the frame-swap component calls Terminate to close it. Two kinds of
 * event come out: one long slice from begin to end in the rail category, and short flow slices for
 * begin, intermediate steps and end in the flow category. Both are keyed by the record's trace id,
 * so the id must be set before the begin component is added and stay the same until termination.
 */
#include "ui/latency/latency_info.h"

#include <optional>
#include <utility>

#include "base/logging.h"
#include "base/trace_event/strandel/traced_value.h"
#include "base/trace_event/strandel/track_event.h"
#include "base/trace_event/trace_event.h"

namespace ui {

namespace {

constexpr char kRailCategory[] = "benchmark,latencyInfo,rail";
constexpr char kFlowCategory[] = "input,benchmark,latencyInfo";
constexpr char kFlowName[] = "LatencyInfo.Flow";

// Flow directions of the track-event format's legacy flows.
enum class FlowDirection { kIn = 1, kOut = 2, kInOut = 3 };

bool RailCategoryEnabled() {
  bool enabled = false;
  TRACE_EVENT_CATEGORY_GROUP_ENABLED(kRailCategory, &enabled);
  return enabled;
}

bool FlowCategoryEnabled() {
  bool enabled = false;
  TRACE_EVENT_CATEGORY_GROUP_ENABLED(kFlowCategory, &enabled);
  return enabled;
}

// The component type as the trace format's enumeration numbers it: 0-7 as
// 1-8 and 8-11 as 11-14; anything else 0.
int32_t TraceComponentType(LatencyComponentType type) {
  // The enum has a fixed 32-bit underlying type, so a record can hold a number that has no
  // enumerator; such a value falls through both ranges to 0.
  const int32_t value = static_cast<int32_t>(type);
  if (value >= 0 && value <= 7)
    return value + 1;
  // The last component, 11, becomes 14; trace values 9 and 10 are not produced by this mapping.
  if (value >= 8 && value <= 11)
    return value + 3;
  return 0;
}

// One "LatencyInfo.Flow" slice of the flow `trace_id`, begun and ended at
// once, carrying the trace id (and `step` when given).
void EmitFlow(const unsigned char* category,
              int64_t trace_id,
              FlowDirection direction,
              std::optional<int32_t> step) {
  unsigned int flags = TRACE_EVENT_FLAG_TYPED;
  if (direction == FlowDirection::kIn || direction == FlowDirection::kInOut)
    flags |= TRACE_EVENT_FLAG_FLOW_IN;
  if (direction == FlowDirection::kOut || direction == FlowDirection::kInOut)
    flags |= TRACE_EVENT_FLAG_FLOW_OUT;
  base::trace_event::TraceEvent event = trace_event_internal::MakeEvent(
      TRACE_EVENT_PHASE_COMPLETE, category, kFlowName, trace_event_internal::kGlobalScope,
      trace_event_internal::kNoId, flags);
  // Slices with the same bind id are joined into one flow, which ties the begin, step and end
  // slices of a record together.
  event.bind_id = static_cast<uint64_t>(trace_id);
  {
    // `context` and `info` work on `event` through a pointer, so the block ends their lifetimes
    // before the event is moved into SubmitEvent.
    strandel::EventContext context(&event);
    strandel::TracedDictionary info = context.AddDebugAnnotation("latency_info").WriteDictionary();
    info.Add("trace_id", trace_id);
    if (step)
      info.Add("step", *step);
  }
  trace_event_internal::SubmitEvent(std::move(event));
}

// The flow slice, when its category is being recorded.
void EmitFlowIfEnabled(int64_t trace_id, FlowDirection direction, std::optional<int32_t> step) {
  // The macro declares `trace_event_category_enabled`, the category state that EmitFlow stamps on
  // its event.
  INTERNAL_TRACE_EVENT_IF_ENABLED(
      kFlowCategory, EmitFlow(trace_event_category_enabled, trace_id, direction, step));
}

}  // namespace

LatencyInfo::LatencyInfo() = default;

LatencyInfo::LatencyInfo(wirram::SourceEventType type) : source_event_type_(type) {}

// Sets the flag directly, without going through Terminate, so no end event is emitted.
LatencyInfo::LatencyInfo(int64_t trace_id, bool terminated)
    : trace_id_(trace_id), terminated_(terminated) {}

LatencyInfo::LatencyInfo(const LatencyInfo& other) = default;
// `noexcept` lets a growing std::vector move its records instead of copying their component maps.
LatencyInfo::LatencyInfo(LatencyInfo&& other) noexcept = default;
LatencyInfo& LatencyInfo::operator=(const LatencyInfo& other) = default;
LatencyInfo& LatencyInfo::operator=(LatencyInfo&& other) noexcept = default;
LatencyInfo::~LatencyInfo() = default;

// static
bool LatencyInfo::Verify(const std::vector<LatencyInfo>& latency_info, const char* referring_msg) {
  if (latency_info.size() <= kMaxLatencyInfoNumber)
    return true;
  LOG(ERROR) << referring_msg << ", LatencyInfo vector size " << latency_info.size()
             << " is too big.";
  TRACE_EVENT_INSTANT(kFlowCategory, "LatencyInfo::Verify Fails", "size",
                      static_cast<uint64_t>(latency_info.size()));
  // The list is left as it is; what to do with an oversized one is up to the caller.
  return false;
}

// static
void LatencyInfo::TraceLatencyInfoFlowStep(const std::vector<LatencyInfo>& latency_info,
                                           int32_t step) {
  // Spares the walk over the list when nobody records the category.
  if (!FlowCategoryEnabled())
    return;
  for (const LatencyInfo& info : latency_info) {
    // Only -1 means "no id"; a record with id 0 still gets its step.
    if (info.trace_id() == -1)
      continue;
    EmitFlowIfEnabled(info.trace_id(), FlowDirection::kInOut, step);
  }
}

void LatencyInfo::MergeNewComponentsFrom(const LatencyInfo& other) {
  // The id is taken over before the components, because a merged begin component opens the trace
  // under `trace_id_`.
  if (trace_id_ == -1)
    trace_id_ = other.trace_id_;
  if (ukm_source_id_ == 0)
    ukm_source_id_ = other.ukm_source_id_;
  for (const auto& [type, time] : other.latency_components_) {
    // Going through the add path means that a merged begin component sets `began_` and emits its
    // events. The map is sorted by type, so begin (0) is merged before frame swap (11).
    if (!FindComponent(type, nullptr))
      AddLatencyComponentInternal(type, time, nullptr);
  }
  // Unlike the ids above, these are overwritten even by false or 0. They follow the loop, so the
  // terminated flag of `other` has the last word. The source event type is not merged.
  coalesced_ = other.coalesced_;
  gesture_scroll_id_ = other.gesture_scroll_id_;
  touch_trace_id_ = other.touch_trace_id_;
  terminated_ = other.terminated_;
}

void LatencyInfo::AddLatencyComponentAt(LatencyComponentType component, base::TimeTicks time) {
  AddLatencyComponentInternal(component, time, nullptr);
}

void LatencyInfo::AddLatencyComponent(LatencyComponentType component) {
  AddLatencyComponentInternal(component, base::TimeTicks::Now(), nullptr);
}

void LatencyInfo::AddLatencyComponentWithTraceName(LatencyComponentType component,
                                                   const char* trace_name) {
  AddLatencyComponentInternal(component, base::TimeTicks::Now(), trace_name);
}

void LatencyInfo::AddLatencyComponentInternal(LatencyComponentType component,
                                              base::TimeTicks time,
                                              const char* trace_name) {
  // A second begin (a record that arrived already begun) only stores its
  // timestamp: the record's trace was opened where it began.
  if (component == INPUT_EVENT_LATENCY_BEGIN_RWH_COMPONENT && !began_) {
    // Set whether or not anything is being traced, since Terminate depends on it.
    began_ = true;
    if (RailCategoryEnabled()) {
      base::TimeTicks begin_time;
      // The slice starts at the original time, else the UI time, else now; the `time` passed for
      // the begin component is only stored. A missed lookup leaves `begin_time` untouched for the
      // next one.
      if (!FindComponent(INPUT_EVENT_LATENCY_ORIGINAL_COMPONENT, &begin_time) &&
          !FindComponent(INPUT_EVENT_LATENCY_UI_COMPONENT, &begin_time)) {
        begin_time = base::TimeTicks::Now();
      }
      TRACE_EVENT_BEGIN(kRailCategory, trace_name ? trace_name : "",
                        strandel::Track::Global(static_cast<uint64_t>(trace_id_)), begin_time);
    }
    EmitFlowIfEnabled(trace_id_, FlowDirection::kOut, std::nullopt);
  }

  // Must come before Terminate, which looks up the frame-swap timestamp as the end of the slice.
  latency_components_.insert_or_assign(component, time);

  if (component == INPUT_EVENT_LATENCY_FRAME_SWAP_COMPONENT)
    Terminate();
}

bool LatencyInfo::FindComponent(LatencyComponentType type, base::TimeTicks* output) const {
  auto it = latency_components_.find(type);
  if (it == latency_components_.end())
    return false;
  if (output)
    *output = it->second;
  return true;
}

void LatencyInfo::Terminate() {
  // Terminating twice (a record that arrived terminated) changes nothing.
  if (!began_ || terminated_)
    return;
  terminated_ = true;

  if (RailCategoryEnabled()) {
    base::TimeTicks end_time;
    if (!FindComponent(INPUT_EVENT_LATENCY_FRAME_SWAP_COMPONENT, &end_time))
      end_time = base::TimeTicks::Now();
    // The track must equal the one used at the begin, or the end would not close that slice.
    TRACE_EVENT_END(kRailCategory, strandel::Track::Global(static_cast<uint64_t>(trace_id_)),
                    end_time, [this](strandel::EventContext context) {
                      strandel::TracedDictionary info =
                          context.AddDebugAnnotation("latency_info").WriteDictionary();
                      {
                        // The inner block finishes the array before `info` takes its next key.
                        strandel::TracedArray components = info.AddArray("component_info");
                        for (const auto& [type, time] : latency_components_) {
                          strandel::TracedDictionary entry = components.AppendDictionary();
                          entry.Add("component_type", TraceComponentType(type));
                          entry.Add("time_us", time.since_origin().InMicroseconds());
                        }
                      }
                      // 0 is the default of both ids and stands for none, so the key is left out.
                      if (gesture_scroll_id_ > 0)
                        info.Add("gesture_scroll_id", gesture_scroll_id_);
                      if (touch_trace_id_ > 0)
                        info.Add("touch_trace_id", touch_trace_id_);
                      info.Add("trace_id", trace_id_);
                      info.Add("is_coalesced", coalesced_);
                    });
  }
  EmitFlowIfEnabled(trace_id_, FlowDirection::kIn, std::nullopt);
}

}  // namespace ui
