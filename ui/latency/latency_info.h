#ifndef UI_LATENCY_LATENCY_INFO_H_
#define UI_LATENCY_LATENCY_INFO_H_

#include <stdint.h>

#include <vector>

#include "base/containers/flat_map.h"
#include "base/time/time.h"
#include "ui/latency/source_event_type.h"
#include "ui/latency/ui_latency_export.h"

namespace ui {

// The stages an input event passes on its way to the display. The wire
// enumeration of the latency module has the same numbering.
enum LatencyComponentType : int32_t {
  INPUT_EVENT_LATENCY_BEGIN_RWH_COMPONENT = 0,
  INPUT_EVENT_LATENCY_SCROLL_UPDATE_ORIGINAL_COMPONENT = 1,
  INPUT_EVENT_LATENCY_FIRST_SCROLL_UPDATE_ORIGINAL_COMPONENT = 2,
  INPUT_EVENT_LATENCY_ORIGINAL_COMPONENT = 3,
  INPUT_EVENT_LATENCY_UI_COMPONENT = 4,
  INPUT_EVENT_LATENCY_RENDERER_MAIN_COMPONENT = 5,
  INPUT_EVENT_LATENCY_RENDERING_SCHEDULED_MAIN_COMPONENT = 6,
  INPUT_EVENT_LATENCY_RENDERING_SCHEDULED_IMPL_COMPONENT = 7,
  INPUT_EVENT_LATENCY_RENDERER_SWAP_COMPONENT = 8,
  DISPLAY_COMPOSITOR_RECEIVED_FRAME_COMPONENT = 9,
  INPUT_EVENT_GPU_SWAP_BUFFER_COMPONENT = 10,
  INPUT_EVENT_LATENCY_FRAME_SWAP_COMPONENT = 11,
  LATENCY_COMPONENT_TYPE_LAST = INPUT_EVENT_LATENCY_FRAME_SWAP_COMPONENT,
};

// The latency record of one input event: when it passed each stage, and
// the ids that tie it to trace events and to URL-keyed metrics. A plain
// value; lists of records are vectors owned by whoever holds the frame.
//
// A record begins with the begin component and ends with `Terminate` (also
// reached through the frame-swap component). Records can arrive from other
// processes with `began` or `terminated` already set: a second begin only
// stores its timestamp, and terminating a terminated record does nothing,
// so neither can take a process down.
class UI_LATENCY_EXPORT LatencyInfo {
 public:
  // Kept sorted by type; at most one timestamp per type.
  using LatencyMap = base::flat_map<LatencyComponentType, base::TimeTicks>;

  // The most records one list may hold (`Verify`).
  static constexpr size_t kMaxLatencyInfoNumber = 100;

  LatencyInfo();
  explicit LatencyInfo(wirram::SourceEventType type);
  LatencyInfo(int64_t trace_id, bool terminated);
  LatencyInfo(const LatencyInfo& other);
  LatencyInfo(LatencyInfo&& other) noexcept;
  LatencyInfo& operator=(const LatencyInfo& other);
  LatencyInfo& operator=(LatencyInfo&& other) noexcept;
  ~LatencyInfo();

  friend bool operator==(const LatencyInfo& a, const LatencyInfo& b) = default;

  // True when `latency_info` holds at most kMaxLatencyInfoNumber records;
  // otherwise logs an error naming `referring_msg` and returns false.
  static bool Verify(const std::vector<LatencyInfo>& latency_info, const char* referring_msg);

  // One intermediate flow step `step` for each record with a trace id.
  static void TraceLatencyInfoFlowStep(const std::vector<LatencyInfo>& latency_info, int32_t step);

  // Copies, from `other`: its trace id when this record has none, its
  // metrics source when this record has none, every component this record
  // lacks (this record's timestamps win), and its coalesced flag, gesture
  // scroll id, touch trace id and terminated flag.
  void MergeNewComponentsFrom(const LatencyInfo& other);

  // Records `component` at `time`, replacing an earlier timestamp of it.
  // The begin component opens the record's trace; the frame-swap component
  // terminates it.
  void AddLatencyComponentAt(LatencyComponentType component, base::TimeTicks time);
  // The same at the current time.
  void AddLatencyComponent(LatencyComponentType component);
  // The same at the current time; the asynchronous trace event the begin
  // component opens is named `trace_name`.
  void AddLatencyComponentWithTraceName(LatencyComponentType component, const char* trace_name);

  // Whether the record holds `type`; its timestamp into `output` when
  // given.
  bool FindComponent(LatencyComponentType type, base::TimeTicks* output) const;

  // Closes the record. Nothing happens when it never began or is already
  // terminated.
  void Terminate();

  const LatencyMap& latency_components() const { return latency_components_; }
  LatencyMap& latency_components_for_testing() { return latency_components_; }

  int64_t trace_id() const { return trace_id_; }
  void set_trace_id(int64_t trace_id) { trace_id_ = trace_id; }
  int64_t ukm_source_id() const { return ukm_source_id_; }
  void set_ukm_source_id(int64_t id) { ukm_source_id_ = id; }
  bool coalesced() const { return coalesced_; }
  void set_coalesced(bool coalesced) { coalesced_ = coalesced; }
  bool began() const { return began_; }
  bool terminated() const { return terminated_; }
  wirram::SourceEventType source_event_type() const { return source_event_type_; }
  void set_source_event_type(wirram::SourceEventType type) { source_event_type_ = type; }
  int64_t gesture_scroll_id() const { return gesture_scroll_id_; }
  void set_gesture_scroll_id(int64_t id) { gesture_scroll_id_ = id; }
  int64_t touch_trace_id() const { return touch_trace_id_; }
  void set_touch_trace_id(int64_t id) { touch_trace_id_ = id; }

 private:
  // The wire reader sets every field as received.
  friend struct LatencyInfoWireAccess;

  void AddLatencyComponentInternal(LatencyComponentType component,
                                   base::TimeTicks time,
                                   const char* trace_name);

  LatencyMap latency_components_;
  int64_t trace_id_ = -1;
  int64_t ukm_source_id_ = 0;
  bool coalesced_ = false;
  bool began_ = false;
  bool terminated_ = false;
  wirram::SourceEventType source_event_type_ = wirram::SourceEventType::UNKNOWN;
  int64_t gesture_scroll_id_ = 0;
  int64_t touch_trace_id_ = 0;
};

// Gives the wire traits of the record its private fields.
struct LatencyInfoWireAccess {
  static void SetBegan(LatencyInfo* info, bool began) { info->began_ = began; }
  static void SetTerminated(LatencyInfo* info, bool terminated) { info->terminated_ = terminated; }
  static LatencyInfo::LatencyMap& Components(LatencyInfo* info) {
    return info->latency_components_;
  }
};

}  // namespace ui

#endif  // UI_LATENCY_LATENCY_INFO_H_
