#include "url/gurl.h"

#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "base/check.h"
#include "base/strings/string_util.h"
#include "url/url_canon.h"
#include "url/url_canon_internal.h"
#include "url/url_constants.h"
#include "url/url_util.h"

namespace {

using url::internal::EncodeSet;

bool IsSchemeChar(char c, bool first) {
  if (base::IsAsciiAlpha(c))
    return true;
  return !first && (base::IsAsciiDigit(c) || c == '+' || c == '-' || c == '.');
}

// Drops leading and trailing controls and spaces, and every tab and newline.
std::string Preprocess(std::string_view input) {
  size_t begin = 0;
  size_t end = input.size();
  while (begin < end && static_cast<uint8_t>(input[begin]) <= 0x20)
    ++begin;
  while (end > begin && static_cast<uint8_t>(input[end - 1]) <= 0x20)
    --end;
  std::string out;
  out.reserve(end - begin);
  for (size_t i = begin; i < end; ++i) {
    if (input[i] != '\t' && input[i] != '\n' && input[i] != '\r')
      out.push_back(input[i]);
  }
  return out;
}

// Length of the "scheme" of "scheme:...", or 0 when there is none.
size_t SchemeLength(std::string_view text) {
  if (text.empty() || !IsSchemeChar(text[0], true))
    return 0;
  size_t i = 1;
  while (i < text.size() && IsSchemeChar(text[i], false))
    ++i;
  return i < text.size() && text[i] == ':' ? i : 0;
}

bool IsSingleDot(std::string_view s) {
  return s == "." || base::EqualsCaseInsensitiveASCII(s, "%2e");
}

bool IsDoubleDot(std::string_view s) {
  return s == ".." || base::EqualsCaseInsensitiveASCII(s, ".%2e") ||
         base::EqualsCaseInsensitiveASCII(s, "%2e.") ||
         base::EqualsCaseInsensitiveASCII(s, "%2e%2e");
}

bool IsWindowsDriveLetter(std::string_view s) {
  return s.size() == 2 && base::IsAsciiAlpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

// A drive letter alone or before '/', '\', '?' or '#'.
bool StartsWithWindowsDriveLetter(std::string_view s) {
  return s.size() >= 2 && IsWindowsDriveLetter(s.substr(0, 2)) &&
         (s.size() == 2 || s[2] == '/' || s[2] == '\\' || s[2] == '?' || s[2] == '#');
}

bool IsNormalizedWindowsDriveLetter(std::string_view s) {
  return s.size() == 2 && base::IsAsciiAlpha(s[0]) && s[1] == ':';
}

// The parts of a URL before they are joined into its spec.
struct Parts {
  std::string scheme;
  bool has_authority = false;
  std::string username;
  std::string password;
  std::string host;
  bool host_is_ip = false;
  std::string port;
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> ref;
  std::unique_ptr<GURL> inner;  // filesystem: only
};

}  // namespace

class GURLParser {
 public:
  static void Parse(std::string_view input, GURL* url) {
    url->Reset();
    Parts parts;
    if (ParseParts(Preprocess(input), &parts)) {
      Assemble(std::move(parts), url);
    } else {
      url->spec_ = std::string(input);
    }
  }

 private:
  static bool ParseParts(const std::string& in, Parts* parts) {
    const size_t scheme_length = SchemeLength(in);
    if (scheme_length == 0)
      return false;
    parts->scheme = base::ToLowerASCII(std::string_view(in).substr(0, scheme_length));
    const std::string_view rest = std::string_view(in).substr(scheme_length + 1);
    if (parts->scheme == url::kFileSystemScheme)
      return ParseFileSystem(rest, parts);
    if (parts->scheme == url::kFileScheme)
      return ParseFile(rest, parts);
    if (url::IsSpecialScheme(parts->scheme))
      return ParseSpecial(rest, parts);
    return ParseNonSpecial(rest, parts);
  }

  static bool ParseSpecial(std::string_view rest, Parts* parts) {
    size_t start = 0;
    while (start < rest.size() && (rest[start] == '/' || rest[start] == '\\'))
      ++start;
    rest.remove_prefix(start);
    const size_t end = std::min(rest.find_first_of("/\\?#"), rest.size());
    if (!ParseAuthority(rest.substr(0, end), /*special=*/true, parts))
      return false;
    if (parts->host.empty())
      return false;
    return ParsePathQueryRef(rest.substr(end), /*special=*/true, parts);
  }

