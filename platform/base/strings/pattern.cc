/*
 * Matches text against wildcard patterns, for narrow and UTF-16 strings alike.
 */
#include "base/strings/pattern.h"

namespace base {
namespace {

template <typename View>
bool MatchPatternT(View s, View p) {
  using CharT = typename View::value_type;
  size_t si = 0, pi = 0, star = View::npos, mark = 0;
  while (si < s.size()) {
    if (pi < p.size() && (p[pi] == CharT('?') || (p[pi] != CharT('*') && p[pi] == s[si]))) {
      ++si;
      ++pi;
    } else if (pi < p.size() && p[pi] == CharT('*')) {
      star = pi++;
      mark = si;
    } else if (star != View::npos) {
      // On a mismatch the latest star absorbs one more character. With "abcab" and "*ab", the
      // first "ab" leaves text over, so the star grows to "abc" and the final "ab" matches.
      pi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == CharT('*'))
    ++pi;
  return pi == p.size();
}

}  // namespace

bool MatchPattern(StringPiece eval, StringPiece pattern) {
  return MatchPatternT(eval, pattern);
}

bool MatchPattern(StringPiece16 eval, StringPiece16 pattern) {
  return MatchPatternT(eval, pattern);
}

}  // namespace base
