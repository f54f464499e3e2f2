/*
 * Builds, prints, matches and orders patterns that each name a set of URLs. Text or a URL sets
 * parts on a Builder; Build() canonicalises and then validates them, and failure at either step
 * yields the default pattern. Matches() and Compare() work byte by byte and depend on that
 * canonical form. The host-only scheme list is read without locking during parsing, validation,
 * matching and printing, so changing it later also changes how existing patterns behave.
 */
#include "components/content_settings/content_settings_pattern.h"

#include <utility>

#include "base/strings/string_util.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "net/base/url_util.h"
#include "url/gurl.h"
#include "url/url_canon.h"
#include "url/url_constants.h"

namespace {

using Relation = ContentSettingsPattern::Relation;

// Borrowed pointer. The count beside it is what bounds the loop in IsHostOnlyScheme(), so the two
// must change together.
const char* const* g_host_only_schemes = nullptr;
size_t g_host_only_scheme_count = 0;

// Sizes both the table and the name list in InitSchemeNames(). A longer list does not compile; a
// shorter one leaves null entries, which SchemeIndex() skips.
constexpr size_t kSchemeNameCount = 10;
// Zero-initialised before any dynamic initialiser runs, so a reader that gets here before the
// table is filled sees null pointers rather than garbage.
const char* g_scheme_names[kSchemeNameCount] = {};

// The table is filled when the library is loaded.
[[maybe_unused]] const bool g_scheme_names_ready = (content_settings::InitSchemeNames(), true);

// A file path is re-derived through file URLs until it is stable; a URL
// parser that never settles would otherwise hold the caller forever.
constexpr int kMaxFilePathRounds = 16;

// Parse() cuts this prefix with a literal length of 4, so a change here needs the same change
// there. ToString() writes it back.
constexpr char kDomainWildcardPrefix[] = "[*.]";

// One rule for scheme, port and path: a wildcard is broader than a value;
// values order by bytes, then length.
Relation CompareValue(const std::string& value, bool wildcard,
                      const std::string& other_value, bool other_wildcard) {
  // When both sides are wildcards, neither early return applies; Validate() has made sure both
  // strings are empty, so the comparison below gives IDENTICAL.
  if (wildcard && !other_wildcard)
    return ContentSettingsPattern::BROADER;
  if (!wildcard && other_wildcard)
    return ContentSettingsPattern::NARROWER;
  // This is text order, not numeric order: port "80" against "443" gives DISJOINT_AFTER because
  // '8' is greater than '4'.
  int c = value.compare(other_value);
  if (c > 0)
    return ContentSettingsPattern::DISJOINT_AFTER;
  if (c < 0)
    return ContentSettingsPattern::DISJOINT_BEFORE;
  return ContentSettingsPattern::IDENTICAL;
}

bool IsDisjoint(Relation r) {
  return r == ContentSettingsPattern::DISJOINT_BEFORE ||
         r == ContentSettingsPattern::DISJOINT_AFTER;
}

// The URL a pattern judges: the inner URL of a filesystem URL.
const GURL& EffectiveUrl(const GURL& url) {
  // The result refers into the argument, so it must not outlive the URL that was passed in.
  if (url.SchemeIsFileSystem() && url.inner_url())
    return *url.inner_url();
  return url;
}

}  // namespace

// PatternParts ---------------------------------------------------------------

PatternParts::PatternParts() = default;
PatternParts::PatternParts(const PatternParts&) = default;
// std::exchange guarantees empty source strings, where a plain std::string move leaves them
// unspecified. The flags are only copied, so the source keeps its values.
PatternParts::PatternParts(PatternParts&& other) noexcept
    : scheme(std::exchange(other.scheme, std::string())),
      is_scheme_wildcard(other.is_scheme_wildcard),
      host(std::exchange(other.host, std::string())),
      has_domain_wildcard(other.has_domain_wildcard),
      port(std::exchange(other.port, std::string())),
      is_port_wildcard(other.is_port_wildcard),
      path(std::exchange(other.path, std::string())),
      is_path_wildcard(other.is_path_wildcard) {}
