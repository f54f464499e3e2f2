/*
 * Turns trace macros into recorded events. A macro first checks the global active flag, then looks
 * up its category flag through a static cache at the call site, and only then evaluates its
 * arguments. The enabled path builds an event with MakeEvent, fills in ids, times and arguments,
 * and hands it to SubmitEvent. Scoped macros submit a complete event on entry and keep its handle
 * in a stack object whose destructor sets the duration. Classic macros take a fixed number of name
 * and value pairs, while typed macros sort their arguments by type at compile time. Both convert
 * values through SetTraceArgValue.
 */
#ifndef BASE_TRACE_EVENT_TRACE_EVENT_H_
#define BASE_TRACE_EVENT_TRACE_EVENT_H_

#include <stdint.h>

#include <atomic>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/base_export.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "base/trace_event/strandel/track_event.h"
#include "base/trace_event/strandel/traced_value.h"
#include "base/trace_event/trace_arguments.h"
#include "base/trace_event/trace_event_flags.h"
#include "base/trace_event/trace_id.h"
#include "base/trace_event/trace_log.h"

// Trace macros. While no recorder is active every macro costs one relaxed
// atomic load and evaluates none of its arguments. Category groups are
// string constants ("zell", "zell,benchmark",
// TRACE_DISABLED_BY_DEFAULT("zell.quads")); each call site looks its group
// up once and then reads its enabled flag.
//
// Argument values may be bools, integers, enums, floating point numbers,
// strings, pointers, std::unique_ptr<ConvertableToTraceFormat> (traced
// values) or any type with a trace form (strandel::WriteIntoTracedValue).

#define TRACE_DISABLED_BY_DEFAULT(name) "disabled-by-default-" name

namespace trace_event_internal {

using base::trace_event::TraceEventHandle;

// Passed as the event id when nothing is matched by id. Scoped flow events pass it too, because
// they carry their id in bind_id instead.
inline constexpr uint64_t kNoId = 0;
// Typed as a const char* so that it can go straight into the scope parameter of MakeEvent. Events
// with an id take their scope from TraceID instead.
inline constexpr const char* kGlobalScope = nullptr;

// Relaxed order gives no ordering with other memory, so a thread may notice a start or stop
// slightly late. This is only the first gate: a true result still leads to the category check.
inline bool IsTracingActive() {
  return base::trace_event::TraceLog::g_tracing_active.load(std::memory_order_relaxed);
}

// Reads the flag byte atomically, as the flag is a plain unsigned char that may change while other
// threads read it. Only the recording bit counts, so a byte with other bits set still gives false.
// The pointer is dereferenced unchecked and must not be null.
inline bool IsCategoryEnabled(const unsigned char* category_group_enabled) {
  return __atomic_load_n(category_group_enabled, __ATOMIC_RELAXED) &
         base::trace_event::TraceLog::ENABLED_FOR_RECORDING;
}

// The cache is the static atomic that the macro declares at its call site, null until filled.
// Macros pass the result directly to IsCategoryEnabled, so it has to be a readable flag byte.
BASE_EXPORT const unsigned char* GetCategory(std::atomic<const unsigned char*>& cache,
                                             const char* category_group);

// A new event of the category group, stamped now on this thread.
BASE_EXPORT base::trace_event::TraceEvent MakeEvent(char phase,
                                                    const unsigned char* category_group_enabled,
                                                    std::string_view name,
                                                    const char* scope,
                                                    uint64_t id,
                                                    unsigned int flags);
// Takes the event by value, and the helpers below move theirs in, so an event must be completely
// filled before this call. The returned handle is what UpdateTraceEventDuration later needs to
// reach the same event.
BASE_EXPORT TraceEventHandle SubmitEvent(base::trace_event::TraceEvent event);

// Ends the recursion of the template below once all pairs are used up, and serves events without
// arguments.
inline void AppendArgs(base::trace_event::TraceEvent*) {}

// Peels one name and value pair off the front and recurses on the rest. For ("a", 1, "b", 2) it
// appends a with 1, then b with 2, then reaches the empty overload. An odd number of arguments
// matches no overload and fails to compile.
template <typename Value, typename... Rest>
void AppendArgs(base::trace_event::TraceEvent* event,
                const char* arg_name,
                Value&& value,
                Rest&&... rest) {
  // The reference is last used before the recursive call, which appends to args again and could
  // move its elements.
  base::trace_event::TraceArg& arg = event->args.emplace_back();
  // A null name is stored as an empty string, since building a std::string from a null pointer is
  // undefined behaviour.
  arg.name = arg_name ? arg_name : "";
  // The value is converted to its recorded form here: strings are copied and trace objects are
  // written out as JSON. Temporaries in the macro arguments therefore need not outlive the
  // statement. A plain pointer is recorded as its address only.
  base::trace_event::internal::SetTraceArgValue(&arg, std::forward<Value>(value));
  AppendArgs(event, std::forward<Rest>(rest)...);
}

// For events whose thread and time are chosen by the caller rather than taken from the current
// thread and clock. The flags are passed on as given, so a caller that wants the time marked as
// explicit has to include that flag.
template <typename... Args>
TraceEventHandle AddTraceEventWithThreadIdAndTimestamp(char phase,
                                                       const unsigned char* category_group_enabled,
                                                       std::string_view name,
                                                       const char* scope,
                                                       uint64_t id,
                                                       uint64_t bind_id,
                                                       base::PlatformThreadId thread_id,
                                                       base::TimeTicks timestamp,
                                                       unsigned int flags,
                                                       Args&&... args) {
  base::trace_event::TraceEvent event =
      MakeEvent(phase, category_group_enabled, name, scope, id, flags);
  // These assignments have to follow MakeEvent, which has already stamped the event with the
  // current thread and time that they replace.
  event.bind_id = bind_id;
  event.thread_id = thread_id;
  event.timestamp = timestamp;
  AppendArgs(&event, std::forward<Args>(args)...);
  return SubmitEvent(std::move(event));
}

// The plain variant, which keeps the thread and time that MakeEvent stamped. The stamp is taken
// before AppendArgs runs, so for a complete event the cost of converting the arguments counts
// towards its duration. Evaluating the argument expressions happens before the call and does not.
template <typename... Args>
TraceEventHandle AddTraceEvent(char phase,
                               const unsigned char* category_group_enabled,
                               std::string_view name,
                               const char* scope,
                               uint64_t id,
                               unsigned int flags,
                               Args&&... args) {
  base::trace_event::TraceEvent event =
      MakeEvent(phase, category_group_enabled, name, scope, id, flags);
  AppendArgs(&event, std::forward<Args>(args)...);
  return SubmitEvent(std::move(event));
}

// Keeps id and bind_id apart: the id goes to MakeEvent, and bind_id names a flow. The scoped
// macros call this with kNoId as the id and the raw value of the flow id as bind_id.
template <typename... Args>
TraceEventHandle AddTraceEventWithBindId(char phase,
                                         const unsigned char* category_group_enabled,
                                         std::string_view name,
                                         const char* scope,
                                         uint64_t id,
                                         uint64_t bind_id,
                                         unsigned int flags,
                                         Args&&... args) {
  base::trace_event::TraceEvent event =
      MakeEvent(phase, category_group_enabled, name, scope, id, flags);
  event.bind_id = bind_id;
  AppendArgs(&event, std::forward<Args>(args)...);
  return SubmitEvent(std::move(event));
}

// Does not add TRACE_EVENT_FLAG_EXPLICIT_TIMESTAMP itself. The macros that call it put that flag
// into `flags`, and a new caller has to do the same.
template <typename... Args>
TraceEventHandle AddTraceEventWithTimestamp(char phase,
                                            const unsigned char* category_group_enabled,
                                            std::string_view name,
                                            const char* scope,
                                            uint64_t id,
                                            base::TimeTicks timestamp,
                                            unsigned int flags,
                                            Args&&... args) {
  base::trace_event::TraceEvent event =
      MakeEvent(phase, category_group_enabled, name, scope, id, flags);
  // Replaces the time stamped by MakeEvent. The thread stays the calling one, even when the time
  // lies in the past.
  event.timestamp = timestamp;
  AppendArgs(&event, std::forward<Args>(args)...);
  return SubmitEvent(std::move(event));
}

// Sets the duration of a complete event to now minus its start.
BASE_EXPORT void UpdateTraceEventDuration(const unsigned char* category_group_enabled,
                                          const char* name,
                                          TraceEventHandle handle);

// Ends a scoped complete event.
class BASE_EXPORT ScopedTracer {
 public:
  // A default tracer is inert. The macro declares it before it knows whether tracing is on, and it
  // stays this way if the checks fail.
  ScopedTracer() = default;
  // A copy would run the destructor twice for one handle and set the duration again at a later
  // time.
  ScopedTracer(const ScopedTracer&) = delete;
  ScopedTracer& operator=(const ScopedTracer&) = delete;
  // Runs on every way out of the scope, including early returns, so the macro needs no closing
  // counterpart.
  ~ScopedTracer() {
    // The pointer is null unless Initialize ran, which the macro does only if the category was
    // enabled on entry. A recording that starts halfway through the scope thus gets no event for
    // it. The state is not checked again here, so the update is also requested when recording has
    // stopped in the meantime. The event is found by its handle, and the name is passed as null.
    if (category_group_enabled_)
      UpdateTraceEventDuration(category_group_enabled_, nullptr, handle_);
  }
  // Called with the handle of an event that is already submitted, because the macro makes the
  // submitting call inside this argument list. Only the duration is still open.
  void Initialize(const unsigned char* category_group_enabled, TraceEventHandle handle) {
    category_group_enabled_ = category_group_enabled;
    handle_ = handle;
  }

