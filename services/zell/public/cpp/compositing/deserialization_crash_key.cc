#include "services/zell/public/cpp/compositing/deserialization_crash_key.h"

#include "base/debug/crash_key_string.h"

namespace zell {

void SetDeserializationCrashKeyString(std::string_view reason) {
  // Constant-initialized and trivially destructible: it lives for the whole
  // process, so a crash report taken at any time can read it.
  static crash_reporter::CrashKeyString<kDeserializationCrashKeySize> key(
      kDeserializationCrashKeyName);
  key.Set(reason);
}

}  // namespace zell
