#include "services/zell/public/cpp/compositing/deserialization_crash_key.h"

#include <algorithm>
#include <cstring>

#include "base/debug/crash_key_string.h"
#include "services/zell/public/cpp/compositing/crash_annotations.h"

namespace zell {
namespace {

char g_deserialization_value[kDeserializationCrashKeySize];
constinit mirrost::Annotation g_deserialization_annotation(mirrost::Annotation::Type::kString,
                                                           kDeserializationCrashKeyName,
                                                           g_deserialization_value);

}  // namespace

void SetDeserializationCrashKeyString(std::string_view reason) {
  // Constant-initialized and trivially destructible: it lives for the whole
  // process, so a crash report taken at any time can read it.
  static crash_reporter::CrashKeyString<kDeserializationCrashKeySize> key(
      kDeserializationCrashKeyName);
  key.Set(reason);
  // The same text for the crash client's annotation list.
  const size_t count = std::min(reason.size(), kDeserializationCrashKeySize);
  std::memcpy(g_deserialization_value, reason.data(), count);
  g_deserialization_annotation.SetSize(static_cast<uint32_t>(count));
}

}  // namespace zell
