#ifndef BASE_TEST_TRACE_RECORDER_H_
#define BASE_TEST_TRACE_RECORDER_H_

#include <stddef.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/synchronization/lock.h"
#include "base/trace_event/trace_log.h"

namespace base::test {

// Records trace events while it lives. `filter` selects the categories as
// TraceLog::SetEnabled describes ("zell,disabled-by-default-zell.quads",
// "*", "-excluded", ...). Only one recorder may exist at a time.
class TraceRecorder : public trace_event::TraceEventSink {
 public:
  using Event = trace_event::TraceEvent;

  explicit TraceRecorder(std::string_view filter = "*");
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;
  ~TraceRecorder() override;

  // Copies of the events so far, in the order they were added.
  std::vector<Event> events() const;
  std::vector<Event> GetEventsByName(std::string_view name) const;
  // The events of `phase` (any phase when 0) and, when not empty, `name`.
  std::vector<Event> GetEvents(char phase, std::string_view name = {}) const;
  size_t CountEvents(std::string_view name) const;
  size_t size() const;
  void Clear();

  // trace_event::TraceEventSink:
  trace_event::TraceEventHandle AddEvent(trace_event::TraceEvent event) override;
  void UpdateDuration(trace_event::TraceEventHandle handle, TimeTicks end) override;

 private:
  mutable Lock lock_;
  std::vector<Event> events_;
  // Handles count from 1; Clear keeps counting so old handles stay inert.
  size_t first_handle_ = 1;
};

}  // namespace base::test

#endif  // BASE_TEST_TRACE_RECORDER_H_
