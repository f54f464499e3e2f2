/*
 * Decodes the scheme, host and port of a received url::SchemeHostPort, refusing whatever would not
 * form a valid triple; |out| is written just before a true return.
 */
#include "url/wirram/scheme_host_port_wirram_traits.h"

#include "url/wirram/scheme_host_port.wirram.h"

namespace wirra {

// static
bool StructTraits<url::wirram::SchemeHostPortDataView, url::SchemeHostPort>::Read(
    url::wirram::SchemeHostPortDataView data,
    url::SchemeHostPort* out) {
  std::string scheme, host;
  if (!data.ReadScheme(&scheme) || !data.ReadHost(&host))
    return false;
  // Tested ahead of IsValidInput(), so that an invalid triple survives a round trip.
  if (scheme.empty() && host.empty() && data.port() == 0) {
    *out = url::SchemeHostPort();
    return true;
  }
  if (!url::SchemeHostPort::IsValidInput(scheme, host, data.port()))
    return false;
  url::SchemeHostPort triple(std::move(scheme), std::move(host), data.port());
  // Valid input that is not canonical comes out invalid.
  if (!triple.IsValid())
    return false;
  *out = std::move(triple);
  return true;
}

}  // namespace wirra
