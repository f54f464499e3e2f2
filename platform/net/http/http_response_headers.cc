/*
 * Turns raw response text into a status line, a code and ordered name-value pairs, and back into
 * text. TryParse consumes one line at a time, the first as the status line and the rest as
 * headers, and gives up on the whole input at the first malformed line. Repeated names stay as
 * separate pairs.
 */
#include "net/http/http_response_headers.h"

#include "base/strings/string_util.h"

namespace net {

namespace {

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

// Bytes from 0x80 up fail in either signedness of char: negative values miss the lower bound,
// positive ones the upper. Space fails too, so "Name : x" is rejected.
bool IsTokenChar(char c) {
  return c > 0x20 && c < 0x7f && c != ':';
}

// "HTTP/d.d ddd[ reason]"; the code, or -1.
int ParseStatusLine(std::string_view line) {
  // The length test must come first, since it makes the fixed indexes below valid; "HTTP/1.1 200"
  // is exactly 12 characters.
  if (line.size() < 12 || line.substr(0, 5) != "HTTP/" || line[6] != '.' || line[8] != ' ')
    return -1;
  if (line[5] < '0' || line[5] > '9' || line[7] < '0' || line[7] > '9')
    return -1;
  int code = 0;
  for (size_t i = 9; i < 12; ++i) {
    if (line[i] < '0' || line[i] > '9')
      return -1;
    code = code * 10 + (line[i] - '0');
  }
  if (line.size() > 12 && line[12] != ' ')
    return -1;
  // Three digits can still be too small: "099" gives 99 and is refused.
  return code >= 100 ? code : -1;
}

}  // namespace

HttpResponseHeaders::HttpResponseHeaders() = default;
HttpResponseHeaders::~HttpResponseHeaders() = default;

// static
scoped_refptr<HttpResponseHeaders> HttpResponseHeaders::TryParse(std::string_view raw) {
  auto headers = base::WrapRefCounted(new HttpResponseHeaders());
  bool first = true;
  // Testing first as well sends empty input through the loop once, where the status line check
  // rejects it.
  while (!raw.empty() || first) {
    size_t end = raw.find('\n');
    std::string_view line = raw.substr(0, end);
    raw = end == std::string_view::npos ? std::string_view() : raw.substr(end + 1);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    // One trailing carriage return is already gone, so any left is inside the line and rejects the
    // input.
    if (line.find('\r') != std::string_view::npos || line.find('\0') != std::string_view::npos)
      return nullptr;
    if (first) {
      headers->response_code_ = ParseStatusLine(line);
      if (headers->response_code_ < 0)
        return nullptr;
      headers->status_line_ = std::string(line);
      first = false;
      continue;
    }
    // A blank line is skipped and does not end the headers; lines after it are still parsed.
    if (line.empty())
      continue;
    size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0)
      return nullptr;
    std::string_view name = line.substr(0, colon);
    for (char c : name) {
      if (!IsTokenChar(c))
        return nullptr;
    }
    headers->lines_.emplace_back(std::string(name), std::string(TrimSpaces(line.substr(colon + 1))));
  }
  return headers;
}

std::optional<std::string> HttpResponseHeaders::GetHeader(std::string_view name) const {
  for (const auto& [key, value] : lines_) {
    if (base::EqualsCaseInsensitiveASCII(key, name))
      return value;
  }
  return std::nullopt;
}

std::string HttpResponseHeaders::ToRawString() const {
  std::string raw = status_line_;
  for (const auto& [key, value] : lines_) {
    // The newline goes before each header, so the text has no trailing one.
    raw += '\n';
    raw += key;
    raw += ": ";
    raw += value;
  }
  return raw;
}

}  // namespace net
