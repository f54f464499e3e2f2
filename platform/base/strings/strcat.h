#ifndef BASE_STRINGS_STRCAT_H_
#define BASE_STRINGS_STRCAT_H_

#include <initializer_list>
#include <string>

#include "base/base_export.h"
#include "base/strings/string_piece.h"

namespace base {

// Concatenates the pieces with a single allocation.
[[nodiscard]] BASE_EXPORT std::string StrCat(std::initializer_list<StringPiece> pieces);
[[nodiscard]] BASE_EXPORT std::u16string StrCat(std::initializer_list<StringPiece16> pieces);
[[nodiscard]] BASE_EXPORT std::wstring StrCat(std::initializer_list<WStringPiece> pieces);

// Appends the pieces to |dest|. The pieces may refer into |dest|.
BASE_EXPORT void StrAppend(std::string* dest, std::initializer_list<StringPiece> pieces);
BASE_EXPORT void StrAppend(std::u16string* dest, std::initializer_list<StringPiece16> pieces);
BASE_EXPORT void StrAppend(std::wstring* dest, std::initializer_list<WStringPiece> pieces);

}  // namespace base

#endif  // BASE_STRINGS_STRCAT_H_