 private:
  // Doubles as the marker that an event was begun; null means there is nothing to end.
  const unsigned char* category_group_enabled_ = nullptr;
  // Has a meaning only while category_group_enabled_ is set. The destructor tests that pointer,
  // not this value.
  TraceEventHandle handle_ = 0;
};

// Typed events: optional strandel::Track, optional timestamp, then
// ("name", value) pairs and lambdas taking a strandel::EventContext.
template <typename Name, typename Value, typename... Rest>
void FillTypedArgPair(base::trace_event::TraceEvent* event, Name&& name, Value&& value, Rest&&... rest);

// Ends the typed recursion when no arguments are left. Its declaration precedes the templates so
// that they can call it with just the event.
inline void FillTypedEventImpl(base::trace_event::TraceEvent*) {}

// Takes the first argument, picks a branch by its type at compile time and recurses on the rest.
// For (track, ticks, "n", 5, lambda) it sets the id, sets the time, appends n with 5 and then
// calls the lambda. It works with FillTypedArgPair in mutual recursion, which is why that template
// is declared before this one.
template <typename First, typename... Rest>
void FillTypedEventImpl(base::trace_event::TraceEvent* event, First&& first, Rest&&... rest) {
  using F = std::remove_cvref_t<First>;
  // The type test sees only arguments in a leading position. A Track or TimeTicks that directly
  // follows a name is consumed by FillTypedArgPair as that name's value and does not reach these
  // branches.
  if constexpr (std::is_same_v<F, strandel::Track>) {
    // Replaces the kNoId that AddTypedEvent started with. If several tracks are given, the id of
    // the last one remains.
    event->id = first.uuid();
    // Records whether the id is valid globally or only locally. The flag is added with OR so that
    // the typed flag and any scope flag survive.
    event->flags |= first.is_global() ? TRACE_EVENT_FLAG_HAS_GLOBAL_ID : TRACE_EVENT_FLAG_HAS_LOCAL_ID;
    FillTypedEventImpl(event, std::forward<Rest>(rest)...);
  } else if constexpr (std::is_same_v<F, base::TimeTicks>) {
    // Overrides the time stamped by MakeEvent. Unlike AddTraceEventWithTimestamp, this path sets
    // the explicit timestamp flag itself, so callers of the typed macros have nothing to add.
    event->timestamp = first;
    event->flags |= TRACE_EVENT_FLAG_EXPLICIT_TIMESTAMP;
    FillTypedEventImpl(event, std::forward<Rest>(rest)...);
  } else if constexpr (std::is_invocable_v<First, strandel::EventContext>) {
    // Handles callables that accept a temporary context, taken by value or by const reference. The
    // call happens at once, so a lambda may capture locals by reference. It should not keep the
    // context, since the event is a local of AddTypedEvent that is moved away after filling.
    std::forward<First>(first)(strandel::EventContext(event));
    FillTypedEventImpl(event, std::forward<Rest>(rest)...);
  } else if constexpr (std::is_invocable_v<First, strandel::EventContext&>) {
    // A callable that takes EventContext& cannot bind to a temporary, so it fails the previous
    // test and gets a named context here.
    strandel::EventContext context(event);
    std::forward<First>(first)(context);
    FillTypedEventImpl(event, std::forward<Rest>(rest)...);
  } else {
    // Everything not recognised above is taken as an argument name. For ("a", 1, "b") the pair a
    // and 1 is consumed first, then the lone b arrives with an empty Rest and stops the build with
    // this message instead of a long overload error.
    static_assert(sizeof...(Rest) >= 1, "a typed trace argument name needs a value");
    // Passes the name and the remaining arguments on; the first of those becomes the value,
    // whatever its type.
    FillTypedArgPair(event, std::forward<First>(first), std::forward<Rest>(rest)...);
  }
}

// Consumes exactly one name and its value, then returns to FillTypedEventImpl rather than to
// itself. That is what lets lambdas stand between or after pairs.
template <typename Name, typename Value, typename... Rest>
void FillTypedArgPair(base::trace_event::TraceEvent* event, Name&& name, Value&& value, Rest&&... rest) {
  // As in AppendArgs, the reference must not be used after the recursive call below, which can
  // append more elements.
  base::trace_event::TraceArg& arg = event->args.emplace_back();
  // Accepts names of any type convertible to string_view and copies the text. A name given as a C
  // string has to be non-null, as there is no replacement by an empty name here.
  arg.name = std::string(std::string_view(name));
  // A lambda's own additions and these pairs go into the same event, in the order in which the
  // macro lists them.
  base::trace_event::internal::SetTraceArgValue(&arg, std::forward<Value>(value));
  FillTypedEventImpl(event, std::forward<Rest>(rest)...);
}

// The common path of the typed macros. It starts from defaults for id, scope and time, lets the
// arguments override them, and submits last. The handle matters only to ScopedTypedEvent; the
// begin, end and instant macros drop it.
template <typename Name, typename... Args>
TraceEventHandle AddTypedEvent(char phase,
                               const unsigned char* category_group_enabled,
                               Name&& name,
                               Args&&... args) {
  // The name is passed as a view, so the caller's string only has to live for this call as far as
  // this function is concerned. The typed flag is set from the start, and later code only adds to
  // the flags.
  base::trace_event::TraceEvent event = MakeEvent(phase, category_group_enabled,
                                                  std::string_view(name), kGlobalScope, kNoId,
                                                  TRACE_EVENT_FLAG_TYPED);
  // Typed instant macros have no scope parameter, so the thread scope is filled in here. The
  // numbered instant macros instead pass the scope chosen by their caller as flags.
  if (phase == TRACE_EVENT_PHASE_INSTANT)
    event.flags |= TRACE_EVENT_SCOPE_THREAD;
  // Must come after the defaults above, since a Track or TimeTicks among the arguments overwrites
  // the id or time of the finished event.
  FillTypedEventImpl(&event, std::forward<Args>(args)...);
  return SubmitEvent(std::move(event));
}

// The scoped typed event of TRACE_EVENT.
class ScopedTypedEvent {
 public:
  // Inert until Begin is called, for the same reason as ScopedTracer: the object is declared
  // before the enabled checks.
  ScopedTypedEvent() = default;
  // Two objects with one handle would each set the duration, and the later one would win.
  ScopedTypedEvent(const ScopedTypedEvent&) = delete;
  ScopedTypedEvent& operator=(const ScopedTypedEvent&) = delete;
  // Asks for the duration only if Begin ran. Whether the scope is recorded is decided on entry and
  // not revisited here.
  ~ScopedTypedEvent() {
    if (category_group_enabled_)
      UpdateTraceEventDuration(category_group_enabled_, nullptr, handle_);
  }
  // Submits the complete event immediately with all its arguments, so values and lambdas show the
  // state at the start of the scope. The macro calls it at most once per object; a second call
  // would overwrite the first handle, and that event would get no duration from this object.
  template <typename Name, typename... Args>
  void Begin(const unsigned char* category_group_enabled, Name&& name, Args&&... args) {
    category_group_enabled_ = category_group_enabled;
    handle_ = AddTypedEvent(TRACE_EVENT_PHASE_COMPLETE, category_group_enabled,
                            std::forward<Name>(name), std::forward<Args>(args)...);
  }