PatternParts& PatternParts::operator=(const PatternParts&) = default;
PatternParts& PatternParts::operator=(PatternParts&& other) noexcept {
  if (this != &other) {
    scheme = std::exchange(other.scheme, std::string());
    is_scheme_wildcard = other.is_scheme_wildcard;
    host = std::exchange(other.host, std::string());
    has_domain_wildcard = other.has_domain_wildcard;
    port = std::exchange(other.port, std::string());
    is_port_wildcard = other.is_port_wildcard;
    path = std::exchange(other.path, std::string());
    is_path_wildcard = other.is_path_wildcard;
  }
  return *this;
}
PatternParts::~PatternParts() = default;

// Builder --------------------------------------------------------------------

ContentSettingsPattern::Builder::Builder() = default;
ContentSettingsPattern::Builder::~Builder() = default;

// Setting a value drops the wildcard flag and setting the wildcard drops the value, so for port,
// scheme and path the last call wins and Validate() does not meet both at once.
ContentSettingsPattern::Builder* ContentSettingsPattern::Builder::WithPort(
    std::string port) {
  parts_.port = std::move(port);
  parts_.is_port_wildcard = false;
  return this;
}

ContentSettingsPattern::Builder*
ContentSettingsPattern::Builder::WithPortWildcard() {
  parts_.port.clear();
  parts_.is_port_wildcard = true;
  return this;
}

// Host and domain wildcard are independent, unlike the other parts: "[*.]example.com" needs both,
// so the calls may come in either order. No setter clears the wildcard flag again.
ContentSettingsPattern::Builder* ContentSettingsPattern::Builder::WithHost(
    std::string host) {
  parts_.host = std::move(host);
  return this;
}

ContentSettingsPattern::Builder*
ContentSettingsPattern::Builder::WithDomainWildcard() {
  parts_.has_domain_wildcard = true;
  return this;
}

ContentSettingsPattern::Builder* ContentSettingsPattern::Builder::WithScheme(
    std::string scheme) {
  parts_.scheme = std::move(scheme);
  parts_.is_scheme_wildcard = false;
  return this;
}

ContentSettingsPattern::Builder*
ContentSettingsPattern::Builder::WithSchemeWildcard() {
  parts_.scheme.clear();
  parts_.is_scheme_wildcard = true;
  return this;
}

ContentSettingsPattern::Builder* ContentSettingsPattern::Builder::WithPath(
    std::string path) {
  parts_.path = std::move(path);
  parts_.is_path_wildcard = false;
  return this;
}

ContentSettingsPattern::Builder*
ContentSettingsPattern::Builder::WithPathWildcard() {
  parts_.path.clear();
  parts_.is_path_wildcard = true;
  return this;
}

// No setter turns the flag back on, so Parse() can call this and return at once, whatever parts it
// has already set.
ContentSettingsPattern::Builder* ContentSettingsPattern::Builder::Invalid() {
  is_valid_ = false;
  return this;
}

ContentSettingsPattern ContentSettingsPattern::Builder::Build() {
  if (!is_valid_)
    return ContentSettingsPattern();
  // Must run before Validate(), which compares the scheme with lower-case constants: "HTTP" passes
  // only once it has become "http". It edits parts_ in place, even when it then fails.
  if (!Canonicalize(&parts_))
    return ContentSettingsPattern();
  is_valid_ = Validate(parts_);
  if (!is_valid_)
    return ContentSettingsPattern();
  // Moves the strings out, which leaves the builder's own parts empty.
  return ContentSettingsPattern(std::move(parts_), true);
}

