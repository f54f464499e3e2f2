#include "base/strings/string_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/strings/stringprintf.h"
#include "base/strings/strcat.h"

namespace base {
namespace {

using Strings = std::vector<std::string>;

TEST(StringSplitTest, SplitStringTable) {
  const struct {
    const char* input;
    const char* separators;
    WhitespaceHandling ws;
    SplitResult result;
    Strings expected;
  } kCases[] = {
      {"", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL, {}},
      {"a", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL, {"a"}},
      {",", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL, {"", ""}},
      {"a,,b", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL, {"a", "", "b"}},
      {"a,,b", ",", KEEP_WHITESPACE, SPLIT_WANT_NONEMPTY, {"a", "b"}},
      {" a , b ", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL, {" a ", " b "}},
      {" a , b ", ",", TRIM_WHITESPACE, SPLIT_WANT_ALL, {"a", "b"}},
      {"a, ,b", ",", TRIM_WHITESPACE, SPLIT_WANT_NONEMPTY, {"a", "b"}},
      {"a, ,b", ",", TRIM_WHITESPACE, SPLIT_WANT_ALL, {"a", "", "b"}},
      {"a;b,c", ",;", KEEP_WHITESPACE, SPLIT_WANT_ALL, {"a", "b", "c"}},
      {"a b\tc", " \t", KEEP_WHITESPACE, SPLIT_WANT_NONEMPTY, {"a", "b", "c"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(SplitString(c.input, c.separators, c.ws, c.result), c.expected);
    const auto pieces = SplitStringPiece(c.input, c.separators, c.ws, c.result);
    EXPECT_EQ(Strings(pieces.begin(), pieces.end()), c.expected);
  }
  EXPECT_EQ(SplitString(u"\u3000a\u3000,b", u",", TRIM_WHITESPACE, SPLIT_WANT_ALL),
            (std::vector<std::u16string>{u"a", u"b"}));
}

TEST(StringSplitTest, SplitUsingSubstr) {
  EXPECT_EQ(SplitStringUsingSubstr("a::b:::c", "::", KEEP_WHITESPACE, SPLIT_WANT_ALL),
            (Strings{"a", "b", ":c"}));
  EXPECT_EQ(SplitStringUsingSubstr("::a::", "::", KEEP_WHITESPACE, SPLIT_WANT_ALL),
            (Strings{"", "a", ""}));
  EXPECT_EQ(SplitStringUsingSubstr("::a:: ::", "::", TRIM_WHITESPACE, SPLIT_WANT_NONEMPTY),
            (Strings{"a"}));
  EXPECT_EQ(SplitStringUsingSubstr("", "::", KEEP_WHITESPACE, SPLIT_WANT_ALL), (Strings{""}));
  const auto pieces = SplitStringPieceUsingSubstr("x--y", "--", KEEP_WHITESPACE, SPLIT_WANT_ALL);
  EXPECT_EQ(Strings(pieces.begin(), pieces.end()), (Strings{"x", "y"}));
}

TEST(StringSplitTest, KeyValuePairs) {
  StringPairs pairs;
  EXPECT_TRUE(SplitStringIntoKeyValuePairs("a:1, b::2 ,,c:3", ':', ',', &pairs));
  EXPECT_EQ(pairs, (StringPairs{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
  // A pair without a value or delimiter fails but the others are kept.
  EXPECT_FALSE(SplitStringIntoKeyValuePairs("a:1,novalue,b:", ':', ',', &pairs));
  EXPECT_EQ(pairs, (StringPairs{{"a", "1"}, {"", ""}, {"b", ""}}));
  EXPECT_TRUE(SplitStringIntoKeyValuePairs("", ':', ',', &pairs));
  EXPECT_TRUE(pairs.empty());
}

TEST(StringPrintfTest, FormatsShortAndLongOutput) {
  EXPECT_EQ(StringPrintf("%d-%s-%x", 12, "ab", 255u), "12-ab-ff");
  EXPECT_EQ(StringPrintf("%ls (%ls)", L"name", L"svc"), "name (svc)");
  EXPECT_EQ(StringPrintf("%s", ""), "");
  // Outputs around and well beyond the internal stack buffer.
  for (size_t size : {1023u, 1024u, 1025u, 100000u}) {
    const std::string big(size, 'q');
    const std::string out = StringPrintf("<%s>", big.c_str());
    EXPECT_EQ(out.size(), size + 2);
    EXPECT_EQ(out.front(), '<');
    EXPECT_EQ(out.back(), '>');
  }
  std::string dst = "x=";
  StringAppendF(&dst, "%05.1f", 3.14159);
  EXPECT_EQ(dst, "x=003.1");
  StringAppendF(&dst, "%s", std::string(5000, 'y').c_str());
  EXPECT_EQ(dst.size(), 7u + 5000u);
}

TEST(StrCatTest, ConcatenatesAndAppends) {
  EXPECT_EQ(StrCat({"a", std::string("bc"), StringPiece("d")}), "abcd");
  EXPECT_EQ(StrCat({u"x", u"y"}), u"xy");
  std::string s = "ab";
  StrAppend(&s, {"c", "d"});
  EXPECT_EQ(s, "abcd");
  // Pieces may view the destination itself.
  StrAppend(&s, {s, StringPiece(s).substr(1, 2)});
  EXPECT_EQ(s, "abcdabcdbc");
  std::wstring w = L"p";
  StrAppend(&w, {L"q"});
  EXPECT_EQ(w, L"pq");
}

}  // namespace
}  // namespace base
