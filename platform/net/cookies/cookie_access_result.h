/*
 * Bundles what one access check found about a cookie into a plain value that the cookie structs
 * embed and compare.
 */
#ifndef NET_COOKIES_COOKIE_ACCESS_RESULT_H_
#define NET_COOKIES_COOKIE_ACCESS_RESULT_H_

#include "net/cookies/cookie_constants.h"
#include "net/cookies/cookie_inclusion_status.h"

namespace net {

// The outcome of checking one cookie for one access.
struct CookieAccessResult {
  CookieAccessResult() = default;
  // The arguments start with the SameSite result, while the members start with `status`; the
  // initialisers follow the member order, which is the order they run in.
  CookieAccessResult(CookieEffectiveSameSite effective_same_site,
                     CookieInclusionStatus status,
                     CookieAccessSemantics access_semantics,
                     bool is_allowed_to_access_secure_cookies)
      : status(status),
        effective_same_site(effective_same_site),
        access_semantics(access_semantics),
        is_allowed_to_access_secure_cookies(is_allowed_to_access_secure_cookies) {}

  // Compares all four members, so equal statuses alone do not make two results equal.
  friend bool operator==(const CookieAccessResult&, const CookieAccessResult&) = default;

  CookieInclusionStatus status;
  CookieEffectiveSameSite effective_same_site = CookieEffectiveSameSite::UNDEFINED;
  // Until a check fills it in, a result says UNDEFINED and UNKNOWN and denies access to secure
  // cookies.
  CookieAccessSemantics access_semantics = CookieAccessSemantics::UNKNOWN;
  bool is_allowed_to_access_secure_cookies = false;
};

}  // namespace net

#endif  // NET_COOKIES_COOKIE_ACCESS_RESULT_H_
