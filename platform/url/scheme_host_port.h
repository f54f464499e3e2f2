#ifndef URL_SCHEME_HOST_PORT_H_
#define URL_SCHEME_HOST_PORT_H_

#include <stdint.h>

#include <compare>
#include <iosfwd>
#include <string>
#include <string_view>

class GURL;

namespace url {

// A scheme, host and port triple of a special scheme. Valid triples:
//  - http, https, ws, wss, ftp: a non-empty canonical host, any port;
//  - file: an empty or canonical host other than "localhost", port 0.
// A triple that is not already canonical ("HTTP", "A.test", "01.2.3.4")
// makes an invalid, empty SchemeHostPort: nothing is normalised here.
class SchemeHostPort {
 public:
  // The invalid, empty triple.
  SchemeHostPort();
  SchemeHostPort(std::string scheme, std::string host, uint16_t port);
  // From a valid URL of a special scheme (not "filesystem:"); the port is
  // the URL's effective port. Invalid for every other URL.
  explicit SchemeHostPort(const GURL& url);

  SchemeHostPort(const SchemeHostPort&);
  SchemeHostPort(SchemeHostPort&&) noexcept;
  SchemeHostPort& operator=(const SchemeHostPort&);
  SchemeHostPort& operator=(SchemeHostPort&&) noexcept;
  ~SchemeHostPort();

  // Whether a triple would be valid.
  static bool IsValidInput(std::string_view scheme, std::string_view host, uint16_t port);

  bool IsValid() const { return !scheme_.empty(); }

  const std::string& scheme() const { return scheme_; }
  const std::string& host() const { return host_; }
  uint16_t port() const { return port_; }

  // "https://a.test", "https://a.test:8443", "file://"; the default port is
  // left out. The empty string for an invalid triple.
  std::string Serialize() const;
  // Serialize() with the path "/", or an empty GURL when invalid.
  GURL GetURL() const;

  size_t EstimateMemoryUsage() const;

  friend bool operator==(const SchemeHostPort&, const SchemeHostPort&) = default;
  friend std::strong_ordering operator<=>(const SchemeHostPort& a, const SchemeHostPort& b) {
    if (auto c = a.scheme_ <=> b.scheme_; c != 0)
      return c;
    if (auto c = a.host_ <=> b.host_; c != 0)
      return c;
    return a.port_ <=> b.port_;
  }

 private:
  std::string scheme_;
  std::string host_;
  uint16_t port_ = 0;
};

std::ostream& operator<<(std::ostream& out, const SchemeHostPort& scheme_host_port);

}  // namespace url

#endif  // URL_SCHEME_HOST_PORT_H_
