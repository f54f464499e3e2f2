#ifndef BASE_FILES_FILE_PATH_H_
#define BASE_FILES_FILE_PATH_H_

// A file system path in the host's native encoding: bytes (taken as UTF-8)
// on POSIX, UTF-16 code units on Windows. Purely lexical: no operation here
// touches the file system. The grammar lives in file_path_rules.h.

#include <stddef.h>

#include <functional>
#include <iosfwd>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/base_export.h"
#include "base/strings/string_piece.h"

#if defined(_WIN32)
#define FILE_PATH_LITERAL_INTERNAL(x) L##x
#define FILE_PATH_LITERAL(x) FILE_PATH_LITERAL_INTERNAL(x)
#define PRFilePath "ls"
#else
#define FILE_PATH_LITERAL(x) x
#define PRFilePath "s"
#endif

#if defined(_WIN32)
#define FILE_PATH_USES_DRIVE_LETTERS 1
#define FILE_PATH_USES_WIN_SEPARATORS 1
#endif

namespace base {

class BASE_EXPORT FilePath {
 public:
#if defined(_WIN32)
  using StringType = std::wstring;
#else
  using StringType = std::string;
#endif
  using CharType = StringType::value_type;
  using StringPieceType = std::basic_string_view<CharType>;

  // The first separator is the one that Append inserts.
#if defined(_WIN32)
  static constexpr CharType kSeparators[] = L"\\/";
#else
  static constexpr CharType kSeparators[] = "/";
#endif
  // Number of separators (the terminating NUL not counted).
  static constexpr size_t kSeparatorsLength = std::size(kSeparators) - 1;
  static constexpr CharType kCurrentDirectory[] = FILE_PATH_LITERAL(".");
  static constexpr CharType kParentDirectory[] = FILE_PATH_LITERAL("..");
  static constexpr CharType kExtensionSeparator = FILE_PATH_LITERAL('.');

  FilePath();
  FilePath(const FilePath& that);
  // Anything after an embedded NUL is dropped.
  explicit FilePath(StringPieceType path);
  ~FilePath();
  FilePath& operator=(const FilePath& that);
  FilePath(FilePath&& that) noexcept;
  FilePath& operator=(FilePath&& that) noexcept;

  // Exact comparison, except that Windows drive letters match in any case.
  bool operator==(const FilePath& that) const;
  bool operator!=(const FilePath& that) const {
    return !(*this == that);
  }
  bool operator<(const FilePath& that) const {
    return path_ < that.path_;
  }

  const StringType& value() const {
    return path_;
  }
  bool empty() const {
    return path_.empty();
  }
  void clear() {
    path_.clear();
  }

  static bool IsSeparator(CharType character);

  std::vector<StringType> GetComponents() const;
  bool IsParent(const FilePath& child) const;
  bool AppendRelativePath(const FilePath& child, FilePath* path) const;

  // "/a/b" -> "/a"; "a" -> "."; "/" -> "/". Trailing separators are ignored.
  [[nodiscard]] FilePath DirName() const;
  // "/a/b" -> "b"; "/" -> "/". The drive letter is always removed.
  [[nodiscard]] FilePath BaseName() const;

  // The base name's extension with its dot, or empty. Extension() takes a
  // compression suffix together with a short inner extension (".tar.gz");
  // FinalExtension() only the part after the last dot (".gz").
  [[nodiscard]] StringType Extension() const;
  [[nodiscard]] StringType FinalExtension() const;
  [[nodiscard]] FilePath RemoveExtension() const;
  [[nodiscard]] FilePath RemoveFinalExtension() const;
  // "a/b.tar.gz" + " (1)" -> "a/b (1).tar.gz". Empty for an empty path, "." and "..".
  [[nodiscard]] FilePath InsertBeforeExtension(StringPieceType suffix) const;
  [[nodiscard]] FilePath InsertBeforeExtensionASCII(StringPiece suffix) const;
  // Adds ".ext" (the dot is optional in |extension|). Empty for an empty path, "." and "..".
  [[nodiscard]] FilePath AddExtension(StringPieceType extension) const;
  [[nodiscard]] FilePath AddExtensionASCII(StringPiece extension) const;
  // Replaces Extension(); an empty or "." extension just removes it.
  [[nodiscard]] FilePath ReplaceExtension(StringPieceType extension) const;
  // Compares Extension() with |extension| ignoring case.
  bool MatchesExtension(StringPieceType extension) const;
  bool MatchesFinalExtension(StringPieceType extension) const;

  // Joins a relative component; appending an absolute path is a DCHECK
  // failure. Appending to "." returns the component itself.
  [[nodiscard]] FilePath Append(StringPieceType component) const;
  [[nodiscard]] FilePath Append(const FilePath& component) const;
  // |component| must be ASCII (DCHECK).
  [[nodiscard]] FilePath AppendASCII(StringPiece component) const;

  bool IsAbsolute() const;
  bool EndsWithSeparator() const;
  [[nodiscard]] FilePath AsEndingWithSeparator() const;
  [[nodiscard]] FilePath StripTrailingSeparators() const;
  // True when any component is ".." (on Windows: any component made of
  // dots and white space containing "..").
  bool ReferencesParent() const;

  // Text conversions. The "Unsafe" forms assume POSIX paths are UTF-8.
  std::string MaybeAsASCII() const;  // Empty unless the path is ASCII.
  std::string AsUTF8Unsafe() const;
  std::u16string AsUTF16Unsafe() const;
  static FilePath FromASCII(StringPiece ascii);
  static FilePath FromUTF8Unsafe(StringPiece utf8);
  static FilePath FromUTF16Unsafe(StringPiece16 utf16);

  // Every separator becomes kSeparators[0] (or |separator|); a no-op on
  // POSIX, where '/' is the only separator.
  [[nodiscard]] FilePath NormalizePathSeparators() const;
  [[nodiscard]] FilePath NormalizePathSeparatorsTo(CharType separator) const;

  // Case-insensitive comparison by code unit. ASCII letters fold everywhere;
  // on Windows Latin-1 letters fold too. Not a full Unicode case mapping.
  static int CompareIgnoreCase(StringPieceType string1, StringPieceType string2);
  static bool CompareEqualIgnoreCase(StringPieceType string1, StringPieceType string2) {
    return CompareIgnoreCase(string1, string2) == 0;
  }
  static bool CompareLessIgnoreCase(StringPieceType string1, StringPieceType string2) {
    return CompareIgnoreCase(string1, string2) < 0;
  }

 private:
  StringType path_;
};

BASE_EXPORT std::ostream& operator<<(std::ostream& out, const FilePath& file_path);

}  // namespace base

namespace std {
template <>
struct hash<base::FilePath> {
  size_t operator()(const base::FilePath& f) const {
    return hash<base::FilePath::StringType>()(f.value());
  }
};
}  // namespace std

#endif  // BASE_FILES_FILE_PATH_H_