  static bool ParseFile(std::string_view rest, Parts* parts) {
    parts->has_authority = true;
    size_t slashes = 0;
    while (slashes < rest.size() && slashes < 2 &&
           (rest[slashes] == '/' || rest[slashes] == '\\')) {
      ++slashes;
    }
    if (slashes == 2) {
      std::string_view after = rest.substr(2);
      const size_t end = std::min(after.find_first_of("/\\?#"), after.size());
      const std::string_view host = after.substr(0, end);
      if (IsWindowsDriveLetter(host)) {
        // "file://C:/x" names a drive, not a host.
        return ParsePathQueryRef(after, /*special=*/true, parts);
      }
      url::CanonHostInfo info;
      parts->host = url::CanonicalizeHost(host, &info);
      if (info.family == url::CanonHostInfo::BROKEN)
        return false;
      parts->host_is_ip = info.IsIPAddress();
      if (parts->host == "localhost")
        parts->host.clear();
      return ParsePathQueryRef(after.substr(end), /*special=*/true, parts);
    }
    return ParsePathQueryRef(rest, /*special=*/true, parts);
  }

  static bool ParseNonSpecial(std::string_view rest, Parts* parts) {
    if (rest.substr(0, 2) == "//") {
      rest.remove_prefix(2);
      const size_t end = std::min(rest.find_first_of("/?#"), rest.size());
      if (!ParseAuthority(rest.substr(0, end), /*special=*/false, parts))
        return false;
      return ParsePathQueryRef(rest.substr(end), /*special=*/false, parts);
    }
    if (!rest.empty() && rest[0] == '/')
      return ParsePathQueryRef(rest, /*special=*/false, parts);

    // An opaque path: everything up to the query or the fragment. A space
    // right before either is encoded, so that the path keeps it once the
    // query or fragment is removed.
    const size_t end = std::min(rest.find_first_of("?#"), rest.size());
    std::string_view path = rest.substr(0, end);
    const bool encode_last_space = end < rest.size() && path.ends_with(' ');
    if (encode_last_space)
      path.remove_suffix(1);
    url::internal::AppendPercentEncoded(path, EncodeSet::kC0Control, &parts->path);
    if (encode_last_space)
      parts->path += "%20";
    return ParseQueryRef(rest.substr(end), /*special=*/false, parts);
  }

  // "filesystem:" followed by a special URL whose first path segment is the
  // storage type: the inner URL is its origin and that segment, the outer
  // path the rest.
  static bool ParseFileSystem(std::string_view rest, Parts* parts) {
    const size_t end = std::min(rest.find_first_of("?#"), rest.size());
    GURL inner(rest.substr(0, end));
    if (!inner.is_valid() || !inner.IsStandard() || inner.has_query() || inner.has_ref())
      return false;
    const std::string_view inner_path = inner.path_piece();
    const size_t type_end = std::min(inner_path.find('/', 1), inner_path.size());
    if (type_end <= 1)
      return false;
    std::string inner_spec(inner.scheme_piece());
    inner_spec += url::kStandardSchemeSeparator;
    inner_spec += inner.host_piece();
    if (inner.has_port()) {
      inner_spec += ':';
      inner_spec += inner.port_piece();
    }
    inner_spec += inner_path.substr(0, type_end);
    inner_spec += '/';
    parts->path = type_end < inner_path.size() ? std::string(inner_path.substr(type_end)) : "/";
    parts->inner = std::make_unique<GURL>(inner_spec);
    if (!parts->inner->is_valid())
      return false;
    return ParseQueryRef(rest.substr(end), /*special=*/false, parts);
  }

  static bool ParseAuthority(std::string_view authority, bool special, Parts* parts) {
    parts->has_authority = true;
    const size_t at = authority.rfind('@');
    const bool has_credentials = at != std::string_view::npos;
    if (has_credentials) {
      const std::string_view userinfo = authority.substr(0, at);
      const size_t colon = userinfo.find(':');
      url::internal::AppendPercentEncoded(userinfo.substr(0, colon), EncodeSet::kUserinfo,
                                          &parts->username);
      if (colon != std::string_view::npos) {
        url::internal::AppendPercentEncoded(userinfo.substr(colon + 1), EncodeSet::kUserinfo,
                                            &parts->password);
      }
      authority.remove_prefix(at + 1);
    }

    // The port starts at the first ':' outside brackets.
    size_t colon = std::string_view::npos;
    bool in_brackets = false;
    for (size_t i = 0; i < authority.size(); ++i) {
      if (authority[i] == '[')
        in_brackets = true;
      else if (authority[i] == ']')
        in_brackets = false;
      else if (authority[i] == ':' && !in_brackets) {
        colon = i;
        break;
      }
    }
    const std::string_view host_text = authority.substr(0, colon);
    if (host_text.empty() && (has_credentials || colon != std::string_view::npos))
      return false;

    url::CanonHostInfo info;
    if (special) {
      parts->host = url::CanonicalizeHost(host_text, &info);
      if (info.family == url::CanonHostInfo::BROKEN)
        return false;
    } else {
      std::optional<std::string> host = url::internal::CanonicalizeOpaqueHost(host_text, &info);
      if (!host)
        return false;
      parts->host = std::move(*host);
    }
    parts->host_is_ip = info.IsIPAddress();

    if (colon != std::string_view::npos) {
      const std::string_view port_text = authority.substr(colon + 1);
      uint32_t port = 0;
      for (char c : port_text) {
        if (!base::IsAsciiDigit(c))
          return false;
        port = port * 10 + static_cast<uint32_t>(c - '0');
        if (port > 65535)
          return false;
      }
      if (!port_text.empty() && static_cast<int>(port) != url::DefaultPortForScheme(parts->scheme))
        parts->port = std::to_string(port);
    }
    return true;
  }

