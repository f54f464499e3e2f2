// The headers of a response: its status line and header lines, in order.

#ifndef NET_HTTP_HTTP_RESPONSE_HEADERS_H_
#define NET_HTTP_HTTP_RESPONSE_HEADERS_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/memory/ref_counted.h"

namespace net {

class HttpResponseHeaders : public base::RefCountedThreadSafe<HttpResponseHeaders> {
 public:
  // Parses |raw|: a status line ("HTTP/<major>.<minor> <code> [reason]") and
  // "name: value" lines, separated by "\n" (a trailing "\r" is dropped).
  // Null when the status line or a header line is malformed.
  static scoped_refptr<HttpResponseHeaders> TryParse(std::string_view raw);

  int response_code() const { return response_code_; }
  const std::string& status_line() const { return status_line_; }
  const std::vector<std::pair<std::string, std::string>>& header_lines() const { return lines_; }
  // The first value of the header |name| (compared without regard to case).
  std::optional<std::string> GetHeader(std::string_view name) const;
  // The status line and header lines joined by "\n", as TryParse takes them.
  std::string ToRawString() const;

 private:
  friend class base::RefCountedThreadSafe<HttpResponseHeaders>;
  HttpResponseHeaders();
  ~HttpResponseHeaders();

  std::string status_line_;
  int response_code_ = 0;
  std::vector<std::pair<std::string, std::string>> lines_;
};

}  // namespace net

#endif  // NET_HTTP_HTTP_RESPONSE_HEADERS_H_
