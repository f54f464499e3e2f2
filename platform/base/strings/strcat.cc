/*
 * Joins string pieces by sizing the result first and then appending, with one template behind the
 * overloads for each character type. StrCat() appends to an empty string.
 */
#include "base/strings/strcat.h"

#include <functional>

namespace base {

namespace {

template <typename Char>
void StrAppendT(std::basic_string<Char>* dest,
                std::initializer_list<std::basic_string_view<Char>> pieces) {
  size_t total = dest->size();
  const Char* dest_begin = dest->data();
  const Char* dest_end = dest_begin + dest->capacity();
  bool aliases = false;
  for (const auto& piece : pieces) {
    total += piece.size();
    // Comparing unrelated pointers with the built-in operator is unspecified; std::less_equal
    // guarantees a total order.
    std::less_equal<const Char*> le;
    // The range spans the whole capacity and includes its end. A false match only costs a separate
    // build.
    if (!piece.empty() && le(dest_begin, piece.data()) && le(piece.data(), dest_end))
      aliases = true;
  }
  if (!aliases) {
    dest->reserve(total);
    for (const auto& piece : pieces)
      dest->append(piece);
    return;
  }
  // A piece views |*dest|, which reserve() could move: build separately.
  std::basic_string<Char> result;
  // Appending s twice to s = "ab" reserves 6 and copies the old text before both pieces, giving
  // "ababab" while s is still intact.
  result.reserve(total);
  result.append(*dest);
  for (const auto& piece : pieces)
    result.append(piece);
  *dest = std::move(result);
}

}  // namespace

std::string StrCat(std::initializer_list<StringPiece> pieces) {
  std::string result;
  StrAppendT(&result, pieces);
  return result;
}
std::u16string StrCat(std::initializer_list<StringPiece16> pieces) {
  std::u16string result;
  StrAppendT(&result, pieces);
  return result;
}
std::wstring StrCat(std::initializer_list<WStringPiece> pieces) {
  std::wstring result;
  StrAppendT(&result, pieces);
  return result;
}

void StrAppend(std::string* dest, std::initializer_list<StringPiece> pieces) {
  StrAppendT(dest, pieces);
}
void StrAppend(std::u16string* dest, std::initializer_list<StringPiece16> pieces) {
  StrAppendT(dest, pieces);
}
void StrAppend(std::wstring* dest, std::initializer_list<WStringPiece> pieces) {
  StrAppendT(dest, pieces);
}

}  // namespace base
