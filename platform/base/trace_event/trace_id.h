/*
 * Turns the kinds of id accepted by the trace macros into one form: a 64-bit value, a flag telling
 * how to read it, and an optional scope name. The conversions to TraceID are implicit, so a macro
 * argument can be a plain number, a pointer or one of the wrappers built by the macros at the end.
 * Exactly one of the three id flags is set on a result.
 */
#ifndef BASE_TRACE_EVENT_TRACE_ID_H_
#define BASE_TRACE_EVENT_TRACE_ID_H_

#include <stdint.h>

#include <type_traits>

#include "base/trace_event/trace_event_flags.h"

namespace trace_event_internal {

// The id of an async, counter, object or flow event. Plain integers and
// pointers give process-local ids (TRACE_EVENT_FLAG_HAS_ID); LocalId and
// GlobalId say so explicitly; WithScope adds a scope name.
class TraceID {
 public:
  class LocalId {
   public:
    template <typename T>
    explicit LocalId(T raw) : raw_(ToRaw(raw)) {}
    uint64_t raw() const { return raw_; }

   private:
    uint64_t raw_;
  };

  class GlobalId {
   public:
    template <typename T>
    explicit GlobalId(T raw) : raw_(ToRaw(raw)) {}
    uint64_t raw() const { return raw_; }

   private:
    uint64_t raw_;
  };

  class WithScope {
   public:
    template <typename T>
    WithScope(const char* scope, T raw) : scope_(scope) {
      // A wrapped id is unpacked here to keep its local or global flag. A plain 5 gives raw 5 with
      // TRACE_EVENT_FLAG_HAS_ID.
      if constexpr (std::is_same_v<T, LocalId>) {
        raw_ = raw.raw();
        flags_ = TRACE_EVENT_FLAG_HAS_LOCAL_ID;
      } else if constexpr (std::is_same_v<T, GlobalId>) {
        raw_ = raw.raw();
        flags_ = TRACE_EVENT_FLAG_HAS_GLOBAL_ID;
      } else {
        raw_ = ToRaw(raw);
      }
    }
    const char* scope() const { return scope_; }
    uint64_t raw() const { return raw_; }
    unsigned int flags() const { return flags_; }

   private:
    // Borrowed, not copied: the string must outlive this object and the TraceID made from it.
    const char* scope_;
    uint64_t raw_ = 0;
    unsigned int flags_ = TRACE_EVENT_FLAG_HAS_ID;
  };

  // Limits this constructor to integers, enums and pointers, so the wrapper classes reach their
  // own overloads and a floating-point id does not compile.
  template <typename T, typename = std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T> ||
                                                    std::is_pointer_v<T>>>
  TraceID(T raw) : raw_(ToRaw(raw)), flags_(TRACE_EVENT_FLAG_HAS_ID) {}  // NOLINT
  TraceID(LocalId id) : raw_(id.raw()), flags_(TRACE_EVENT_FLAG_HAS_LOCAL_ID) {}  // NOLINT
  TraceID(GlobalId id) : raw_(id.raw()), flags_(TRACE_EVENT_FLAG_HAS_GLOBAL_ID) {}  // NOLINT
  TraceID(WithScope id) : raw_(id.raw()), scope_(id.scope()), flags_(id.flags()) {}  // NOLINT

  uint64_t raw_id() const { return raw_; }
  const char* scope() const { return scope_; }
  unsigned int id_flags() const { return flags_; }

 private:
  // Negative integers are sign-extended, so -1 becomes 0xffffffffffffffff.
  template <typename T>
  static uint64_t ToRaw(T raw) {
    if constexpr (std::is_pointer_v<T>)
      return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(raw));
    else
      return static_cast<uint64_t>(raw);
  }

  uint64_t raw_;
  const char* scope_ = nullptr;
  unsigned int flags_;
};

}  // namespace trace_event_internal

#define TRACE_ID_LOCAL(id) ::trace_event_internal::TraceID::LocalId(id)
#define TRACE_ID_GLOBAL(id) ::trace_event_internal::TraceID::GlobalId(id)
#define TRACE_ID_WITH_SCOPE(scope, id) ::trace_event_internal::TraceID::WithScope(scope, id)

#endif  // BASE_TRACE_EVENT_TRACE_ID_H_
