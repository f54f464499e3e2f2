#ifndef BASE_DEBUG_CRASH_LOGGING_H_
#define BASE_DEBUG_CRASH_LOGGING_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "base/base_export.h"

namespace base::debug {

// A named value kept in process memory for crash reports. Keys are never
// freed. All functions are thread-safe.
struct CrashKeyString;

// Value capacity in bytes; longer values are cut to it (by bytes, so a
// multi-byte UTF-8 character may be cut).
enum class CrashKeySize {
  Size32 = 32,
  Size64 = 64,
  Size256 = 256,
  Size1024 = 1024,
};

// Allocating a name again returns the existing key, with its first size.
// Null for an empty name.
BASE_EXPORT CrashKeyString* AllocateCrashKeyString(const char name[], CrashKeySize size);

// Both accept a null key and then do nothing.
BASE_EXPORT void SetCrashKeyString(CrashKeyString* crash_key, std::string_view value);
BASE_EXPORT void ClearCrashKeyString(CrashKeyString* crash_key);

// Sets a key for its lifetime; on destruction the key gets back the value it
// had before (or is cleared when it had none).
class BASE_EXPORT ScopedCrashKeyString {
 public:
  ScopedCrashKeyString(CrashKeyString* crash_key, std::string_view value);
  ScopedCrashKeyString(const ScopedCrashKeyString&) = delete;
  ScopedCrashKeyString& operator=(const ScopedCrashKeyString&) = delete;
  ~ScopedCrashKeyString();

 private:
  CrashKeyString* const crash_key_;
  bool had_value_ = false;
  std::string previous_value_;
};

// What a crash report would carry for |name|: empty when the key does not
// exist or is not set.
BASE_EXPORT std::string GetCrashKeyValue(std::string_view name);
BASE_EXPORT bool IsCrashKeySet(std::string_view name);
// Clears every key.
BASE_EXPORT void ClearAllCrashKeysForTesting();

namespace internal {
// A key with any capacity (the static keys of crash_key_string.h).
BASE_EXPORT CrashKeyString* AllocateCrashKeyStringWithCapacity(const char name[],
                                                               size_t capacity);
// The value and whether it is set, read under the keys' lock.
BASE_EXPORT bool GetCrashKeyStringValue(const CrashKeyString* crash_key, std::string* value);
}  // namespace internal

}  // namespace base::debug

#endif  // BASE_DEBUG_CRASH_LOGGING_H_
