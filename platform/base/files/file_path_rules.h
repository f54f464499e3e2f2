#ifndef BASE_FILES_FILE_PATH_RULES_H_
#define BASE_FILES_FILE_PATH_RULES_H_

// The path grammar behind base::FilePath, written once for both path styles
// so that the Windows rules (drive letters, UNC roots, two separators) can be
// exercised on any host. FilePath uses the host's style; nothing here touches
// the file system.

#include <stddef.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace base::internal {

enum class PathStyle {
  kPosix,    // '/' is the only separator; no drive letters.
  kWindows,  // '\\' and '/' separate; "C:" drive letters; "\\\\server" roots.
};

#if defined(_WIN32)
inline constexpr PathStyle kNativePathStyle = PathStyle::kWindows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::kPosix;
#endif

template <typename CharT>
class PathRules {
 public:
  using StringType = std::basic_string<CharT>;
  using View = std::basic_string_view<CharT>;
  static constexpr size_t npos = StringType::npos;

  explicit constexpr PathRules(PathStyle style) : style_(style) {}

  PathStyle style() const { return style_; }
  bool windows() const { return style_ == PathStyle::kWindows; }

  bool IsSeparator(CharT c) const { return c == CharT('/') || (windows() && c == CharT('\\')); }
  CharT PrimarySeparator() const { return windows() ? CharT('\\') : CharT('/'); }

  // Index of the ':' of a leading drive letter ("C:"), or npos.
  size_t FindDriveLetter(View p) const {
    if (!windows() || p.size() < 2 || p[1] != CharT(':'))
      return npos;
    const CharT c = p[0];
    const bool alpha = (c >= CharT('a') && c <= CharT('z')) || (c >= CharT('A') && c <= CharT('Z'));
    return alpha ? 1 : npos;
  }
  // Length of the drive prefix ("C:" is 2), 0 without one.
  size_t DriveLength(View p) const { return FindDriveLetter(p) == npos ? 0 : 2; }

  bool IsAbsolute(View p) const {
    if (!windows())
      return !p.empty() && IsSeparator(p[0]);
    const size_t d = DriveLength(p);
    if (d)
      return p.size() > d && IsSeparator(p[d]);
    // UNC and device paths: "\\\\server\\share", "\\\\?\\C:\\".
    return p.size() > 1 && IsSeparator(p[0]) && IsSeparator(p[1]);
  }

  bool EndsWithSeparator(View p) const { return !p.empty() && IsSeparator(p.back()); }

  bool AllSeparators(View p) const {
    return !p.empty() &&
           std::all_of(p.begin(), p.end(), [this](CharT c) { return IsSeparator(c); });
  }

  // Removes trailing separators without touching the root: "/" stays, and
  // exactly two leading separators ("//", the alternate root) stay too;
  // three or more collapse to one.
  void StripTrailingSeparators(StringType& p) const {
    const size_t start = DriveLength(p) + 1;  // Earliest length we may cut to.
    size_t last_stripped = npos;
    for (size_t pos = p.size(); pos > start && IsSeparator(p[pos - 1]); --pos) {
      // Keep a leading double separator unless a third one was just cut.
      if (pos != start + 1 || last_stripped == start + 2 || !IsSeparator(p[start - 1])) {
        p.resize(pos - 1);
        last_stripped = pos;
      }
    }
  }

  StringType DirName(View in) const {
    StringType p(in);
    StripTrailingSeparators(p);
    const size_t letter = FindDriveLetter(p);
    const size_t d = letter == npos ? 0 : letter + 1;  // Length of the drive prefix.
    const size_t last = LastSeparator(p);
    if (last == npos) {
      p.resize(d);  // Relative to the current directory (of the drive).
    } else if (last == d) {
      p.resize(d + 1);  // In the root directory.
    } else if (last == d + 1 && IsSeparator(p[d])) {
      p.resize(d + 2);  // In the alternate root "//".
    } else if (last != 0) {
      p.resize(last);
    }
    StripTrailingSeparators(p);
    if (p.empty())
      p = CurrentDirectory();
    return p;
  }

