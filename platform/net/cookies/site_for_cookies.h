#ifndef NET_COOKIES_SITE_FOR_COOKIES_H_
#define NET_COOKIES_SITE_FOR_COOKIES_H_

#include <string>
#include <utility>

namespace net {

// The site that first-party cookie decisions are made against: a scheme
// and a registrable domain. The default value is the null site, which
// matches nothing.
class SiteForCookies {
 public:
  SiteForCookies() = default;
  SiteForCookies(std::string scheme, std::string registrable_domain)
      : scheme_(std::move(scheme)), registrable_domain_(std::move(registrable_domain)) {}

  bool IsNull() const { return scheme_.empty(); }
  const std::string& scheme() const { return scheme_; }
  const std::string& registrable_domain() const { return registrable_domain_; }

  friend bool operator==(const SiteForCookies& a, const SiteForCookies& b) {
    return a.scheme_ == b.scheme_ && a.registrable_domain_ == b.registrable_domain_;
  }

 private:
  std::string scheme_;
  std::string registrable_domain_;
};

}  // namespace net

#endif  // NET_COOKIES_SITE_FOR_COOKIES_H_
