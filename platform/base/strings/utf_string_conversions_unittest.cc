/*
 * Table-driven tests for conversions between UTF-8, UTF-16, wide and ASCII strings, and for the
 * helpers that read, write and classify single code points. Two tables pair an input with its
 * exact output and an expected status, so ill-formed text is checked for both the failure result
 * and the U+FFFD placement. The pointer-and-length overloads report success and fill an output
 * string, while the overloads that return a string give the text alone. A final pair of tests
 * covers the code point helpers, one of them by a round trip over the whole code space.
 */
#include "base/strings/utf_string_conversions.h"

#include <gtest/gtest.h>

#include <string>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversion_utils.h"

namespace base {
namespace {

// One input with the expected results of both validators and of the conversion. A row with
// well_formed true and no_noncharacters false holds a noncharacter: it converts without error, yet
// the stricter validator refuses it.
struct Utf8Case {
  const char* name;
  // Held as std::string so that a row can contain a nul byte; the "embedded nul" row passes its
  // length of 3 explicitly.
  std::string utf8;
  bool well_formed;          // IsStringUTF8AllowingNoncharacters and conversion result.
  bool no_noncharacters;     // IsStringUTF8.
  std::u16string utf16;      // UTF8ToUTF16 output.
};

const char16_t kFFFD = 0xFFFD;

std::u16string U16(std::initializer_list<char16_t> units) {
  return std::u16string(units);
}

// One row per class of input. Ill-formed input becomes one U+FFFD per
// maximal ill-formed subsequence.
const Utf8Case kUtf8Cases[] = {
    {"empty", "", true, true, u""},
    {"ascii", "abc", true, true, u"abc"},
    {"embedded nul", std::string("a\0b", 3), true, true, std::u16string(u"a\0b", 3)},
    {"2-byte min", "\xC2\x80", true, true, U16({0x80})},
    {"2-byte max", "\xDF\xBF", true, true, U16({0x7FF})},
    {"3-byte min", "\xE0\xA0\x80", true, true, U16({0x800})},
    {"before surrogates", "\xED\x9F\xBF", true, true, U16({0xD7FF})},
    {"after surrogates", "\xEE\x80\x80", true, true, U16({0xE000})},
    {"replacement char", "\xEF\xBF\xBD", true, true, U16({0xFFFD})},
    {"4-byte min", "\xF0\x90\x80\x80", true, true, U16({0xD800, 0xDC00})},
    {"4-byte max (noncharacter)", "\xF4\x8F\xBF\xBF", true, false, U16({0xDBFF, 0xDFFF})},
    {"before noncharacter block", "\xEF\xB7\x8F", true, true, U16({0xFDCF})},
    {"after noncharacter block", "\xEF\xB7\xB0", true, true, U16({0xFDF0})},
    // Noncharacters are well formed but refused by IsStringUTF8.
    {"U+FDD0", "\xEF\xB7\x90", true, false, U16({0xFDD0})},
    {"U+FDEF", "\xEF\xB7\xAF", true, false, U16({0xFDEF})},
    {"U+FFFE", "\xEF\xBF\xBE", true, false, U16({0xFFFE})},
    {"U+FFFF", "\xEF\xBF\xBF", true, false, U16({0xFFFF})},
    {"U+1FFFE", "\xF0\x9F\xBF\xBE", true, false, U16({0xD83F, 0xDFFE})},
    {"U+10FFFE", "\xF4\x8F\xBF\xBE", true, false, U16({0xDBFF, 0xDFFE})},
    // Malformed.
    {"stray trail", "\x80", false, false, U16({kFFFD})},
    {"stray trail 0xBF", "a\xBF" "b", false, false, U16({'a', kFFFD, 'b'})},
    {"overlong 2-byte C0", "\xC0\x80", false, false, U16({kFFFD, kFFFD})},
    {"overlong 2-byte C1", "\xC1\xBF", false, false, U16({kFFFD, kFFFD})},
    {"overlong 3-byte", "\xE0\x80\x80", false, false, U16({kFFFD, kFFFD, kFFFD})},
    {"overlong 3-byte max", "\xE0\x9F\xBF", false, false, U16({kFFFD, kFFFD, kFFFD})},
    {"overlong 4-byte", "\xF0\x8F\xBF\xBF", false, false, U16({kFFFD, kFFFD, kFFFD, kFFFD})},
    {"high surrogate", "\xED\xA0\x80", false, false, U16({kFFFD, kFFFD, kFFFD})},
    {"low surrogate", "\xED\xBF\xBF", false, false, U16({kFFFD, kFFFD, kFFFD})},
    {"above U+10FFFF", "\xF4\x90\x80\x80", false, false, U16({kFFFD, kFFFD, kFFFD, kFFFD})},
    {"lead F5", "\xF5\x80\x80\x80", false, false, U16({kFFFD, kFFFD, kFFFD, kFFFD})},
    {"5-byte form", "\xF8\x88\x80\x80\x80", false, false,
     U16({kFFFD, kFFFD, kFFFD, kFFFD, kFFFD})},
    {"byte FE", "\xFE", false, false, U16({kFFFD})},
    {"byte FF", "\xFF", false, false, U16({kFFFD})},
    {"truncated 2-byte", "\xC2", false, false, U16({kFFFD})},
    {"truncated 3-byte", "\xE0\xA0", false, false, U16({kFFFD})},
    {"truncated 4-byte", "\xF0\x90\x80", false, false, U16({kFFFD})},
    {"truncated then ascii", "\xE2\x82" "a", false, false, U16({kFFFD, 'a'})},
    {"truncated inside text", "a\xF0\x9F\x98" "b", false, false, U16({'a', kFFFD, 'b'})},
    {"lead then lead", "\xC2\xC2\x80", false, false, U16({kFFFD, 0x80})},
};

// The number of U+FFFD depends on how far a sequence stays valid. E0 must be followed by A0 to BF,
// so E0 80 80 fails at its lead and both trail bytes are stray, giving three. E0 A0 is a good
// prefix cut short and gives one.
TEST(UTFStringConversionsTest, UTF8ValidityAndConversionTable) {
  for (const auto& c : kUtf8Cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsStringUTF8AllowingNoncharacters(c.utf8), c.well_formed);
    EXPECT_EQ(IsStringUTF8(c.utf8), c.no_noncharacters);
    std::u16string out;
    // Passing the size explicitly carries the conversion past an embedded nul.
    const bool converted = UTF8ToUTF16(c.utf8.data(), c.utf8.size(), &out);
    EXPECT_EQ(out, c.utf16);
    EXPECT_EQ(UTF8ToUTF16(c.utf8), c.utf16);
    // False does not mean empty output: the row's replacement text was already compared above.
    EXPECT_EQ(converted, c.well_formed);
  }
}

// Each unpaired surrogate becomes one U+FFFD, which is EF BF BD in UTF-8, and makes the result
// false. A valid pair becomes one 4-byte sequence: D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 =
// U+1F600, or F0 9F 98 80.
TEST(UTFStringConversionsTest, UTF16ToUTF8HandlesSurrogates) {
  const struct {
    const char* name;
    std::u16string utf16;
    bool ok;
    std::string utf8;
  } kCases[] = {
      {"pair", U16({0xD83D, 0xDE00}), true, "\xF0\x9F\x98\x80"},
      {"max pair", U16({0xDBFF, 0xDFFF}), true, "\xF4\x8F\xBF\xBF"},
      {"bmp", u"a\u00e9\u4e2d", true, "a\xC3\xA9\xE4\xB8\xAD"},
      {"high at end", U16({'a', 0xD800}), false, "a\xEF\xBF\xBD"},
      {"lone low", U16({0xDC00, 'b'}), false, "\xEF\xBF\xBD" "b"},
      {"reversed pair", U16({0xDC00, 0xD800}), false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"high high low", U16({0xD800, 0xD800, 0xDC00}), false, "\xEF\xBF\xBD\xF0\x90\x80\x80"},
      {"nonchar", U16({0xFFFE}), true, "\xEF\xBF\xBE"},
  };
  // In "high high low" the first D800 must not swallow the unit after it: it is replaced alone,
  // and the second D800 still pairs with DC00 to give U+10000.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The old content shows that the output is overwritten, not appended to.
    std::string out = "stale";
    EXPECT_EQ(UTF16ToUTF8(c.utf16.data(), c.utf16.size(), &out), c.ok);
    EXPECT_EQ(out, c.utf8);
    EXPECT_EQ(UTF16ToUTF8(c.utf16), c.utf8);
  }
}