  StringType BaseName(View in) const {
    StringType p(in);
    StripTrailingSeparators(p);
    p.erase(0, DriveLength(p));
    const size_t last = LastSeparator(p);
    // A path that is nothing but a root keeps it ("/", "//").
    if (last != npos && last + 1 < p.size())
      p.erase(0, last + 1);
    return p;
  }

  // Joins |component| below |p|. The caller rejects absolute components.
  StringType Append(View p, View component) const {
    const size_t nul = component.find(CharT(0));
    if (nul != npos)
      component = component.substr(0, nul);
    if (p == CurrentDirectory() && !component.empty())
      return StringType(component);
    StringType out(p);
    StripTrailingSeparators(out);
    if (!component.empty() && !out.empty() && !IsSeparator(out.back()) &&
        !(DriveLength(out) == out.size())) {
      out.push_back(PrimarySeparator());
    }
    out.append(component);
    return out;
  }

  // Root first: "/a/b" -> {"/", "a", "b"}; "C:\\a" -> {"C:", "\\", "a"}.
  std::vector<StringType> GetComponents(View p) const {
    std::vector<StringType> out;
    if (p.empty())
      return out;
    StringType current(p);
    for (StringType dir = DirName(current); current != dir; dir = DirName(current)) {
      StringType base = BaseName(current);
      if (!AllSeparators(base))
        out.push_back(std::move(base));
      current = std::move(dir);
    }
    const StringType root = BaseName(current);
    if (!root.empty() && root != CurrentDirectory())
      out.push_back(root);
    const StringType drive = DirName(current);
    const size_t letter = FindDriveLetter(drive);
    if (letter != npos)
      out.push_back(drive.substr(0, letter + 1));
    std::reverse(out.begin(), out.end());
    return out;
  }

  // True when |child| lies strictly below |parent|; then appends the relative
  // part to |*path| (when given). Drive letters compare case-insensitively.
  bool AppendRelativePath(View parent, View child, StringType* path) const {
    const std::vector<StringType> pc = GetComponents(parent);
    const std::vector<StringType> cc = GetComponents(child);
    if (pc.empty() || pc.size() >= cc.size())
      return false;
    size_t i = 0;
    if (windows() && FindDriveLetter(pc[0]) == 1) {
      if (FindDriveLetter(cc[0]) != 1 || AsciiUpper(pc[0][0]) != AsciiUpper(cc[0][0]))
        return false;
      i = 1;
    }
    for (; i < pc.size(); ++i) {
      if (pc[i] != cc[i])
        return false;
    }
    if (path) {
      StringType rel;
      for (; i < cc.size(); ++i)
        rel = Append(rel, cc[i]);
      *path = Append(*path, rel);
    }
    return true;
  }

  // Windows ignores trailing dots and spaces in a component, so there any
  // component made only of dots and white space that contains ".." climbs.
  bool ReferencesParent(View p) const {
    if (p.find(ParentDirectory()) == npos)
      return false;
    for (const StringType& c : GetComponents(p)) {
      if (!windows()) {
        if (c == ParentDirectory())
          return true;
        continue;
      }
      const bool dots_and_space = std::all_of(c.begin(), c.end(), [](CharT ch) {
        return ch == CharT('.') || ch == CharT(' ') || ch == CharT('\n') || ch == CharT('\r') ||
               ch == CharT('\t');
      });
      if (dots_and_space && c.find(ParentDirectory()) != npos)
        return true;
    }
    return false;
  }

