/*
 * Connects trace points to the process-wide TraceLog. A category's flag pointer is looked up once
 * and cached, an event is filled in with the current time and thread, and the log passes it to its
 * sink and returns a handle. That handle is used later to set the event's duration.
 */
#include <utility>

#include "base/trace_event/trace_event.h"

namespace trace_event_internal {

const unsigned char* GetCategory(std::atomic<const unsigned char*>& cache,
                                 const char* category_group) {
  // Threads that race here may both miss, which is harmless: the log returns the same pointer for
  // the same name, so they store equal values.
  const unsigned char* flag = cache.load(std::memory_order_acquire);
  if (!flag) {
    flag = base::trace_event::TraceLog::GetInstance()->GetCategoryGroupEnabled(category_group);
    cache.store(flag, std::memory_order_release);
  }
  return flag;
}

base::trace_event::TraceEvent MakeEvent(char phase,
                                        const unsigned char* category_group_enabled,
                                        std::string_view name,
                                        const char* scope,
                                        uint64_t id,
                                        unsigned int flags) {
  base::trace_event::TraceEvent event;
  event.phase = phase;
  event.category = base::trace_event::TraceLog::GetCategoryGroupName(category_group_enabled);
  event.name = std::string(name);
  event.id = id;
  // A null scope leaves id_scope at its default.
  if (scope)
    event.id_scope = scope;
  event.flags = flags;
  event.timestamp = base::TimeTicks::Now();
  event.thread_id = base::PlatformThread::CurrentId();
  return event;
}

TraceEventHandle SubmitEvent(base::trace_event::TraceEvent event) {
  return base::trace_event::TraceLog::GetInstance()->AddTraceEvent(std::move(event));
}

void UpdateTraceEventDuration(const unsigned char* category_group_enabled,
                              const char* name,
                              TraceEventHandle handle) {
  // The end time is read before the call takes the log's lock, so waiting for the lock does not
  // lengthen the duration.
  base::trace_event::TraceLog::GetInstance()->UpdateTraceEventDuration(handle,
                                                                       base::TimeTicks::Now());
}

}  // namespace trace_event_internal
