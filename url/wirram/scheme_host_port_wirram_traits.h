#ifndef URL_WIRRAM_SCHEME_HOST_PORT_WIRRAM_TRAITS_H_
#define URL_WIRRAM_SCHEME_HOST_PORT_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <string>

#include "url/scheme_host_port.h"
#include "url/wirram/scheme_host_port.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Read accepts a valid, canonical triple (url::SchemeHostPort::IsValidInput)
// and the empty triple ("", "", 0), which is the invalid one; nothing else.
template <>
struct StructTraits<url::wirram::SchemeHostPortDataView, url::SchemeHostPort> {
  static const std::string& scheme(const url::SchemeHostPort& t) { return t.scheme(); }
  static const std::string& host(const url::SchemeHostPort& t) { return t.host(); }
  static uint16_t port(const url::SchemeHostPort& t) { return t.port(); }

  static bool Read(url::wirram::SchemeHostPortDataView data, url::SchemeHostPort* out);
};

}  // namespace wirra

#endif  // URL_WIRRAM_SCHEME_HOST_PORT_WIRRAM_TRAITS_H_