TEST(UTFStringConversionsTest, WideConversions) {
  // The emoji is one unit where wchar_t has 32 bits and a surrogate pair where it has 16; the
  // literal adapts, so the same expectations hold on both.
  const std::wstring wide = L"a\u00e9\u4e2d\U0001F600";
  const std::string utf8 = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";
  const std::u16string utf16 = u"a\u00e9\u4e2d\U0001F600";
  EXPECT_EQ(WideToUTF8(wide), utf8);
  EXPECT_EQ(UTF8ToWide(utf8), wide);
  EXPECT_EQ(WideToUTF16(wide), utf16);
  EXPECT_EQ(UTF16ToWide(utf16), wide);

  // Invalid wide units: a surrogate and, where wchar_t is 32 bits, a value
  // beyond U+10FFFF.
  std::wstring bad = L"x";
  bad.push_back(static_cast<wchar_t>(0xD800));
  if (sizeof(wchar_t) == 4)
    bad.push_back(static_cast<wchar_t>(0x110000));
  std::string out;
  EXPECT_FALSE(WideToUTF8(bad.data(), bad.size(), &out));
  // One replacement per bad unit: two where the 0x110000 unit was added, one otherwise. The
  // leading "x" survives, so an error does not discard the good text.
  EXPECT_EQ(out, sizeof(wchar_t) == 4 ? "x\xEF\xBF\xBD\xEF\xBF\xBD" : "x\xEF\xBF\xBD");
  std::u16string out16;
  EXPECT_FALSE(WideToUTF16(bad.data(), bad.size(), &out16));
  // Index 1 is the surrogate's place for either width of wchar_t, since "x" fills index 0.
  EXPECT_EQ(out16[1], kFFFD);

  std::wstring wout;
  // C0 can never start a valid sequence, so the lead and its trail byte are replaced separately,
  // giving two units.
  EXPECT_FALSE(UTF8ToWide("\xC0\x80", 2, &wout));
  EXPECT_EQ(wout, std::wstring(2, static_cast<wchar_t>(0xFFFD)));
}

