/*
 * Keeps the process-wide list of trace categories and decides which of them record. SetEnabled()
 * parses a filter, installs a sink and recomputes the flag byte of the known categories;
 * SetDisabled() clears them again. Trace points hold the addresses of those bytes, and events that
 * pass the check go through AddTraceEvent() to the sink. The lock guards the category tables, the
 * filter lists and the sink. The upper part of the code turns recorded arguments into text,
 * numbers or JSON.
 */
#include "base/trace_event/trace_log.h"

#include <stdio.h>

#include <atomic>
#include <utility>

#include "base/check.h"
#include "base/json/string_escape.h"
#include "base/strings/pattern.h"
#include "base/strings/string_util.h"
#include "base/trace_event/strandel/traced_value.h"
#include "base/trace_event/trace_event_flags.h"

namespace base::trace_event {

namespace {

constexpr std::string_view kDisabledByDefaultPrefix = "disabled-by-default-";

// Returns trimmed, non-empty pieces, so "a, ,b" gives "a" and "b". The views point into the given
// text, which must outlive them.
std::vector<std::string_view> SplitCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // With no comma left, end is text.size(), start moves one past it and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view part = TrimWhitespaceASCII(text.substr(start, end - start), TRIM_ALL);
    if (!part.empty())
      parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

}  // namespace

std::atomic<bool> TraceLog::g_tracing_active{false};

// TraceArg / TraceEvent -------------------------------------------------------

std::string TraceArg::ToJson() const {
  switch (type) {
    case Type::kBool:
      return bool_value ? "true" : "false";
    case Type::kInt:
      return std::to_string(int_value);
    case Type::kUint:
      return std::to_string(uint_value);
    case Type::kDouble:
      return strandel::TracedValueToJson(double_value);
    case Type::kString:
      return GetQuotedJSONString(string_value);
    case Type::kPointer: {
      char buffer[32];
      // Quoted because JSON has no hexadecimal numbers. The longest result is 20 characters plus
      // the terminator, which fits the buffer.
      snprintf(buffer, sizeof(buffer), "\"0x%llx\"", static_cast<unsigned long long>(uint_value));
      return buffer;
    }
    case Type::kJson:
      return string_value;
  }
  return "null";
}

namespace internal {

void SetArgJson(TraceArg* arg, std::string json) {
  arg->type = TraceArg::Type::kJson;
  // An empty string is not a JSON value, so it is replaced by null to keep the enclosing output
  // valid.
  arg->string_value = json.empty() ? std::string("null") : std::move(json);
}

}  // namespace internal

TraceEvent::TraceEvent() = default;
TraceEvent::TraceEvent(TraceEvent&&) = default;
TraceEvent& TraceEvent::operator=(TraceEvent&&) = default;
TraceEvent::TraceEvent(const TraceEvent&) = default;
TraceEvent& TraceEvent::operator=(const TraceEvent&) = default;
TraceEvent::~TraceEvent() = default;

// The first match wins if a name occurs twice. The pointer refers into args and is invalid once
// the event is changed or destroyed.
const TraceArg* TraceEvent::FindArg(std::string_view arg_name) const {
  for (const TraceArg& arg : args) {
    if (arg.name == arg_name)
      return &arg;
  }
  return nullptr;
}

bool TraceEvent::has_id() const {
  return flags & (TRACE_EVENT_FLAG_HAS_ID | TRACE_EVENT_FLAG_HAS_LOCAL_ID |
                  TRACE_EVENT_FLAG_HAS_GLOBAL_ID);
}

char TraceEvent::scope() const {
  // The scope bits are read for instant events alone; other phases report 0.
  if (phase != TRACE_EVENT_PHASE_INSTANT)
    return 0;
  // Other flags may be set too: with HAS_ID and process scope the word is 2 | 4 = 6, and 6 & 12
  // leaves 4, the process scope.
  switch (flags & TRACE_EVENT_FLAG_SCOPE_MASK) {
    case TRACE_EVENT_SCOPE_PROCESS:
      return TRACE_EVENT_SCOPE_NAME_PROCESS;
    case TRACE_EVENT_SCOPE_THREAD:
      return TRACE_EVENT_SCOPE_NAME_THREAD;
    default:
      return TRACE_EVENT_SCOPE_NAME_GLOBAL;
  }
}

std::string TraceEvent::GetArgAsString(std::string_view arg_name) const {
  const TraceArg* arg = FindArg(arg_name);
  if (!arg)
    return std::string();
  // String arguments come back raw; other types come back as JSON text. A missing argument gives
  // an empty string.
  return arg->type == TraceArg::Type::kString ? arg->string_value : arg->ToJson();
}

// Returns 0 for a missing or non-numeric argument, so a caller that must tell this from a real
// zero should use FindArg(). Integers beyond 2^53 may be rounded.
double TraceEvent::GetArgAsNumber(std::string_view arg_name) const {
  const TraceArg* arg = FindArg(arg_name);
  if (!arg)
    return 0;
  switch (arg->type) {
    case TraceArg::Type::kBool:
      return arg->bool_value ? 1 : 0;
    case TraceArg::Type::kInt:
      return static_cast<double>(arg->int_value);
    case TraceArg::Type::kUint:
      return static_cast<double>(arg->uint_value);
    case TraceArg::Type::kDouble:
      return arg->double_value;
    default:
      return 0;
  }
}

// TraceLog --------------------------------------------------------------------

// static
TraceLog* TraceLog::GetInstance() {
  // Never deleted, so flag pointers cached by trace points stay usable until the process exits.
  static TraceLog* instance = new TraceLog();
  return instance;
}

TraceLog::TraceLog() = default;

const unsigned char* TraceLog::GetCategoryGroupEnabled(const char* category_group) {
  CHECK(category_group);
  AutoLock guard(lock_);
  auto it = categories_by_name_.find(std::string_view(category_group));
  if (it != categories_by_name_.end())
    return &it->second->enabled;
  // Callers keep the address of enabled and both maps point at the element, so the container must
  // never move or remove existing entries.
  Category& category = categories_.emplace_back();
  category.name = category_group;
  // A category first seen while tracing is on gets its proper flag at once, without waiting for
  // the next SetEnabled().
  UpdateCategoryLocked(&category);
  categories_by_name_.emplace(category.name, &category);
  categories_by_flag_.emplace(&category.enabled, &category);
  return &category.enabled;
}

// static
const char* TraceLog::GetCategoryGroupName(const unsigned char* category_group_enabled) {
  TraceLog* log = GetInstance();
  AutoLock guard(log->lock_);
  auto it = log->categories_by_flag_.find(category_group_enabled);
  // The name is returned after the lock is released; this relies on categories staying in place
  // with their names unchanged.
  return it == log->categories_by_flag_.end() ? "" : it->second->name.c_str();
}

// A group passes as soon as one of its categories does. An exclusion removes just the category it
// matches: under "*,-zell", the group "zell,excluded" still passes through "excluded".
bool TraceLog::IsCategoryGroupEnabledByFilter(std::string_view category_group) const {
  if (!enabled_.load(std::memory_order_relaxed))
    return false;
  for (std::string_view category : SplitCommas(category_group)) {
    bool excluded = false;
    for (const std::string& pattern : excluded_)
      excluded = excluded || base::MatchPattern(category, pattern);
    if (excluded)
      continue;
    const bool hidden = category.starts_with(kDisabledByDefaultPrefix);
    // With no inclusion patterns, ordinary categories are on by default.
    if (included_.empty() && !hidden)
      return true;
    for (const std::string& pattern : included_) {
      // A disabled-by-default category ignores patterns without that prefix, so "*" cannot turn it
      // on.
      if (hidden && !std::string_view(pattern).starts_with(kDisabledByDefaultPrefix))
        continue;
      if (base::MatchPattern(category, pattern))
        return true;
    }
  }
  return false;
}

// Call with lock_ held, since it reads the filter lists.
void TraceLog::UpdateCategoryLocked(Category* category) {
  unsigned char flags = IsCategoryGroupEnabledByFilter(category->name) ? ENABLED_FOR_RECORDING : 0;
  // Code outside the lock holds this byte's address, so the store has to be atomic.
  std::atomic_ref<unsigned char>(category->enabled).store(flags, std::memory_order_relaxed);
}

// The sink is not owned and must stay alive until SetDisabled(). Starting a second session while
// one is active is fatal.
void TraceLog::SetEnabled(std::string_view filter, TraceEventSink* sink) {
  CHECK(sink);
  AutoLock guard(lock_);
  CHECK(!sink_) << "only one trace sink can be active";
  included_.clear();
  excluded_.clear();
  for (std::string_view pattern : SplitCommas(filter)) {
    // front() needs a non-empty pattern, which SplitCommas() guarantees. "-gpu" is stored as the
    // exclusion "gpu".
    if (pattern.front() == '-')
      excluded_.emplace_back(pattern.substr(1));
    else
      included_.emplace_back(pattern);
  }
  sink_ = sink;
  // Must come before the loop: while enabled_ is false the filter check rejects everything, and
  // the flags would stay 0.
  enabled_.store(true, std::memory_order_relaxed);
  for (Category& category : categories_)
    UpdateCategoryLocked(&category);
  // Set last with release order, so a thread that sees it with an acquire load also sees the
  // updated category flags.
  g_tracing_active.store(true, std::memory_order_release);
}

void TraceLog::SetDisabled() {
  AutoLock guard(lock_);
  g_tracing_active.store(false, std::memory_order_release);
  // Cleared before the loop, which makes the filter check fail and so resets each category's flag
  // to 0.
  enabled_.store(false, std::memory_order_relaxed);
  sink_ = nullptr;
  for (Category& category : categories_)
    UpdateCategoryLocked(&category);
}

TraceEventHandle TraceLog::AddTraceEvent(TraceEvent event) {
  AutoLock guard(lock_);
  // A trace point may have passed its flag check just before SetDisabled(). Such an event is
  // dropped, and handle 0 marks it as not recorded.
  if (!sink_)
    return 0;
  // The sink runs with lock_ held, so it must not call back into TraceLog methods that take the
  // lock.
  return sink_->AddEvent(std::move(event));
}

void TraceLog::UpdateTraceEventDuration(TraceEventHandle handle, TimeTicks end) {
  AutoLock guard(lock_);
  // Handle 0 belongs to an event that was not recorded, so there is nothing to update.
  if (sink_ && handle)
    sink_->UpdateDuration(handle, end);
}

}  // namespace base::trace_event
