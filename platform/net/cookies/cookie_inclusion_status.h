#ifndef NET_COOKIES_COOKIE_INCLUSION_STATUS_H_
#define NET_COOKIES_COOKIE_INCLUSION_STATUS_H_

#include <stdint.h>

#include <string>

namespace net {

// Why a cookie was excluded from an access, and what was worth a warning.
// Both sets hold 32 reasons at most, so the 32-bit wire sets carry every
// reason: a reason beyond bit 31 fails to compile rather than being cut off
// on the way to another process.
class CookieInclusionStatus {
 public:
  enum ExclusionReason {
    EXCLUDE_UNKNOWN_ERROR = 0,
    EXCLUDE_HTTP_ONLY,
    EXCLUDE_SECURE_ONLY,
    EXCLUDE_DOMAIN_MISMATCH,
    EXCLUDE_NOT_ON_PATH,
    EXCLUDE_SAMESITE_STRICT,
    EXCLUDE_SAMESITE_LAX,
    EXCLUDE_SAMESITE_UNSPECIFIED_TREATED_AS_LAX,
    EXCLUDE_SAMESITE_NONE_INSECURE,
    EXCLUDE_USER_PREFERENCES,
    EXCLUDE_FAILURE_TO_STORE,
    EXCLUDE_NONCOOKIEABLE_SCHEME,
    EXCLUDE_OVERWRITE_SECURE,
    EXCLUDE_OVERWRITE_HTTP_ONLY,
    EXCLUDE_INVALID_DOMAIN,
    EXCLUDE_INVALID_PREFIX,
    EXCLUDE_INVALID_SAMEPARTY,
    EXCLUDE_INVALID_PARTITIONED,
    EXCLUDE_NAME_VALUE_PAIR_EXCEEDS_MAX_SIZE,
    EXCLUDE_ATTRIBUTE_VALUE_EXCEEDS_MAX_SIZE,
    EXCLUDE_DOMAIN_NON_ASCII,
    EXCLUDE_THIRD_PARTY_BLOCKED_WITHIN_FIRST_PARTY_SET,
    EXCLUDE_PORT_MISMATCH,
    EXCLUDE_SCHEME_MISMATCH,
    EXCLUDE_SHADOWING_DOMAIN,
    EXCLUDE_DISALLOWED_CHARACTER,
    EXCLUDE_THIRD_PARTY_PHASEOUT,
    EXCLUDE_NO_COOKIE_CONTENT,
    NUM_EXCLUSION_REASONS
  };

  enum WarningReason {
    WARN_SAMESITE_UNSPECIFIED_CROSS_SITE_CONTEXT = 0,
    WARN_SAMESITE_NONE_INSECURE,
    WARN_SAMESITE_UNSPECIFIED_LAX_ALLOW_UNSAFE,
    WARN_STRICT_LAX_DOWNGRADE_STRICT_SAMESITE,
    WARN_STRICT_CROSS_DOWNGRADE_STRICT_SAMESITE,
    WARN_STRICT_CROSS_DOWNGRADE_LAX_SAMESITE,
    WARN_LAX_CROSS_DOWNGRADE_STRICT_SAMESITE,
    WARN_LAX_CROSS_DOWNGRADE_LAX_SAMESITE,
    WARN_ATTRIBUTE_VALUE_EXCEEDS_MAX_SIZE,
    WARN_DOMAIN_NON_ASCII,
    WARN_PORT_MISMATCH,
    WARN_SCHEME_MISMATCH,
    WARN_CROSS_SITE_REDIRECT_DOWNGRADE_CHANGES_INCLUSION,
    WARN_TREATED_AS_SAMEPARTY,
    WARN_SAMEPARTY_EXCLUSION_OVERRULED_SAMESITE,
    WARN_SAMEPARTY_INCLUSION_OVERRULED_SAMESITE,
    WARN_SHADOWING_DOMAIN,
    WARN_THIRD_PARTY_PHASEOUT,
    NUM_WARNING_REASONS
  };

  static_assert(NUM_EXCLUSION_REASONS <= 32 && NUM_WARNING_REASONS <= 32,
                "the wire carries 32 bits of each reason set");

  // Included, no warnings.
  CookieInclusionStatus() = default;
  explicit CookieInclusionStatus(ExclusionReason reason);

  // Rebuilds a received status; bits that name no reason are refused,
  // leaving `out` untouched.
  static bool FromBits(uint32_t exclusion_reasons,
                       uint32_t warning_reasons,
                       CookieInclusionStatus* out);

  bool IsInclude() const { return exclusion_reasons_ == 0; }
  bool HasExclusionReason(ExclusionReason reason) const;
  bool HasWarningReason(WarningReason reason) const;
  void AddExclusionReason(ExclusionReason reason);
  void RemoveExclusionReason(ExclusionReason reason);
  void AddWarningReason(WarningReason reason);

  uint32_t exclusion_reasons() const { return exclusion_reasons_; }
  uint32_t warning_reasons() const { return warning_reasons_; }

  std::string GetDebugString() const;

  friend bool operator==(const CookieInclusionStatus&, const CookieInclusionStatus&) = default;

 private:
  uint32_t exclusion_reasons_ = 0;
  uint32_t warning_reasons_ = 0;
};

}  // namespace net

#endif  // NET_COOKIES_COOKIE_INCLUSION_STATUS_H_