 private:
  // Null until Begin, and tested by the destructor to tell whether there is an event to end.
  const unsigned char* category_group_enabled_ = nullptr;
  // Names the event submitted by Begin; not read while the category pointer is null.
  TraceEventHandle handle_ = 0;
};

}  // namespace trace_event_internal

// Internal macros ------------------------------------------------------------

#define INTERNAL_TRACE_EVENT_UID3(a, b) trace_event_unique_##a##b
// The extra level is needed because ## pastes its operands without expanding them. Passing through
// here turns __LINE__ into its number first; pasting directly would give every call site the same
// name ending in __LINE__.
#define INTERNAL_TRACE_EVENT_UID2(a, b) INTERNAL_TRACE_EVENT_UID3(a, b)
#define INTERNAL_TRACE_EVENT_UID(name_prefix) INTERNAL_TRACE_EVENT_UID2(name_prefix, __LINE__)

// The leading :: lets the macro work inside any namespace, even one with a nested namespace of the
// same name.
#define TRACE_EVENT_API_TRACING_ACTIVE() (::trace_event_internal::IsTracingActive())
// Goes to the TraceLog on each use. The event macros use the cached lookup through GetCategory
// instead.
#define TRACE_EVENT_API_GET_CATEGORY_GROUP_ENABLED(category_group) \
  ::base::trace_event::TraceLog::GetInstance()->GetCategoryGroupEnabled(category_group)
