#ifndef BASE_TRACE_EVENT_STRANDEL_TRACK_EVENT_H_
#define BASE_TRACE_EVENT_STRANDEL_TRACK_EVENT_H_

#include <stdint.h>

#include <string_view>
#include <utility>

#include "base/base_export.h"
#include "base/trace_event/strandel/traced_value.h"
#include "base/trace_event/trace_arguments.h"

namespace base::trace_event {
struct TraceEvent;
}

namespace strandel {

// The event being written by a typed trace macro; handed to the lambda
// argument of TRACE_EVENT and friends.
class BASE_EXPORT EventContext {
 public:
  explicit EventContext(base::trace_event::TraceEvent* event) : event_(event) {}
  EventContext(EventContext&&) = default;
  EventContext(const EventContext&) = delete;
  EventContext& operator=(const EventContext&) = delete;

  // A new argument `name`, to be filled by the caller.
  TracedValue AddDebugAnnotation(std::string_view name);

  template <typename T>
  void AddDebugAnnotation(std::string_view name, T&& value) {
    base::trace_event::TraceArg* arg = NewArg(name);
    base::trace_event::internal::SetTraceArgValue(arg, std::forward<T>(value));
  }

  base::trace_event::TraceEvent* event() const { return event_; }

 private:
  base::trace_event::TraceArg* NewArg(std::string_view name);

  base::trace_event::TraceEvent* event_;
};

// The track (timeline) of a typed event: its id. An event on a track is
// recorded with that id (TRACE_EVENT_FLAG_HAS_LOCAL_ID or _GLOBAL_ID).
class Track {
 public:
  explicit Track(uint64_t id) : uuid_(id) {}
  static Track Global(uint64_t id) {
    Track track(id);
    track.global_ = true;
    return track;
  }
  uint64_t uuid() const { return uuid_; }
  bool is_global() const { return global_; }

 private:
  uint64_t uuid_;
  bool global_ = false;
};

}  // namespace strandel

#endif  // BASE_TRACE_EVENT_STRANDEL_TRACK_EVENT_H_
