#ifndef NET_COOKIES_COOKIE_CONSTANTS_H_
#define NET_COOKIES_COOKIE_CONSTANTS_H_

namespace net {

enum CookiePriority {
  COOKIE_PRIORITY_LOW = 0,
  COOKIE_PRIORITY_MEDIUM = 1,
  COOKIE_PRIORITY_HIGH = 2
};

// The SameSite attribute as stored; UNSPECIFIED when the cookie named none.
enum class CookieSameSite { UNSPECIFIED = -1, NO_RESTRICTION = 0, LAX_MODE = 1, STRICT_MODE = 2 };

// What a cookie's SameSite rule came to for one access.
enum class CookieEffectiveSameSite {
  NO_RESTRICTION = 0,
  LAX_MODE = 1,
  STRICT_MODE = 2,
  LAX_MODE_ALLOW_UNSAFE = 3,
  UNDEFINED = 4,
};

// The scheme of the URL that set the cookie.
enum class CookieSourceScheme { kUnset = 0, kNonSecure = 1, kSecure = 2 };

enum class CookieAccessSemantics { UNKNOWN = -1, NONLEGACY = 0, LEGACY = 1 };

// Why a cookie changed.
enum class CookieChangeCause {
  INSERTED = 0,
  EXPLICIT = 1,
  UNKNOWN_DELETION = 2,
  OVERWRITE = 3,
  EXPIRED = 4,
  EVICTED = 5,
  EXPIRED_OVERWRITE = 6,
};

}  // namespace net

#endif  // NET_COOKIES_COOKIE_CONSTANTS_H_
