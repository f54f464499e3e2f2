/*
 * Carries the settings of one cookie read or write as plain values; nothing here applies them to a
 * cookie. The same-site part is a nested value that pairs a plain context with a schemeful one,
 * each with its own metadata. A default-constructed object is the narrow starting point, which
 * callers widen through the setters or skip by starting from the all-inclusive factory. The
 * setters are independent of one another, so their order does not matter. Equality is defaulted at
 * each level and therefore takes in the diagnostic metadata too.
 */
#ifndef NET_COOKIES_COOKIE_OPTIONS_H_
#define NET_COOKIES_COOKIE_OPTIONS_H_

#include <stdint.h>

#include "net/first_party_sets/first_party_set_entry.h"

namespace net {

// How a cookie read or write is to be done.
class CookieOptions {
 public:
  // How same-site the request is, plainly and with schemes counted. The
  // schemeful context is never more same-site than the plain one.
  class SameSiteCookieContext {
   public:
    // The numbering is part of the wire form. Values outside it may be
    // held; they travel as CROSS_SITE.
    enum class ContextType : int {
      // The numbers rise with how same-site the request is, so the order of the values carries
      // meaning, not just their names.
      CROSS_SITE = 0,
      SAME_SITE_LAX_METHOD_UNSAFE = 1,
      SAME_SITE_LAX = 2,
      SAME_SITE_STRICT = 3,
      // Becomes 4, one past the last context, and stays a true count only while the values above
      // run from 0 without gaps.
      COUNT,
    };

    // How the context came about; kept for diagnostics.
    struct ContextMetadata {
      enum class ContextDowngradeType {
        kNoDowngrade = 0,
        kStrictToLax = 1,
        kStrictToCross = 2,
        kLaxToCross = 3,
      };
      enum class ContextRedirectTypeBug1221316 {
        kUnset = 0,
        kNoRedirect = 1,
        kCrossSiteRedirect = 2,
        kPartialSameSiteRedirect = 3,
        kAllSameSiteRedirect = 4,
      };
      // kUnset (-1) says that no method was recorded, which is different from kUnknown (0), a
      // recorded value.
      enum class HttpMethod {
        kUnset = -1,
        kUnknown = 0,
        kGet = 1,
        kHead = 2,
        kPost = 3,
        KPut = 4,
        kDelete = 5,
        kConnect = 6,
        kOptions = 7,
        kTrace = 8,
        kPatch = 9,
      };

      friend bool operator==(const ContextMetadata&, const ContextMetadata&) = default;

      ContextDowngradeType cross_site_redirect_downgrade = ContextDowngradeType::kNoDowngrade;
      ContextRedirectTypeBug1221316 redirect_type_bug_1221316 =
          ContextRedirectTypeBug1221316::kUnset;
      HttpMethod http_method_bug_1221316 = HttpMethod::kUnset;
    };

    SameSiteCookieContext() = default;
    // Uses one value for both contexts, so the schemeful one cannot end up more same-site than the
    // plain one.
    explicit SameSiteCookieContext(ContextType same_site_context)
        : SameSiteCookieContext(same_site_context, same_site_context) {}
    // Stores both contexts as given without comparing them, so the caller must pass a schemeful
    // context no higher than the plain one. Both metadata members keep their defaults.
    SameSiteCookieContext(ContextType same_site_context, ContextType schemeful_same_site_context)
        : context_(same_site_context), schemeful_context_(schemeful_same_site_context) {}
    SameSiteCookieContext(ContextType same_site_context,
                          ContextType schemeful_same_site_context,
                          ContextMetadata metadata,
                          ContextMetadata schemeful_metadata)
        : context_(same_site_context),
          schemeful_context_(schemeful_same_site_context),
          metadata_(metadata),
          schemeful_metadata_(schemeful_metadata) {}

    static SameSiteCookieContext MakeInclusive() {
      return SameSiteCookieContext(ContextType::SAME_SITE_STRICT);
    }

    ContextType context() const { return context_; }
    ContextType schemeful_context() const { return schemeful_context_; }
    const ContextMetadata& metadata() const { return metadata_; }
    const ContextMetadata& schemeful_metadata() const { return schemeful_metadata_; }

    // Metadata counts here: two contexts with equal levels but different redirect types or HTTP
    // methods are unequal.
    friend bool operator==(const SameSiteCookieContext&, const SameSiteCookieContext&) = default;

   private:
    ContextType context_ = ContextType::CROSS_SITE;
    ContextType schemeful_context_ = ContextType::CROSS_SITE;
    ContextMetadata metadata_;
    ContextMetadata schemeful_metadata_;
  };

  // Excludes HttpOnly cookies, updates access times, cross-site.
  CookieOptions() = default;

  // Changes just two settings from the defaults. Access times are still updated, excluded cookies
  // are still not asked for, and the party fields stay as they were.
  static CookieOptions MakeAllInclusive() {
    CookieOptions options;
    options.set_include_httponly();
    options.set_same_site_cookie_context(SameSiteCookieContext::MakeInclusive());
    return options;
  }

  void set_exclude_httponly() { exclude_httponly_ = true; }
  void set_include_httponly() { exclude_httponly_ = false; }
  bool exclude_httponly() const { return exclude_httponly_; }

  // Replaces both contexts and both metadata members together, so nothing from an earlier context
  // lingers.
  void set_same_site_cookie_context(const SameSiteCookieContext& context) {
    same_site_cookie_context_ = context;
  }
  const SameSiteCookieContext& same_site_cookie_context() const {
    return same_site_cookie_context_;
  }

  void set_update_access_time() { update_access_time_ = true; }
  void set_do_not_update_access_time() { update_access_time_ = false; }
  bool update_access_time() const { return update_access_time_; }

  void set_return_excluded_cookies() { return_excluded_cookies_ = true; }
  void unset_return_excluded_cookies() { return_excluded_cookies_ = false; }
  bool return_excluded_cookies() const { return return_excluded_cookies_; }

  void set_same_party_context(const SamePartyContext& context) { same_party_context_ = context; }
  const SamePartyContext& same_party_context() const { return same_party_context_; }

  // Kept apart from the same-party context: setting either one leaves the other as it was.
  void set_full_party_context_size(uint32_t size) { full_party_context_size_ = size; }
  uint32_t full_party_context_size() const { return full_party_context_size_; }

  void set_is_in_nontrivial_first_party_set(bool is_member) {
    is_in_nontrivial_first_party_set_ = is_member;
  }
  bool is_in_nontrivial_first_party_set() const { return is_in_nontrivial_first_party_set_; }

  friend bool operator==(const CookieOptions&, const CookieOptions&) = default;

 private:
  // Starts true so that HttpOnly cookies have to be asked for through set_include_httponly().
  bool exclude_httponly_ = true;
  SameSiteCookieContext same_site_cookie_context_;
  bool update_access_time_ = true;
  bool return_excluded_cookies_ = false;
  SamePartyContext same_party_context_;
  uint32_t full_party_context_size_ = 0;
  bool is_in_nontrivial_first_party_set_ = false;
};

}  // namespace net

#endif  // NET_COOKIES_COOKIE_OPTIONS_H_
