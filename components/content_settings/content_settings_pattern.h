#ifndef COMPONENTS_CONTENT_SETTINGS_CONTENT_SETTINGS_PATTERN_H_
#define COMPONENTS_CONTENT_SETTINGS_CONTENT_SETTINGS_PATTERN_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <string_view>

class GURL;

// The four components of a pattern, each a value or a wildcard. Once
// built: `scheme` is lower-case and empty with `is_scheme_wildcard`;
// `host` is canonical (IPv6 literals keep their brackets) and, empty with
// `has_domain_wildcard`, stands for every host; `port` is decimal text as
// written, empty with `is_port_wildcard`, for file patterns and for
// host-only schemes; `path` counts only for file patterns.
struct PatternParts {
  PatternParts();
  PatternParts(const PatternParts&);
  // A move leaves the source's strings empty.
  PatternParts(PatternParts&&) noexcept;
  PatternParts& operator=(const PatternParts&);
  PatternParts& operator=(PatternParts&&) noexcept;
  ~PatternParts();

  std::string scheme;
  bool is_scheme_wildcard = false;
  std::string host;
  bool has_domain_wildcard = false;
  std::string port;
  bool is_port_wildcard = false;
  std::string path;
  bool is_path_wildcard = false;
};

// A set of URLs named by scheme, host (optionally with its sub-domains),
// port and, for file URLs, path. Text form:
//
//   "*"                         every URL
//   "[*.]example.com"           example.com and its sub-domains, any scheme
//                               and port
//   "https://example.com:443"   one origin
//   "http://[::1]:8080"         address literals keep their brackets
//   "file:///tmp/x", "file:///*"
//
// The default pattern is empty and invalid. An invalid pattern matches no
// URL, prints as "", is IDENTICAL to every invalid pattern and sorts before
// every valid one. Patterns are plain values; the host-only scheme list and
// the scheme-name table are process-wide and set before patterns are used.
class ContentSettingsPattern {
 public:
  // Result of Compare(): a total order that also tells containment.
  enum Relation : int32_t {
    DISJOINT_BEFORE = -2,  // No URL in common; this one sorts first.
    BROADER = -1,          // This one covers the other in the deciding part.
    IDENTICAL = 0,
    NARROWER = 1,
    DISJOINT_AFTER = 2,
  };

  // Collects parts, then canonicalises and validates them in Build().
  // Setters return the builder; Invalid() is sticky. A builder serves one
  // successful Build(): it hands its parts to the pattern.
  class Builder {
   public:
    Builder();
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    virtual ~Builder();

    virtual Builder* WithPort(std::string port);
    virtual Builder* WithPortWildcard();
    // Leaves the domain-wildcard flag as it is.
    virtual Builder* WithHost(std::string host);
    virtual Builder* WithDomainWildcard();
    virtual Builder* WithScheme(std::string scheme);
    virtual Builder* WithSchemeWildcard();
    virtual Builder* WithPath(std::string path);
    virtual Builder* WithPathWildcard();
    virtual Builder* Invalid();
    // The valid pattern of the parts, or the default (invalid) pattern when
    // the builder was made invalid or the parts do not canonicalise or
    // validate.
    virtual ContentSettingsPattern Build();

    // Lower-cases the scheme, resolves a file path to its stable form and
    // canonicalises the host; false when the parts cannot be canonical (an
    // address literal or a host starting with '.' under a domain wildcard,
    // a host ending in "..", a file path that is no URL path).
    static bool Canonicalize(PatternParts* parts);
    static bool Validate(const PatternParts& parts);

   private:
    bool is_valid_ = true;
    PatternParts parts_;
  };

  ContentSettingsPattern();
  ContentSettingsPattern(PatternParts parts, bool valid);
  ContentSettingsPattern(const ContentSettingsPattern&);
  ContentSettingsPattern(ContentSettingsPattern&&) noexcept;
  ContentSettingsPattern& operator=(const ContentSettingsPattern&);
  ContentSettingsPattern& operator=(ContentSettingsPattern&&) noexcept;
  ~ContentSettingsPattern();

