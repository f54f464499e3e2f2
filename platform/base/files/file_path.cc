/*
 * Implements FilePath as a value holding one native string, path_, and leaves questions of path
 * syntax to kRules, the rule set for the platform's own path style. Methods that change a path
 * return a new one; AppendRelativePath() instead writes to its output argument. The extension
 * methods work on the base name: they measure the extension there, then cut or add text at the end
 * of the whole path. Text conversions differ by platform, because the native string is wide on
 * Windows and made of bytes elsewhere.
 */
#include "base/files/file_path.h"

#include <ostream>

#include "base/check.h"
#include "base/files/file_path_rules.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"

namespace base {

namespace {

using Rules = internal::PathRules<FilePath::CharType>;
// Shared by the whole file and constant, so it needs no set-up at run time.
constexpr Rules kRules(internal::kNativePathStyle);

// System calls that take C strings stop at the first NUL. Cutting there keeps the stored path the
// same as the one the system would see: "a", NUL, "b" becomes "a".
FilePath::StringType WithoutNul(FilePath::StringPieceType s) {
  const size_t nul = s.find(FilePath::CharType(0));
  return FilePath::StringType(nul == FilePath::StringPieceType::npos ? s : s.substr(0, nul));
}

// Paths whose base name cannot take an extension.
bool IsEmptyOrSpecialCase(const FilePath::StringType& base) {
  return base.empty() || base == FilePath::kCurrentDirectory || base == FilePath::kParentDirectory;
}

// |path| with its last |n| characters removed, trailing separators first.
FilePath::StringType CutTail(const FilePath::StringType& path, size_t n) {
  // n is measured on the base name, which does not count trailing separators, so those must go
  // first: "dir/a.txt/" with n = 4 becomes "dir/a". n must not exceed the length left after
  // stripping, or the subtraction wraps around.
  FilePath::StringType p = path;
  kRules.StripTrailingSeparators(p);
  p.resize(p.size() - n);
  return p;
}

// Copies each char to one native character, which is right for ASCII alone; other text has to go
// through FromUTF8Unsafe().
FilePath::StringType FromAscii(StringPiece ascii) {
  DCHECK(IsStringASCII(ascii)) << ascii;
  return FilePath::StringType(ascii.begin(), ascii.end());
}

}  // namespace

FilePath::FilePath() = default;
FilePath::FilePath(const FilePath& that) = default;
// Results built by other methods pass through this constructor as well, so text they add is also
// cut at a NUL.
FilePath::FilePath(StringPieceType path) : path_(WithoutNul(path)) {}
FilePath::~FilePath() = default;
FilePath& FilePath::operator=(const FilePath& that) = default;
FilePath::FilePath(FilePath&& that) noexcept = default;
FilePath& FilePath::operator=(FilePath&& that) noexcept = default;

bool FilePath::operator==(const FilePath& that) const {
  return kRules.Equal(path_, that.path_);
}

// static
bool FilePath::IsSeparator(CharType character) {
  return kRules.IsSeparator(character);
}

std::vector<FilePath::StringType> FilePath::GetComponents() const {
  return kRules.GetComponents(path_);
}

// The null output asks for the answer without the relative path.
bool FilePath::IsParent(const FilePath& child) const {
  return AppendRelativePath(child, nullptr);
}

bool FilePath::AppendRelativePath(const FilePath& child, FilePath* path) const {
  // Works on a copy, so *path is untouched on failure and may even be the same object as child.
  // The copy starts with the present contents because the relative part is added to them.
  StringType rel = path ? path->path_ : StringType();
  if (!kRules.AppendRelativePath(path_, child.path_, path ? &rel : nullptr))
    return false;
  if (path)
    path->path_ = std::move(rel);
  return true;
}

FilePath FilePath::DirName() const {
  return FilePath(kRules.DirName(path_));
}

FilePath FilePath::BaseName() const {
  return FilePath(kRules.BaseName(path_));
}

FilePath::StringType FilePath::Extension() const {
  const StringType base = kRules.BaseName(path_);
  // With no extension the length is 0, and substr() at the very end gives an empty string.
  return base.substr(base.size() - Rules::ExtensionLength(base));
}

FilePath::StringType FilePath::FinalExtension() const {
  const StringType base = kRules.BaseName(path_);
  return base.substr(base.size() - Rules::FinalExtensionLength(base));
}

FilePath FilePath::RemoveExtension() const {
  const size_t n = Rules::ExtensionLength(kRules.BaseName(path_));
  // Without an extension the path comes back exactly as it was, trailing separators included;
  // otherwise CutTail() drops them.
  return n ? FilePath(CutTail(path_, n)) : *this;
}

FilePath FilePath::RemoveFinalExtension() const {
  const size_t n = Rules::FinalExtensionLength(kRules.BaseName(path_));
  return n ? FilePath(CutTail(path_, n)) : *this;
}

// Puts the suffix between the name and its extension, so " (1)" turns "pic.jpg" into "pic
// (1).jpg". An empty suffix is checked first and returns even a special path unchanged; with a
// real suffix such a path gives an empty result.
FilePath FilePath::InsertBeforeExtension(StringPieceType suffix) const {
  if (suffix.empty())
    return *this;
  if (IsEmptyOrSpecialCase(kRules.BaseName(path_)))
    return FilePath();
  // RemoveExtension() and Extension() use the same length, so the two pieces add up to the
  // original name.
  StringType out = RemoveExtension().value();
  out.append(WithoutNul(suffix));
  out.append(Extension());
  return FilePath(out);
}

FilePath FilePath::InsertBeforeExtensionASCII(StringPiece suffix) const {
  return InsertBeforeExtension(FromAscii(suffix));
}

// Returns an empty path if the base name cannot take an extension, so callers should check for
// that.
FilePath FilePath::AddExtension(StringPieceType extension) const {
  if (IsEmptyOrSpecialCase(kRules.BaseName(path_)))
    return FilePath();
  const StringType ext = WithoutNul(extension);
  // Adding "." or nothing leaves the path alone.
  if (ext.empty() || ext == kCurrentDirectory)
    return *this;
  // Otherwise the extension would land after the separator, as a name of its own.
  StringType out = StripTrailingSeparators().value();
  // This and the next test leave exactly one dot at the joint: "a" with "txt", "a" with ".txt" and
  // "a." with ".txt" all give "a.txt".
  if (ext[0] != kExtensionSeparator && (out.empty() || out.back() != kExtensionSeparator))
    out.push_back(kExtensionSeparator);
  if (ext[0] == kExtensionSeparator && !out.empty() && out.back() == kExtensionSeparator)
    out.append(ext, 1);
  else
    out.append(ext);
  return FilePath(out);
}

FilePath FilePath::AddExtensionASCII(StringPiece extension) const {
  return AddExtension(FromAscii(extension));
}

FilePath FilePath::ReplaceExtension(StringPieceType extension) const {
  if (IsEmptyOrSpecialCase(kRules.BaseName(path_)))
    return FilePath();
  // The old extension goes first, so an empty or "." replacement simply removes it, while
  // AddExtension() takes care of the dot for others.
  const FilePath without = RemoveExtension();
  const StringType ext = WithoutNul(extension);
  if (ext.empty() || ext == kCurrentDirectory)
    return without;
  return without.AddExtension(ext);
}

bool FilePath::MatchesExtension(StringPieceType extension) const {
  // The whole extension is compared, not a part of it, and an empty argument matches a path that
  // has none.
  return CompareEqualIgnoreCase(Extension(), extension);
}

bool FilePath::MatchesFinalExtension(StringPieceType extension) const {
  return CompareEqualIgnoreCase(FinalExtension(), extension);
}

FilePath FilePath::Append(StringPieceType component) const {
  // The component must be relative, since joining an absolute one below this path has no sensible
  // meaning.
  DCHECK(!kRules.IsAbsolute(component)) << "appending an absolute path";
  return FilePath(kRules.Append(path_, component));
}

FilePath FilePath::Append(const FilePath& component) const {
  return Append(StringPieceType(component.value()));
}

FilePath FilePath::AppendASCII(StringPiece component) const {
  return Append(FromAscii(component));
}

bool FilePath::IsAbsolute() const {
  return kRules.IsAbsolute(path_);
}

bool FilePath::EndsWithSeparator() const {
  return kRules.EndsWithSeparator(path_);
}

FilePath FilePath::AsEndingWithSeparator() const {
  // An empty path stays empty; adding a separator would turn it into the root.
  if (empty() || EndsWithSeparator())
    return *this;
  return FilePath(path_ + kSeparators[0]);
}

FilePath FilePath::StripTrailingSeparators() const {
  StringType p = path_;
  kRules.StripTrailingSeparators(p);
  return FilePath(p);
}

bool FilePath::ReferencesParent() const {
  return kRules.ReferencesParent(path_);
}

std::string FilePath::MaybeAsASCII() const {
  // An empty result can mean either an empty path or one with characters outside ASCII.
  if (!IsStringASCII(path_))
    return std::string();
  return std::string(path_.begin(), path_.end());
}

#if defined(_WIN32)
std::string FilePath::AsUTF8Unsafe() const {
  return WideToUTF8(path_);
}
std::u16string FilePath::AsUTF16Unsafe() const {
  return WideToUTF16(path_);
}
// static
FilePath FilePath::FromUTF8Unsafe(StringPiece utf8) {
  return FilePath(UTF8ToWide(utf8));
}
// static
FilePath FilePath::FromUTF16Unsafe(StringPiece16 utf16) {
  return FilePath(UTF16ToWide(utf16));
}
#else
// The bytes are returned as stored, without a check that they are valid UTF-8.
std::string FilePath::AsUTF8Unsafe() const {
  return path_;
}
std::u16string FilePath::AsUTF16Unsafe() const {
  return UTF8ToUTF16(path_);
}
// static
FilePath FilePath::FromUTF8Unsafe(StringPiece utf8) {
  // Taken over byte for byte up to the first NUL, so AsUTF8Unsafe() gives the same text back.
  return FilePath(utf8);
}
// static
FilePath FilePath::FromUTF16Unsafe(StringPiece16 utf16) {
  return FilePath(UTF16ToUTF8(utf16));
}
#endif

// static
FilePath FilePath::FromASCII(StringPiece ascii) {
  return FilePath(FromAscii(ascii));
}

FilePath FilePath::NormalizePathSeparators() const {
  return NormalizePathSeparatorsTo(kSeparators[0]);
}

FilePath FilePath::NormalizePathSeparatorsTo(CharType separator) const {
  // The separator must be one the native style recognises; anything else would join components
  // into one name.
  DCHECK(IsSeparator(separator));
  return FilePath(kRules.NormalizeSeparatorsTo(path_, separator));
}

// static
int FilePath::CompareIgnoreCase(StringPieceType string1, StringPieceType string2) {
  return Rules::CompareIgnoreCase(string1, string2);
}

std::ostream& operator<<(std::ostream& out, const FilePath& file_path) {
  // Goes through UTF-8 so that wide Windows paths can be written to a narrow stream too.
  return out << file_path.AsUTF8Unsafe();
}

}  // namespace base