#define TRACE_EVENT_API_CURRENT_THREAD_ID (::base::PlatformThread::CurrentId())
// Gives a base::TimeTicks, the type that the timestamp macros below expect.
#define TRACE_TIME_TICKS_NOW() (::base::TimeTicks::Now())

// Declares two variables, so it needs a block of its own and a semicolon from its user. The static
// exists once per call site and starts from a constant null; it is atomic because several threads
// can reach the site at once. As the lookup is cached, the category group must be the same string
// on each pass: a value that changes at run time would keep using the flag found first.
#define INTERNAL_TRACE_EVENT_GET_CATEGORY_INFO(category_group)                              \
  static std::atomic<const unsigned char*> INTERNAL_TRACE_EVENT_UID(atomic){nullptr};       \
  const unsigned char* INTERNAL_TRACE_EVENT_UID(category_group_enabled) =                   \
      ::trace_event_internal::GetCategory(INTERNAL_TRACE_EVENT_UID(atomic), category_group)

// Valid only after the macro above in the same expansion, because it reads the variable declared
// there under the line-based name.
#define INTERNAL_TRACE_EVENT_CATEGORY_GROUP_ENABLED() \
  ::trace_event_internal::IsCategoryEnabled(INTERNAL_TRACE_EVENT_UID(category_group_enabled))

// `adder` is called with the category flag pointer and must add the event.
#define INTERNAL_TRACE_EVENT_IF_ENABLED(category_group, ...)          \
  do {                                                                \
    if (TRACE_EVENT_API_TRACING_ACTIVE()) {                           \
      INTERNAL_TRACE_EVENT_GET_CATEGORY_INFO(category_group);         \
      if (INTERNAL_TRACE_EVENT_CATEGORY_GROUP_ENABLED()) {            \
        const unsigned char* trace_event_category_enabled =           \
            INTERNAL_TRACE_EVENT_UID(category_group_enabled);         \
        __VA_ARGS__;                                                  \
      }                                                               \
    }                                                                 \
  } while (0)

// Runs as the body of INTERNAL_TRACE_EVENT_IF_ENABLED, which declares trace_event_category_enabled
// for it. The name and arguments therefore sit inside both checks and are not evaluated while the
// category is off. __VA_OPT__ adds the comma only when there are arguments.
#define INTERNAL_TRACE_EVENT_ADD(phase, category_group, name, flags, ...)                     \
  INTERNAL_TRACE_EVENT_IF_ENABLED(                                                           \
      category_group,                                                                        \
      ::trace_event_internal::AddTraceEvent(phase, trace_event_category_enabled, name,       \
                                            ::trace_event_internal::kGlobalScope,            \
                                            ::trace_event_internal::kNoId,                   \
                                            flags __VA_OPT__(, ) __VA_ARGS__))

// The TraceID is a local inside the guarded block, so the id expression is evaluated once, and
// only if the category is on. Scope, raw id and id flags all come from that one object, which
// keeps them consistent. The semicolon in the macro argument is fine, as the body is pasted as
// statements.
#define INTERNAL_TRACE_EVENT_ADD_WITH_ID(phase, category_group, name, id, flags, ...)         \
  INTERNAL_TRACE_EVENT_IF_ENABLED(                                                           \
      category_group, ::trace_event_internal::TraceID trace_event_trace_id{id};              \
      ::trace_event_internal::AddTraceEvent(                                                 \
          phase, trace_event_category_enabled, name, trace_event_trace_id.scope(),           \
          trace_event_trace_id.raw_id(), (flags) | trace_event_trace_id.id_flags()           \
          __VA_OPT__(, ) __VA_ARGS__))

// Combines the id handling above with a time given by the caller. The explicit timestamp flag is
// added here because AddTraceEventWithTimestamp leaves it to its callers. The timestamp
// expression, too, is evaluated only when the category is enabled.
#define INTERNAL_TRACE_EVENT_ADD_WITH_ID_AND_TIMESTAMP(phase, category_group, name, id,       \
                                                       timestamp, flags, ...)                 \
  INTERNAL_TRACE_EVENT_IF_ENABLED(                                                           \
      category_group, ::trace_event_internal::TraceID trace_event_trace_id{id};              \
      ::trace_event_internal::AddTraceEventWithTimestamp(                                    \
          phase, trace_event_category_enabled, name, trace_event_trace_id.scope(),           \
          trace_event_trace_id.raw_id(), timestamp,                                          \
          (flags) | trace_event_trace_id.id_flags() | TRACE_EVENT_FLAG_EXPLICIT_TIMESTAMP    \
          __VA_OPT__(, ) __VA_ARGS__))

// The version without an id. The parentheses around flags keep an expression such as a conditional
// intact when the timestamp flag is added with OR.
#define INTERNAL_TRACE_EVENT_ADD_WITH_TIMESTAMP(phase, category_group, name, timestamp,       \
                                                flags, ...)                                  \
  INTERNAL_TRACE_EVENT_IF_ENABLED(                                                           \
      category_group,                                                                        \
      ::trace_event_internal::AddTraceEventWithTimestamp(                                    \
          phase, trace_event_category_enabled, name, ::trace_event_internal::kGlobalScope,   \
          ::trace_event_internal::kNoId, timestamp,                                          \
          (flags) | TRACE_EVENT_FLAG_EXPLICIT_TIMESTAMP __VA_OPT__(, ) __VA_ARGS__))

