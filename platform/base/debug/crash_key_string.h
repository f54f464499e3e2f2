#ifndef BASE_DEBUG_CRASH_KEY_STRING_H_
#define BASE_DEBUG_CRASH_KEY_STRING_H_

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/debug/crash_logging.h"

// Crash keys with static storage and a fixed value capacity, as the crash
// reporting client offers them:
//
//   static crash_reporter::CrashKeyString<256> key("ax_tree_error");
//   key.Set(text);
//
// A key joins the process's crash keys on first use and shares them with
// base::debug's keys, so base::debug::GetCrashKeyValue reads it too.
namespace crash_reporter {

template <uint32_t MaxLength>
class CrashKeyString {
 public:
  static_assert(MaxLength > 0, "a crash key must hold at least one byte");

  constexpr explicit CrashKeyString(const char name[]) : name_(name) {}
  CrashKeyString(const CrashKeyString&) = delete;
  CrashKeyString& operator=(const CrashKeyString&) = delete;

  // Stores the first MaxLength bytes of |value|.
  void Set(std::string_view value) { base::debug::SetCrashKeyString(key(), value); }
  void Clear() { base::debug::ClearCrashKeyString(key()); }
  bool is_set() const {
    std::string unused;
    return base::debug::internal::GetCrashKeyStringValue(key_.load(std::memory_order_acquire),
                                                         &unused);
  }
  const char* name() const { return name_; }

  base::debug::CrashKeyString* key() {
    base::debug::CrashKeyString* key = key_.load(std::memory_order_acquire);
    if (!key) {
      // Racing first uses get the same key from the registry.
      key = base::debug::internal::AllocateCrashKeyStringWithCapacity(name_, MaxLength);
      key_.store(key, std::memory_order_release);
    }
    return key;
  }

 private:
  const char* const name_;
  std::atomic<base::debug::CrashKeyString*> key_{nullptr};
};

// Sets a static key for its lifetime, then restores the value it had.
class ScopedCrashKeyString {
 public:
  template <uint32_t MaxLength>
  ScopedCrashKeyString(CrashKeyString<MaxLength>* crash_key, std::string_view value)
      : scoped_(crash_key->key(), value) {}
  ScopedCrashKeyString(const ScopedCrashKeyString&) = delete;
  ScopedCrashKeyString& operator=(const ScopedCrashKeyString&) = delete;

 private:
  base::debug::ScopedCrashKeyString scoped_;
};

// The value a crash report would carry, empty when unset.
inline std::string GetCrashKeyValue(std::string_view name) {
  return base::debug::GetCrashKeyValue(name);
}

}  // namespace crash_reporter

#endif  // BASE_DEBUG_CRASH_KEY_STRING_H_