// static
bool ContentSettingsPattern::Builder::Canonicalize(PatternParts* parts) {
  // Lower-casing comes first because the file test below is an exact comparison.
  parts->scheme = base::ToLowerASCII(parts->scheme);

  if (parts->scheme == url::kFileScheme && !parts->is_path_wildcard) {
    // Accepts only a path that a file URL parses back to itself, since Matches() compares paths
    // byte for byte. For "/a/../b", round 0 yields "/b" and round 1 finds it unchanged and stops.
    for (int round = 0;; ++round) {
      if (round == kMaxFilePathRounds)
        return false;
      GURL url(std::string(url::kFileScheme) + url::kStandardSchemeSeparator +
               parts->path);
      if (!url.is_valid())
        return false;
      if (url.path_piece() == parts->path)
        break;
      parts->path = url.path();
    }
  }

  url::CanonHostInfo host_info;
  std::string canonical = net::CanonicalizeHost(parts->host, &host_info);
  if (parts->has_domain_wildcard) {
    // The check uses the canonical result, so a numeric spelling that resolves to an address is
    // caught too. An address has no sub-domains for the wildcard to cover.
    if (host_info.IsIPAddress())
      return false;
    if (!canonical.empty() && canonical.front() == '.')
      return false;
  }
  // Has to precede the trimming below, which removes one dot only: "example.com.." would otherwise
  // be stored as "example.com.".
  if (base::EndsWith(canonical, ".."))
    return false;
  // "example.com." and "example.com" become the same pattern; Matches() trims the URL's host
  // likewise. The size test keeps a lone "." from turning into an empty host.
  if (canonical.size() >= 2 && canonical.back() == '.')
    canonical.pop_back();
  if (parts->host.find('*') != std::string::npos || canonical.empty())
    parts->host.clear();
  else
    parts->host = std::move(canonical);
  return true;
}

// static
bool ContentSettingsPattern::Builder::Validate(const PatternParts& parts) {
  // CompareValue() relies on this rule: text left beside a wildcard flag would make two equal
  // wildcards compare as different.
  if ((parts.is_scheme_wildcard && !parts.scheme.empty()) ||
      (parts.is_port_wildcard && !parts.port.empty()) ||
      (parts.is_path_wildcard && !parts.path.empty())) {
    return false;
  }

  // File patterns are told apart by path alone, so a host, domain wildcard or port is refused.
  // Without a path wildcard the path must name something: "/" is refused, and so is a path
  // containing '*'.
  if (parts.scheme == url::kFileScheme) {
    if (parts.has_domain_wildcard || !parts.host.empty() || !parts.port.empty())
      return false;
    if (parts.is_path_wildcard)
      return true;
    return !parts.path.empty() && parts.path != "/" &&
           parts.path.find('*') == std::string::npos;
  }

  // An empty port without the wildcard flag is the required form here. With a port or a port
  // wildcard, the scheme falls through to the general rules below.
  if (IsHostOnlyScheme(parts.scheme) && parts.port.empty() &&
      !parts.is_port_wildcard) {
    return true;
  }

  // Each of scheme, host and port needs either a value or its wildcard. This is what rejects a
  // builder that Parse() left untouched, for example on empty text.
  if ((parts.scheme.empty() && !parts.is_scheme_wildcard) ||
      (parts.host.empty() && !parts.has_domain_wildcard) ||
      (parts.port.empty() && !parts.is_port_wildcard)) {
    return false;
  }
  if (parts.host.find('*') != std::string::npos)
    return false;
  // A scheme that is neither file nor host-only must be http, https or a wildcard, so a ws pattern
  // ends up invalid.
  return parts.is_scheme_wildcard || parts.scheme == url::kHttpScheme ||
         parts.scheme == url::kHttpsScheme;
}

// ContentSettingsPattern -----------------------------------------------------

ContentSettingsPattern::ContentSettingsPattern() = default;
// Takes `valid` as given and checks nothing. Parts that did not come through Builder::Build() must
// already be canonical.
ContentSettingsPattern::ContentSettingsPattern(PatternParts parts, bool valid)
    : parts_(std::move(parts)), is_valid_(valid) {}
ContentSettingsPattern::ContentSettingsPattern(const ContentSettingsPattern&) = default;
ContentSettingsPattern::ContentSettingsPattern(ContentSettingsPattern&&) noexcept = default;
ContentSettingsPattern& ContentSettingsPattern::operator=(const ContentSettingsPattern&) = default;
ContentSettingsPattern& ContentSettingsPattern::operator=(ContentSettingsPattern&&) noexcept = default;
ContentSettingsPattern::~ContentSettingsPattern() = default;

// static
std::unique_ptr<ContentSettingsPattern::Builder>
ContentSettingsPattern::CreateBuilder() {
  return std::make_unique<Builder>();
}

// static
ContentSettingsPattern ContentSettingsPattern::Wildcard() {
  // Skips the builder. The text "*" does not set the path wildcard, yet FromString("*") still
  // equals this pattern, because ComparePath() ignores paths outside the file scheme.
  PatternParts parts;
  parts.is_scheme_wildcard = true;
  parts.has_domain_wildcard = true;
  parts.is_port_wildcard = true;
  parts.is_path_wildcard = true;
  return ContentSettingsPattern(std::move(parts), true);
}