// A complete event from here to the end of the enclosing scope.
#define INTERNAL_TRACE_EVENT_ADD_SCOPED_WITH_FLOW(category_group, name, bind_id, flow_flags,  \
                                                  ...)                                        \
  ::trace_event_internal::ScopedTracer INTERNAL_TRACE_EVENT_UID(tracer);                      \
  if (TRACE_EVENT_API_TRACING_ACTIVE()) {                                                     \
    INTERNAL_TRACE_EVENT_GET_CATEGORY_INFO(category_group);                                   \
    if (INTERNAL_TRACE_EVENT_CATEGORY_GROUP_ENABLED()) {                                      \
      ::trace_event_internal::TraceID trace_event_bind_id{bind_id};                           \
      INTERNAL_TRACE_EVENT_UID(tracer).Initialize(                                            \
          INTERNAL_TRACE_EVENT_UID(category_group_enabled),                                   \
          ::trace_event_internal::AddTraceEventWithBindId(                                    \
              TRACE_EVENT_PHASE_COMPLETE, INTERNAL_TRACE_EVENT_UID(category_group_enabled),   \
              name, trace_event_bind_id.scope(), ::trace_event_internal::kNoId,               \
              trace_event_bind_id.raw_id(),                                                   \
              static_cast<unsigned int>(flow_flags) | trace_event_bind_id.id_flags()          \
              __VA_OPT__(, ) __VA_ARGS__));                                                   \
    }                                                                                         \
  }                                                                                           \
  do {                                                                                        \
  } while (0)

// A plain scoped event is a flow event with bind id 0 and no flow flags, so both kinds share one
// expansion. The tracer is declared outside the enabled check so that it lives until the enclosing
// scope ends. For that reason the macro is several statements and cannot be the unbraced body of
// an if.
#define INTERNAL_TRACE_EVENT_ADD_SCOPED(category_group, name, ...)                   \
  INTERNAL_TRACE_EVENT_ADD_SCOPED_WITH_FLOW(category_group, name, 0, TRACE_EVENT_FLAG_NONE \
                                            __VA_OPT__(, ) __VA_ARGS__)

// Scoped (complete) events ---------------------------------------------------

#define TRACE_EVENT0(category_group, name) INTERNAL_TRACE_EVENT_ADD_SCOPED(category_group, name)
// The argument is evaluated on entry to the scope. A variable that changes later in the scope is
// recorded with its value at this line.
#define TRACE_EVENT1(category_group, name, arg1_name, arg1_val) \
  INTERNAL_TRACE_EVENT_ADD_SCOPED(category_group, name, arg1_name, arg1_val)
// Both pairs go into the same event, in the order given.
#define TRACE_EVENT2(category_group, name, arg1_name, arg1_val, arg2_name, arg2_val) \
  INTERNAL_TRACE_EVENT_ADD_SCOPED(category_group, name, arg1_name, arg1_val, arg2_name, arg2_val)

// A scoped event bound to the flow `bind_id` (TRACE_EVENT_FLAG_FLOW_IN and/or
// TRACE_EVENT_FLAG_FLOW_OUT in `flow_flags`).
#define TRACE_EVENT_WITH_FLOW0(category_group, name, bind_id, flow_flags) \
  INTERNAL_TRACE_EVENT_ADD_SCOPED_WITH_FLOW(category_group, name, bind_id, flow_flags)
// Scopes that use the same bind_id carry the same raw flow id, which is what links them; the flags
// give the direction. The event's own id stays kNoId.
#define TRACE_EVENT_WITH_FLOW1(category_group, name, bind_id, flow_flags, arg1_name, arg1_val) \
  INTERNAL_TRACE_EVENT_ADD_SCOPED_WITH_FLOW(category_group, name, bind_id, flow_flags, arg1_name, \
                                            arg1_val)
// bind_id, flow_flags and both values are evaluated only while the category is enabled.
#define TRACE_EVENT_WITH_FLOW2(category_group, name, bind_id, flow_flags, arg1_name, arg1_val, \
                               arg2_name, arg2_val)                                            \
  INTERNAL_TRACE_EVENT_ADD_SCOPED_WITH_FLOW(category_group, name, bind_id, flow_flags, arg1_name, \
                                            arg1_val, arg2_name, arg2_val)

// Begin / end / instant ------------------------------------------------------

#define TRACE_EVENT_BEGIN0(category_group, name) \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_BEGIN, category_group, name, TRACE_EVENT_FLAG_NONE)
// Nothing closes this slice automatically, so each path out of the code has to reach a matching
// end. Begin and end check the category separately: if recording starts between them, only the end
// is recorded, and if it stops between them, only the begin.
#define TRACE_EVENT_BEGIN1(category_group, name, arg1_name, arg1_val)                           \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_BEGIN, category_group, name, TRACE_EVENT_FLAG_NONE, \
                           arg1_name, arg1_val)
// The values are those at the beginning; results known only later belong on the end macro.
#define TRACE_EVENT_BEGIN2(category_group, name, arg1_name, arg1_val, arg2_name, arg2_val)       \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_BEGIN, category_group, name, TRACE_EVENT_FLAG_NONE, \
                           arg1_name, arg1_val, arg2_name, arg2_val)
// Submits a separate event with its own time stamp. It does not look up or change the event made
// by the begin macro.
#define TRACE_EVENT_END0(category_group, name) \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_END, category_group, name, TRACE_EVENT_FLAG_NONE)
// Useful for a result that exists only once the work is done, such as a count or a status.
#define TRACE_EVENT_END1(category_group, name, arg1_name, arg1_val)                           \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_END, category_group, name, TRACE_EVENT_FLAG_NONE, \
                           arg1_name, arg1_val)
