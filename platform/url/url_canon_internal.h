#ifndef URL_URL_CANON_INTERNAL_H_
#define URL_URL_CANON_INTERNAL_H_

#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>

#include "url/url_canon.h"

namespace url::internal {

// Which bytes get percent-encoded in each part of a URL.
enum class EncodeSet { kC0Control, kFragment, kQuery, kSpecialQuery, kPath, kUserinfo };

bool ShouldPercentEncode(uint8_t byte, EncodeSet set);
void AppendPercentEncoded(std::string_view input, EncodeSet set, std::string* out);

// Replaces every valid "%XX" escape with its byte.
std::string PercentDecode(std::string_view input);

// Host of a URL with a non-special scheme: an IPv6 literal, or the text with
// controls and non-ASCII bytes percent-encoded. nullopt when it holds a
// forbidden character or is a malformed IPv6 literal.
std::optional<std::string> CanonicalizeOpaqueHost(std::string_view host,
                                                  CanonHostInfo* info);

}  // namespace url::internal

#endif  // URL_URL_CANON_INTERNAL_H_
