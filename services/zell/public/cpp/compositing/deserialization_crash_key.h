#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_DESERIALIZATION_CRASH_KEY_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_DESERIALIZATION_CRASH_KEY_H_

#include <stddef.h>

#include <string_view>

namespace zell {

// Name and value capacity (bytes) of the crash key that holds why the
// latest compositing value read from the wire was refused.
inline constexpr char kDeserializationCrashKeyName[] = "zell_deserialization";
inline constexpr size_t kDeserializationCrashKeySize = 128;

// Records |reason| (its first 128 bytes) as the deserialization crash key,
// replacing the previous value. Wire readers call it just before refusing.
void SetDeserializationCrashKeyString(std::string_view reason);

}  // namespace zell

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_DESERIALIZATION_CRASH_KEY_H_