// static
ContentSettingsPattern ContentSettingsPattern::FromURL(const GURL& url) {
  const GURL& u = EffectiveUrl(url);
  std::unique_ptr<Builder> builder = CreateBuilder();
  if (u.SchemeIsFile()) {
    builder->WithScheme(u.scheme())->WithPath(u.path());
    return builder->Build();
  }
  bool https = u.SchemeIs(url::kHttpsScheme);
  if (u.HostIsIPAddress()) {
    builder->WithScheme(u.scheme())->WithHost(u.host());
  } else if (u.SchemeIs(url::kHttpScheme)) {
    builder->WithSchemeWildcard()->WithDomainWildcard()->WithHost(u.host());
  } else if (https) {
    builder->WithScheme(u.scheme())->WithDomainWildcard()->WithHost(u.host());
  }
  if (u.has_port())
    builder->WithPort(u.port());
  else if (https)
    builder->WithPort(std::string(content_settings::DefaultPortForScheme(url::kHttpsScheme)));
  else
    builder->WithPortWildcard();
  // For other schemes on a named host, neither a scheme nor its wildcard was set above, so
  // validation fails here and the default pattern comes back.
  return builder->Build();
}

// static
ContentSettingsPattern ContentSettingsPattern::FromUrlExact(const GURL& url) {
  const GURL& u = EffectiveUrl(url);
  std::unique_ptr<Builder> builder = CreateBuilder();
  if (u.SchemeIsFile()) {
    builder->WithScheme(u.scheme())->WithPath(u.path());
    return builder->Build();
  }
  builder->WithScheme(u.scheme())->WithHost(u.host());
  // A scheme without a default port gets an empty port with the wildcard flag off. Validate()
  // accepts that for host-only schemes and refuses it for others such as ws.
  if (u.has_port())
    builder->WithPort(u.port());
  else
    builder->WithPort(std::string(content_settings::DefaultPortForScheme(u.scheme_piece())));
  return builder->Build();
}

// static
ContentSettingsPattern ContentSettingsPattern::FromString(std::string_view text) {
  std::unique_ptr<Builder> builder = CreateBuilder();
  content_settings::PatternText::Parse(text, builder.get());
  return builder->Build();
}

// static
void ContentSettingsPattern::RegisterHostOnlySchemes(const char* const* schemes,
                                                     size_t count) {
  g_host_only_schemes = schemes;
  // A null list forces the count to 0, so the lookup loop does not touch the pointer. Each call
  // replaces the previous list.
  g_host_only_scheme_count = schemes ? count : 0;
}

// static
bool ContentSettingsPattern::IsHostOnlyScheme(std::string_view scheme) {
  for (size_t i = 0; i < g_host_only_scheme_count; ++i) {
    if (scheme == g_host_only_schemes[i])
      return true;
  }
  return false;
}

