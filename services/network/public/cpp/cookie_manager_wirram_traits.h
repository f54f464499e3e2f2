/*
 * Declares how the net cookie types map to wirram records: static getters supply the fields when a
 * value is written, and Read rebuilds the value from a data view. The enum traits sit below the
 * struct traits and are used by them for each enum member, so a number outside a list fails the
 * record that holds it. Larger records nest smaller ones, with the access result holding an
 * inclusion status and the change, cookie-with-result and line records holding cookies and access
 * results. Rules that span several fields are checked in the Read functions, after the validator
 * has passed the message.
 */
#ifndef SERVICES_NETWORK_PUBLIC_CPP_COOKIE_MANAGER_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_COOKIE_MANAGER_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <optional>
#include <string>

#include "base/time/time.h"
#include "net/cookies/canonical_cookie.h"
#include "net/cookies/cookie_access_result.h"
#include "net/cookies/cookie_constants.h"
#include "net/cookies/cookie_inclusion_status.h"
#include "net/cookies/cookie_options.h"
#include "net/first_party_sets/first_party_set_entry.h"
#include "services/network/public/cpp/cookie_partition_key_wirram_traits.h"
#include "services/network/public/cpp/first_party_sets_wirram_traits.h"
#include "services/network/public/wirram/cookie_manager.wirram-shared.h"
#include "wirra/public/cpp/base/time_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

// The cookie records as the network library's types. Every enum reader
// refuses values outside its list; a refused read leaves the output as it
// was, except for the options, which keep the fields read before the
// refused one.

