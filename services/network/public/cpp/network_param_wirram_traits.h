/*
 * Maps three net types to their wire records and back. When a value is written, the getters supply
 * its fields; when one arrives, Read rebuilds the net object from the data view and reports
 * whether that worked. The traits hold no state, so each conversion depends on its argument alone.
 */
#ifndef SERVICES_NETWORK_PUBLIC_CPP_NETWORK_PARAM_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_NETWORK_PARAM_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <string>

#include "net/base/auth.h"
#include "net/dns/resolve_error_info.h"
#include "net/http/http_version.h"
#include "services/network/public/wirram/network_param.wirram-shared.h"
#include "url/wirram/scheme_host_port_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

// Only the challenger (through the scheme-host-port traits) can fail a
// read; versions and resolve errors carry any value.

namespace wirra {

template <>
struct StructTraits<network::wirram::AuthChallengeInfoDataView, net::AuthChallengeInfo> {
  static bool is_proxy(const net::AuthChallengeInfo& a) { return a.is_proxy; }
  // Returned by reference, as are the strings below, so the source object must outlive the use of
  // the result.
  static const url::SchemeHostPort& challenger(const net::AuthChallengeInfo& a) {
    return a.challenger;
  }
  static const std::string& scheme(const net::AuthChallengeInfo& a) { return a.scheme; }
  // The bytes pass as they are; a realm that is not UTF-8 still round-trips.
  static const std::string& realm(const net::AuthChallengeInfo& a) { return a.realm; }
  static const std::string& challenge(const net::AuthChallengeInfo& a) { return a.challenge; }
  static const std::string& path(const net::AuthChallengeInfo& a) { return a.path; }

  static bool Read(network::wirram::AuthChallengeInfoDataView data, net::AuthChallengeInfo* out);
};

template <>
struct StructTraits<network::wirram::HttpVersionDataView, net::HttpVersion> {
  static uint16_t major_value(const net::HttpVersion& v) { return v.major_value(); }
  static uint16_t minor_value(const net::HttpVersion& v) { return v.minor_value(); }
  static bool Read(network::wirram::HttpVersionDataView data, net::HttpVersion* out) {
    *out = net::HttpVersion(data.major_value(), data.minor_value());
    return true;
  }
};

template <>
struct StructTraits<network::wirram::ResolveErrorInfoDataView, net::ResolveErrorInfo> {
  static int32_t error(const net::ResolveErrorInfo& e) { return e.error; }
  static bool is_secure_network_error(const net::ResolveErrorInfo& e) {
    return e.is_secure_network_error;
  }
  // The two fields are not checked against each other: error 0 with the secure flag set reads back
  // just so.
  static bool Read(network::wirram::ResolveErrorInfoDataView data, net::ResolveErrorInfo* out) {
    *out = net::ResolveErrorInfo(data.error(), data.is_secure_network_error());
    return true;
  }
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_NETWORK_PARAM_WIRRAM_TRAITS_H_
