/*
 * Checks the matcher with a table of short cases, one UTF-16 case and a long input that forces
 * many retries.
 */
#include "base/strings/pattern.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(PatternTest, MatchPatternTable) {
  struct Case {
    const char* eval;
    const char* pattern;
    bool match;
  } cases[] = {
      {"", "", true},           {"", "*", true},          {"", "?", false},
      {"abc", "abc", true},     {"abc", "ab", false},     {"abc", "a?c", true},
      {"abc", "*", true},       {"abc", "a*", true},      {"abc", "*c", true},
      {"abc", "*b*", true},     {"abc", "*d*", false},    {"aXbXc", "a*b*c", true},
      {"aaab", "*a*ab", true},  {"ab", "a**b", true},     {"abcab", "*ab", true},
      {"zell.quads", "zell*", true},
      {"disabled-by-default-zell.quads", "disabled-by-default-*", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchPattern(c.eval, c.pattern), c.match) << c.eval << " ~ " << c.pattern;
  }
  // The accented letter is a single UTF-16 unit, so one '?' covers it.
  EXPECT_TRUE(MatchPattern(u"h\u00e9llo", u"h?llo"));
}

TEST(PatternTest, LongInputsStayLinearEnough) {
  std::string eval(20000, 'a');
  // The second star is reached after 50 characters and then advances one character per mismatch,
  // about 20000 steps in total.
  std::string pattern = "*" + std::string(50, 'a') + "*b";
  EXPECT_FALSE(MatchPattern(eval, pattern));
}

}  // namespace
}  // namespace base
