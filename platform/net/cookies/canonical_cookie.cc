/*
 * Validates stored cookie fields and assembles them into a CanonicalCookie, and defines the
 * special members of the cookie and of two structs that carry one. FromStorage runs all its checks
 * first and only then creates the object, so a refusal yields null and never a half-filled cookie.
 * Later checks lean on earlier ones, so their order matters.
 */
#include "net/cookies/canonical_cookie.h"

#include <string_view>
#include <utility>

#include "base/strings/string_util.h"

namespace net {
namespace {

bool HasControlCharacter(std::string_view text) {
  // Iterating as unsigned char matters: with a signed char, the bytes of non-ASCII UTF-8 would be
  // negative and count as below 0x20.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F)
      return true;
  }
  return false;
}

// UTF-8 and free of control characters.
bool IsCleanText(std::string_view text) {
  return base::IsStringUTF8(text) && !HasControlCharacter(text);
}

// substr stops at the end of a shorter text, which then just compares unequal. The comparison is
// case-sensitive.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

// A default-built cookie has an empty name, domain and path, which FromStorage would refuse as a
// whole; it is there to be assigned over.
CanonicalCookie::CanonicalCookie() = default;
CanonicalCookie::CanonicalCookie(const CanonicalCookie&) = default;
CanonicalCookie::CanonicalCookie(CanonicalCookie&&) noexcept = default;
CanonicalCookie& CanonicalCookie::operator=(const CanonicalCookie&) = default;
CanonicalCookie& CanonicalCookie::operator=(CanonicalCookie&&) noexcept = default;
CanonicalCookie::~CanonicalCookie() = default;

// static
std::unique_ptr<CanonicalCookie> CanonicalCookie::FromStorage(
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
    int source_port) {
  if (!IsCleanText(name) || !IsCleanText(value) || !IsCleanText(domain) || !IsCleanText(path))
    return nullptr;
  // '=' is barred only from the name, so that the first '=' in name=value marks the split: name
  // "a" with value "b=c" passes, name "a=b" does not.
  if (name.find_first_of("=;") != std::string::npos || value.find(';') != std::string::npos)
    return nullptr;
  // Either one alone may be empty.
  if (name.empty() && value.empty())
    return nullptr;
  // Barring ':' also keeps out a host with a port, such as "example.com:80", and a bracketed IPv6
  // literal.
  if (domain.empty() || domain.find_first_of(" /:;") != std::string::npos)
    return nullptr;
  // The empty test comes first because it guards path[0].
  if (path.empty() || path[0] != '/')
    return nullptr;
  // A null expiry marks a session cookie and skips the comparison. An expiry equal to the creation
  // time is accepted, though IsExpired is then true from that very moment.
  if (creation.is_null() || (!expiry.is_null() && expiry < creation))
    return nullptr;
  if (StartsWith(name, "__Secure-") && !secure)
    return nullptr;
  // domain[0] may be read here because an empty domain was refused above.
  if (StartsWith(name, "__Host-") && (!secure || domain[0] == '.' || path != "/"))
    return nullptr;
  // A from-script key is refused even on a secure cookie.
  if (partition_key && (!secure || partition_key->from_script()))
    return nullptr;
  // Any other SameSite value, UNSPECIFIED included, may go with `same_party`.
  if (same_party && (!secure || same_site == CookieSameSite::STRICT_MODE))
    return nullptr;
  // Both ends of the range are valid, as is port 0.
  if (source_port < -1 || source_port > 65535)
    return nullptr;

  // From here nothing can be refused. The strings and the partition key are moved out of the
  // parameters, so any new check that reads them belongs above this line.
  auto cookie = std::make_unique<CanonicalCookie>();
  cookie->name_ = std::move(name);
  cookie->value_ = std::move(value);
  cookie->domain_ = std::move(domain);
  cookie->path_ = std::move(path);
  cookie->creation_date_ = creation;
  cookie->expiry_date_ = expiry;
  // The last access and last update times are stored as given, without being compared to the
  // creation time.
  cookie->last_access_date_ = last_access;
  cookie->last_update_date_ = last_update;
  cookie->secure_ = secure;
  cookie->httponly_ = httponly;
  cookie->same_site_ = same_site;
  cookie->priority_ = priority;
  cookie->same_party_ = same_party;
  cookie->partition_key_ = std::move(partition_key);
  cookie->source_scheme_ = source_scheme;
  cookie->source_port_ = source_port;
  return cookie;
}

// Mentions the secure, httponly and partition attributes only when set; times, SameSite, priority
// and source are left out, so two unequal cookies can give the same text.
std::string CanonicalCookie::DebugString() const {
  std::string text = name_ + "=" + value_ + "; domain=" + domain_ + "; path=" + path_;
  if (secure_)
    text += "; secure";
  if (httponly_)
    text += "; httponly";
  if (partition_key_)
    text += "; partitioned by " + partition_key_->ToDebugString();
  return text;
}

CookieAndLineWithAccessResult::CookieAndLineWithAccessResult() = default;
// In each initialiser the name outside the parentheses is the member and the one inside is the
// parameter, which hides the member.
CookieAndLineWithAccessResult::CookieAndLineWithAccessResult(std::optional<CanonicalCookie> cookie,
                                                             std::string cookie_string,
                                                             CookieAccessResult access_result)
    : cookie(std::move(cookie)),
      cookie_string(std::move(cookie_string)),
      access_result(access_result) {}
CookieAndLineWithAccessResult::CookieAndLineWithAccessResult(const CookieAndLineWithAccessResult&) =
    default;
CookieAndLineWithAccessResult::CookieAndLineWithAccessResult(
    CookieAndLineWithAccessResult&&) noexcept = default;
CookieAndLineWithAccessResult& CookieAndLineWithAccessResult::operator=(
    const CookieAndLineWithAccessResult&) = default;
CookieAndLineWithAccessResult& CookieAndLineWithAccessResult::operator=(
    CookieAndLineWithAccessResult&&) noexcept = default;
CookieAndLineWithAccessResult::~CookieAndLineWithAccessResult() = default;

CookieChangeInfo::CookieChangeInfo() = default;
// Copies the cookie, so the change stays valid after the caller's cookie is altered or gone.
CookieChangeInfo::CookieChangeInfo(const CanonicalCookie& cookie,
                                   CookieAccessResult access_result,
                                   CookieChangeCause cause)
    : cookie(cookie), access_result(access_result), cause(cause) {}
CookieChangeInfo::CookieChangeInfo(const CookieChangeInfo&) = default;
CookieChangeInfo::CookieChangeInfo(CookieChangeInfo&&) noexcept = default;
CookieChangeInfo& CookieChangeInfo::operator=(const CookieChangeInfo&) = default;
CookieChangeInfo& CookieChangeInfo::operator=(CookieChangeInfo&&) noexcept = default;
CookieChangeInfo::~CookieChangeInfo() = default;

}  // namespace net