// The arguments belong to the end event and are stored apart from those given at the beginning.
#define TRACE_EVENT_END2(category_group, name, arg1_name, arg1_val, arg2_name, arg2_val)       \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_END, category_group, name, TRACE_EVENT_FLAG_NONE, \
                           arg1_name, arg1_val, arg2_name, arg2_val)

#define TRACE_EVENT_INSTANT0(category_group, name, scope) \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_INSTANT, category_group, name, scope)
// The scope is passed where the other macros pass flags, so it must be one of the
// TRACE_EVENT_SCOPE_ flag values and not a string.
#define TRACE_EVENT_INSTANT1(category_group, name, scope, arg1_name, arg1_val) \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_INSTANT, category_group, name, scope, arg1_name, arg1_val)
#define TRACE_EVENT_INSTANT2(category_group, name, scope, arg1_name, arg1_val, arg2_name, arg2_val) \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_INSTANT, category_group, name, scope, arg1_name,     \
                           arg1_val, arg2_name, arg2_val)
// Callers give scope before timestamp, while the internal macro takes the timestamp first and the
// scope as its flags. The swap here is intended.
#define TRACE_EVENT_INSTANT_WITH_TIMESTAMP0(category_group, name, scope, timestamp) \
  INTERNAL_TRACE_EVENT_ADD_WITH_TIMESTAMP(TRACE_EVENT_PHASE_INSTANT, category_group, name, \
                                          timestamp, scope)
// The same swap of scope and timestamp applies; the argument pair comes last in both.
#define TRACE_EVENT_INSTANT_WITH_TIMESTAMP1(category_group, name, scope, timestamp, arg1_name, \
                                            arg1_val)                                          \
  INTERNAL_TRACE_EVENT_ADD_WITH_TIMESTAMP(TRACE_EVENT_PHASE_INSTANT, category_group, name,      \
                                          timestamp, scope, arg1_name, arg1_val)

// Async events (matched by id) --------------------------------------------------

#define TRACE_EVENT_ASYNC_BEGIN0(category_group, name, id)                                  \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_ASYNC_BEGIN, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE)
// Use the same id for begin, steps and end of one operation. The id expression is evaluated anew
// by each macro, so it must give the same value each time, even if the calls are made on different
// threads.
#define TRACE_EVENT_ASYNC_BEGIN1(category_group, name, id, arg1_name, arg1_val)             \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_ASYNC_BEGIN, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE, arg1_name, arg1_val)
#define TRACE_EVENT_ASYNC_BEGIN2(category_group, name, id, arg1_name, arg1_val, arg2_name,  \
                                 arg2_val)                                                  \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_ASYNC_BEGIN, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE, arg1_name, arg1_val, arg2_name,   \
                                   arg2_val)
// Stamped with the thread that makes this call, which need not be the one that began the
// operation.
#define TRACE_EVENT_ASYNC_END0(category_group, name, id)                                  \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_ASYNC_END, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE)
#define TRACE_EVENT_ASYNC_END1(category_group, name, id, arg1_name, arg1_val)             \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_ASYNC_END, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE, arg1_name, arg1_val)
#define TRACE_EVENT_ASYNC_END2(category_group, name, id, arg1_name, arg1_val, arg2_name,  \
                               arg2_val)                                                  \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_ASYNC_END, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE, arg1_name, arg1_val, arg2_name, \
                                   arg2_val)
// The step label is stored as the value of an argument called step, while the event keeps the name
// of the whole operation. Pass the operation's name here, not the name of the step.
#define TRACE_EVENT_ASYNC_STEP_INTO0(category_group, name, id, step)                            \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_ASYNC_STEP_INTO, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE, "step", step)
// Differs from the macro above only in the phase; the label is recorded in the same way.
#define TRACE_EVENT_ASYNC_STEP_PAST0(category_group, name, id, step)                            \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_ASYNC_STEP_PAST, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE, "step", step)
// For an operation whose start was noted earlier as a base::TimeTicks and is reported only now.
// Just the time is replaced; the thread is still the one reporting it.
#define TRACE_EVENT_ASYNC_BEGIN_WITH_TIMESTAMP0(category_group, name, id, timestamp)        \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID_AND_TIMESTAMP(TRACE_EVENT_PHASE_ASYNC_BEGIN, category_group, \
                                                 name, id, timestamp, TRACE_EVENT_FLAG_NONE)
#define TRACE_EVENT_ASYNC_END_WITH_TIMESTAMP0(category_group, name, id, timestamp)        \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID_AND_TIMESTAMP(TRACE_EVENT_PHASE_ASYNC_END, category_group, \
                                                 name, id, timestamp, TRACE_EVENT_FLAG_NONE)
// The step comes before the timestamp in the parameters, but is moved behind it in the expansion,
// as it is recorded as an argument.
#define TRACE_EVENT_ASYNC_STEP_INTO_WITH_TIMESTAMP0(category_group, name, id, step, timestamp) \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID_AND_TIMESTAMP(TRACE_EVENT_PHASE_ASYNC_STEP_INTO,            \
                                                 category_group, name, id, timestamp,          \
                                                 TRACE_EVENT_FLAG_NONE, "step", step)
#define TRACE_EVENT_ASYNC_STEP_PAST_WITH_TIMESTAMP0(category_group, name, id, step, timestamp) \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID_AND_TIMESTAMP(TRACE_EVENT_PHASE_ASYNC_STEP_PAST,            \
                                                 category_group, name, id, timestamp,          \
                                                 TRACE_EVENT_FLAG_NONE, "step", step)

// Nestable async events ---------------------------------------------------------

#define TRACE_EVENT_NESTABLE_ASYNC_BEGIN0(category_group, name, id)                              \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_NESTABLE_ASYNC_BEGIN, category_group, name, \
                                   id, TRACE_EVENT_FLAG_NONE)
