/*
 * Pins down the expected results of the base string helpers, from ASCII case mapping, trimming and
 * whitespace collapsing to replacing, joining and raw buffer access. The larger tests loop over a
 * table of rows, and SCOPED_TRACE tags a failure with the row's input, since the failing line
 * alone would not tell which row broke. Two of the tables also run through the UTF-16 overloads by
 * widening each char. The tests share no state, so they can run in any order.
 */
#include "base/strings/string_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base {
namespace {

TEST(StringUtilTest, CaseMappingTouchesOnlyASCII) {
  // The bytes C3 89 and C3 A9 are the UTF-8 forms of U+00C9 and U+00E9, a case pair that a
  // locale-aware mapping would change. They must come through untouched.
  EXPECT_EQ(ToLowerASCII("MiXeD 123 \xC3\x89"), "mixed 123 \xC3\x89");
  EXPECT_EQ(ToUpperASCII("MiXeD 123 \xC3\xA9"), "MIXED 123 \xC3\xA9");
  EXPECT_EQ(ToLowerASCII(u"\u00C9A"), u"\u00C9a");
  EXPECT_EQ(ToLowerASCII('Q'), 'q');
  EXPECT_EQ(ToUpperASCII(u'z'), u'Z');

  EXPECT_TRUE(EqualsCaseInsensitiveASCII("HTTPS", "https"));
  EXPECT_FALSE(EqualsCaseInsensitiveASCII("https", "http"));
  EXPECT_TRUE(EqualsCaseInsensitiveASCII(u"Ab", "aB"));
  // U+00C9 is one UTF-16 unit but two UTF-8 bytes. The mixed-width overload is expected to call
  // them different, so it must not transcode.
  EXPECT_FALSE(EqualsCaseInsensitiveASCII(u"\u00C9", "\xC3\x89"));
  EXPECT_LT(CompareCaseInsensitiveASCII("apple", "BANANA"), 0);
  // When one string is a prefix of the other, ignoring case, the longer one sorts after it.
  EXPECT_GT(CompareCaseInsensitiveASCII("abc", "AB"), 0);
  EXPECT_EQ(CompareCaseInsensitiveASCII("aBc", "AbC"), 0);
}

TEST(StringUtilTest, StartsWithAndEndsWith) {
  const struct {
    const char* str;
    const char* affix;
    CompareCase cs;
    bool starts;
    bool ends;
  } kCases[] = {
      {"0xABC", "0x", CompareCase::SENSITIVE, true, false},
      {"0XABC", "0x", CompareCase::SENSITIVE, false, false},
      {"0XABC", "0x", CompareCase::INSENSITIVE_ASCII, true, false},
      {"file.TXT", ".txt", CompareCase::INSENSITIVE_ASCII, false, true},
      {"file.TXT", ".txt", CompareCase::SENSITIVE, false, false},
      {"abc", "", CompareCase::SENSITIVE, true, true},
      {"", "a", CompareCase::SENSITIVE, false, false},
      {"ab", "abc", CompareCase::INSENSITIVE_ASCII, false, false},
      {"abc", "abc", CompareCase::SENSITIVE, true, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.str) + " / " + c.affix);
    EXPECT_EQ(StartsWith(c.str, c.affix, c.cs), c.starts);
    EXPECT_EQ(EndsWith(c.str, c.affix, c.cs), c.ends);
    // Copying char by char gives one UTF-16 unit per byte, which is right only while the rows stay
    // ASCII. A UTF-8 row would need a real conversion here.
    const std::u16string str16(c.str, c.str + strlen(c.str));
    const std::u16string affix16(c.affix, c.affix + strlen(c.affix));
    EXPECT_EQ(StartsWith(str16, affix16, c.cs), c.starts);
    EXPECT_EQ(EndsWith(str16, affix16, c.cs), c.ends);
  }
}

TEST(StringUtilTest, TrimString) {
  std::string out;
  EXPECT_TRUE(TrimString("  \nab c\n ", " \n", &out));
  EXPECT_EQ(out, "ab c");
  // False means nothing was trimmed, yet the output is still written: it held "ab c" from the call
  // above and must now hold "abc".
  EXPECT_FALSE(TrimString("abc", " ", &out));
  EXPECT_EQ(out, "abc");
  EXPECT_TRUE(TrimString("    ", " ", &out));
  EXPECT_EQ(out, "");

  // Output aliasing the input.
  std::string in_place = "xxvaluexx";
  // The text to keep starts at index 2 of the very buffer being overwritten, so the input must not
  // be destroyed before it is copied.
  EXPECT_TRUE(TrimString(in_place, "x", &in_place));
  EXPECT_EQ(in_place, "value");

  std::wstring wide;
  EXPECT_TRUE(TrimString(L" \nC:\\path\n", L" \n", &wide));
  EXPECT_EQ(wide, L"C:\\path");
  std::u16string out16;
  EXPECT_TRUE(TrimString(u"--a-b--", u"-", &out16));
  EXPECT_EQ(out16, u"a-b");

  EXPECT_EQ(TrimString("..a..", ".", TRIM_LEADING), "a..");
  EXPECT_EQ(TrimString("..a..", ".", TRIM_TRAILING), "..a");
  EXPECT_EQ(TrimString("....", ".", TRIM_TRAILING), "");
  EXPECT_EQ(TrimString("..a..", ".", TRIM_NONE), "..a..");
}