TEST(UTFStringConversionsTest, ASCIIConversions) {
  EXPECT_EQ(ASCIIToUTF16("plain text"), u"plain text");
  EXPECT_EQ(UTF16ToASCII(u"plain text"), "plain text");
  EXPECT_EQ(ASCIIToWide("abc"), L"abc");
  EXPECT_EQ(WideToASCII(L"abc"), "abc");
}

// Writes each valid code point in UTF-8 and UTF-16 and reads it back, which covers every sequence
// length and the boundaries between them.
TEST(UTFStringConversionsTest, EveryCodePointRoundTrips) {
  for (base_icu::UChar32 cp = 0; cp <= 0x10FFFF; ++cp) {
    // Surrogates are skipped because the writer substitutes U+FFFD for them, so they would not
    // read back as themselves.
    if (!IsValidCodepoint(cp))
      continue;
    std::string utf8;
    WriteUnicodeCharacter(cp, &utf8);
    std::u16string utf16;
    WriteUnicodeCharacter(cp, &utf16);
    size_t index = 0;
    base_icu::UChar32 read;
    // ASSERT stops at the first failure; EXPECT could print a message for each of more than a
    // million code points.
    ASSERT_TRUE(ReadUnicodeCharacter(utf8.data(), utf8.size(), &index, &read)) << cp;
    ASSERT_EQ(read, cp);
    // The reader leaves index on the last unit it consumed, not one past it, so that a loop's own
    // increment moves to the next character. A 4-byte sequence ends with index 3 and size 4.
    ASSERT_EQ(index + 1, utf8.size());
    // The index is both input and output, so it must return to 0 before the second string is read.
    index = 0;
    ASSERT_TRUE(ReadUnicodeCharacter(utf16.data(), utf16.size(), &index, &read)) << cp;
    ASSERT_EQ(read, cp);
    ASSERT_EQ(index + 1, utf16.size());
  }
}

// A valid code point is anything from 0 to 0x10FFFF except the surrogates. A valid character also
// excludes the noncharacters: FDD0 to FDEF and the last two values of each plane, such as 0x2FFFF.
// The -1 row matters because the type is signed.
TEST(UTFStringConversionsTest, CodePointPredicates) {
  const struct {
    base_icu::UChar32 cp;
    bool codepoint;
    bool character;
  } kCases[] = {
      {0, true, true},           {0xD7FF, true, true},     {0xD800, false, false},
      {0xDFFF, false, false},    {0xE000, true, true},     {0xFDCF, true, true},
      {0xFDD0, true, false},     {0xFDEF, true, false},    {0xFDF0, true, true},
      {0xFFFD, true, true},      {0xFFFE, true, false},    {0xFFFF, true, false},
      {0x10000, true, true},     {0x2FFFF, true, false},   {0x10FFFF, true, false},
      {0x110000, false, false},  {-1, false, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IsValidCodepoint(c.cp), c.codepoint) << std::hex << c.cp;
    EXPECT_EQ(IsValidCharacter(c.cp), c.character) << std::hex << c.cp;
  }
  // Writing an invalid code point gives U+FFFD.
  std::string out;
  // The result counts the units written, here the three bytes of U+FFFD, not the size of the code
  // point that was passed in.
  EXPECT_EQ(WriteUnicodeCharacter(0xD800, &out), 3u);
  EXPECT_EQ(out, "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace base