// Records the same fields as the plain async begin under a different phase. Begin and end should
// come from the same family, since a plain async end has another phase.
#define TRACE_EVENT_NESTABLE_ASYNC_BEGIN1(category_group, name, id, arg1_name, arg1_val)         \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_NESTABLE_ASYNC_BEGIN, category_group, name, \
                                   id, TRACE_EVENT_FLAG_NONE, arg1_name, arg1_val)
#define TRACE_EVENT_NESTABLE_ASYNC_BEGIN2(category_group, name, id, arg1_name, arg1_val,         \
                                          arg2_name, arg2_val)                                   \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_NESTABLE_ASYNC_BEGIN, category_group, name, \
                                   id, TRACE_EVENT_FLAG_NONE, arg1_name, arg1_val, arg2_name,    \
                                   arg2_val)
// Needs the same id as its begin. TraceID contributes both scope and flags, so passing the id in a
// different form can change more than the raw number.
#define TRACE_EVENT_NESTABLE_ASYNC_END0(category_group, name, id)                              \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_NESTABLE_ASYNC_END, category_group, name, \
                                   id, TRACE_EVENT_FLAG_NONE)
#define TRACE_EVENT_NESTABLE_ASYNC_END1(category_group, name, id, arg1_name, arg1_val)         \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_NESTABLE_ASYNC_END, category_group, name, \
                                   id, TRACE_EVENT_FLAG_NONE, arg1_name, arg1_val)
#define TRACE_EVENT_NESTABLE_ASYNC_END2(category_group, name, id, arg1_name, arg1_val,         \
                                        arg2_name, arg2_val)                                   \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_NESTABLE_ASYNC_END, category_group, name, \
                                   id, TRACE_EVENT_FLAG_NONE, arg1_name, arg1_val, arg2_name,  \
                                   arg2_val)
// Marks a point in time under an id and therefore needs no end. It takes no scope parameter,
// unlike TRACE_EVENT_INSTANT0, and passes no scope flag.
#define TRACE_EVENT_NESTABLE_ASYNC_INSTANT0(category_group, name, id)                 \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_NESTABLE_ASYNC_INSTANT, category_group, \
                                   name, id, TRACE_EVENT_FLAG_NONE)
#define TRACE_EVENT_NESTABLE_ASYNC_INSTANT1(category_group, name, id, arg1_name, arg1_val)      \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_NESTABLE_ASYNC_INSTANT, category_group,    \
                                   name, id, TRACE_EVENT_FLAG_NONE, arg1_name, arg1_val)
#define TRACE_EVENT_NESTABLE_ASYNC_INSTANT2(category_group, name, id, arg1_name, arg1_val,      \
                                            arg2_name, arg2_val)                                \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_NESTABLE_ASYNC_INSTANT, category_group,    \
                                   name, id, TRACE_EVENT_FLAG_NONE, arg1_name, arg1_val,        \
                                   arg2_name, arg2_val)
// Begin and end may mix the timestamped and the plain form, as both record base::TimeTicks values;
// the plain form uses the time of the call.
#define TRACE_EVENT_NESTABLE_ASYNC_BEGIN_WITH_TIMESTAMP0(category_group, name, id, timestamp) \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID_AND_TIMESTAMP(TRACE_EVENT_PHASE_NESTABLE_ASYNC_BEGIN,      \
                                                 category_group, name, id, timestamp,         \
                                                 TRACE_EVENT_FLAG_NONE)
// The argument pair follows the timestamp, which matches the order of the internal macro.
#define TRACE_EVENT_NESTABLE_ASYNC_BEGIN_WITH_TIMESTAMP1(category_group, name, id, timestamp, \
                                                         arg1_name, arg1_val)                 \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID_AND_TIMESTAMP(TRACE_EVENT_PHASE_NESTABLE_ASYNC_BEGIN,      \
                                                 category_group, name, id, timestamp,         \
                                                 TRACE_EVENT_FLAG_NONE, arg1_name, arg1_val)
// The given time is not compared with that of the begin here, so the caller has to keep the end
// from lying before the start.
#define TRACE_EVENT_NESTABLE_ASYNC_END_WITH_TIMESTAMP0(category_group, name, id, timestamp) \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID_AND_TIMESTAMP(TRACE_EVENT_PHASE_NESTABLE_ASYNC_END,      \
                                                 category_group, name, id, timestamp,       \
                                                 TRACE_EVENT_FLAG_NONE)
#define TRACE_EVENT_NESTABLE_ASYNC_END_WITH_TIMESTAMP1(category_group, name, id, timestamp, \
                                                       arg1_name, arg1_val)                 \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID_AND_TIMESTAMP(TRACE_EVENT_PHASE_NESTABLE_ASYNC_END,      \
                                                 category_group, name, id, timestamp,       \
                                                 TRACE_EVENT_FLAG_NONE, arg1_name, arg1_val)
// For a point event noticed after it happened, with the time taken when it occurred.
#define TRACE_EVENT_NESTABLE_ASYNC_INSTANT_WITH_TIMESTAMP0(category_group, name, id, timestamp) \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID_AND_TIMESTAMP(TRACE_EVENT_PHASE_NESTABLE_ASYNC_INSTANT,      \
                                                 category_group, name, id, timestamp,           \
                                                 TRACE_EVENT_FLAG_NONE)

// Flow events -------------------------------------------------------------------

#define TRACE_EVENT_FLOW_BEGIN0(category_group, name, id)                                  \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_FLOW_BEGIN, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE)
// Continues the flow begun with the same id. The label goes into an argument called step, as with
// the async steps.
#define TRACE_EVENT_FLOW_STEP0(category_group, name, id, step)                            \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_FLOW_STEP, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE, "step", step)
// Uses the same phase as the macro below but passes no binding flag.
#define TRACE_EVENT_FLOW_END0(category_group, name, id)                                  \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_FLOW_END, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE)
// Differs from TRACE_EVENT_FLOW_END0 only in the added flag, which asks for the flow to end at the
// slice around this call.
#define TRACE_EVENT_FLOW_END_BIND_TO_ENCLOSING0(category_group, name, id)                \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_FLOW_END, category_group, name, id, \
                                   TRACE_EVENT_FLAG_BIND_TO_ENCLOSING)

