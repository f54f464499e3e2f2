#ifndef BASE_STRINGS_PATTERN_H_
#define BASE_STRINGS_PATTERN_H_

#include "base/base_export.h"
#include "base/strings/string_piece.h"

namespace base {

// True if |eval| matches |pattern| as a whole: '*' matches any run of
// characters (also none), '?' exactly one character. Runs in
// O(|eval| * |pattern|) at worst, without recursion.
BASE_EXPORT bool MatchPattern(StringPiece eval, StringPiece pattern);
BASE_EXPORT bool MatchPattern(StringPiece16 eval, StringPiece16 pattern);

}  // namespace base

#endif  // BASE_STRINGS_PATTERN_H_