  static std::unique_ptr<Builder> CreateBuilder();
  // All four wildcard flags, empty strings, valid.
  static ContentSettingsPattern Wildcard();
  // http URLs: "[*.]host" with any scheme and port; https: "https://[*.]host"
  // on the URL's port (443 when it has none); address literals: the exact
  // host; file URLs: the exact path. Other schemes give an invalid pattern.
  static ContentSettingsPattern FromURL(const GURL& url);
  // Scheme, exact host and port (the scheme's default when absent); file
  // URLs: the exact path.
  static ContentSettingsPattern FromUrlExact(const GURL& url);
  // Parses the text form; invalid when the text does not give a valid
  // pattern.
  static ContentSettingsPattern FromString(std::string_view text);

  // Schemes that take neither a domain wildcard nor a port. The array is
  // borrowed, not copied: it must outlive every use of patterns.
  static void RegisterHostOnlySchemes(const char* const* schemes, size_t count);
  // Exact, case-sensitive membership of the registered list.
  static bool IsHostOnlyScheme(std::string_view scheme);

  // The host's registrable domain with a domain wildcard, everything else a
  // wildcard; invalid when the host has no registrable domain.
  ContentSettingsPattern ToRegistrableDomainPattern() const;
  // The host alone (with its domain wildcard), everything else a wildcard.
  ContentSettingsPattern ToHostPattern() const;

  const std::string& GetHost() const { return parts_.host; }
  bool HasDomainWildcard() const {
    return parts_.has_domain_wildcard && !parts_.host.empty();
  }
  bool CoversAllHosts() const {
    return parts_.has_domain_wildcard && parts_.host.empty();
  }
  // No wildcard flag is set; validity is not consulted.
  bool IsSingleOrigin() const;
  bool HasPath() const { return !parts_.is_path_wildcard && !parts_.path.empty(); }
  bool IsValid() const { return is_valid_; }
  const PatternParts& parts() const { return parts_; }

  bool Matches(const GURL& url) const;
  // The text form; "" for an invalid pattern.
  std::string ToString() const;
  // 0 for a scheme wildcard, 2..9 for the schemes of the scheme-name table,
  // 1 for any other scheme.
  int SchemeIndex() const;

  Relation Compare(const ContentSettingsPattern& other) const;
  bool operator==(const ContentSettingsPattern& other) const;
  bool operator!=(const ContentSettingsPattern& other) const;
  bool operator<(const ContentSettingsPattern& other) const;
  bool operator>(const ContentSettingsPattern& other) const;

  static Relation CompareScheme(const PatternParts& parts, const PatternParts& other);
  static Relation CompareHost(const PatternParts& parts, const PatternParts& other);
  static Relation ComparePort(const PatternParts& parts, const PatternParts& other);
  static Relation ComparePath(const PatternParts& parts, const PatternParts& other);

 private:
  PatternParts parts_;
  bool is_valid_ = false;
};

namespace content_settings {

// The text form of patterns.
namespace PatternText {

// Drives `builder` with the components of `text`; calls Invalid() on text
// that cannot name a pattern. Never fails otherwise: incomplete text leaves
// parts that validation refuses.
void Parse(std::string_view text, ContentSettingsPattern::Builder* builder);
std::string ToString(const PatternParts& parts);

}  // namespace PatternText

// "80" for http, "443" for https, "" for every other scheme.
std::string_view DefaultPortForScheme(std::string_view scheme);
// True when `domain` is empty, equals `sub`, or is a dot-separated suffix of
// `sub`. Byte-wise.
bool IsSubdomainOrSame(std::string_view sub, std::string_view domain);
// Compares two host names label by label from the last label backwards:
// negative, 0 or positive. "a.com" > "com", "b.com" > "a.com".
int CompareHostsByLabels(std::string_view a, std::string_view b);
// Fills the scheme-name table; done once when the library is loaded.
void InitSchemeNames();

}  // namespace content_settings

#endif  // COMPONENTS_CONTENT_SETTINGS_CONTENT_SETTINGS_PATTERN_H_