// Counters ------------------------------------------------------------------------

#define TRACE_COUNTER1(category_group, name, value)                                          \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_COUNTER, category_group, name,                 \
                           TRACE_EVENT_FLAG_NONE, "value", static_cast<int64_t>(value))
// Puts two series into one event, so both samples share one time. The casts make SetTraceArgValue
// record signed integers: a value of 3.7 is stored as 3, so scale fractions before passing them.
#define TRACE_COUNTER2(category_group, name, value1_name, value1_val, value2_name, value2_val) \
  INTERNAL_TRACE_EVENT_ADD(TRACE_EVENT_PHASE_COUNTER, category_group, name,                   \
                           TRACE_EVENT_FLAG_NONE, value1_name, static_cast<int64_t>(value1_val), \
                           value2_name, static_cast<int64_t>(value2_val))
// Keeps a separate counter per id under one name, for example one per object. The cast to int64_t
// drops fractions here as well.
#define TRACE_COUNTER_ID1(category_group, name, id, value)                                      \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_COUNTER, category_group, name, id,         \
                                   TRACE_EVENT_FLAG_NONE, "value", static_cast<int64_t>(value))

// Objects -------------------------------------------------------------------------

#define TRACE_EVENT_OBJECT_CREATED_WITH_ID(category_group, name, id)                          \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_CREATE_OBJECT, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE)
// The snapshot is turned into its recorded form during the call. With a std::unique_ptr to a
// traced value the JSON is written at once, and a null pointer is recorded as null. The expression
// is evaluated only while the category is on, so building a large snapshot inside the macro costs
// nothing otherwise.
#define TRACE_EVENT_OBJECT_SNAPSHOT_WITH_ID(category_group, name, id, snapshot)                 \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_SNAPSHOT_OBJECT, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE, "snapshot", snapshot)
// Use the same id as for creation and snapshots. If the id is the object's address, record this
// before that address can be reused by a new object.
#define TRACE_EVENT_OBJECT_DELETED_WITH_ID(category_group, name, id)                          \
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_DELETE_OBJECT, category_group, name, id, \
                                   TRACE_EVENT_FLAG_NONE)

// Sets `*ret` to whether the category group is being recorded.
#define TRACE_EVENT_CATEGORY_GROUP_ENABLED(category_group, ret)            \
  do {                                                                    \
    *(ret) = false;                                                       \
    if (TRACE_EVENT_API_TRACING_ACTIVE()) {                               \
      INTERNAL_TRACE_EVENT_GET_CATEGORY_INFO(category_group);             \
      *(ret) = INTERNAL_TRACE_EVENT_CATEGORY_GROUP_ENABLED();             \
    }                                                                     \
  } while (0)

// Typed events --------------------------------------------------------------------
// TRACE_EVENT("cat", "name", ["arg", value]..., [lambda(strandel::EventContext)])
// is a complete event until the end of the scope; TRACE_EVENT_BEGIN /
// TRACE_EVENT_END a slice begun and ended explicitly; TRACE_EVENT_INSTANT an
// instant event on the current thread. A strandel::Track and a
// base::TimeTicks may come first.

#define TRACE_EVENT(category, name, ...)                                                    \
  ::trace_event_internal::ScopedTypedEvent INTERNAL_TRACE_EVENT_UID(scoped_event);          \
  if (TRACE_EVENT_API_TRACING_ACTIVE()) {                                                   \
    INTERNAL_TRACE_EVENT_GET_CATEGORY_INFO(category);                                       \
    if (INTERNAL_TRACE_EVENT_CATEGORY_GROUP_ENABLED()) {                                    \
      INTERNAL_TRACE_EVENT_UID(scoped_event)                                                \
          .Begin(INTERNAL_TRACE_EVENT_UID(category_group_enabled), name __VA_OPT__(, ) __VA_ARGS__); \
    }                                                                                       \
  }                                                                                         \
  do {                                                                                      \
  } while (0)

// Unlike TRACE_EVENT this is a single statement and declares nothing in the surrounding scope, so
// it can stand in an unbraced if. The slice stays open until TRACE_EVENT_END; if a Track is given
// here, pass the same one there.
#define TRACE_EVENT_BEGIN(category, name, ...)                                           \
  INTERNAL_TRACE_EVENT_IF_ENABLED(                                                       \
      category, ::trace_event_internal::AddTypedEvent(TRACE_EVENT_PHASE_BEGIN,           \
                                                      trace_event_category_enabled, name \
                                                      __VA_OPT__(, ) __VA_ARGS__))
// Takes no event name, so everything after the category is an argument. Writing
// TRACE_EVENT_END("cat", "work") makes work an argument name without a value and fails the
// static_assert in FillTypedEventImpl.
#define TRACE_EVENT_END(category, ...)                                                    \
  INTERNAL_TRACE_EVENT_IF_ENABLED(                                                        \
      category, ::trace_event_internal::AddTypedEvent(TRACE_EVENT_PHASE_END,              \
                                                      trace_event_category_enabled, "" \
                                                      __VA_OPT__(, ) __VA_ARGS__))
// Has no scope parameter, as AddTypedEvent adds the thread scope for this phase. When converting
// from TRACE_EVENT_INSTANT0, drop the scope, or it will be treated as an argument name.
#define TRACE_EVENT_INSTANT(category, name, ...)                                         \
  INTERNAL_TRACE_EVENT_IF_ENABLED(                                                       \
      category, ::trace_event_internal::AddTypedEvent(TRACE_EVENT_PHASE_INSTANT,         \
                                                      trace_event_category_enabled, name \
                                                      __VA_OPT__(, ) __VA_ARGS__))

#endif  // BASE_TRACE_EVENT_TRACE_EVENT_H_
