#ifndef BASE_VERSION_H_
#define BASE_VERSION_H_

// A dotted version number such as "1.2.3.4": one or more components, each
// a decimal unsigned 32-bit number. Leading zeros are refused in the first
// component only ("01.2" is invalid, "1.02" is 1.2). Signs, whitespace and
// empty components are refused. Missing trailing components compare as 0,
// so 1.0 equals 1.0.0.

#include <stdint.h>

#include <iosfwd>
#include <string>
#include <vector>

#include "base/base_export.h"
#include "base/strings/string_piece.h"

namespace base {

class BASE_EXPORT Version {
 public:
  // An invalid version.
  Version();
  Version(const Version& other);
  Version(Version&& other);
  Version& operator=(const Version& other);
  Version& operator=(Version&& other);
  ~Version();

  // Invalid when |version_str| does not parse.
  explicit Version(StringPiece version_str);
  // Invalid when |components| is empty.
  explicit Version(std::vector<uint32_t> components);

  bool IsValid() const;

  // A version string optionally followed by ".*", such as "1.2.*".
  static bool IsValidWildcardString(StringPiece wildcard_string);

  // -1, 0 or 1 as this is below, equal to or above |other|. Both must be
  // valid (DCHECKed; an invalid version compares as having no components).
  int CompareTo(const Version& other) const;

  // Compares with a wildcard string: "1.2.*" matches every version whose
  // first two components are 1 and 2. Without ".*" it is CompareTo(). The
  // string must be valid (DCHECKed; an invalid one compares as 1).
  int CompareToWildcardString(StringPiece wildcard_string) const;

  // "1.2.3"; "invalid" for an invalid version.
  std::string GetString() const;

  const std::vector<uint32_t>& components() const { return components_; }

  friend bool operator==(const Version& a, const Version& b) { return a.CompareTo(b) == 0; }
  friend bool operator!=(const Version& a, const Version& b) { return !(a == b); }
  friend bool operator<(const Version& a, const Version& b) { return a.CompareTo(b) < 0; }
  friend bool operator<=(const Version& a, const Version& b) { return a.CompareTo(b) <= 0; }
  friend bool operator>(const Version& a, const Version& b) { return a.CompareTo(b) > 0; }
  friend bool operator>=(const Version& a, const Version& b) { return a.CompareTo(b) >= 0; }

 private:
  std::vector<uint32_t> components_;
};

BASE_EXPORT std::ostream& operator<<(std::ostream& stream, const Version& v);

}  // namespace base

#endif  // BASE_VERSION_H_
