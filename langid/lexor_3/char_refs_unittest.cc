/*
 * Checks the reference reader against a table of texts with their expected code points and
 * consumed lengths, then the decoding wrapper, the UTF-8 functions in both directions and the
 * order of the name table.
 */
#include "langid/lexor_3/char_refs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ostrel_lang_id {
namespace {

TEST(CharRefsTest, ReadsReferences) {
  struct Case {
    const char* text;
    int32_t code_point;
    int consumed;
  };
  // The consumed length counts skipped zeros and the semicolon: "&#X0041;" uses 8 bytes for the
  // value 0x41.
  const Case cases[] = {
      {"&amp;", 0x26, 5},          {"&amp", 0x26, 4},          {"&amp x", 0x26, 4},
      {"&mdash", -1, 1},           {"&mdash;", 0x2014, 7},     {"&AMP;", 0x26, 5},
      {"&apos;", 0x27, 6},         {"&Amp;", -1, 1},           {"&#65;", 0x41, 5},
      {"&#x41", 0x41, 5},          {"&#X0041;", 0x41, 8},      {"&#0;", -1, 1},
      {"&#x0;", -1, 1},            {"&#;", -1, 1},             {"&#9", -1, 1},
      {"&#128;", 0x20AC, 6},       {"&#129;", 0x20, 6},        {"&#11;", 0x20, 5},
      {"&#xD800;", 0xFFFD, 8},     {"&#xFFFE;", 0xFFFD, 8},    {"&#x110000;", 0xFFFD, 10},
      {"&#99999999999;", 0xFFFD, 14}, {"&#2147483647;", 0xFFFD, 13},
      {"&#x7FFFFFFF;", 0xFFFD, 12}, {"&#x80000000;", 0xFFFD, 12},
      {"&abcdefghijklmnop;", -1, 1}, {"&eacute", 0xE9, 7},     {"&Ccaron;", 0x10C, 8},
      {"x", -1, 0},
  };
  for (const Case& c : cases) {
    // The reader never stores -1, so a path that forgot to set the length would show up as a
    // mismatch.
    int consumed = -1;
    EXPECT_EQ(ReadCharacterReference(c.text, static_cast<int>(strlen(c.text)), &consumed),
              c.code_point)
        << c.text;
    EXPECT_EQ(consumed, c.consumed) << c.text;
  }
}

TEST(CharRefsTest, DecodeWritesUtf8OrConsumesTheAmpersand) {
  char out[4];
  int consumed;
  // The length includes the trailing x, which shows that reading stops after the semicolon, at 8
  // of 9 bytes.
  EXPECT_EQ(DecodeCharacterReference("&eacute;x", 9, out, &consumed), 2);
  EXPECT_EQ(std::string(out, 2), "\xC3\xA9");
  EXPECT_EQ(consumed, 8);
  EXPECT_EQ(DecodeCharacterReference("&nosuch;", 8, out, &consumed), 0);
  EXPECT_EQ(consumed, 1);
}

TEST(CharRefsTest, EncodesAndDecodesUtf8) {
  char out[4];
  ASSERT_EQ(EncodeUtf8(out, 0x10FFFF), 4);
  EXPECT_EQ(std::string(out, 4), "\xF4\x8F\xBF\xBF");
  ASSERT_EQ(EncodeUtf8(out, 0x110000), 3);
  EXPECT_EQ(std::string(out, 3), "\xEF\xBF\xBD");
  // One code point for each encoded length, from one byte to four.
  for (uint32_t cp : {0x41u, 0xE9u, 0x20ACu, 0x1F600u}) {
    EncodeUtf8(out, cp);
    EXPECT_EQ(DecodeUtf8(out), cp);
  }
}

TEST(CharRefsTest, NamedTableIsSortedAndComplete) {
  // 252 HTML 4.01 names and 13 more; lookup depends on byte order.
  EXPECT_EQ(LookUpNamedReference("AElig", 5), 0xC6);
  EXPECT_EQ(LookUpNamedReference("zwnj", 4), 0x200C);
  EXPECT_EQ(LookUpNamedReference("endash", 6), 0x2013);
  // The upper bound is exclusive and equals the number of names, so the first and last entries sit
  // at 0 and 264. Adding a name means changing these literals.
  EXPECT_EQ(FindReferenceName("AElig", 0, 265), 0);
  EXPECT_EQ(FindReferenceName("zwnj", 0, 265), 264);
}

}  // namespace
}  // namespace ostrel_lang_id
