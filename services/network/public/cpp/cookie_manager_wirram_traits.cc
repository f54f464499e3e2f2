/*
 * Moves cookie data between the net types and their wirram wire form: ToWirram turns a native enum
 * into its wire number, and the FromWirram and Read functions rebuild native values and return
 * false for what they refuse. Enums with equal numbering on both sides come from one macro, while
 * ContextType and HttpMethod have hand-written conversions. The struct readers call one another
 * through the data views, so reading a change record runs the cookie and access result readers,
 * and a refusal deep inside travels up as false. Those that gather members in locals assign *out
 * as their last step, so a refusal leaves the caller's object untouched.
 */
#include "services/network/public/cpp/cookie_manager_wirram_traits.h"

#include <memory>
#include <utility>

#include "services/network/public/wirram/cookie_manager.wirram.h"

namespace wirra {
namespace {

namespace wirram = network::wirram;

// Wire and native enums that share their numbering: `Wire` values in
// `min`..`max` map to the same number.
template <typename Native, typename Wire>
bool SameNumberFromWire(Wire value, int min, int max, Native* out) {
  // The comparison is done on a signed int because some lists start at -1. With the CookieSameSite
  // range -1 to 2, a wire -1 is accepted, while 3 returns false before *out is written.
  const int number = static_cast<int>(value);
  if (number < min || number > max)
    return false;
  *out = static_cast<Native>(number);
  return true;
}

template <typename Wire, typename Native>
Wire SameNumberToWire(Native value) {
  // No range check happens on this side: a native value outside the list goes out with its own
  // number, and it is the reader that refuses it.
  return static_cast<Wire>(static_cast<int>(value));
}

}  // namespace

// Defines both directions for one enum declared in the header. The bounds are inclusive and must
// follow the enum: if a value is added without raising max here, it can still be sent but is
// refused on reading.
#define NETWORK_COOKIE_SAME_NUMBER_ENUM(Wire, Native, min, max)                        \
  wirram::Wire EnumTraits<wirram::Wire, Native>::ToWirram(Native value) {              \
    return SameNumberToWire<wirram::Wire>(value);                                      \
  }                                                                                    \
  bool EnumTraits<wirram::Wire, Native>::FromWirram(wirram::Wire value, Native* out) { \
    return SameNumberFromWire(value, min, max, out);                                   \
  }

// CookieSameSite and CookieAccessSemantics start at -1, so their lower bound must stay negative
// for that first value to be readable.
NETWORK_COOKIE_SAME_NUMBER_ENUM(CookiePriority, net::CookiePriority, 0, 2)
NETWORK_COOKIE_SAME_NUMBER_ENUM(CookieSameSite, net::CookieSameSite, -1, 2)
NETWORK_COOKIE_SAME_NUMBER_ENUM(CookieEffectiveSameSite, net::CookieEffectiveSameSite, 0, 4)
NETWORK_COOKIE_SAME_NUMBER_ENUM(CookieSourceScheme, net::CookieSourceScheme, 0, 2)
NETWORK_COOKIE_SAME_NUMBER_ENUM(CookieAccessSemantics, net::CookieAccessSemantics, -1, 1)
NETWORK_COOKIE_SAME_NUMBER_ENUM(CookieChangeCause, net::CookieChangeCause, 0, 6)
NETWORK_COOKIE_SAME_NUMBER_ENUM(CookieSameSiteContextMetadataDowngradeType,
                                SameSiteContextMetadata::ContextDowngradeType,
                                0,
                                3)
NETWORK_COOKIE_SAME_NUMBER_ENUM(ContextRedirectTypeBug1221316,
                                SameSiteContextMetadata::ContextRedirectTypeBug1221316,
                                0,
                                4)

#undef NETWORK_COOKIE_SAME_NUMBER_ENUM

wirram::ContextType EnumTraits<wirram::ContextType, SameSiteCookieContext::ContextType>::ToWirram(
    SameSiteCookieContext::ContextType value) {
  // Numbers 0 to 3 pass through and anything else becomes CROSS_SITE, the lowest context, so an
  // unknown value can't claim to be more same-site than it is. A native 7 is sent as 0.
  const int number = static_cast<int>(value);
  return number >= 0 && number <= 3 ? static_cast<wirram::ContextType>(number)
                                    : wirram::ContextType::CROSS_SITE;
}

bool EnumTraits<wirram::ContextType, SameSiteCookieContext::ContextType>::FromWirram(
    wirram::ContextType value,
    SameSiteCookieContext::ContextType* out) {
  // There is no fallback to CROSS_SITE on reading: a wire number outside 0 to 3 is refused.
  return SameNumberFromWire(value, 0, 3, out);
}

wirram::HttpMethod EnumTraits<wirram::HttpMethod, SameSiteContextMetadata::HttpMethod>::ToWirram(
    SameSiteContextMetadata::HttpMethod value) {
  // The native list starts at -1 and the wire list at 0, hence the shift: native -1 travels as 0
  // and native 9 as 10.
  return static_cast<wirram::HttpMethod>(static_cast<int>(value) + 1);
}

bool EnumTraits<wirram::HttpMethod, SameSiteContextMetadata::HttpMethod>::FromWirram(
    wirram::HttpMethod value,
    SameSiteContextMetadata::HttpMethod* out) {
  // The bounds apply to the wire number, before the shift is undone. Wire 0 gives native -1 and
  // wire 10 gives native 9, while 11 is refused. The 1 taken off here must match the 1 added in
  // ToWirram.
  const int number = static_cast<int>(value);
  if (number < 0 || number > 10)
    return false;
  *out = static_cast<SameSiteContextMetadata::HttpMethod>(number - 1);
  return true;
}

// static
bool StructTraits<wirram::CookieSameSiteContextMetadataDataView, SameSiteContextMetadata>::Read(
    wirram::CookieSameSiteContextMetadataDataView data,
    SameSiteContextMetadata* out) {
  SameSiteContextMetadata metadata;
  // Each member goes through its enum's FromWirram, and the first refusal ends the chain.
  if (!data.ReadCrossSiteRedirectDowngrade(&metadata.cross_site_redirect_downgrade) ||
      !data.ReadRedirectTypeBug1221316(&metadata.redirect_type_bug_1221316) ||
      !data.ReadHttpMethodBug1221316(&metadata.http_method_bug_1221316)) {
    return false;
  }
  *out = metadata;
  return true;
}

// static
bool StructTraits<wirram::CookieSameSiteContextDataView, SameSiteCookieContext>::Read(
    wirram::CookieSameSiteContextDataView data,
    SameSiteCookieContext* out) {
  // Both contexts start uninitialised. The || chain compares them only after both reads have
  // succeeded, so the order of the conditions matters.
  SameSiteCookieContext::ContextType context;
  SameSiteCookieContext::ContextType schemeful_context;
  // Enum order ranks the contexts, so a schemeful context may equal the plain one but not exceed
  // it: plain 2 with schemeful 3 is refused, plain 3 with schemeful 2 is accepted. The message
  // validator doesn't check this relation.
  if (!data.ReadContext(&context) || !data.ReadSchemefulContext(&schemeful_context) ||
      schemeful_context > context) {
    return false;
  }
  SameSiteContextMetadata metadata;
  SameSiteContextMetadata schemeful_metadata;
  if (!data.ReadMetadata(&metadata) || !data.ReadSchemefulMetadata(&schemeful_metadata))
    return false;
  *out = SameSiteCookieContext(context, schemeful_context, metadata, schemeful_metadata);
  return true;
}

// static
bool StructTraits<wirram::CookieOptionsDataView, net::CookieOptions>::Read(
    wirram::CookieOptionsDataView data,
    net::CookieOptions* out) {
  SameSiteCookieContext context;
  net::SamePartyContext same_party_context;
  // These are the members that can be refused. They are read first, before any option is set, and
  // the context reader brings its ordering rule with it.
  if (!data.ReadSameSiteCookieContext(&context) ||
      !data.ReadSamePartyContext(&same_party_context)) {
    return false;
  }

  net::CookieOptions options;
  // Both branches call a setter, so the result follows the wire flag whatever a new CookieOptions
  // starts with. Without the else branch, a cleared flag would leave httponly cookies excluded,
  // which is the default.
  if (data.exclude_httponly())
    options.set_exclude_httponly();
  else
    options.set_include_httponly();
  options.set_same_site_cookie_context(context);
  if (data.update_access_time())
    options.set_update_access_time();
  else
    options.set_do_not_update_access_time();
  if (data.return_excluded_cookies())
    options.set_return_excluded_cookies();
  else
    options.unset_return_excluded_cookies();
  options.set_same_party_context(same_party_context);
  // Taken as sent, over the full 32-bit range.
  options.set_full_party_context_size(data.full_party_context_size());
  options.set_is_in_nontrivial_first_party_set(data.is_in_nontrivial_first_party_set());
  *out = std::move(options);
  return true;
}

// static
bool StructTraits<wirram::CanonicalCookieDataView, net::CanonicalCookie>::Read(
    wirram::CanonicalCookieDataView data,
    net::CanonicalCookie* out) {
  std::string name, value, domain, path;
  // Only the reading of the strings can fail here; whether their content makes a valid cookie is
  // decided by FromStorage below.
  if (!data.ReadName(&name) || !data.ReadValue(&value) || !data.ReadDomain(&domain) ||
      !data.ReadPath(&path)) {
    return false;
  }
  base::Time creation, expiry, last_access, last_update;
  if (!data.ReadCreation(&creation) || !data.ReadExpiry(&expiry) ||
      !data.ReadLastAccess(&last_access) || !data.ReadLastUpdate(&last_update)) {
    return false;
  }
  net::CookieSameSite site_restrictions;
  net::CookiePriority priority;
  // Stays empty when the record holds no key, which is how an unpartitioned cookie arrives.
  std::optional<net::CookiePartitionKey> partition_key;
  net::CookieSourceScheme source_scheme;
  if (!data.ReadSiteRestrictions(&site_restrictions) || !data.ReadPriority(&priority) ||
      !data.ReadPartitionKey(&partition_key) || !data.ReadSourceScheme(&source_scheme)) {
    return false;
  }
  // Arguments are matched by position, and neighbours share types: four strings, then four times,
  // then two flags. Swapping two of them still compiles and gives a wrong cookie, so keep the
  // order creation, expiry, last access, last update.
  std::unique_ptr<net::CanonicalCookie> cookie = net::CanonicalCookie::FromStorage(
      std::move(name), std::move(value), std::move(domain), std::move(path), creation, expiry,
      last_access, last_update, data.secure(), data.httponly(), site_restrictions, priority,
      data.same_party(), std::move(partition_key), source_scheme, data.source_port());
  // A null result means the factory refused the combination, for example a source port of 65536 or
  // a partitioned cookie that isn't secure.
  if (!cookie)
    return false;
  *out = std::move(*cookie);
  return true;
}

// static
bool StructTraits<wirram::CookieInclusionStatusDataView, net::CookieInclusionStatus>::Read(
    wirram::CookieInclusionStatusDataView data,
    net::CookieInclusionStatus* out) {
  // FromBits decides whether both bit sets are acceptable, and its answer is the result of the
  // read. An unknown bit such as bit 31 fails it.
  return net::CookieInclusionStatus::FromBits(data.exclusion_reasons(), data.warning_reasons(),
                                              out);
}

// static
bool StructTraits<wirram::CookieAccessResultDataView, net::CookieAccessResult>::Read(
    wirram::CookieAccessResultDataView data,
    net::CookieAccessResult* out) {
  net::CookieEffectiveSameSite effective_same_site;
  net::CookieInclusionStatus status;
  net::CookieAccessSemantics access_semantics;
  // A refused status fails the whole access result, and so every record that contains one.
  if (!data.ReadEffectiveSameSite(&effective_same_site) || !data.ReadStatus(&status) ||
      !data.ReadAccessSemantics(&access_semantics)) {
    return false;
  }
  *out = net::CookieAccessResult(effective_same_site, status, access_semantics,
                                 data.is_allowed_to_access_secure_cookies());
  return true;
}

// static
bool StructTraits<wirram::CookieWithAccessResultDataView, net::CookieWithAccessResult>::Read(
    wirram::CookieWithAccessResultDataView data,
    net::CookieWithAccessResult* out) {
  net::CanonicalCookie cookie;
  net::CookieAccessResult access_result;
  if (!data.ReadCookie(&cookie) || !data.ReadAccessResult(&access_result))
    return false;
  *out = {std::move(cookie), access_result};
  return true;
}

// static
bool StructTraits<
    wirram::CookieAndLineWithAccessResultDataView,
    net::CookieAndLineWithAccessResult>::Read(wirram::CookieAndLineWithAccessResultDataView data,
                                              net::CookieAndLineWithAccessResult* out) {
  // An absent cookie is a valid state here and reads as nullopt, with the line's text still
  // carried in cookie_string.
  std::optional<net::CanonicalCookie> cookie;
  std::string cookie_string;
  net::CookieAccessResult access_result;
  if (!data.ReadCookie(&cookie) || !data.ReadCookieString(&cookie_string) ||
      !data.ReadAccessResult(&access_result)) {
    return false;
  }
  *out = net::CookieAndLineWithAccessResult(std::move(cookie), std::move(cookie_string),
                                            access_result);
  return true;
}

// static
bool StructTraits<wirram::CookieChangeInfoDataView, net::CookieChangeInfo>::Read(
    wirram::CookieChangeInfoDataView data,
    net::CookieChangeInfo* out) {
  net::CanonicalCookie cookie;
  net::CookieAccessResult access_result;
  net::CookieChangeCause cause;
  // The cookie is rebuilt by its own reader, so a change that carries a cookie the factory refuses
  // is refused as a whole.
  if (!data.ReadCookie(&cookie) || !data.ReadAccessResult(&access_result) ||
      !data.ReadCause(&cause)) {
    return false;
  }
  *out = net::CookieChangeInfo(cookie, access_result, cause);
  return true;
}

}  // namespace wirra