ContentSettingsPattern ContentSettingsPattern::ToRegistrableDomainPattern() const {
  std::string domain = net::registry_controlled_domains::GetDomainAndRegistry(
      parts_.host, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  if (domain.empty())
    return ContentSettingsPattern();
  std::unique_ptr<Builder> builder = CreateBuilder();
  builder->WithHost(std::move(domain))
      ->WithDomainWildcard()
      ->WithSchemeWildcard()
      ->WithPortWildcard()
      ->WithPathWildcard();
  return builder->Build();
}

ContentSettingsPattern ContentSettingsPattern::ToHostPattern() const {
  std::unique_ptr<Builder> builder = CreateBuilder();
  builder->WithHost(parts_.host)
      ->WithSchemeWildcard()
      ->WithPortWildcard()
      ->WithPathWildcard();
  // HasDomainWildcard() is false when the host is empty, so a pattern for every host gets neither
  // a host nor a wildcard here, and Build() returns the default pattern.
  if (HasDomainWildcard())
    builder->WithDomainWildcard();
  return builder->Build();
}

bool ContentSettingsPattern::IsSingleOrigin() const {
  return !parts_.is_scheme_wildcard && !parts_.has_domain_wildcard &&
         !parts_.is_port_wildcard && !parts_.is_path_wildcard;
}

bool ContentSettingsPattern::Matches(const GURL& url) const {
  if (!is_valid_)
    return false;
  // A filesystem URL is judged by the scheme, host and port of the URL inside it.
  const GURL& u = EffectiveUrl(url);

  if (!parts_.is_scheme_wildcard) {
    if (parts_.scheme != u.scheme_piece())
      return false;
    // File patterns have an empty host and no port, so the path decides and the host and port
    // steps are skipped. A file URL can still match a scheme-wildcard pattern such as "*" through
    // those steps.
    if (parts_.scheme == url::kFileScheme)
      return parts_.is_path_wildcard || parts_.path == u.path_piece();
  }

  std::string_view host = net::TrimEndingDot(u.host_piece());
  if (parts_.has_domain_wildcard) {
    // The stored host is empty when the pattern covers every host; IsSubdomainOrSame() then
    // returns true for any URL host.
    if (!content_settings::IsSubdomainOrSame(host, parts_.host))
      return false;
  } else if (host != parts_.host) {
    return false;
  }

  if (IsHostOnlyScheme(parts_.scheme))
    return true;

  if (parts_.is_port_wildcard)
    return true;
  std::string_view port = u.port_piece();
  if (port.empty())
    port = content_settings::DefaultPortForScheme(u.scheme_piece());
  return parts_.port == port;
}

std::string ContentSettingsPattern::ToString() const {
  if (!is_valid_)
    return std::string();
  return content_settings::PatternText::ToString(parts_);
}

int ContentSettingsPattern::SchemeIndex() const {
  if (parts_.is_scheme_wildcard)
    return 0;
  // Starts at 2 because entries 0 and 1 are labels for the two special results, not schemes. The
  // position found is the return value, so reordering the table changes what callers get.
  for (size_t i = 2; i < kSchemeNameCount; ++i) {
    if (g_scheme_names[i] && parts_.scheme == g_scheme_names[i])
      return static_cast<int>(i);
  }
  return 1;
}

ContentSettingsPattern::Relation ContentSettingsPattern::Compare(
    const ContentSettingsPattern& other) const {
  if (this == &other)
    return IDENTICAL;
  // Validity is settled before any part is looked at, so leftover parts of invalid patterns have
  // no influence on order or equality.
  if (!is_valid_ && !other.is_valid_)
    return IDENTICAL;
  if (!is_valid_)
    return DISJOINT_BEFORE;
  if (!other.is_valid_)
    return DISJOINT_AFTER;

  // Array order is precedence: host, port, scheme, path.
  const Relation relations[] = {
      CompareHost(parts_, other.parts_), ComparePort(parts_, other.parts_),
      CompareScheme(parts_, other.parts_), ComparePath(parts_, other.parts_)};
  for (Relation r : relations) {
    if (IsDisjoint(r))
      return r;
  }
  // The first differing part decides alone. "[*.]a.com:80" against "a.com" is BROADER by host,
  // although its port is narrower, so BROADER does not prove full containment.
  for (Relation r : relations) {
    if (r != IDENTICAL)
      return r;
  }
  return IDENTICAL;
}

bool ContentSettingsPattern::operator==(const ContentSettingsPattern& other) const {
  return Compare(other) == IDENTICAL;
}
bool ContentSettingsPattern::operator!=(const ContentSettingsPattern& other) const {
  return Compare(other) != IDENTICAL;
}
bool ContentSettingsPattern::operator<(const ContentSettingsPattern& other) const {
  // Relies on the signs of the Relation values: BROADER and DISJOINT_BEFORE are negative, so a
  // broader pattern sorts before a narrower one.
  return Compare(other) < 0;
}
bool ContentSettingsPattern::operator>(const ContentSettingsPattern& other) const {
  return Compare(other) > 0;
}

// static
ContentSettingsPattern::Relation ContentSettingsPattern::CompareScheme(
    const PatternParts& parts, const PatternParts& other) {
  return CompareValue(parts.scheme, parts.is_scheme_wildcard, other.scheme,
                      other.is_scheme_wildcard);
}

// static
ContentSettingsPattern::Relation ContentSettingsPattern::ComparePort(
    const PatternParts& parts, const PatternParts& other) {
  return CompareValue(parts.port, parts.is_port_wildcard, other.port,
                      other.is_port_wildcard);
}

// static
ContentSettingsPattern::Relation ContentSettingsPattern::ComparePath(
    const PatternParts& parts, const PatternParts& other) {
  // Matches() reads paths only for file patterns, so a path on any other scheme must not make two
  // patterns differ.
  if (parts.scheme != url::kFileScheme || other.scheme != url::kFileScheme)
    return IDENTICAL;
  return CompareValue(parts.path, parts.is_path_wildcard, other.path,
                      other.is_path_wildcard);
}

// static
ContentSettingsPattern::Relation ContentSettingsPattern::CompareHost(
    const PatternParts& parts, const PatternParts& other) {
  // Zero means the hosts are equal byte for byte. The wildcard branches below use `disjoint` only
  // after the suffix test has failed, so d is not 0 there.
  int d = content_settings::CompareHostsByLabels(parts.host, other.host);
  // Hosts sort in reverse label order: "a.com" against "b.com" gives d = -1 and so DISJOINT_AFTER.
  // CompareValue() runs the other way for the remaining parts.
  Relation disjoint = d < 0 ? DISJOINT_AFTER : DISJOINT_BEFORE;
  using content_settings::IsSubdomainOrSame;
  if (!parts.has_domain_wildcard && !other.has_domain_wildcard) {
    if (d == 0)
      return IDENTICAL;
    return disjoint;
  }
  if (parts.has_domain_wildcard && !other.has_domain_wildcard)
    return IsSubdomainOrSame(other.host, parts.host) ? BROADER : disjoint;
  if (!parts.has_domain_wildcard && other.has_domain_wildcard)
    return IsSubdomainOrSame(parts.host, other.host) ? NARROWER : disjoint;
  if (parts.host == other.host)
    return IDENTICAL;
  // "[*.]example.com" covers "[*.]a.example.com". An empty host covers every other one, since the
  // suffix test accepts an empty domain.
  if (IsSubdomainOrSame(other.host, parts.host))
    return BROADER;
  if (IsSubdomainOrSame(parts.host, other.host))
    return NARROWER;
  return disjoint;
}

// Free functions -------------------------------------------------------------

namespace content_settings {

namespace PatternText {

void Parse(std::string_view s, ContentSettingsPattern::Builder* builder) {
  if (s == "*") {
    builder->WithSchemeWildcard()->WithDomainWildcard()->WithPortWildcard();
    return;
  }
  if (s.empty())
    return;

  std::string_view scheme;
  size_t authority = 0;
  size_t separator = s.find(url::kStandardSchemeSeparator);
  if (separator != std::string_view::npos) {
    scheme = s.substr(0, separator);
    authority = separator + std::string_view(url::kStandardSchemeSeparator).size();
  }
  if (authority >= s.size())
    return;

  size_t host_search = authority;
  // Starts the search at the closing bracket, so the colons inside "[::1]" are not taken for a
  // port separator. The same step passes over a leading "[*.]".
  if (s[authority] == '[') {
    host_search = s.find(']', authority);
    if (host_search == std::string_view::npos)
      return;
  }

  std::string_view host, port, path;
  size_t end = s.find_first_of(":/", host_search);
  if (end == std::string_view::npos) {
    host = s.substr(authority);
  } else if (s[end] == '/') {
    host = s.substr(authority, end - authority);
    path = s.substr(end);
  } else {
    host = s.substr(authority, end - authority);
    size_t slash = s.find('/', end + 1);
    if (slash == std::string_view::npos) {
      port = s.substr(end + 1);
    } else {
      port = s.substr(end + 1, slash - end - 1);
      path = s.substr(slash);
    }
  }

  if (scheme.empty() || scheme == "*")
    builder->WithSchemeWildcard();
  else
    builder->WithScheme(std::string(scheme));

  bool host_only = ContentSettingsPattern::IsHostOnlyScheme(scheme);
  if (!host.empty()) {
    if (host == "*") {
      if (host_only) {
        builder->Invalid();
        return;
      }
      builder->WithDomainWildcard();
    } else if (host.substr(0, 4) == kDomainWildcardPrefix) {
      if (host_only) {
        builder->Invalid();
        return;
      }
      builder->WithDomainWildcard()->WithHost(std::string(host.substr(4)));
    } else {
      if (host.find('*') != std::string_view::npos) {
        builder->Invalid();
        return;
      }
      builder->WithHost(std::string(host));
    }
  }

  if (host_only) {
    if (!port.empty()) {
      builder->Invalid();
      return;
    }
  } else {
    bool file = base::EqualsCaseInsensitiveASCII(scheme, url::kFileScheme);
    if (!port.empty()) {
      if (file) {
        builder->Invalid();
        return;
      }
      if (port == "*") {
        builder->WithPortWildcard();
      } else {
        for (char c : port) {
          if (c < '0' || c > '9') {
            builder->Invalid();
            return;
          }
        }
        builder->WithPort(std::string(port));
      }
    } else if (!file) {
      // A missing port means any port, and ToString() depends on this when it leaves a wildcard
      // port out. File patterns keep the flag off.
      builder->WithPortWildcard();
    }
  }

  if (!path.empty()) {
    if (path.substr(1) == "*")
      builder->WithPathWildcard();
    else
      builder->WithPath(std::string(path));
  }
}

std::string ToString(const PatternParts& parts) {
  if (parts.is_scheme_wildcard && parts.has_domain_wildcard &&
      parts.host.empty() && parts.is_port_wildcard) {
    return "*";
  }
  std::string text;
  if (!parts.is_scheme_wildcard)
    text += parts.scheme + url::kStandardSchemeSeparator;

  if (parts.scheme == url::kFileScheme) {
    text += parts.is_path_wildcard ? "/*" : parts.path;
    return text;
  }

  if (parts.has_domain_wildcard)
    text += parts.host.empty() ? "*" : kDomainWildcardPrefix;
  text += parts.host;

  if (ContentSettingsPattern::IsHostOnlyScheme(parts.scheme)) {
    text += parts.path.empty() ? "/" : parts.path;
    return text;
  }
  if (parts.is_port_wildcard)
    return text;
  text += ':';
  text += parts.port;
  return text;
}

}  // namespace PatternText

std::string_view DefaultPortForScheme(std::string_view scheme) {
  if (scheme == url::kHttpScheme)
    return "80";
  if (scheme == url::kHttpsScheme)
    return "443";
  // The returned views point at literals or nothing, so callers may keep them.
  return std::string_view();
}

bool IsSubdomainOrSame(std::string_view sub, std::string_view domain) {
  if (domain.empty() || sub == domain)
    return true;
  // The length test comes first so that the index below cannot wrap round. "notexample.com" ends
  // in "example.com", but the byte before it (14 - 11 - 1 = 2) is 't', not '.', so it is no
  // sub-domain.
  return sub.size() > domain.size() &&
         sub.substr(sub.size() - domain.size()) == domain &&
         sub[sub.size() - domain.size() - 1] == '.';
}

int CompareHostsByLabels(std::string_view a, std::string_view b) {
  bool a_done = false, b_done = false;
  auto next_label = [](std::string_view& rest, bool& done) {
    size_t dot = rest.rfind('.');
    if (dot == std::string_view::npos) {
      done = true;
      return rest;
    }
    std::string_view label = rest.substr(dot + 1);
    rest = rest.substr(0, dot);
    return label;
  };
  // Comparing from the right groups hosts by domain: "z.a.com" against "b.com" finds "com" equal,
  // then "a" before "b", and returns -1, where plain byte order would put 'z' last.
  while (!a_done && !b_done) {
    std::string_view label_a = next_label(a, a_done);
    std::string_view label_b = next_label(b, b_done);
    int c = label_a.compare(label_b);
    if (c != 0)
      return c < 0 ? -1 : 1;
  }
  if (a_done && b_done)
    return 0;
  // One name ran out while every label so far was equal, so it is the parent domain and sorts
  // first.
  return a_done ? -1 : 1;
}

void InitSchemeNames() {
  // Static storage keeps the copied pointers valid for the life of the process.
  static const char* const kNames[kSchemeNameCount] = {
      "wildcard",         "other",         url::kHttpScheme,
      url::kHttpsScheme,  url::kFileScheme, "ostrel-extension",
      "ostrel-search",    "ostrel",        "ostrel-untrusted",
      "devtools"};
  for (size_t i = 0; i < kSchemeNameCount; ++i)
    g_scheme_names[i] = kNames[i];
}

}  // namespace content_settings
