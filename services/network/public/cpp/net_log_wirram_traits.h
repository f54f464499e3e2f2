#ifndef SERVICES_NETWORK_PUBLIC_CPP_NET_LOG_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_NET_LOG_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "base/files/file.h"
#include "net/log/net_log_capture_mode.h"
#include "services/network/public/wirram/http_cache_backend_file_operations.wirram-shared.h"
#include "services/network/public/wirram/net_log.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

// The net log's enumerations and the file error of the cache's file
// operations. Validation bounds the wire values; the reads still refuse
// anything outside them.

namespace wirra {

template <>
struct EnumTraits<network::wirram::NetLogCaptureMode, net::NetLogCaptureMode> {
  // A native mode this module does not name travels as DEFAULT.
  static network::wirram::NetLogCaptureMode ToWirram(net::NetLogCaptureMode mode) {
    switch (mode) {
      case net::NetLogCaptureMode::kIncludeSensitive:
        return network::wirram::NetLogCaptureMode::INCLUDE_PRIVACY_INFO;
      case net::NetLogCaptureMode::kEverything:
        return network::wirram::NetLogCaptureMode::EVERYTHING;
      default:
        return network::wirram::NetLogCaptureMode::DEFAULT;
    }
  }
  static bool FromWirram(network::wirram::NetLogCaptureMode mode, net::NetLogCaptureMode* out) {
    const uint32_t value = static_cast<uint32_t>(mode);
    if (value > 2)
      return false;
    *out = static_cast<net::NetLogCaptureMode>(value);
    return true;
  }
};

// The wire numbers begin, end, none 0, 1, 2; the library none, begin, end.
template <>
struct EnumTraits<network::wirram::NetLogEventPhase, net::NetLogEventPhase> {
  static network::wirram::NetLogEventPhase ToWirram(net::NetLogEventPhase phase) {
    switch (phase) {
      case net::NetLogEventPhase::BEGIN:
        return network::wirram::NetLogEventPhase::BEGIN;
      case net::NetLogEventPhase::END:
        return network::wirram::NetLogEventPhase::END;
      default:
        return network::wirram::NetLogEventPhase::NONE;
    }
  }
  static bool FromWirram(network::wirram::NetLogEventPhase phase, net::NetLogEventPhase* out) {
    switch (phase) {
      case network::wirram::NetLogEventPhase::BEGIN:
        *out = net::NetLogEventPhase::BEGIN;
        return true;
      case network::wirram::NetLogEventPhase::END:
        *out = net::NetLogEventPhase::END;
        return true;
      case network::wirram::NetLogEventPhase::NONE:
        *out = net::NetLogEventPhase::NONE;
        return true;
    }
    return false;
  }
};

// -16 to 0 as themselves; any other native error travels as FAILED.
template <>
struct EnumTraits<network::wirram::FileError, base::File::Error> {
  static network::wirram::FileError ToWirram(base::File::Error error) {
    const int32_t value = static_cast<int32_t>(error);
    return value >= -16 && value <= 0 ? static_cast<network::wirram::FileError>(value)
                                      : network::wirram::FileError::FAILED;
  }
  static bool FromWirram(network::wirram::FileError error, base::File::Error* out) {
    const int32_t value = static_cast<int32_t>(error);
    if (value < -16 || value > 0)
      return false;
    *out = static_cast<base::File::Error>(value);
    return true;
  }
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_NET_LOG_WIRRAM_TRAITS_H_