// The result names the sides that lost characters, not the sides asked for: "a " with TRIM_ALL
// reports TRIM_TRAILING. All-whitespace input has no distinct sides and reports the requested
// positions, while empty input reports TRIM_NONE.
TEST(StringUtilTest, TrimWhitespaceReportsTrimmedPositions) {
  const struct {
    const char* input;
    TrimPositions positions;
    const char* output;
    TrimPositions trimmed;
  } kCases[] = {
      {" \t a b \r\n", TRIM_ALL, "a b", TRIM_ALL},
      {" a ", TRIM_LEADING, "a ", TRIM_LEADING},
      {" a ", TRIM_TRAILING, " a", TRIM_TRAILING},
      {"a ", TRIM_ALL, "a", TRIM_TRAILING},
      {"a", TRIM_ALL, "a", TRIM_NONE},
      {"   ", TRIM_ALL, "", TRIM_ALL},
      {"   ", TRIM_LEADING, "", TRIM_LEADING},
      {"", TRIM_ALL, "", TRIM_NONE},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    std::string out;
    EXPECT_EQ(TrimWhitespaceASCII(c.input, c.positions, &out), c.trimmed);
    EXPECT_EQ(out, c.output);
    EXPECT_EQ(TrimWhitespaceASCII(c.input, c.positions), c.output);
  }
  // The UTF-16 form also trims non-ASCII whitespace.
  std::u16string out16;
  // These are the ideographic space, the no-break space and the paragraph separator.
  EXPECT_EQ(TrimWhitespace(u"\u3000\u00A0x\u2029", TRIM_ALL, &out16), TRIM_ALL);
  EXPECT_EQ(out16, u"x");
  // C2 A0 is the no-break space in UTF-8. The ASCII form works on bytes and must leave it alone.
  EXPECT_EQ(TrimWhitespaceASCII("\xC2\xA0x", TRIM_ALL), "\xC2\xA0x");
}