namespace wirra {

using SameSiteCookieContext = net::CookieOptions::SameSiteCookieContext;
using SameSiteContextMetadata = SameSiteCookieContext::ContextMetadata;

// Declares the two conversions for one enum; the .cc file must define both, through its own macro
// or by hand. The macro leaves out the final semicolon, so each use supplies it.
#define NETWORK_COOKIE_ENUM_TRAITS(Wire, Native)                      \
  template <>                                                         \
  struct EnumTraits<network::wirram::Wire, Native> {                  \
    static network::wirram::Wire ToWirram(Native value);              \
    static bool FromWirram(network::wirram::Wire value, Native* out); \
  }

// Reads wire numbers 0 to 2.
NETWORK_COOKIE_ENUM_TRAITS(CookiePriority, net::CookiePriority);
// Reads -1 to 2, so the wire type has to be signed; -2 and 3 are refused.
NETWORK_COOKIE_ENUM_TRAITS(CookieSameSite, net::CookieSameSite);
// Reads 0 to 4.
NETWORK_COOKIE_ENUM_TRAITS(CookieEffectiveSameSite, net::CookieEffectiveSameSite);
// Reads 0 to 2.
NETWORK_COOKIE_ENUM_TRAITS(CookieSourceScheme, net::CookieSourceScheme);
// Reads -1 to 1, again with a negative first value.
NETWORK_COOKIE_ENUM_TRAITS(CookieAccessSemantics, net::CookieAccessSemantics);
// Reads 0 to 6.
NETWORK_COOKIE_ENUM_TRAITS(CookieChangeCause, net::CookieChangeCause);
// A native value outside the list travels as CROSS_SITE.
NETWORK_COOKIE_ENUM_TRAITS(ContextType, SameSiteCookieContext::ContextType);
// Reads 0 to 3.
NETWORK_COOKIE_ENUM_TRAITS(CookieSameSiteContextMetadataDowngradeType,
                           SameSiteContextMetadata::ContextDowngradeType);
// Reads 0 to 4.
NETWORK_COOKIE_ENUM_TRAITS(ContextRedirectTypeBug1221316,
                           SameSiteContextMetadata::ContextRedirectTypeBug1221316);
// The wire numbering is the native one plus 1.
NETWORK_COOKIE_ENUM_TRAITS(HttpMethod, SameSiteContextMetadata::HttpMethod);

#undef NETWORK_COOKIE_ENUM_TRAITS

// Three independent enums: no combination of them is refused, only a single value outside its
// list.
template <>
struct StructTraits<network::wirram::CookieSameSiteContextMetadataDataView,
                    SameSiteContextMetadata> {
  static SameSiteContextMetadata::ContextDowngradeType cross_site_redirect_downgrade(
      const SameSiteContextMetadata& m) {
    return m.cross_site_redirect_downgrade;
  }
  static SameSiteContextMetadata::ContextRedirectTypeBug1221316 redirect_type_bug_1221316(
      const SameSiteContextMetadata& m) {
    return m.redirect_type_bug_1221316;
  }
  // Returns the native number; the shift by 1 happens in EnumTraits, so it must not be added here
  // as well.
  static SameSiteContextMetadata::HttpMethod http_method_bug_1221316(
      const SameSiteContextMetadata& m) {
    return m.http_method_bug_1221316;
  }
  // Fills a local copy and assigns it at the end, so *out never holds a mix of old and new
  // members.
  static bool Read(network::wirram::CookieSameSiteContextMetadataDataView data,
                   SameSiteContextMetadata* out);
};

// Refuses a schemeful context more same-site than the plain one.
template <>
struct StructTraits<network::wirram::CookieSameSiteContextDataView, SameSiteCookieContext> {
  // Both contexts are written without a check of their order, which is enforced only when reading.
  static SameSiteCookieContext::ContextType context(const SameSiteCookieContext& c) {
    return c.context();
  }
  static SameSiteCookieContext::ContextType schemeful_context(const SameSiteCookieContext& c) {
    return c.schemeful_context();
  }
  // Returns a reference into the context being written, so that context has to stay alive until
  // the write is done. The same goes for the other getters here that return references.
  static const SameSiteContextMetadata& metadata(const SameSiteCookieContext& c) {
    return c.metadata();
  }
  static const SameSiteContextMetadata& schemeful_metadata(const SameSiteCookieContext& c) {
    return c.schemeful_metadata();
  }
  // An equal pair passes. Both metadata records are required to read as well, even when they hold
  // only defaults.
  static bool Read(network::wirram::CookieSameSiteContextDataView data, SameSiteCookieContext* out);
};

// The flags travel as plain booleans, and Read turns each one into the matching set or unset call.
// A new option needs a getter here and a setter call in Read, or it falls back to its default on
// the other side.
template <>
struct StructTraits<network::wirram::CookieOptionsDataView, net::CookieOptions> {
  static bool exclude_httponly(const net::CookieOptions& o) { return o.exclude_httponly(); }
  static const SameSiteCookieContext& same_site_cookie_context(const net::CookieOptions& o) {
    return o.same_site_cookie_context();
  }
  static bool update_access_time(const net::CookieOptions& o) { return o.update_access_time(); }
  static bool return_excluded_cookies(const net::CookieOptions& o) {
    return o.return_excluded_cookies();
  }
  static const net::SamePartyContext& same_party_context(const net::CookieOptions& o) {
    return o.same_party_context();
  }
  // Any 32-bit value, up to UINT32_MAX, comes back unchanged.
  static uint32_t full_party_context_size(const net::CookieOptions& o) {
    return o.full_party_context_size();
  }
  static bool is_in_nontrivial_first_party_set(const net::CookieOptions& o) {
    return o.is_in_nontrivial_first_party_set();
  }
  // Reads the two nested contexts before it builds anything, then hands over the finished options
  // in one move.
  static bool Read(network::wirram::CookieOptionsDataView data, net::CookieOptions* out);
};

// Built through net::CanonicalCookie::FromStorage: a cookie it refuses
// fails the read.
template <>
struct StructTraits<network::wirram::CanonicalCookieDataView, net::CanonicalCookie> {
  // These getters pass on the stored attributes as they are. All checking is left to the reading
  // side, where the factory sees every field together.
  static const std::string& name(const net::CanonicalCookie& c) { return c.Name(); }
  static const std::string& value(const net::CanonicalCookie& c) { return c.Value(); }
  static const std::string& domain(const net::CanonicalCookie& c) { return c.Domain(); }
  static const std::string& path(const net::CanonicalCookie& c) { return c.Path(); }
  // The four times share a type, so a getter wired to the wrong date compiles and shows up only as
  // a wrong value after a round trip.
  static base::Time creation(const net::CanonicalCookie& c) { return c.CreationDate(); }
  static base::Time expiry(const net::CanonicalCookie& c) { return c.ExpiryDate(); }
  static base::Time last_access(const net::CanonicalCookie& c) { return c.LastAccessDate(); }
  static base::Time last_update(const net::CanonicalCookie& c) { return c.LastUpdateDate(); }
  static bool secure(const net::CanonicalCookie& c) { return c.SecureAttribute(); }
  static bool httponly(const net::CanonicalCookie& c) { return c.IsHttpOnly(); }
  static net::CookieSameSite site_restrictions(const net::CanonicalCookie& c) {
    return c.SameSite();
  }
  static net::CookiePriority priority(const net::CanonicalCookie& c) { return c.Priority(); }
  static net::CookieSourceScheme source_scheme(const net::CanonicalCookie& c) {
    return c.SourceScheme();
  }
  static bool same_party(const net::CanonicalCookie& c) { return c.IsSameParty(); }
  // An empty optional is written as a null key record, and a null record reads back as an empty
  // optional.
  static const std::optional<net::CookiePartitionKey>& partition_key(
      const net::CanonicalCookie& c) {
    return c.PartitionKey();
  }
  // Wider than a 16-bit port, so a number such as 65536 can arrive and has to be refused in Read
  // instead of wrapping to 0.
  static int32_t source_port(const net::CanonicalCookie& c) { return c.SourcePort(); }
  static bool Read(network::wirram::CanonicalCookieDataView data, net::CanonicalCookie* out);
};

// Refuses bits that name no reason.
template <>
struct StructTraits<network::wirram::CookieInclusionStatusDataView, net::CookieInclusionStatus> {
  // One bit per reason in a 32-bit set, so a reason numbered 32 or above would have no place on
  // the wire.
  static uint32_t exclusion_reasons(const net::CookieInclusionStatus& s) {
    return s.exclusion_reasons();
  }
  static uint32_t warning_reasons(const net::CookieInclusionStatus& s) {
    return s.warning_reasons();
  }
  // Works on both sets together: an unknown bit in either one fails the read.
  static bool Read(network::wirram::CookieInclusionStatusDataView data,
                   net::CookieInclusionStatus* out);
};

// The status is a nested record with its own traits, so its bit check applies here too.
template <>
struct StructTraits<network::wirram::CookieAccessResultDataView, net::CookieAccessResult> {
  static net::CookieEffectiveSameSite effective_same_site(const net::CookieAccessResult& r) {
    return r.effective_same_site;
  }
  static net::CookieAccessSemantics access_semantics(const net::CookieAccessResult& r) {
    return r.access_semantics;
  }
  static const net::CookieInclusionStatus& status(const net::CookieAccessResult& r) {
    return r.status;
  }
  // A plain flag with no invalid wire value, so Read takes it directly and can't fail on it.
  static bool is_allowed_to_access_secure_cookies(const net::CookieAccessResult& r) {
    return r.is_allowed_to_access_secure_cookies;
  }
  static bool Read(network::wirram::CookieAccessResultDataView data, net::CookieAccessResult* out);
};

// Pairs a cookie with its result; both are required, and a refusal in either one refuses the pair.
template <>
struct StructTraits<network::wirram::CookieWithAccessResultDataView, net::CookieWithAccessResult> {
  static const net::CanonicalCookie& cookie(const net::CookieWithAccessResult& c) {
    return c.cookie;
  }
  static const net::CookieAccessResult& access_result(const net::CookieWithAccessResult& c) {
    return c.access_result;
  }
  static bool Read(network::wirram::CookieWithAccessResultDataView data,
                   net::CookieWithAccessResult* out);
};

template <>
struct StructTraits<network::wirram::CookieAndLineWithAccessResultDataView,
                    net::CookieAndLineWithAccessResult> {
  // Optional, unlike the cookie in the other records: a line that couldn't be turned into a cookie
  // still travels with its text and result.
  static const std::optional<net::CanonicalCookie>& cookie(
      const net::CookieAndLineWithAccessResult& c) {
    return c.cookie;
  }
  static const std::string& cookie_string(const net::CookieAndLineWithAccessResult& c) {
    return c.cookie_string;
  }
  static const net::CookieAccessResult& access_result(const net::CookieAndLineWithAccessResult& c) {
    return c.access_result;
  }
  static bool Read(network::wirram::CookieAndLineWithAccessResultDataView data,
                   net::CookieAndLineWithAccessResult* out);
};

// The cause has no link to the cookie or the result: Read checks it against its list alone.
template <>
struct StructTraits<network::wirram::CookieChangeInfoDataView, net::CookieChangeInfo> {
  static const net::CanonicalCookie& cookie(const net::CookieChangeInfo& c) { return c.cookie; }
  static const net::CookieAccessResult& access_result(const net::CookieChangeInfo& c) {
    return c.access_result;
  }
  static net::CookieChangeCause cause(const net::CookieChangeInfo& c) { return c.cause; }
  static bool Read(network::wirram::CookieChangeInfoDataView data, net::CookieChangeInfo* out);
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_COOKIE_MANAGER_WIRRAM_TRAITS_H_
