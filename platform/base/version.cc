#include "base/version.h"

#include <algorithm>
#include <ostream>

#include "base/check.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"

namespace base {

namespace {

bool ParseVersionNumbers(StringPiece version_str, std::vector<uint32_t>* parsed) {
  parsed->clear();
  for (StringPiece part : SplitStringPiece(version_str, ".", KEEP_WHITESPACE, SPLIT_WANT_ALL)) {
    // Digits only: StringToUint alone would take a '+' sign.
    if (part.empty() || !ContainsOnlyChars(part, "0123456789"))
      return false;
    unsigned num;
    if (!StringToUint(part, &num))
      return false;  // Overflow.
    if (parsed->empty() && part.size() > 1 && part[0] == '0')
      return false;
    parsed->push_back(num);
  }
  return !parsed->empty();
}

// Compares over the longer of the two, missing components being 0.
int CompareComponents(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                      size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const uint32_t x = i < a.size() ? a[i] : 0;
    const uint32_t y = i < b.size() ? b[i] : 0;
    if (x != y)
      return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace

Version::Version() = default;
Version::Version(const Version& other) = default;
Version::Version(Version&& other) = default;
Version& Version::operator=(const Version& other) = default;
Version& Version::operator=(Version&& other) = default;
Version::~Version() = default;

Version::Version(StringPiece version_str) {
  std::vector<uint32_t> parsed;
  if (ParseVersionNumbers(version_str, &parsed))
    components_ = std::move(parsed);
}

Version::Version(std::vector<uint32_t> components) : components_(std::move(components)) {}

bool Version::IsValid() const {
  return !components_.empty();
}

// static
bool Version::IsValidWildcardString(StringPiece wildcard_string) {
  StringPiece version_string = wildcard_string;
  if (EndsWith(version_string, ".*"))
    version_string.remove_suffix(2);
  return Version(version_string).IsValid();
}

int Version::CompareTo(const Version& other) const {
  DCHECK(IsValid());
  DCHECK(other.IsValid());
  return CompareComponents(components_, other.components_,
                           std::max(components_.size(), other.components_.size()));
}

int Version::CompareToWildcardString(StringPiece wildcard_string) const {
  DCHECK(IsValid());
  DCHECK(IsValidWildcardString(wildcard_string));
  if (!EndsWith(wildcard_string, ".*")) {
    const Version version(wildcard_string);
    if (!version.IsValid())
      return 1;
    return CompareTo(version);
  }
  std::vector<uint32_t> prefix;
  if (!ParseVersionNumbers(wildcard_string.substr(0, wildcard_string.size() - 2), &prefix))
    return 1;
  // Only the components the wildcard names take part.
  return CompareComponents(components_, prefix, prefix.size());
}

std::string Version::GetString() const {
  if (!IsValid())
    return "invalid";
  std::string result;
  for (size_t i = 0; i < components_.size(); ++i) {
    if (i)
      result.push_back('.');
    result += NumberToString(components_[i]);
  }
  return result;
}

std::ostream& operator<<(std::ostream& stream, const Version& v) {
  return stream << v.GetString();
}

}  // namespace base