// Runs at either end vanish and inner runs become one space. With trim_line_breaks set, an inner
// run holding a line break vanishes as well, so "a\r\n b" gives "ab", while "a  b\nc" keeps its
// first gap and gives "a bc".
TEST(StringUtilTest, CollapseWhitespace) {
  const struct {
    const char* input;
    bool trim_line_breaks;
    const char* output;
  } kCases[] = {
      {"", false, ""},
      {"   ", false, ""},
      {"  a   b\t\tc  ", false, "a b c"},
      {"a\r\n b", false, "a b"},
      {"a\r\n b", true, "ab"},
      {"a  b\nc", true, "a bc"},
      {"a \n", true, "a"},
      {"\n a", true, "a"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(CollapseWhitespaceASCII(c.input, c.trim_line_breaks), c.output);
    const std::u16string in16(c.input, c.input + strlen(c.input));
    const std::u16string out16(c.output, c.output + strlen(c.output));
    EXPECT_EQ(CollapseWhitespace(in16, c.trim_line_breaks), out16);
  }
  EXPECT_EQ(CollapseWhitespace(u"a\u3000\u3000b", false), u"a b");
}

TEST(StringUtilTest, CharacterClassesAndHexDigits) {
  // The expectations use the int, which stays in 0..255, because ch turns negative from 128 up
  // where char is signed.
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    // The range '\t' to '\r' is 9 to 13: tab, line feed, vertical tab, form feed and carriage
    // return.
    EXPECT_EQ(IsAsciiWhitespace(ch), c == ' ' || (c >= '\t' && c <= '\r')) << c;
    EXPECT_EQ(IsAsciiDigit(ch), c >= '0' && c <= '9') << c;
    // Setting bit 0x20 folds upper case onto lower case: 'A' is 0x41 and becomes 0x61. Values from
    // 0x80 up keep their high bit and so stay above 'z'.
    EXPECT_EQ(IsAsciiAlpha(ch), (c | 0x20) >= 'a' && (c | 0x20) <= 'z') << c;
    EXPECT_EQ(IsHexDigit(ch), IsAsciiDigit(ch) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')) << c;
  }
  EXPECT_TRUE(IsAsciiUpper('Q'));
  EXPECT_FALSE(IsAsciiUpper('q'));
  EXPECT_TRUE(IsAsciiLower(u'q'));
  EXPECT_EQ(HexDigitToInt('0'), 0);
  EXPECT_EQ(HexDigitToInt('9'), 9);
  EXPECT_EQ(HexDigitToInt('a'), 10);
  EXPECT_EQ(HexDigitToInt('F'), 15);
  EXPECT_EQ(HexDigitToInt(u'c'), 12);
  EXPECT_TRUE(IsUnicodeWhitespace(L'\u2028'));
  EXPECT_FALSE(IsUnicodeWhitespace(L'\u200B'));  // Zero width space is not White_Space.
}

TEST(StringUtilTest, IsStringASCII) {
  EXPECT_TRUE(IsStringASCII(""));
  // The explicit length keeps the embedded NUL in the string. 0x7F is the highest ASCII value, and
  // the next check uses 0x80, the first one outside.
  EXPECT_TRUE(IsStringASCII(std::string("\x7F\0", 2)));
  EXPECT_FALSE(IsStringASCII("a\x80"));
  EXPECT_FALSE(IsStringASCII(u"a\u0080"));
  EXPECT_TRUE(IsStringASCII(L"plain"));
  EXPECT_FALSE(IsStringASCII(L"\u00e9"));
}

TEST(StringUtilTest, ContainsRemoveAndReplaceChars) {
  EXPECT_TRUE(ContainsOnlyChars("0101", "01"));
  EXPECT_FALSE(ContainsOnlyChars("012", "01"));
  // An empty input passes because no character breaks the rule, whereas an empty set, as in the
  // next check, admits no character.
  EXPECT_TRUE(ContainsOnlyChars("", "01"));
  EXPECT_FALSE(ContainsOnlyChars("a", ""));
  EXPECT_TRUE(ContainsOnlyChars(u"  \t", u" \t"));

  std::string out;
  EXPECT_TRUE(RemoveChars("a-b_c-", "-_", &out));
  EXPECT_EQ(out, "abc");
  EXPECT_FALSE(RemoveChars("abc", "-", &out));
  EXPECT_EQ(out, "abc");

  // Each literal backslash pair is one character, so a single slash grows into two backslashes and
  // the result is seven characters long.
  EXPECT_TRUE(ReplaceChars("a/b/c", "/", "\\\\", &out));
  EXPECT_EQ(out, "a\\\\b\\\\c");
  std::string aliased = "x.y";
  // Input and output are the same string, and the empty replacement deletes each match.
  EXPECT_TRUE(ReplaceChars(aliased, ".", "", &aliased));
  EXPECT_EQ(aliased, "xy");
  std::u16string out16;
  EXPECT_FALSE(ReplaceChars(u"abc", u"z", u"y", &out16));
  EXPECT_EQ(out16, u"abc");
}

// Matches do not overlap and replaced text is not searched again: "aaaa" with "aa" to "a" gives
// "aa", not "a", and "." to ".." ends after one step. An empty search string or an offset past the
// end leaves the string unchanged.
TEST(StringUtilTest, ReplaceSubstrings) {
  const struct {
    const char* str;
    size_t offset;
    const char* find;
    const char* with;
    const char* all;
    const char* first;
  } kCases[] = {
      {"aaa", 0, "a", "b", "bbb", "baa"},
      {"aaa", 1, "a", "b", "abb", "aba"},
      {"aaaa", 0, "aa", "a", "aa", "aaa"},
      {"abcabc", 0, "abc", "", "", "abc"},
      {"abc", 0, "", "x", "abc", "abc"},
      {"abc", 10, "a", "x", "abc", "abc"},
      {"a.b", 0, ".", "..", "a..b", "a..b"},
      {"xyz", 0, "q", "r", "xyz", "xyz"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.str) + " " + c.find);
    std::string all = c.str;
    ReplaceSubstringsAfterOffset(&all, c.offset, c.find, c.with);
    EXPECT_EQ(all, c.all);
    std::string first = c.str;
    ReplaceFirstSubstringAfterOffset(&first, c.offset, c.find, c.with);
    EXPECT_EQ(first, c.first);
  }
  // The replacement may view the string being edited.
  std::string self = "ab";
  // Both the search text "a" and the replacement "ab" view self, so editing it in place would
  // change the arguments halfway through. Replacing "a" by "ab" before the remaining "b" gives
  // "abb".
  ReplaceSubstringsAfterOffset(&self, 0, StringPiece(self).substr(0, 1), self);
  EXPECT_EQ(self, "abb");
  std::u16string s16 = u"one two one";
  ReplaceSubstringsAfterOffset(&s16, 0, u"one", u"1");
  EXPECT_EQ(s16, u"1 two 1");
}

TEST(StringUtilTest, JoinString) {
  EXPECT_EQ(JoinString(std::vector<std::string>{}, ", "), "");
  EXPECT_EQ(JoinString(std::vector<std::string>{"a"}, ", "), "a");
  // An empty element still gets its separators.
  EXPECT_EQ(JoinString(std::vector<std::string>{"a", "", "c"}, ", "), "a, , c");
  EXPECT_EQ(JoinString({StringPiece("x"), StringPiece("y")}, ""), "xy");
  EXPECT_EQ(JoinString(std::vector<std::u16string>{u"a", u"b"}, u"/"), u"a/b");
}

TEST(StringUtilTest, WriteIntoSizesTheBuffer) {
  std::string s;
  // The length counts the terminator, so 4 leaves room for three characters and s ends up with
  // size 3. The pointer leads into the string's own buffer.
  char* p = WriteInto(&s, 4);
  p[0] = 'a';
  p[1] = 'b';
  p[2] = 'c';
  EXPECT_EQ(s, "abc");
}

}  // namespace
}  // namespace base