  // `rest` starts at the path (or its query or fragment).
  static bool ParsePathQueryRef(std::string_view rest, bool special, Parts* parts) {
    const size_t end = std::min(rest.find_first_of("?#"), rest.size());
    std::string path_text(rest.substr(0, end));
    if (special) {
      for (char& c : path_text) {
        if (c == '\\')
          c = '/';
      }
      if (path_text.empty() || path_text[0] != '/')
        path_text.insert(path_text.begin(), '/');
    }
    if (!path_text.empty())
      NormalizePath(path_text, parts);
    return ParseQueryRef(rest.substr(end), special, parts);
  }

  // `path` starts with '/'. Removes dot segments and encodes each segment.
  static void NormalizePath(std::string_view path, Parts* parts) {
    const bool is_file = parts->scheme == url::kFileScheme;
    std::vector<std::string> segments;
    size_t start = 1;
    while (true) {
      const size_t slash = path.find('/', start);
      const bool last = slash == std::string_view::npos;
      const std::string_view segment =
          path.substr(start, last ? std::string_view::npos : slash - start);
      if (IsDoubleDot(segment)) {
        const bool keep_drive = is_file && segments.size() == 1 &&
                                IsNormalizedWindowsDriveLetter(segments[0]);
        if (!segments.empty() && !keep_drive)
          segments.pop_back();
        if (last)
          segments.emplace_back();
      } else if (IsSingleDot(segment)) {
        if (last)
          segments.emplace_back();
      } else if (is_file && segments.empty() && IsWindowsDriveLetter(segment)) {
        segments.push_back(std::string{segment[0], ':'});
        parts->host.clear();
        parts->host_is_ip = false;
      } else {
        std::string encoded;
        url::internal::AppendPercentEncoded(segment, EncodeSet::kPath, &encoded);
        segments.push_back(std::move(encoded));
      }
      if (last)
        break;
      start = slash + 1;
    }
    for (const std::string& segment : segments) {
      parts->path.push_back('/');
      parts->path += segment;
    }
  }

  // `rest` is empty or starts with '?' or '#'.
  static bool ParseQueryRef(std::string_view rest, bool special, Parts* parts) {
    const size_t hash = rest.find('#');
    if (!rest.empty() && rest[0] == '?') {
      std::string query;
      url::internal::AppendPercentEncoded(rest.substr(1, hash == std::string_view::npos
                                                             ? std::string_view::npos
                                                             : hash - 1),
                                          special ? EncodeSet::kSpecialQuery : EncodeSet::kQuery,
                                          &query);
      parts->query = std::move(query);
    }
    if (hash != std::string_view::npos) {
      std::string ref;
      url::internal::AppendPercentEncoded(rest.substr(hash + 1), EncodeSet::kFragment, &ref);
      parts->ref = std::move(ref);
    }
    return true;
  }

  static void Set(GURL::Component* component, const std::string& spec, size_t begin) {
    component->present = true;
    component->begin = begin;
    component->len = spec.size() - begin;
  }

