/*
 * Cuts text into pieces, either at any character of a separator set or at a whole delimiter
 * string. The public overloads only choose the character width and whether pieces are owned
 * strings or views, then hand over to SplitT or SplitBySubstrT, which pass each raw piece to
 * AddPiece for trimming and filtering. Views in a result point into the caller's input, which must
 * outlive them. Key/value parsing builds on the same path: it splits the input into pairs first,
 * then cuts each pair at its delimiter.
 */
#include "base/strings/string_split.h"

#include "base/check.h"
#include "base/strings/string_util.h"

namespace base {

namespace {

// The two overloads give both widths one name, so AddPiece can trim without knowing its Char type.
StringPiece TrimPiece(StringPiece s) {
  return TrimWhitespaceASCII(s, TRIM_ALL);
}
StringPiece16 TrimPiece(StringPiece16 s) {
  return TrimWhitespace(s, TRIM_ALL);
}

template <typename Out, typename Char>
void AddPiece(std::basic_string_view<Char> piece,
              WhitespaceHandling whitespace,
              SplitResult result_type,
              std::vector<Out>* result) {
  // Trimming comes before the empty test, so a piece of pure whitespace counts as empty: "a, ,b"
  // trimmed gives "a", "b" with SPLIT_WANT_NONEMPTY and "a", "", "b" with SPLIT_WANT_ALL.
  if (whitespace == TRIM_WHITESPACE)
    piece = TrimPiece(piece);
  if (result_type == SPLIT_WANT_ALL || !piece.empty())
    result->emplace_back(piece);
}

// Every separator character cuts on its own, so "a;,b" with separators ";," yields "a", "", "b"
// before filtering. With no separators nothing matches and the whole input is one piece.
template <typename Out, typename Char>
std::vector<Out> SplitT(std::basic_string_view<Char> input,
                        std::basic_string_view<Char> separators,
                        WhitespaceHandling whitespace,
                        SplitResult result_type) {
  std::vector<Out> result;
  // Empty input gives no pieces even with SPLIT_WANT_ALL; without this return the loop would add
  // one empty piece.
  if (input.empty())
    return result;
  size_t start = 0;
  while (start != std::basic_string_view<Char>::npos) {
    const size_t end = input.find_first_of(separators, start);
    std::basic_string_view<Char> piece;
    if (end == std::basic_string_view<Char>::npos) {
      piece = input.substr(start);
      start = std::basic_string_view<Char>::npos;
    } else {
      piece = input.substr(start, end - start);
      // May equal input.size() after a trailing separator. substr() allows that position and
      // returns an empty view, so "a," ends with an empty piece.
      start = end + 1;
    }
    AddPiece(piece, whitespace, result_type, &result);
  }
  return result;
}

// Matches the delimiter as a whole, left to right without overlap: "a:::b" cut at "::" gives "a"
// and ":b". Unlike SplitT, empty input yields one empty piece with SPLIT_WANT_ALL.
template <typename Out, typename Char>
std::vector<Out> SplitBySubstrT(std::basic_string_view<Char> input,
                                std::basic_string_view<Char> delimiter,
                                WhitespaceHandling whitespace,
                                SplitResult result_type) {
  DCHECK(!delimiter.empty());
  std::vector<Out> result;
  // Still needed where DCHECK is compiled out: an empty delimiter matches at every position
  // without moving begin, so the loop below would never end.
  if (delimiter.empty()) {
    AddPiece(input, whitespace, result_type, &result);
    return result;
  }
  size_t begin = 0;
  while (true) {
    const size_t end = input.find(delimiter, begin);
    if (end == std::basic_string_view<Char>::npos) {
      AddPiece(input.substr(begin), whitespace, result_type, &result);
      break;
    }
    AddPiece(input.substr(begin, end - begin), whitespace, result_type, &result);
    begin = end + delimiter.size();
  }
  return result;
}

// Adds its entry before looking at the input, so a failure leaves one too: no delimiter gives an
// empty key and value, and "k=" keeps the key with an empty value. An empty key, as in "=v", is
// accepted.
bool AppendKeyValue(StringPiece input, char delimiter, StringPairs* result) {
  auto& pair = result->emplace_back();
  const size_t end_key = input.find(delimiter);
  if (end_key == StringPiece::npos)
    return false;
  pair.first = std::string(input.substr(0, end_key));
  const StringPiece remains = input.substr(end_key);
  // Skips the whole run of delimiters after the key, so "k==v" gives "v", while later ones stay in
  // the value: "a=b=c" gives "b=c". Spaces around the delimiter are kept.
  const size_t begin_value = remains.find_first_not_of(delimiter);
  if (begin_value == StringPiece::npos)
    return false;
  pair.second = std::string(remains.substr(begin_value));
  return true;
}

}  // namespace

std::vector<std::string> SplitString(StringPiece input,
                                     StringPiece separators,
                                     WhitespaceHandling whitespace,
                                     SplitResult result_type) {
  return SplitT<std::string>(input, separators, whitespace, result_type);
}
std::vector<std::u16string> SplitString(StringPiece16 input,
                                        StringPiece16 separators,
                                        WhitespaceHandling whitespace,
                                        SplitResult result_type) {
  return SplitT<std::u16string>(input, separators, whitespace, result_type);
}
// Copies no text; each piece is a view into the input.
std::vector<StringPiece> SplitStringPiece(StringPiece input,
                                          StringPiece separators,
                                          WhitespaceHandling whitespace,
                                          SplitResult result_type) {
  return SplitT<StringPiece>(input, separators, whitespace, result_type);
}
std::vector<StringPiece16> SplitStringPiece(StringPiece16 input,
                                            StringPiece16 separators,
                                            WhitespaceHandling whitespace,
                                            SplitResult result_type) {
  return SplitT<StringPiece16>(input, separators, whitespace, result_type);
}

std::vector<std::string> SplitStringUsingSubstr(StringPiece input,
                                                StringPiece delimiter,
                                                WhitespaceHandling whitespace,
                                                SplitResult result_type) {
  return SplitBySubstrT<std::string>(input, delimiter, whitespace, result_type);
}
std::vector<std::u16string> SplitStringUsingSubstr(StringPiece16 input,
                                                   StringPiece16 delimiter,
                                                   WhitespaceHandling whitespace,
                                                   SplitResult result_type) {
  return SplitBySubstrT<std::u16string>(input, delimiter, whitespace, result_type);
}
std::vector<StringPiece> SplitStringPieceUsingSubstr(StringPiece input,
                                                     StringPiece delimiter,
                                                     WhitespaceHandling whitespace,
                                                     SplitResult result_type) {
  return SplitBySubstrT<StringPiece>(input, delimiter, whitespace, result_type);
}
std::vector<StringPiece16> SplitStringPieceUsingSubstr(StringPiece16 input,
                                                       StringPiece16 delimiter,
                                                       WhitespaceHandling whitespace,
                                                       SplitResult result_type) {
  return SplitBySubstrT<StringPiece16>(input, delimiter, whitespace, result_type);
}

bool SplitStringIntoKeyValuePairs(StringPiece input,
                                  char key_value_delimiter,
                                  char key_value_pair_delimiter,
                                  StringPairs* key_value_pairs) {
  key_value_pairs->clear();
  // Empty pieces are dropped here, so doubled or trailing pair delimiters do not count as
  // failures. The separator view covers a by-value parameter, which lives until this function
  // returns.
  const std::vector<StringPiece> pairs = SplitStringPiece(
      input, StringPiece(&key_value_pair_delimiter, 1), TRIM_WHITESPACE, SPLIT_WANT_NONEMPTY);
  // Exact, since AppendKeyValue adds one entry per piece whether or not it succeeds.
  key_value_pairs->reserve(pairs.size());
  bool success = true;
  for (StringPiece pair : pairs) {
    // Keep going: later pairs are still wanted.
    if (!AppendKeyValue(pair, key_value_delimiter, key_value_pairs))
      success = false;
  }
  // Input without any pairs returns true and leaves the list empty.
  return success;
}

}  // namespace base
