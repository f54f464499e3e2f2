/*
 * Registers itself as the trace log's sink for its lifetime and keeps the received events in a
 * vector under lock_. A handle is first_handle_ plus the event's index, which lets UpdateDuration
 * find an event again when its end time arrives.
 */
#include "base/test/trace_recorder.h"

#include <utility>

namespace base::test {

TraceRecorder::TraceRecorder(std::string_view filter) {
  trace_event::TraceLog::GetInstance()->SetEnabled(filter, this);
}

TraceRecorder::~TraceRecorder() {
  // Done in the body, before lock_ and events_ are destroyed.
  trace_event::TraceLog::GetInstance()->SetDisabled();
}

std::vector<TraceRecorder::Event> TraceRecorder::events() const {
  AutoLock guard(lock_);
  return events_;
}

std::vector<TraceRecorder::Event> TraceRecorder::GetEventsByName(std::string_view name) const {
  return GetEvents(0, name);
}

std::vector<TraceRecorder::Event> TraceRecorder::GetEvents(char phase, std::string_view name) const {
  AutoLock guard(lock_);
  std::vector<Event> result;
  for (const Event& event : events_) {
    if ((phase == 0 || event.phase == phase) && (name.empty() || event.name == name))
      result.push_back(event);
  }
  return result;
}

// An empty name matches only events with an empty name here, whereas GetEvents treats it as a
// wildcard.
size_t TraceRecorder::CountEvents(std::string_view name) const {
  AutoLock guard(lock_);
  size_t count = 0;
  for (const Event& event : events_)
    count += event.name == name;
  return count;
}

size_t TraceRecorder::size() const {
  AutoLock guard(lock_);
  return events_.size();
}

void TraceRecorder::Clear() {
  AutoLock guard(lock_);
  // Must precede the clear, which resets size(). After three events with handles 1 to 3, the next
  // event gets handle 4.
  first_handle_ += events_.size();
  events_.clear();
}

trace_event::TraceEventHandle TraceRecorder::AddEvent(trace_event::TraceEvent event) {
  AutoLock guard(lock_);
  events_.push_back(std::move(event));
  return first_handle_ + events_.size() - 1;
}

void TraceRecorder::UpdateDuration(trace_event::TraceEventHandle handle, TimeTicks end) {
  AutoLock guard(lock_);
  // The first test also keeps the subtraction from wrapping below zero for handles given out
  // before a Clear.
  if (handle < first_handle_ || handle - first_handle_ >= events_.size())
    return;
  Event& event = events_[handle - first_handle_];
  event.duration = end - event.timestamp;
}

}  // namespace base::test
