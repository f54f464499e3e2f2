/*
 * Sets and clears one crash key, allocated on first use and shared by both calls.
 */
#include "services/network/public/cpp/crash_keys.h"

#include "base/debug/crash_logging.h"

namespace network::debug {
namespace {

base::debug::CrashKeyString* DeserializationKey() {
  // The static is initialized once, even if two threads arrive together, so set and clear work on
  // the same key.
  static base::debug::CrashKeyString* const key = base::debug::AllocateCrashKeyString(
      kDeserializationCrashKey, base::debug::CrashKeySize::Size64);
  return key;
}

}  // namespace

void SetDeserializationCrashKeyString(std::string_view field) {
  base::debug::SetCrashKeyString(DeserializationKey(), field);
}

void ClearDeserializationCrashKeyString() {
  base::debug::ClearCrashKeyString(DeserializationKey());
}

}  // namespace network::debug
