#ifndef BASE_STRINGS_STRING_SPLIT_H_
#define BASE_STRINGS_STRING_SPLIT_H_

#include <string>
#include <utility>
#include <vector>

#include "base/base_export.h"
#include "base/strings/string_piece.h"

namespace base {

enum WhitespaceHandling {
  KEEP_WHITESPACE,
  // Trim each piece (ASCII whitespace for 8-bit text, Unicode whitespace for
  // UTF-16) before SplitResult is applied.
  TRIM_WHITESPACE,
};

enum SplitResult {
  // Keep empty pieces: "a,,b" gives "a", "", "b".
  SPLIT_WANT_ALL,
  // Drop empty pieces (after trimming).
  SPLIT_WANT_NONEMPTY,
};

// Splits at every unit found in |separators|. An empty |input| gives no
// pieces at all.
[[nodiscard]] BASE_EXPORT std::vector<std::string> SplitString(StringPiece input,
                                                               StringPiece separators,
                                                               WhitespaceHandling whitespace,
                                                               SplitResult result_type);
[[nodiscard]] BASE_EXPORT std::vector<std::u16string> SplitString(StringPiece16 input,
                                                                  StringPiece16 separators,
                                                                  WhitespaceHandling whitespace,
                                                                  SplitResult result_type);
// As SplitString, but the pieces view |input|.
[[nodiscard]] BASE_EXPORT std::vector<StringPiece> SplitStringPiece(StringPiece input,
                                                                    StringPiece separators,
                                                                    WhitespaceHandling whitespace,
                                                                    SplitResult result_type);
[[nodiscard]] BASE_EXPORT std::vector<StringPiece16> SplitStringPiece(
    StringPiece16 input,
    StringPiece16 separators,
    WhitespaceHandling whitespace,
    SplitResult result_type);

// Splits at every occurrence of the whole |delimiter| (which must not be
// empty).
[[nodiscard]] BASE_EXPORT std::vector<std::string> SplitStringUsingSubstr(
    StringPiece input,
    StringPiece delimiter,
    WhitespaceHandling whitespace,
    SplitResult result_type);
[[nodiscard]] BASE_EXPORT std::vector<std::u16string> SplitStringUsingSubstr(
    StringPiece16 input,
    StringPiece16 delimiter,
    WhitespaceHandling whitespace,
    SplitResult result_type);
[[nodiscard]] BASE_EXPORT std::vector<StringPiece> SplitStringPieceUsingSubstr(
    StringPiece input,
    StringPiece delimiter,
    WhitespaceHandling whitespace,
    SplitResult result_type);
[[nodiscard]] BASE_EXPORT std::vector<StringPiece16> SplitStringPieceUsingSubstr(
    StringPiece16 input,
    StringPiece16 delimiter,
    WhitespaceHandling whitespace,
    SplitResult result_type);

using StringPairs = std::vector<std::pair<std::string, std::string>>;

// Splits "k1:v1,k2:v2" style text: pairs are split at |pair_delimiter|
// (trimmed, empty ones dropped), then each at the first run of
// |key_value_delimiter|. A pair without a delimiter or without a value is
// still appended (with what was found) and makes the result false.
BASE_EXPORT bool SplitStringIntoKeyValuePairs(StringPiece input,
                                              char key_value_delimiter,
                                              char key_value_pair_delimiter,
                                              StringPairs* key_value_pairs);

}  // namespace base

#endif  // BASE_STRINGS_STRING_SPLIT_H_
