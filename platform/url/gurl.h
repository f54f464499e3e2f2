#ifndef URL_GURL_H_
#define URL_GURL_H_

#include <stddef.h>

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "base/trace_event/strandel/traced_value.h"

// A parsed, canonical absolute URL. Parsing follows the URL standard's rules
// for the special schemes (http, https, ws, wss, ftp, file): hosts are
// lowered and checked, IPv4 and IPv6 literals are written canonically,
// default ports are dropped, paths lose their dot segments and unsafe bytes
// are percent-encoded. Other schemes keep an opaque host and either a
// hierarchical or an opaque path. "filesystem:" URLs carry an inner URL.
// Text that is not a valid absolute URL gives an invalid GURL; nothing the
// input holds can make parsing misbehave.
class GURL {
 public:
  GURL();
  explicit GURL(std::string_view url_string);
  GURL(const GURL& other);
  GURL(GURL&& other) noexcept;
  GURL& operator=(const GURL& other);
  GURL& operator=(GURL&& other) noexcept;
  ~GURL();

  bool is_valid() const { return is_valid_; }
  bool is_empty() const { return spec_.empty(); }

  // The canonical text of a valid URL. DCHECKs that the URL is valid and
  // gives the empty string for an invalid one.
  const std::string& spec() const;
  // The canonical text of a valid URL, or the input of an invalid one.
  const std::string& possibly_invalid_spec() const { return spec_; }

  // Components as copies or views into the serialized URL; empty when absent.
  std::string scheme() const { return std::string(scheme_piece()); }
  std::string username() const { return std::string(username_piece()); }
  std::string password() const { return std::string(password_piece()); }
  // IPv6 hosts include their brackets.
  std::string host() const { return std::string(host_piece()); }
  std::string port() const { return std::string(port_piece()); }
  std::string path() const { return std::string(path_piece()); }
  std::string query() const { return std::string(query_piece()); }
  std::string ref() const { return std::string(ref_piece()); }
  std::string_view scheme_piece() const { return Piece(scheme_); }
  std::string_view username_piece() const { return Piece(username_); }
  std::string_view password_piece() const { return Piece(password_); }
  std::string_view host_piece() const { return Piece(host_); }
  std::string_view port_piece() const { return Piece(port_); }
  std::string_view path_piece() const { return Piece(path_); }
  std::string_view query_piece() const { return Piece(query_); }
  std::string_view ref_piece() const { return Piece(ref_); }

  // Host, username, password, port and path count when not empty; query and
  // ref count when their '?' or '#' is present, even if empty.
  bool has_scheme() const { return scheme_.len > 0; }
  bool has_username() const { return username_.len > 0; }
  bool has_password() const { return password_.len > 0; }
  bool has_host() const { return host_.len > 0; }
  bool has_port() const { return port_.len > 0; }
  bool has_path() const { return path_.len > 0; }
  bool has_query() const { return query_.present; }
  bool has_ref() const { return ref_.present; }

  // `lower_ascii_scheme` must be lower case.
  bool SchemeIs(std::string_view lower_ascii_scheme) const;
  bool SchemeIsHTTPOrHTTPS() const;
  bool SchemeIsWSOrWSS() const;
  // https and wss.
  bool SchemeIsCryptographic() const;
  bool SchemeIsFile() const;
  bool SchemeIsFileSystem() const;
  bool SchemeIsBlob() const;
  // A special scheme (with host canonicalisation).
  bool IsStandard() const;
  // "about:blank", with or without query and ref.
  bool IsAboutBlank() const;
  bool IsAboutSrcdoc() const;

  // The explicit port, or url::PORT_UNSPECIFIED.
  int IntPort() const;
  // The explicit port, else the scheme's default, else PORT_UNSPECIFIED.
  int EffectiveIntPort() const;

  bool HostIsIPAddress() const;
  // The host without the brackets of an IPv6 literal.
  std::string HostNoBrackets() const;
  // True when the host is `canonical_domain` or a subdomain of it, ignoring
  // ASCII case and one trailing dot of the host. False for an empty domain
  // and for invalid URLs.
  bool DomainIs(std::string_view canonical_domain) const;

  // Resolves a relative reference against this URL. Invalid when this URL is
  // invalid, when the result is, or when this URL has an opaque path and the
  // reference is more than a fragment.
  GURL Resolve(std::string_view relative) const;

  // The same URL with the path "/" (special schemes) or empty, and without
  // query and ref. An invalid URL gives an invalid one.
  GURL GetWithEmptyPath() const;
  GURL GetWithoutRef() const;

  // The inner URL of a "filesystem:" URL; null for every other URL.
  const GURL* inner_url() const { return inner_url_.get(); }

  size_t EstimateMemoryUsage() const;
  void WriteIntoTrace(strandel::TracedValue context) const;

  friend bool operator==(const GURL& a, const GURL& b) {
    return a.is_valid_ == b.is_valid_ && a.spec_ == b.spec_;
  }
  friend bool operator<(const GURL& a, const GURL& b) { return a.spec_ < b.spec_; }
  friend bool operator>(const GURL& a, const GURL& b) { return b < a; }
  friend bool operator<=(const GURL& a, const GURL& b) { return !(b < a); }
  friend bool operator>=(const GURL& a, const GURL& b) { return !(a < b); }

 private:
  friend class GURLParser;

  struct Component {
    size_t begin = 0;
    size_t len = 0;
    bool present = false;
  };

  std::string_view Piece(const Component& c) const {
    return c.present ? std::string_view(spec_).substr(c.begin, c.len) : std::string_view();
  }
  void Reset();

  std::string spec_;
  bool is_valid_ = false;
  bool host_is_ip_ = false;
  Component scheme_, username_, password_, host_, port_, path_, query_, ref_;
  std::unique_ptr<GURL> inner_url_;
};

std::ostream& operator<<(std::ostream& out, const GURL& url);

template <>
struct std::hash<GURL> {
  size_t operator()(const GURL& url) const {
    return std::hash<std::string>()(url.possibly_invalid_spec());
  }
};

#endif  // URL_GURL_H_
