#ifndef BASE_STRINGS_STRING_PIECE_H_
#define BASE_STRINGS_STRING_PIECE_H_

#include <string>
#include <string_view>

namespace base {

// Non-owning views of character sequences.
using StringPiece = std::string_view;
using StringPiece16 = std::u16string_view;
using WStringPiece = std::wstring_view;

template <typename CharT>
using BasicStringPiece = std::basic_string_view<CharT>;

}  // namespace base

#endif  // BASE_STRINGS_STRING_PIECE_H_