  static void Assemble(Parts parts, GURL* url) {
    std::string& spec = url->spec_;
    spec = parts.scheme;
    Set(&url->scheme_, spec, 0);
    spec.push_back(':');
    if (parts.inner) {
      const std::string& inner = parts.inner->spec();
      spec.append(inner, 0, inner.size() - 1);
    } else if (parts.has_authority) {
      spec += "//";
      if (!parts.username.empty() || !parts.password.empty()) {
        if (!parts.username.empty()) {
          const size_t begin = spec.size();
          spec += parts.username;
          Set(&url->username_, spec, begin);
        }
        if (!parts.password.empty()) {
          spec.push_back(':');
          const size_t begin = spec.size();
          spec += parts.password;
          Set(&url->password_, spec, begin);
        }
        spec.push_back('@');
      }
      const size_t host_begin = spec.size();
      spec += parts.host;
      Set(&url->host_, spec, host_begin);
      if (!parts.port.empty()) {
        spec.push_back(':');
        const size_t begin = spec.size();
        spec += parts.port;
        Set(&url->port_, spec, begin);
      }
    } else if (parts.path.size() >= 2 && parts.path[0] == '/' && parts.path[1] == '/') {
      // Keeps a host-less path that starts with "//" from reading as an
      // authority when parsed again.
      spec += "/.";
    }
    const size_t path_begin = spec.size();
    spec += parts.path;
    Set(&url->path_, spec, path_begin);
    if (parts.query) {
      spec.push_back('?');
      const size_t begin = spec.size();
      spec += *parts.query;
      Set(&url->query_, spec, begin);
    }
    if (parts.ref) {
      spec.push_back('#');
      const size_t begin = spec.size();
      spec += *parts.ref;
      Set(&url->ref_, spec, begin);
    }
    url->host_is_ip_ = parts.host_is_ip;
    url->inner_url_ = std::move(parts.inner);
    url->is_valid_ = true;
  }
};

GURL::GURL() = default;

GURL::GURL(std::string_view url_string) {
  GURLParser::Parse(url_string, this);
}

GURL::GURL(const GURL& other)
    : spec_(other.spec_),
      is_valid_(other.is_valid_),
      host_is_ip_(other.host_is_ip_),
      scheme_(other.scheme_),
      username_(other.username_),
      password_(other.password_),
      host_(other.host_),
      port_(other.port_),
      path_(other.path_),
      query_(other.query_),
      ref_(other.ref_),
      inner_url_(other.inner_url_ ? std::make_unique<GURL>(*other.inner_url_) : nullptr) {}

GURL::GURL(GURL&& other) noexcept
    : spec_(std::move(other.spec_)),
      is_valid_(other.is_valid_),
      host_is_ip_(other.host_is_ip_),
      scheme_(other.scheme_),
      username_(other.username_),
      password_(other.password_),
      host_(other.host_),
      port_(other.port_),
      path_(other.path_),
      query_(other.query_),
      ref_(other.ref_),
      inner_url_(std::move(other.inner_url_)) {
  other.Reset();
}

GURL& GURL::operator=(const GURL& other) {
  if (this != &other)
    *this = GURL(other);
  return *this;
}

GURL& GURL::operator=(GURL&& other) noexcept {
  if (this == &other)
    return *this;
  spec_ = std::move(other.spec_);
  is_valid_ = other.is_valid_;
  host_is_ip_ = other.host_is_ip_;
  scheme_ = other.scheme_;
  username_ = other.username_;
  password_ = other.password_;
  host_ = other.host_;
  port_ = other.port_;
  path_ = other.path_;
  query_ = other.query_;
  ref_ = other.ref_;
  inner_url_ = std::move(other.inner_url_);
  other.Reset();
  return *this;
}

GURL::~GURL() = default;

void GURL::Reset() {
  spec_.clear();
  is_valid_ = false;
  host_is_ip_ = false;
  scheme_ = username_ = password_ = host_ = port_ = path_ = query_ = ref_ = Component();
  inner_url_.reset();
}

const std::string& GURL::spec() const {
  static const std::string kEmpty;
  DCHECK(is_valid_ || spec_.empty()) << "spec() of the invalid URL \"" << spec_ << "\"";
  return is_valid_ ? spec_ : kEmpty;
}

bool GURL::SchemeIs(std::string_view lower_ascii_scheme) const {
  DCHECK(base::ToLowerASCII(lower_ascii_scheme) == lower_ascii_scheme);
  return is_valid_ && scheme_piece() == lower_ascii_scheme;
}

bool GURL::SchemeIsHTTPOrHTTPS() const {
  return SchemeIs(url::kHttpScheme) || SchemeIs(url::kHttpsScheme);
}

bool GURL::SchemeIsWSOrWSS() const {
  return SchemeIs(url::kWsScheme) || SchemeIs(url::kWssScheme);
}

bool GURL::SchemeIsCryptographic() const {
  return SchemeIs(url::kHttpsScheme) || SchemeIs(url::kWssScheme);
}

bool GURL::SchemeIsFile() const {
  return SchemeIs(url::kFileScheme);
}

bool GURL::SchemeIsFileSystem() const {
  return SchemeIs(url::kFileSystemScheme);
}

bool GURL::SchemeIsBlob() const {
  return SchemeIs(url::kBlobScheme);
}

bool GURL::IsStandard() const {
  return is_valid_ && url::IsSpecialScheme(scheme_piece());
}

bool GURL::IsAboutBlank() const {
  return SchemeIs(url::kAboutScheme) && path_piece() == url::kAboutBlankPath;
}

bool GURL::IsAboutSrcdoc() const {
  return SchemeIs(url::kAboutScheme) && path_piece() == url::kAboutSrcdocPath;
}

int GURL::IntPort() const {
  if (!has_port())
    return url::PORT_UNSPECIFIED;
  int port = 0;
  for (char c : port_piece())
    port = port * 10 + (c - '0');
  return port;
}

int GURL::EffectiveIntPort() const {
  if (has_port())
    return IntPort();
  return is_valid_ ? url::DefaultPortForScheme(scheme_piece()) : url::PORT_UNSPECIFIED;
}

bool GURL::HostIsIPAddress() const {
  return is_valid_ && host_is_ip_;
}

std::string GURL::HostNoBrackets() const {
  std::string_view host = host_piece();
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  return std::string(host);
}

bool GURL::DomainIs(std::string_view canonical_domain) const {
  return is_valid_ && url::DomainIs(host_piece(), canonical_domain);
}

GURL GURL::Resolve(std::string_view relative) const {
  if (!is_valid_)
    return GURL();
  const std::string preprocessed = Preprocess(relative);
  std::string_view rel = preprocessed;
  const bool special = IsStandard();

  if (const size_t scheme_length = SchemeLength(rel)) {
    const std::string scheme = base::ToLowerASCII(rel.substr(0, scheme_length));
    const std::string_view rest = rel.substr(scheme_length + 1);
    const bool same_special = special && scheme == scheme_piece();
    auto slash = [](char c) { return c == '/' || c == '\\'; };
    if (!same_special || (rest.size() >= 2 && slash(rest[0]) && slash(rest[1])))
      return GURL(rel);
    // "http:path" against an http base, or "file:path" against a file base,
    // is relative to that base; what follows the scheme is not searched for
    // a scheme again.
    rel = rest;
  }

  const std::string_view spec = spec_;
  const bool opaque_path = !host_.present && !inner_url_ && !path_piece().starts_with('/');
  if (rel.empty())
    return GetWithoutRef();
  if (rel[0] == '#') {
    const size_t end = ref_.present ? ref_.begin - 1 : spec.size();
    return GURL(std::string(spec.substr(0, end)) + std::string(rel));
  }
  if (opaque_path)
    return GURL();

  auto is_slash = [special](char c) { return c == '/' || (special && c == '\\'); };
  std::string text;
  if (rel[0] == '?') {
    text = std::string(spec.substr(0, path_.begin + path_.len));
  } else if (rel.size() >= 2 && is_slash(rel[0]) && is_slash(rel[1]) && !inner_url_) {
    text = std::string(spec.substr(0, scheme_.len + 1));
  } else if (is_slash(rel[0])) {
    text = std::string(spec.substr(0, path_.begin));
  } else if (SchemeIsFile() && StartsWithWindowsDriveLetter(rel)) {
    // A drive letter replaces the base's path (and, once parsed, its host).
    text = std::string(spec.substr(0, path_.begin));
    text.push_back('/');
  } else {
    std::string_view directory = path_piece();
    directory = directory.substr(0, directory.rfind('/') + 1);
    text = std::string(spec.substr(0, path_.begin));
    text += directory.empty() ? "/" : directory;
  }
  text += rel;
  return GURL(text);
}

GURL GURL::GetWithEmptyPath() const {
  if (!is_valid_)
    return GURL();
  std::string text(std::string_view(spec_).substr(0, path_.begin));
  if (IsStandard() || inner_url_)
    text.push_back('/');
  return GURL(text);
}

GURL GURL::GetWithoutRef() const {
  if (!is_valid_ || !ref_.present)
    return *this;
  return GURL(std::string_view(spec_).substr(0, ref_.begin - 1));
}

size_t GURL::EstimateMemoryUsage() const {
  return spec_.capacity() + (inner_url_ ? sizeof(GURL) + inner_url_->EstimateMemoryUsage() : 0);
}

void GURL::WriteIntoTrace(strandel::TracedValue context) const {
  std::move(context).WriteString(possibly_invalid_spec());
}

std::ostream& operator<<(std::ostream& out, const GURL& url) {
  return out << url.possibly_invalid_spec();
}
