// Crash keys of the network bindings.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_CRASH_KEYS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_CRASH_KEYS_H_

#include <string_view>

namespace network::debug {

// Name of the key that holds the field a reader last refused.
inline constexpr char kDeserializationCrashKey[] = "network_deserialization";

// Names the field that failed to read. Only the field's name goes into the
// key, never its bytes: certificates, host names, OCSP responses and SCT
// lists say who the user talks to.
void SetDeserializationCrashKeyString(std::string_view field);
void ClearDeserializationCrashKeyString();

}  // namespace network::debug

#endif  // SERVICES_NETWORK_PUBLIC_CPP_CRASH_KEYS_H_
