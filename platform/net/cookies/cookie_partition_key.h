#ifndef NET_COOKIES_COOKIE_PARTITION_KEY_H_
#define NET_COOKIES_COOKIE_PARTITION_KEY_H_

#include <compare>
#include <optional>
#include <string>

#include "base/unguessable_token.h"
#include "net/base/schemeful_site.h"

namespace net {

// The partition a partitioned cookie lives in: the top-level site, with a
// nonce for a transient partition. The from-script key stands for "the
// partition of the script's own context", resolved later.
//
// Keys are totally ordered: from-script keys after every other, then by
// site, then no nonce before any nonce, then by nonce.
class CookiePartitionKey {
 public:
  // The key of a default-constructed (opaque) site, without nonce.
  CookiePartitionKey();
  CookiePartitionKey(const CookiePartitionKey&);
  CookiePartitionKey(CookiePartitionKey&&) noexcept;
  CookiePartitionKey& operator=(const CookiePartitionKey&);
  CookiePartitionKey& operator=(CookiePartitionKey&&) noexcept;
  ~CookiePartitionKey();

  static CookiePartitionKey FromUrlForTesting(
      const GURL& url,
      std::optional<base::UnguessableToken> nonce = std::nullopt);
  // Rebuilds a received key from its parts.
  static CookiePartitionKey FromWire(const SchemefulSite& site,
                                     std::optional<base::UnguessableToken> nonce);
  static CookiePartitionKey FromScript();

  const SchemefulSite& site() const { return site_; }
  const std::optional<base::UnguessableToken>& nonce() const { return nonce_; }
  bool from_script() const { return from_script_; }
  std::string ToDebugString() const;

  // All from-script keys are equal (their site is an opaque placeholder).
  friend bool operator==(const CookiePartitionKey& a, const CookiePartitionKey& b);
  friend bool operator<(const CookiePartitionKey& a, const CookiePartitionKey& b);

 private:
  SchemefulSite site_;
  std::optional<base::UnguessableToken> nonce_;
  bool from_script_ = false;
};

}  // namespace net

#endif  // NET_COOKIES_COOKIE_PARTITION_KEY_H_
