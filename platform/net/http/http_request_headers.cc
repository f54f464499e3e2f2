/*
 * Stores request headers in a vector and finds them by linear, case-insensitive search. Reads,
 * updates and removals share Find, whose end iterator means the name is absent. SetHeader appends
 * only after a failed search, which keeps names unique regardless of ASCII case.
 */
#include "net/http/http_request_headers.h"

#include <algorithm>

#include "base/strings/string_util.h"

namespace net {

using base::EqualsCaseInsensitiveASCII;

HttpRequestHeaders::HttpRequestHeaders() = default;
HttpRequestHeaders::HttpRequestHeaders(const HttpRequestHeaders&) = default;
HttpRequestHeaders::HttpRequestHeaders(HttpRequestHeaders&&) noexcept = default;
HttpRequestHeaders& HttpRequestHeaders::operator=(const HttpRequestHeaders&) = default;
HttpRequestHeaders& HttpRequestHeaders::operator=(HttpRequestHeaders&&) noexcept = default;
HttpRequestHeaders::~HttpRequestHeaders() = default;

HttpRequestHeaders::HeaderVector::iterator HttpRequestHeaders::Find(std::string_view key) {
  return std::find_if(headers_.begin(), headers_.end(),
                      [&](const HeaderKeyValuePair& h) { return EqualsCaseInsensitiveASCII(h.key, key); });
}

HttpRequestHeaders::HeaderVector::const_iterator HttpRequestHeaders::Find(
    std::string_view key) const {
  return std::find_if(headers_.begin(), headers_.end(),
                      [&](const HeaderKeyValuePair& h) { return EqualsCaseInsensitiveASCII(h.key, key); });
}

// Returns a copy, so later changes to the headers do not affect it. A header with an empty value
// gives an empty string, not nullopt.
std::optional<std::string> HttpRequestHeaders::GetHeader(std::string_view key) const {
  auto it = Find(key);
  if (it == headers_.end())
    return std::nullopt;
  return it->value;
}

void HttpRequestHeaders::SetHeader(std::string_view key, std::string_view value) {
  auto it = Find(key);
  // Replacing keeps the header's position and its original spelling: setting "accept" after
  // "Accept" changes the value under "Accept".
  if (it != headers_.end())
    it->value = std::string(value);
  else
    headers_.push_back({std::string(key), std::string(value)});
}

void HttpRequestHeaders::RemoveHeader(std::string_view key) {
  auto it = Find(key);
  // Erasing the end iterator is undefined behavior, so an absent name must be skipped here.
  if (it != headers_.end())
    headers_.erase(it);
}

}  // namespace net
