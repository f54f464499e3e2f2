#ifndef BASE_TRACE_EVENT_TRACE_LOG_H_
#define BASE_TRACE_EVENT_TRACE_LOG_H_

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/base_export.h"
#include "base/synchronization/lock.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "base/trace_event/trace_arguments.h"

namespace base::trace_event {

// One recorded event.
struct BASE_EXPORT TraceEvent {
  TraceEvent();
  TraceEvent(TraceEvent&&);
  TraceEvent& operator=(TraceEvent&&);
  TraceEvent(const TraceEvent&);
  TraceEvent& operator=(const TraceEvent&);
  ~TraceEvent();

  char phase = 0;
  std::string category;  // The category group as given ("zell,benchmark").
  std::string name;
  // Id of async, counter, object and flow events; see `flags` for its kind.
  uint64_t id = 0;
  std::string id_scope;
  // Flow id of a slice bound to a flow.
  uint64_t bind_id = 0;
  unsigned int flags = 0;
  TimeTicks timestamp;
  // Length of a complete ('X') event, set when it ends.
  TimeDelta duration;
  PlatformThreadId thread_id = 0;
  // A deque, so a slot handed out for one argument stays valid while more
  // are added.
  std::deque<TraceArg> args;

  bool has_id() const;
  // 'g', 'p' or 't' for instant events; 0 for others.
  char scope() const;
  const TraceArg* FindArg(std::string_view arg_name) const;
  bool HasArg(std::string_view arg_name) const { return FindArg(arg_name) != nullptr; }
  // A string argument's text, or the JSON of any other; "" when absent.
  std::string GetArgAsString(std::string_view arg_name) const;
  // Numeric and boolean arguments as a double (0 when absent or other).
  double GetArgAsNumber(std::string_view arg_name) const;
};

using TraceEventHandle = uint64_t;

// Receives the events of the enabled categories.
class BASE_EXPORT TraceEventSink {
 public:
  virtual ~TraceEventSink() = default;
  virtual TraceEventHandle AddEvent(TraceEvent event) = 0;
  virtual void UpdateDuration(TraceEventHandle handle, TimeTicks end) = 0;
};

// The process-wide trace state: the category registry and the sink that
// receives events while tracing is on.
class BASE_EXPORT TraceLog {
 public:
  enum CategoryGroupEnabledFlags : unsigned char {
    ENABLED_FOR_RECORDING = 1 << 0,
  };

  static TraceLog* GetInstance();

  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  // The enabled flag of a category group; the pointer stays valid for the
  // life of the process and its value follows the trace configuration.
  const unsigned char* GetCategoryGroupEnabled(const char* category_group);
  // The group name of a flag pointer from GetCategoryGroupEnabled.
  static const char* GetCategoryGroupName(const unsigned char* category_group_enabled);

  bool IsEnabled() const { return enabled_.load(std::memory_order_relaxed); }

  // Starts recording the categories that `filter` selects into `sink`.
  // `filter` is a comma-separated list of patterns ('*' and '?' wildcards);
  // a leading '-' excludes. A category is on when it matches an included
  // pattern (or when only exclusions are given) and no exclusion.
  // "disabled-by-default-" categories are only selected by patterns that
  // start with "disabled-by-default-". Only one sink at a time.
  void SetEnabled(std::string_view filter, TraceEventSink* sink);
  void SetDisabled();

  // Whether the current configuration selects the group.
  bool IsCategoryGroupEnabledByFilter(std::string_view category_group) const;

  TraceEventHandle AddTraceEvent(TraceEvent event);
  void UpdateTraceEventDuration(TraceEventHandle handle, TimeTicks end);

  // Read by the trace macros first: false means nothing is traced.
  static std::atomic<bool> g_tracing_active;

 private:
  struct Category {
    std::string name;
    unsigned char enabled = 0;
  };

  TraceLog();
  void UpdateCategoryLocked(Category* category);

  mutable Lock lock_;
  std::deque<Category> categories_;
  std::map<std::string, Category*, std::less<>> categories_by_name_;
  std::map<const unsigned char*, const Category*> categories_by_flag_;
  std::vector<std::string> included_;
  std::vector<std::string> excluded_;
  TraceEventSink* sink_ = nullptr;
  std::atomic<bool> enabled_{false};
};

}  // namespace base::trace_event

#endif  // BASE_TRACE_EVENT_TRACE_LOG_H_
