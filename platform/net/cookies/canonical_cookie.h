#ifndef NET_COOKIES_CANONICAL_COOKIE_H_
#define NET_COOKIES_CANONICAL_COOKIE_H_

#include <stdint.h>

#include <memory>
#include <optional>
#include <string>

#include "base/time/time.h"
#include "net/cookies/cookie_access_result.h"
#include "net/cookies/cookie_constants.h"
#include "net/cookies/cookie_partition_key.h"

namespace net {

// One cookie as a store keeps it. Built only through FromStorage, which
// refuses what no store may hold; a default-constructed cookie is only a
// place to read into.
class CanonicalCookie {
 public:
  CanonicalCookie();
  CanonicalCookie(const CanonicalCookie&);
  CanonicalCookie(CanonicalCookie&&) noexcept;
  CanonicalCookie& operator=(const CanonicalCookie&);
  CanonicalCookie& operator=(CanonicalCookie&&) noexcept;
  ~CanonicalCookie();

  // Null when the values do not make a cookie:
  // - `name`, `value`, `domain` or `path` not UTF-8, or holding a control
  //   character (below 0x20, or 0x7F);
  // - `name` holding '=' or ';', `value` holding ';', or both empty;
  // - `domain` empty or holding a space, '/', ':' or ';' (a leading '.'
  //   makes a domain cookie, none a host cookie);
  // - `path` not starting with '/';
  // - a null `creation`, or a non-null `expiry` before it;
  // - a name starting with "__Secure-" without `secure`; one starting with
  //   "__Host-" without `secure`, on a domain cookie or off path "/";
  // - a partition key without `secure`, or a from-script partition key
  //   (it is resolved before a cookie is stored);
  // - `same_party` without `secure`, or with STRICT_MODE;
  // - `source_port` outside -1..65535 (-1: unspecified).
  static std::unique_ptr<CanonicalCookie> FromStorage(
      std::string name,
      std::string value,
      std::string domain,
      std::string path,
      base::Time creation,
      base::Time expiry,
      base::Time last_access,
      base::Time last_update,
      bool secure,
      bool httponly,
      CookieSameSite same_site,
      CookiePriority priority,
      bool same_party,
      std::optional<CookiePartitionKey> partition_key,
      CookieSourceScheme source_scheme,
      int source_port);

  const std::string& Name() const { return name_; }
  const std::string& Value() const { return value_; }
  const std::string& Domain() const { return domain_; }
  const std::string& Path() const { return path_; }
  base::Time CreationDate() const { return creation_date_; }
  base::Time ExpiryDate() const { return expiry_date_; }
  base::Time LastAccessDate() const { return last_access_date_; }
  base::Time LastUpdateDate() const { return last_update_date_; }
  bool IsPersistent() const { return !expiry_date_.is_null(); }
  bool IsExpired(base::Time now) const { return IsPersistent() && expiry_date_ <= now; }
  bool SecureAttribute() const { return secure_; }
  bool IsHttpOnly() const { return httponly_; }
  CookieSameSite SameSite() const { return same_site_; }
  CookiePriority Priority() const { return priority_; }
  bool IsSameParty() const { return same_party_; }
  bool IsPartitioned() const { return partition_key_.has_value(); }
  const std::optional<CookiePartitionKey>& PartitionKey() const { return partition_key_; }
  CookieSourceScheme SourceScheme() const { return source_scheme_; }
  int SourcePort() const { return source_port_; }
  bool IsDomainCookie() const { return !domain_.empty() && domain_[0] == '.'; }

  std::string DebugString() const;

  friend bool operator==(const CanonicalCookie&, const CanonicalCookie&) = default;

 private:
  std::string name_;
  std::string value_;
  std::string domain_;
  std::string path_;
  base::Time creation_date_;
  base::Time expiry_date_;
  base::Time last_access_date_;
  base::Time last_update_date_;
  bool secure_ = false;
  bool httponly_ = false;
  CookieSameSite same_site_ = CookieSameSite::NO_RESTRICTION;
  CookiePriority priority_ = COOKIE_PRIORITY_MEDIUM;
  bool same_party_ = false;
  std::optional<CookiePartitionKey> partition_key_;
  CookieSourceScheme source_scheme_ = CookieSourceScheme::kUnset;
  int source_port_ = -1;
};

// A cookie and how one access judged it.
struct CookieWithAccessResult {
  friend bool operator==(const CookieWithAccessResult&, const CookieWithAccessResult&) = default;

  CanonicalCookie cookie;
  CookieAccessResult access_result;
};

// A cookie, or the cookie line it could not be made from, and how one
// access judged it.
struct CookieAndLineWithAccessResult {
  CookieAndLineWithAccessResult();
  CookieAndLineWithAccessResult(std::optional<CanonicalCookie> cookie,
                                std::string cookie_string,
                                CookieAccessResult access_result);
  CookieAndLineWithAccessResult(const CookieAndLineWithAccessResult&);
  CookieAndLineWithAccessResult(CookieAndLineWithAccessResult&&) noexcept;
  CookieAndLineWithAccessResult& operator=(const CookieAndLineWithAccessResult&);
  CookieAndLineWithAccessResult& operator=(CookieAndLineWithAccessResult&&) noexcept;
  ~CookieAndLineWithAccessResult();

  friend bool operator==(const CookieAndLineWithAccessResult&,
                         const CookieAndLineWithAccessResult&) = default;

  std::optional<CanonicalCookie> cookie;
  std::string cookie_string;
  CookieAccessResult access_result;
};

// One change of a cookie store.
struct CookieChangeInfo {
  CookieChangeInfo();
  CookieChangeInfo(const CanonicalCookie& cookie,
                   CookieAccessResult access_result,
                   CookieChangeCause cause);
  CookieChangeInfo(const CookieChangeInfo&);
  CookieChangeInfo(CookieChangeInfo&&) noexcept;
  CookieChangeInfo& operator=(const CookieChangeInfo&);
  CookieChangeInfo& operator=(CookieChangeInfo&&) noexcept;
  ~CookieChangeInfo();

  friend bool operator==(const CookieChangeInfo&, const CookieChangeInfo&) = default;

  CanonicalCookie cookie;
  CookieAccessResult access_result;
  CookieChangeCause cause = CookieChangeCause::EXPLICIT;
};

}  // namespace net

#endif  // NET_COOKIES_CANONICAL_COOKIE_H_