  // Extension lengths (dot included) of a base name; 0 without one. "." and
  // ".." have none; a leading dot counts (".bashrc" is all extension).
  static size_t FinalExtensionLength(View base) {
    if (base == CurrentDirectory() || base == ParentDirectory())
      return 0;
    const size_t dot = base.rfind(CharT('.'));
    return dot == npos ? 0 : base.size() - dot;
  }
  // Like FinalExtensionLength, but a compression suffix (.gz .xz .bz .bz2 .z,
  // any case) after a short extension of 1-4 characters is taken together
  // with it: "a.tar.gz" -> ".tar.gz". A leading dot never opens the inner
  // extension (".tar.gz" -> ".gz").
  static size_t ExtensionLength(View base) {
    const size_t final_len = FinalExtensionLength(base);
    if (final_len < 2)
      return final_len;
    const View suffix = base.substr(base.size() - final_len + 1);
    static constexpr const char* kCompressed[] = {"gz", "xz", "bz", "bz2", "z"};
    bool compressed = false;
    for (const char* s : kCompressed)
      compressed = compressed || EqualsAsciiIgnoreCase(suffix, s);
    if (!compressed)
      return final_len;
    const View rest = base.substr(0, base.size() - final_len);
    const size_t dot = rest.rfind(CharT('.'));
    if (dot == npos || dot == 0)
      return final_len;
    const size_t inner = rest.size() - dot - 1;
    if (inner < 1 || inner > 4)
      return final_len;
    return final_len + inner + 1;
  }

  StringType NormalizeSeparatorsTo(View p, CharT sep) const {
    StringType out(p);
    for (CharT& c : out) {
      if (IsSeparator(c))
        c = sep;
    }
    return out;
  }

  // Exact equality, except that drive letters match in either case.
  bool Equal(View a, View b) const {
    if (a.size() != b.size())
      return false;
    if (FindDriveLetter(a) == 1 && FindDriveLetter(b) == 1)
      return AsciiUpper(a[0]) == AsciiUpper(b[0]) && a.substr(1) == b.substr(1);
    return a == b;
  }

  // Case-insensitive three-way comparison by code unit: ASCII letters fold
  // for every character type; wide strings also fold through towupper-like
  // simple mapping of Latin-1 letters.
  static int CompareIgnoreCase(View a, View b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
      const unsigned long ca = FoldCase(a[i]);
      const unsigned long cb = FoldCase(b[i]);
      if (ca != cb)
        return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
      return 0;
    return a.size() < b.size() ? -1 : 1;
  }

  static View CurrentDirectory() {
    static constexpr CharT kDot[] = {CharT('.'), CharT(0)};
    return View(kDot, 1);
  }
  static View ParentDirectory() {
    static constexpr CharT kDotDot[] = {CharT('.'), CharT('.'), CharT(0)};
    return View(kDotDot, 2);
  }

 private:
  size_t LastSeparator(View p) const {
    for (size_t i = p.size(); i > 0; --i) {
      if (IsSeparator(p[i - 1]))
        return i - 1;
    }
    return npos;
  }

  static CharT AsciiUpper(CharT c) {
    return (c >= CharT('a') && c <= CharT('z')) ? CharT(c - CharT('a') + CharT('A')) : c;
  }

  static unsigned long FoldCase(CharT c) {
    using U = std::make_unsigned_t<CharT>;
    const unsigned long u = static_cast<U>(c);
    if (u >= 'a' && u <= 'z')
      return u - 'a' + 'A';
    // Latin-1 lower-case letters (not U+00F7 DIVISION SIGN) for wide strings;
    // narrow strings are UTF-8 bytes and fold only in ASCII.
    if (sizeof(CharT) > 1 && u >= 0xE0 && u <= 0xFE && u != 0xF7)
      return u - 0x20;
    return u;
  }

  static bool EqualsAsciiIgnoreCase(View s, const char* ascii) {
    size_t i = 0;
    for (; ascii[i]; ++i) {
      if (i >= s.size() || FoldCase(s[i]) != FoldCase(CharT(ascii[i])))
        return false;
    }
    return i == s.size();
  }

  PathStyle style_;
};

}  // namespace base::internal

#endif  // BASE_FILES_FILE_PATH_RULES_H_
