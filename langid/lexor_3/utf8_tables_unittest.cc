/*
 * Checks the UTF-8 scan, property and replacement functions against results worked out another
 * way. One model comes from the Unicode data files, loaded once into a shared table and turned
 * into expected letters, scripts and lower-case forms; another decodes arbitrary bytes code point
 * by code point. The tests first compare single characters, then mixed texts, random bytes and cut
 * inputs, where block skipping could change a result. The last two tests build small state
 * machines by hand, so that row arithmetic and replacement codes can be followed index by index.
 * Random input comes from fixed seeds, so a failure repeats.
 */
#include "langid/lexor_3/utf8_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "langid/lexor_3/char_refs.h"
#include "langid/lexor_3/offset_edit_map.h"

namespace ostrel_lang_id {
namespace {

// One past U+10FFFF, so it serves both as the size of the per-code-point vectors and as an
// exclusive loop bound.
constexpr uint32_t kCodePoints = 0x110000;

// Unicode 6.3 read from the data files, independently of the generator.
struct UnicodeData {
  // Defaults stand for code points that the files do not list: not assigned, category Cn, script
  // Unknown. A letter left at Unknown makes ExpectedScript return -1, which shows up as a
  // mismatch.
  std::vector<bool> assigned = std::vector<bool>(kCodePoints);
  std::vector<std::string> category = std::vector<std::string>(kCodePoints, "Cn");
  std::vector<std::string> script = std::vector<std::string>(kCodePoints, "Unknown");
  // Simple lower-case mappings only; a code point without an entry maps to itself in
  // ExpectedLower.
  std::map<uint32_t, uint32_t> lower;
};

// Calls f(lo, hi, value) for each data line of the form "range ; value # comment", with both ends
// of the range inclusive. If the file does not open, the assertion records a failure and returns
// from this function only: f is not called and the caller goes on with the defaults.
template <typename F>
void ForEachRange(const std::string& path, F f) {
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::string line;
  while (std::getline(in, line)) {
    // Without a '#', find gives npos and substr keeps the whole line. Lines that are blank or only
    // a comment then have no semicolon and are skipped below.
    line = line.substr(0, line.find('#'));
    const size_t semi = line.find(';');
    if (semi == std::string::npos) continue;
    uint32_t lo = 0, hi = 0;
    // "0041..005A ; Latin" converts both numbers, so n is 2. "00AA ; Latin" converts one and
    // leaves hi at 0, hence the assignment that makes it a range of one.
    const int n = sscanf(line.c_str(), "%x..%x", &lo, &hi);
    if (n < 2) hi = lo;
    std::string value = line.substr(semi + 1);
    // The value must lose its padding on both sides, since it is later compared as a whole string,
    // for example with "Common" or as a key of the script map.
    value.erase(0, value.find_first_not_of(' '));
    value.erase(value.find_last_not_of(' ') + 1);
    f(lo, hi, value);
  }
}

// Built on the first call by the static's initializer and kept until the process ends, so the
// tests share one parse of the files. The object is never deleted, which avoids any question of
// destruction order at exit.
const UnicodeData& Data() {
  static const UnicodeData* data = [] {
    auto* d = new UnicodeData;
    const std::string dir = LEXOR3_UNICODE_DIR;
    ForEachRange(dir + "/DerivedAge.txt", [d](uint32_t lo, uint32_t hi, const std::string& v) {
      int major = 0, minor = 0;
      sscanf(v.c_str(), "%d.%d", &major, &minor);
      // Keeps what existed by version 6.3: an age of 6.3 or 5.2 counts as assigned, 7.0 does not.
      // This lets newer data files serve, because the expectations below ignore letters and
      // mappings whose code points are not marked here.
      if (major < 6 || (major == 6 && minor <= 3))
        for (uint32_t c = lo; c <= hi; ++c) d->assigned[c] = true;
    });
    ForEachRange(dir + "/Scripts.txt", [d](uint32_t lo, uint32_t hi, const std::string& v) {
      for (uint32_t c = lo; c <= hi; ++c) d->script[c] = v;
    });
    d->script[0x0953] = d->script[0x0954] = "Devanagari";  // Inherited only after 6.3.
    std::ifstream in(dir + "/UnicodeData.txt");
    std::string line;
    uint32_t first = 0;
    while (std::getline(in, line)) {
      std::vector<std::string> f;
      std::stringstream ss(line);
      std::string field;
      while (std::getline(ss, field, ';')) f.push_back(field);
      const uint32_t cp = std::stoul(f[0], nullptr, 16);
      // Large blocks are given as two rows, named "...First>" and "...Last>". The first row only
      // stores its code point; the second then fills the whole range with its own category. An
      // ordinary row is a range of one.
      if (f[1].ends_with("First>")) {
        first = cp;
        continue;
      }
      const uint32_t lo = f[1].ends_with("Last>") ? first : cp;
      for (uint32_t c = lo; c <= cp; ++c) d->category[c] = f[2];
      // Field 13, counted from zero, is the simple lower-case mapping in hex. The size test must
      // come first, because splitting with getline yields no field for an empty tail after the
      // last semicolon.
      if (f.size() > 13 && !f[13].empty()) d->lower[cp] = std::stoul(f[13], nullptr, 16);
    }
    return d;
  }();
  return *data;
}

// Four bytes hold the longest character, since callers pass nothing above U+10FFFF. EncodeUtf8
// fills buf and returns the length before the string constructor copies from it.
std::string Encode(uint32_t cp) {
  char buf[4];
  return std::string(buf, EncodeUtf8(buf, cp));
}

// The first letter of the category is enough: Lu, Ll, Lt, Lm and Lo start with L, and Mn, Mc and
// Me with M. The assigned test drops characters added after 6.3. The argument must be below
// kCodePoints, as it indexes the vectors directly.
bool LetterOrMark63(uint32_t cp) {
  const UnicodeData& d = Data();
  return d.assigned[cp] && (d.category[cp][0] == 'L' || d.category[cp][0] == 'M');
}

// The code that kScriptTable should give. The three Japanese signs are answered first because they
// are not letters or marks and would otherwise come out as 0. Han, Hiragana, Katakana and Hangul
// deliberately share code 24.
int ExpectedScript(uint32_t cp) {
  if (cp == 0x309B || cp == 0x309C || cp == 0x30A0) return 24;
  if (!LetterOrMark63(cp)) return 0;
  static const std::map<std::string, int> codes = {
      {"Latin", 1}, {"Greek", 2}, {"Cyrillic", 3}, {"Armenian", 4}, {"Hebrew", 5},
      {"Arabic", 6}, {"Syriac", 7}, {"Thaana", 8}, {"Devanagari", 9}, {"Bengali", 10},
      {"Gurmukhi", 11}, {"Gujarati", 12}, {"Oriya", 13}, {"Tamil", 14}, {"Telugu", 15},
      {"Kannada", 16}, {"Malayalam", 17}, {"Sinhala", 18}, {"Thai", 19}, {"Lao", 20},
      {"Tibetan", 21}, {"Myanmar", 22}, {"Georgian", 23}, {"Han", 24}, {"Hiragana", 24},
      {"Katakana", 24}, {"Hangul", 24}, {"Ethiopic", 25}, {"Cherokee", 26},
      {"Canadian_Aboriginal", 27}, {"Ogham", 28}, {"Runic", 29}, {"Khmer", 30},
      {"Mongolian", 31}, {"Bopomofo", 34}, {"Yi", 36}, {"Old_Italic", 37}, {"Gothic", 38},
      {"Deseret", 39}, {"Inherited", 40}, {"Tagalog", 41}, {"Hanunoo", 42}, {"Buhid", 43},
      {"Tagbanwa", 44}, {"Limbu", 45}, {"Tai_Le", 46}, {"Linear_B", 47}, {"Ugaritic", 48},
      {"Shavian", 49}, {"Osmanya", 50}, {"Cypriot", 51}, {"Buginese", 53}, {"Coptic", 54},
      {"New_Tai_Lue", 55}, {"Glagolitic", 56}, {"Tifinagh", 57}, {"Syloti_Nagri", 58},
      {"Old_Persian", 59}, {"Kharoshthi", 60}, {"Balinese", 61}, {"Cuneiform", 62},
      {"Phoenician", 63}, {"Phags_Pa", 64}, {"Nko", 65}, {"Sundanese", 66}, {"Lepcha", 67},
      {"Ol_Chiki", 68}, {"Vai", 69}, {"Saurashtra", 70}, {"Kayah_Li", 71}, {"Rejang", 72},
      {"Lycian", 73}, {"Carian", 74}, {"Lydian", 75}, {"Cham", 76}, {"Tai_Tham", 77},
      {"Tai_Viet", 78}, {"Avestan", 79}, {"Egyptian_Hieroglyphs", 80}, {"Samaritan", 81},
      {"Lisu", 82}, {"Bamum", 83}, {"Javanese", 84}, {"Meetei_Mayek", 85},
      {"Imperial_Aramaic", 86}, {"Old_South_Arabian", 87}, {"Inscriptional_Parthian", 88},
      {"Inscriptional_Pahlavi", 89}, {"Old_Turkic", 90}, {"Kaithi", 91}, {"Batak", 92},
      {"Brahmi", 93}, {"Mandaic", 94}, {"Chakma", 95}, {"Meroitic_Cursive", 96},
      {"Meroitic_Hieroglyphs", 97}, {"Miao", 98}, {"Sharada", 99}, {"Sora_Sompeng", 100},
      {"Takri", 101}};
  const std::string& s = Data().script[cp];
  // Common letters have code 0, the same as non-letters, so a zero script does not mean that the
  // letter scan passes the character.
  if (s == "Common") return 0;
  auto it = codes.find(s);
  // A letter whose script has no code gives -1. A property value is the low byte of an entry and
  // so cannot equal it, which turns an unlisted script into a test failure instead of a silent 0.
  return it == codes.end() ? -1 : it->second;
}

// Both the character and its mapping must exist in 6.3, and the character must be a letter. The
// category test leaves U+2160 (a letter number) and U+24B6 (a symbol) unchanged, although the data
// file gives them lower-case forms.
uint32_t ExpectedLower(uint32_t cp) {
  const UnicodeData& d = Data();
  auto it = d.lower.find(cp);
  if (it != d.lower.end() && d.assigned[cp] && d.assigned[it->second] &&
      d.category[cp][0] == 'L')
    return it->second;
  return cp;
}

// Reads the first character only; whatever follows it in the string is ignored.
int ScriptOf(const std::string& utf8) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.data());
  int left = static_cast<int>(utf8.size());
  return Utf8Property16(kScriptTable, &p, &left);
}

// Walks the whole code space one character at a time through the four built-in tables. Assertions
// rather than expectations end the test at the first wrong code point, which keeps one table error
// from printing thousands of failures.
TEST(Utf8TablesTest, EveryCodePointAgainstUnicode63) {
  int lowered = 0;
  for (uint32_t cp = 0; cp < kCodePoints; ++cp) {
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    const std::string utf8 = Encode(cp);
    int consumed;
    const int valid = Utf8Scan(kValidUtf8Table, utf8.data(), static_cast<int>(utf8.size()), &consumed);
    // Tab, line feed, form feed and carriage return are the only controls allowed; U+000B, U+007F
    // and U+0080 to U+009F are not. The mask finds the last two code points of each plane: 0x1FFFE
    // and 0x1FFFF both give 0xFFFE. Unassigned code points still count as valid.
    const bool interchange = cp == 0x09 || cp == 0x0A || cp == 0x0C || cp == 0x0D ||
                             (cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && !surrogate &&
                             !(cp >= 0xFDD0 && cp <= 0xFDEF) && (cp & 0xFFFE) != 0xFFFE);
    ASSERT_EQ(valid, interchange ? kScanEnd : kScanStop) << std::hex << cp;

    // The tables differ on encoded surrogates: the validity table stops at them, while the letter
    // scan reports them as malformed, as ReferenceScan states. The expectations below are for real
    // characters only.
    if (surrogate) continue;
    const bool special = cp == '&' || cp == '<' || cp == '>';
    // Wider than a nonzero script: Common letters such as U+00B5 must stop the scan even though
    // their script code is 0.
    const bool letter = LetterOrMark63(cp) || cp == 0x309B || cp == 0x309C || cp == 0x30A0;
    ASSERT_EQ(Utf8Scan(kLetterScanTable, utf8.data(), static_cast<int>(utf8.size()), &consumed),
              letter || special ? kScanStop : kScanEnd)
        << std::hex << cp;

    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.data());
    int left = static_cast<int>(utf8.size());
    ASSERT_EQ(Utf8Property16(kScriptTable, &p, &left), ExpectedScript(cp)) << std::hex << cp;
    ASSERT_EQ(left, 0);
    ASSERT_EQ(Utf8HasProperty16(kScriptTable, reinterpret_cast<const unsigned char*>(utf8.data())),
              ExpectedScript(cp) != 0);

    const uint32_t lower = ExpectedLower(cp);
    char out[8];
    int in_used, filled, changed;
    ASSERT_EQ(Utf8Replace(kLowerCaseTable, utf8.data(), static_cast<int>(utf8.size()), out,
                          sizeof(out), true, &in_used, &filled, &changed, nullptr),
              kScanEnd);
    ASSERT_EQ(std::string(out, filled), Encode(lower)) << std::hex << cp;
    lowered += changed;
  }
  // The sum of the changed counts pins how many characters are reported as rewritten. The
  // comparison of outputs above would not notice a wrong count.
  EXPECT_EQ(lowered, 1001);
}

// The per-character tables that the scans read instead of walking the
// state machines agree with the walks for every two- and three-byte lead
// and continuation bytes, code point or not.
TEST(Utf8TablesTest, MultiByteTablesAgreeWithTheWalks) {
  // A two-byte character has 5 + 6 payload bits and a three-byte one 4 + 6 + 6, giving 2048 and
  // 65536 slots. The bit sets need one 64-bit word per 64 slots and must start at zero, because
  // the function only sets bits.
  std::vector<uint8_t> two(1 << 11), three(1 << 16);
  Utf8MultiByteValues16(kScriptTable, two.data(), three.data());
  std::vector<uint64_t> two_stops((1 << 11) / 64), three_stops((1 << 16) / 64);
  Utf8MultiByteStopsAfterSpace(kLetterScanTable, two_stops.data(), three_stops.data());
  int stops = 0;
  // One loop covers both tables: the first 2048 values of i are the two-byte characters, the rest
  // the three-byte ones, with j restarting from 0.
  for (uint32_t i = 0; i < (1u << 16) + (1u << 11); ++i) {
    const bool is_two = i < (1u << 11);
    const uint32_t j = is_two ? i : i - (1u << 11);
    unsigned char c[4] = {' '};
    if (is_two) {
      // The index is the payload bits joined together. For j = 233, 233 >> 6 is 3 and 233 & 0x3F
      // is 0x29, which gives C3 A9. For three bytes, 20013 gives E4 B8 AD.
      c[1] = static_cast<unsigned char>(0xC0 | (j >> 6));
      c[2] = static_cast<unsigned char>(0x80 | (j & 0x3F));
    } else {
      c[1] = static_cast<unsigned char>(0xE0 | (j >> 12));
      c[2] = static_cast<unsigned char>(0x80 | ((j >> 6) & 0x3F));
      c[3] = static_cast<unsigned char>(0x80 | (j & 0x3F));
    }
    const int n = is_two ? 2 : 3;
    const unsigned char* p = c + 1;
    int left = n;
    ASSERT_EQ(Utf8Property16(kScriptTable, &p, &left), is_two ? two[j] : three[j]) << i;
    int consumed;
    // Consuming exactly 1 shows that the space passed and that the character itself caused the
    // stop. Malformed sequences end with kScanIllegal and so count as no stop.
    const bool stop = Utf8Scan(kLetterScanTable, reinterpret_cast<const char*>(c), n + 1,
                               &consumed) == kScanStop &&
                      consumed == 1;
    const uint64_t* bits = is_two ? two_stops.data() : three_stops.data();
    ASSERT_EQ(stop, ((bits[j / 64] >> (j % 64)) & 1) != 0) << i;
    stops += stop;
  }
  EXPECT_GT(stops, 40000);  // most of the two- and three-byte letters
}

// Pseudo-random text of the given pieces: letters of several scripts and
// cases, long ASCII words, single and double spaces, marks, digits,
// punctuation, characters not valid for interchange and four-byte ones.
std::vector<std::string> MixedPieces(uint32_t seed, int count) {
  // Chosen for different paths: C4 B0 shrinks to one byte when lowered, C2 85 and EF B7 90 are not
  // valid for interchange, C7 85 is a title-case letter, and E1 82 A0 is a three-byte capital. The
  // long ASCII words reach the 8-byte blocks.
  static const char* const kPieces[] = {
      "a", "Q", " ", "  ", "word ", "LETTERS and words ", "\xC3\xA9", "\xC3\x89", "\xD0\xB6",
      "\xD0\x96", "\xC4\xB0", "\xC3\x9F", "\xE4\xB8\xAD", "\xE0\xB8\x81", "\xCC\x81", "7", ",",
      "\xC2\x85", "\xEF\xB7\x90", "\xC7\x85", "\xCE\xA3", "\xCF\x82", "\xEF\xAC\x80",
      "\xF0\x9D\x90\x80", "&", "<", "\n", "\xE1\x82\xA0", "\xD5\x80"};
  std::vector<std::string> pieces;
  for (int i = 0; i < count; ++i) {
    // A linear congruential step that wraps modulo 2^32. The pick uses the upper 16 bits, since
    // the low bits of such a generator repeat after short periods.
    seed = seed * 1103515245u + 12345u;
    pieces.push_back(kPieces[(seed >> 16) % (sizeof(kPieces) / sizeof(kPieces[0]))]);
  }
  return pieces;
}

// Over whole texts the scans and the lower-casing, which pass known
// characters and blocks of ASCII without walking the tables, give what
// the tables give character by character.
TEST(Utf8TablesTest, MixedTextAgreesWithCharacterByCharacter) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    const std::vector<std::string> pieces = MixedPieces(seed, 1 + seed % 97);
    std::string text, lowered_by_piece;
    int changed_by_piece = 0;
    // -1 means that no stopping character has been met yet. Afterwards each holds the byte offset
    // of the first one, which is what a scan of the whole text should consume.
    int valid_prefix = -1, non_letter_prefix = -1;
    for (const std::string& piece : pieces) {
      // Pieces are whole characters (several ASCII ones at most), each
      // lowered alone.
      for (size_t at = 0; at < piece.size();) {
        // Taking the length from the lead byte is enough here because the pieces are well formed;
        // a stray continuation byte would be taken for a two-byte lead.
        const int n = (static_cast<unsigned char>(piece[at]) < 0x80) ? 1
                      : (static_cast<unsigned char>(piece[at]) < 0xE0) ? 2
                      : (static_cast<unsigned char>(piece[at]) < 0xF0) ? 3 : 4;
        const std::string c = piece.substr(at, n);
        int consumed;
        // The text has not yet grown by this character, so its size is the character's offset. The
        // test for a negative value keeps the first hit.
        if (valid_prefix < 0 &&
            Utf8Scan(kValidUtf8Table, c.data(), n, &consumed) != kScanEnd)
          valid_prefix = static_cast<int>(text.size());
        if (non_letter_prefix < 0 &&
            Utf8Scan(kLetterScanTable, c.data(), n, &consumed) != kScanEnd)
          non_letter_prefix = static_cast<int>(text.size());
        char out[16];
        int used, filled, changed;
        ASSERT_EQ(Utf8Replace(kLowerCaseTable, c.data(), n, out, sizeof(out), true, &used, &filled,
                              &changed, nullptr),
                  kScanEnd);
        lowered_by_piece.append(out, filled);
        changed_by_piece += changed;
        text += c;
        at += n;
      }
    }
    const int length = static_cast<int>(text.size());
    int consumed;
    Utf8Scan(kValidUtf8Table, text.data(), length, &consumed);
    EXPECT_EQ(consumed, valid_prefix < 0 ? length : valid_prefix) << seed;
    // Here consumed still holds the result of the validity scan above, so this call must come
    // before the letter scan overwrites it.
    EXPECT_EQ(Utf8ValidPrefixLength(text.data(), length), consumed) << seed;
    Utf8Scan(kLetterScanTable, text.data(), length, &consumed);
    EXPECT_EQ(consumed, non_letter_prefix < 0 ? length : non_letter_prefix) << seed;
    // Generous room, so that a result other than kScanEnd points to the rewriting and not to a
    // lack of space.
    std::string out(text.size() * 3 + 16, '\0');
    int used, filled, changed;
    ASSERT_EQ(Utf8Replace(kLowerCaseTable, text.data(), length, out.data(),
                          static_cast<int>(out.size()), true, &used, &filled, &changed, nullptr),
              kScanEnd);
    EXPECT_EQ(out.substr(0, filled), lowered_by_piece) << seed;
    EXPECT_EQ(changed, changed_by_piece) << seed;
  }
}

// Hand-picked characters whose results tell similar rules apart, readable without the data files.
TEST(Utf8TablesTest, TellingRows) {
  struct Case {
    const char* bytes;
    int code;
  };
  // C0 80, C1 BF and E0 80 80 are overlong, F4 90 80 80 would be 0x110000, and F5 can lead no
  // character: these are illegal. ED A0 80 is the surrogate U+D800, well formed in structure, so
  // it is a stop instead.
  for (const Case& c : {Case{"\xC0\x80", kScanIllegal}, Case{"\xC1\xBF", kScanIllegal},
                        Case{"\xE0\x80\x80", kScanIllegal}, Case{"\xF4\x90\x80\x80", kScanIllegal},
                        Case{"\xF5\x80\x80\x80", kScanIllegal}, Case{"\xED\xA0\x80", kScanStop}}) {
    int consumed = -1;
    EXPECT_EQ(Utf8Scan(kValidUtf8Table, c.bytes, static_cast<int>(strlen(c.bytes)), &consumed),
              c.code)
        << c.bytes;
    EXPECT_EQ(consumed, 0);
  }
  // Letters of the Common script: the scan must stop at them while their script code stays 0.
  for (uint32_t cp : {0xB5u, 0x1D400u}) {
    const std::string s = Encode(cp);
    int consumed;
    EXPECT_EQ(Utf8Scan(kLetterScanTable, s.data(), static_cast<int>(s.size()), &consumed), kScanStop);
    EXPECT_EQ(ScriptOf(s), 0);
  }
  for (uint32_t cp : {0x4E00u, 0x3042u, 0x30A2u, 0xAC00u}) EXPECT_EQ(ScriptOf(Encode(cp)), 24);
  EXPECT_EQ(ScriptOf("A"), 1);
  EXPECT_EQ(ScriptOf(Encode(0x301)), 40);
  for (uint32_t cp : {uint32_t{'7'}, 0xD7u, 0x3000u}) {
    const std::string s = Encode(cp);
    int consumed;
    EXPECT_EQ(Utf8Scan(kLetterScanTable, s.data(), static_cast<int>(s.size()), &consumed), kScanEnd);
  }
}

// Pins the pair of return code and consumed count at the edges: empty input, a stop at the last
// byte, a clean end and a cut character.
TEST(Utf8TablesTest, ScanResults) {
  int consumed = -1;
  EXPECT_EQ(Utf8Scan(kValidUtf8Table, "", 0, &consumed), kScanEnd);
  EXPECT_EQ(consumed, 0);
  EXPECT_EQ(Utf8Scan(kLetterScanTable, "123 + 456 = x", 13, &consumed), kScanStop);
  EXPECT_EQ(consumed, 12);
  EXPECT_EQ(Utf8Scan(kLetterScanTable, "0123456789", 10, &consumed), kScanEnd);
  EXPECT_EQ(consumed, 10);
  // The scanner's gap step takes one space before an ASCII letter as this scan would.
  for (const char* gap : {" a", " Z", " q"}) {
    EXPECT_EQ(Utf8Scan(kLetterScanTable, gap, 2, &consumed), kScanStop);
    EXPECT_EQ(consumed, 1);
  }
  // The scan falls back to the start of the unfinished character: 2 bytes are passed, not the 4
  // that were read.
  EXPECT_EQ(Utf8Scan(kValidUtf8Table, "ab\xE2\x82", 4, &consumed), kScanIllegal);
  EXPECT_EQ(consumed, 2);
  const std::string ascii(1000, 'q');
  EXPECT_EQ(Utf8ScanFastAscii(kValidUtf8Table, ascii.data(), 1000, &consumed), kScanEnd);
  EXPECT_EQ(consumed, 1000);

  // A lead byte without its continuation gives value 0 and still advances by one, so a loop over
  // the text cannot get stuck on it.
  const unsigned char cut[] = {0xC3};
  const unsigned char* p = cut;
  int left = 1;
  EXPECT_EQ(Utf8Property16(kScriptTable, &p, &left), 0);
  EXPECT_EQ(left, 0);
}

TEST(Utf8TablesTest, LowerCaseReplacementRecordsEdits) {
  // The literal is split after \x80 because a hex escape takes every hex digit that follows, and B
  // is one.
  const std::string in = "\xC3\x80" "B \xC4\xB0   ";  // ÀB İ and three spaces
  char out[64];
  int consumed, filled, changed;
  OffsetEditMap map;
  EXPECT_EQ(Utf8Replace(kLowerCaseTable, in.data(), static_cast<int>(in.size()), out, sizeof(out),
                        true, &consumed, &filled, &changed, &map),
            kScanEnd);
  EXPECT_EQ(std::string(out, filled), "\xC3\xA0" "b i   ");
  EXPECT_EQ(consumed, 9);
  EXPECT_EQ(filled, 8);
  EXPECT_EQ(changed, 3);
  map.Flush();
  // The output's first five bytes pair with the first five of the input, so À to à counts as plain
  // copying. U+0130 becomes one byte, hence one deleted input byte, and the three spaces are
  // copied. That covers 5 + 1 + 3 = 9 input and 5 + 3 = 8 output bytes.
  EXPECT_EQ(map.codes(), std::string("\x45\xC1\x43"));  // Copy(5) Delete(1) Copy(3)
  // Nine input bytes against a capacity of 4: nothing is taken, even though the first character
  // alone would fit.
  EXPECT_EQ(Utf8Replace(kLowerCaseTable, in.data(), static_cast<int>(in.size()), out, 4, true,
                        &consumed, &filled, &changed, nullptr),
            kScanOutputFull);
  EXPECT_EQ(consumed, 0);
}


// Code-point forms of the tables' results, for any bytes.
int ReferenceScan(bool letters, const std::string& text, int* consumed) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text.data());
  const int length = static_cast<int>(text.size());
  int pos = 0;
  while (pos < length) {
    uint32_t cp;
    bool surrogate;
    const int n = DecodeStrictUtf8(t + pos, length - pos, &cp, &surrogate);
    *consumed = pos;
    // The decoder's failure is tested before cp is used. By now *consumed is the start of this
    // character, so both early returns report only whole characters passed.
    if (n == 0 || (letters && surrogate)) return kScanIllegal;
    // Both tests are needed: the script code catches the three Japanese signs, which are not
    // letters, and LetterOrMark63 catches Common letters, whose code is 0.
    const bool stops = letters ? (cp == '&' || cp == '<' || cp == '>' || ExpectedScript(cp) != 0 ||
                                  LetterOrMark63(cp))
                               : surrogate || !(cp == 0x09 || cp == 0x0A || cp == 0x0C ||
                                                cp == 0x0D || (cp >= 0x20 && cp <= 0x7E) ||
                                                (cp >= 0xA0 && !(cp >= 0xFDD0 && cp <= 0xFDEF) &&
                                                 (cp & 0xFFFE) != 0xFFFE));
    if (stops) return kScanStop;
    pos += n;
  }
  *consumed = length;
  return kScanEnd;
}

// The script of the character at t as a decoder that ignores the marker
// bits of the bytes after the lead byte would give it.
int ReferenceScript(const unsigned char* t, int left, int* size) {
  const unsigned char b0 = t[0];
  uint32_t cp;
  *size = 1;
  if (b0 < 0x80) return ExpectedScript(b0);
  // Neither the marker bits nor overlong forms are checked, so C1 followed by 'a' (0x61) gives (1
  // << 6) | 0x21 = 0x61, which is 'a' again with script 1. The size is still 2.
  if ((b0 & 0xE0) == 0xC0 && left >= 2) {
    cp = ((b0 & 0x1Fu) << 6) | (t[1] & 0x3Fu);
    *size = 2;
  } else if ((b0 & 0xF0) == 0xE0 && left >= 3) {
    cp = ((b0 & 0x0Fu) << 12) | ((t[1] & 0x3Fu) << 6) | (t[2] & 0x3Fu);
    *size = 3;
  } else if ((b0 & 0xF8) == 0xF0 && left >= 4) {
    cp = ((b0 & 0x07u) << 18) | ((t[1] & 0x3Fu) << 12) | ((t[2] & 0x3Fu) << 6) | (t[3] & 0x3Fu);
    *size = 4;
  } else {
    // Stray continuation bytes, F8 to FF and characters cut by the end of the text: value 0 and
    // size 1.
    return 0;
  }
  // Four bytes can encode up to 0x1FFFFF, for example F4 90 80 80 gives 0x110000. The bound keeps
  // ExpectedScript from indexing past its vectors.
  return cp < kCodePoints ? ExpectedScript(cp) : 0;
}

// Lowers up to the first malformed character and returns that prefix with kScanIllegal. An encoded
// surrogate is copied byte for byte and does not end the text.
std::string ReferenceLower(const std::string& text, int* code) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text.data());
  const int length = static_cast<int>(text.size());
  std::string out;
  *code = kScanEnd;
  for (int pos = 0; pos < length;) {
    uint32_t cp;
    bool surrogate;
    const int n = DecodeStrictUtf8(t + pos, length - pos, &cp, &surrogate);
    if (n == 0) {
      *code = kScanIllegal;
      break;
    }
    out += surrogate ? text.substr(pos, n) : Encode(ExpectedLower(cp));
    pos += n;
  }
  return out;
}

// Arbitrary bytes, biased to lead and continuation bytes and boundaries.
TEST(Utf8TablesTest, AnyBytesGiveTheCodePointResults) {
  const unsigned char alphabet[] = {'a', 'Z', ' ', '&', '<', '1', 0x00, 0x01, 0x7F, 0x80, 0x8F,
                                    0x90, 0x9F, 0xA0, 0xB0, 0xBE, 0xBF, 0xC0, 0xC1, 0xC2, 0xC3,
                                    0xC4, 0xCE, 0xD0, 0xDF, 0xE0, 0xE1, 0xE2, 0xE3, 0xEA, 0xED,
                                    0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xF8, 0xFF};
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int length = 1 + static_cast<int>(next() % 12);
    for (int i = 0; i < length; ++i) text += static_cast<char>(alphabet[next() % sizeof(alphabet)]);
    // Every third text gets 0 to 19 leading letters, so the odd bytes begin at varying offsets
    // from the 8-byte and 16-byte blocks.
    if (round % 3 == 0) text = std::string(next() % 20, 'x') + text;  // through the fast path
    for (bool letters : {false, true}) {
      // The two start values differ, so a count that is not written cannot pass as equal.
      int want_consumed = -1, got_consumed = -2;
      const int want = ReferenceScan(letters, text, &want_consumed);
      const int got = Utf8Scan(letters ? kLetterScanTable : kValidUtf8Table, text.data(),
                               static_cast<int>(text.size()), &got_consumed);
      if (letters && want == kScanStop) {
        ASSERT_EQ(got, want);
      } else {
        ASSERT_EQ(got, want) << letters << " " << round;
      }
      ASSERT_EQ(got_consumed, want_consumed) << letters << " " << round;
      if (!letters) {
        ASSERT_EQ(Utf8ValidPrefixLength(text.data(), static_cast<int>(text.size())),
                  want_consumed)
            << round;
      }
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    int left = static_cast<int>(text.size());
    // The property call itself moves p and left. Both the value and the step are compared, since a
    // wrong step would shift the reading of everything after it.
    while (left > 0) {
      int size;
      const int want = ReferenceScript(p, left, &size);
      const unsigned char* before = p;
      ASSERT_EQ(Utf8Property16(kScriptTable, &p, &left), want) << round;
      ASSERT_EQ(p - before, size);
    }
    int want_code;
    const std::string want = ReferenceLower(text, &want_code);
    // A text has at most 19 + 12 = 31 bytes, so 64 leaves more than double that for the output.
    char out[64];
    int consumed, filled, changed;
    ASSERT_EQ(Utf8Replace(kLowerCaseTable, text.data(), static_cast<int>(text.size()), out,
                          sizeof(out), true, &consumed, &filled, &changed),
              want_code);
    ASSERT_EQ(std::string(out, filled), want) << round;
  }
}

// Runs of printable ASCII long enough for the sixteen-byte blocks, broken
// at any place by control bytes, characters valid or not and cut ones.
TEST(Utf8TablesTest, ValidPrefixOfLongTextsIsTheScans) {
  // The first piece is exactly sixteen bytes, one full block. Pieces may also join: E2 82 followed
  // by 80 becomes the valid character U+2080, while E2 82 before anything else is cut.
  static const char* const kPieces[] = {
      "printable ASCII ", "~", "\x7F", "\x1F", "\t", "\n", "\r", "\x0C", "\x0B", "\xC3\xA9",
      "\xC2\x85", "\xC2\xA0", "\xD0\x96", "\xE4\xB8\xAD", "\xED\xA0\x80", "\xEF\xB7\x90",
      "\xEF\xBF\xBD", "\xEF\xBF\xBE", "\xF0\x9D\x90\x80", "\xF0\x9F\xBF\xBF", "\xC0\xAF",
      "\x80", "\xE2\x82", "\xF8", "\xD0\x96\xD0\xB8\xD0\xB2\xD0\xBE\xD0\xB9 ",
      "\xDF\xBF", "\xC2\x9F", "\xC3", "\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xB5\xCE\xB6"};
  uint32_t seed = 99;
  for (int round = 0; round < 5000; ++round) {
    std::string text;
    const int count = 1 + round % 9;
    for (int i = 0; i < count; ++i) {
      seed = seed * 1103515245u + 12345u;
      // The range is twice the number of pieces, so about half the picks are runs of 0 to 22
      // letters. With 29 pieces, pick 45 gives 45 % 23 = 22 letters, more than one block.
      const uint32_t pick = (seed >> 16) % (2 * (sizeof(kPieces) / sizeof(kPieces[0])));
      text += pick < sizeof(kPieces) / sizeof(kPieces[0]) ? kPieces[pick]
                                                          : std::string(pick % 23, 'q');
    }
    const int length = static_cast<int>(text.size());
    // Also tries the text without its last one and two bytes, which can split a final character.
    // The bound at 0 matters for texts shorter than two bytes.
    for (int cut = length; cut >= 0 && cut > length - 3; --cut) {
      int consumed;
      Utf8Scan(kValidUtf8Table, text.data(), cut, &consumed);
      ASSERT_EQ(Utf8ValidPrefixLength(text.data(), cut), consumed) << round << " " << cut;
    }
  }
}

// Hand-made tables for the lookups and replacements that no built-in table
// uses; rows of 64 entries.
TEST(Utf8TablesTest, PropertyLookupsWalkTheRows) {
  // An entry n names the row at n * 64, which is then indexed by the whole next byte. C3 A9 reads
  // 2 at 0xC3, goes to row 128 and finds 9 at 128 + 0xA9 = 297. Continuation bytes start at 0x80,
  // so even the row at 128 lands beyond the 256 entries of the initial row.
  std::vector<uint8_t> narrow(1024);
  narrow['a'] = 7;
  narrow[0xC3] = 2;  // row 128
  narrow[128 + 0xA9] = 9;
  narrow[0xE2] = 3;  // row 192
  narrow[192 + 0x82] = 4;
  narrow[256 + 0xAC] = 5;
  narrow[0xF0] = 5;  // row 320
  narrow[320 + 0x9F] = 6;
  narrow[384 + 0x98] = 7;
  narrow[448 + 0x80] = 11;
  const Utf8StateMachine table{0, 64, 1024, 0, 6, 1, 0, 0, narrow.data(), nullptr, nullptr,
                               nullptr};

  // Two-byte characters use the same short rows, but for longer ones an entry n names a long row
  // at n * 1024. E2 82 AC reads 1, then 3 at 1024 + 0x82, and ends at 1024 + 3 * 64 + 0xAC with
  // value 5.
  std::vector<uint8_t> wide(4096);
  wide['a'] = 7;
  wide[0xC3] = 2;
  wide[128 + 0xA9] = 9;
  wide[0xE2] = 1;  // long row 1024
  wide[1024 + 0x82] = 3;
  wide[1024 + 3 * 64 + 0xAC] = 5;
  wide[0xF0] = 2;  // long row 2048
  wide[2048 + 0x9F] = 3;  // long row 3072
  // The sub-row number is signed: 0xFE is -2, so the last byte is looked up 128 entries before the
  // long row, at 3072 - 128 + 0x80.
  wide[3072 + 0x98] = 0xFE;  // sub-row -2
  wide[3072 - 128 + 0x80] = 11;
  const Utf8StateMachine wide_table{0, 64, 4096, 0, 6, 1, 0, 0, wide.data(), nullptr, nullptr,
                                    nullptr};

  struct Case {
    const char* text;
    int length;
    int value;
    int size;
  };
  for (bool is_wide : {false, true}) {
    for (const Case& c : {Case{"a", 1, 7, 1}, Case{"b", 1, 0, 1}, Case{"\xC3\xA9", 2, 9, 2},
                          Case{"\xE2\x82\xAC", 3, 5, 3}, Case{"\xF0\x9F\x98\x80", 4, 11, 4},
                          Case{"\xC3\xA9", 1, 0, 1}, Case{"\xE2\x82\xAC", 2, 0, 1},
                          Case{"\xF0\x9F\x98\x80", 3, 0, 1}, Case{"\x80", 1, 0, 1},
                          Case{"\xF8", 1, 0, 1}}) {
      const unsigned char* p = reinterpret_cast<const unsigned char*>(c.text);
      int left = c.length;
      EXPECT_EQ(is_wide ? Utf8PropertyWide(wide_table, &p, &left) : Utf8Property(table, &p, &left),
                c.value)
          << c.text << " " << c.length;
      EXPECT_EQ(left, c.length - c.size);
      // The yes-or-no lookups take no length, so they run only where the case gives the whole
      // string; a shortened case would let them read beyond its stated length.
      if (c.length == static_cast<int>(strlen(c.text))) {
        const auto* t = reinterpret_cast<const unsigned char*>(c.text);
        EXPECT_EQ(is_wide ? Utf8HasPropertyWide(wide_table, t) : Utf8HasProperty(table, t),
                  c.value != 0);
      }
    }
  }
}

TEST(Utf8TablesTest, SixteenBitReplacement) {
  // Turns a result code into a 16-bit entry: 0x7F10 + 240 is 0x8000, so codes from kScanIllegal up
  // have bit 15 set and cannot be mistaken for row numbers.
  constexpr uint16_t kCode = 0x7F10;
  std::vector<uint16_t> e(2048);
  e['A'] = kCode + kReplaceAsciiByte;
  // The replacement byte for an ASCII code sits 256 entries after the code. For codes in
  // continuation rows the distance is 64, as in the entries below.
  e[256 + 'A'] = 'a';
  e[0xC3] = 5;  // row 320: U+00C0 becomes U+00E0
  e[320 + 0x80] = kCode + kReplaceLastByte;
  e[320 + 64 + 0x80] = 0xA0;
  e[0xC4] = 7;  // row 448: U+0130 becomes 'i'
  e[448 + 0xB0] = kCode + kShrinkTwoToOne;
  e[448 + 64 + 0xB0] = 'i';
  // The index of the replacement would be at 640 + 64 + 0xBA, which is left at 0 and so names the
  // first entry of replacements.
  e[0xC8] = 10;  // row 640: U+023A becomes U+2C65 (replacement 0)
  e[640 + 0xBA] = kCode + kReplaceString;
  e[0xC5] = 13;  // row 832: U+0178 becomes U+00FF
  e[832 + 0xB8] = kCode + kReplaceLastTwoBytes;
  // The two new bytes are packed with the first in the high half: C3, then BF.
  e[832 + 64 + 0xB8] = 0xC3BF;
  for (int b = 0x80; b < 0xC0; ++b) {
    for (int row : {320, 448, 640, 832}) {
      if (!e[row + b]) e[row + b] = 0;  // any other continuation completes the character
    }
  }
  for (int b : {0x80, 0xC0, 0xF5}) e[b] = kCode + kScanIllegal;
  // U+0180 becomes 'x' in plain text; otherwise "yz", and the machine goes
  // on in row 1024, where 'q' becomes 'Q'.
  e[0xC6] = 18;  // row 1152
  e[1152 + 0x80] = kCode + kReplaceString;
  e[1152 + 64 + 0x80] = 1;
  e[1024 + 'q'] = kCode + kReplaceLastByte;
  e[1024 + 64 + 'q'] = 'Q';
  // Three entries of four bytes. The first deletes 2 and adds 3 bytes from offset 0. The second
  // deletes 2 and adds 'x' from offset 3, its bit 7 sending other text to the third, which adds
  // "yz" from offset 4 and continues in a named row.
  const uint8_t replacements[] = {2, 3, 0, 0, 2, 0x81, 3, 0, 0x80, 2, 4, 0};
  // The last two bytes, right after "yz", are the row to continue in, high byte first: 0x0010 is
  // row 16, and 16 << 6 is 1024.
  const uint8_t pool[] = {0xE2, 0xB1, 0xA5, 'x', 'y', 'z', 0x00, 0x10};
  const Utf8StateMachine table{0, 64, 2048, 12, 6, 2, 0, 0, e.data(), replacements, pool, nullptr};

  const std::string in = "A\xC3\x80 \xC4\xB0\xC8\xBA\xC5\xB8!";
  char out[32];
  int consumed, filled, changed;
  OffsetEditMap map;
  EXPECT_EQ(Utf8Replace16(table, in.data(), static_cast<int>(in.size()), out, sizeof(out), true,
                          &consumed, &filled, &changed, &map),
            kScanEnd);
  EXPECT_EQ(std::string(out, filled), "a\xC3\xA0 i\xE2\xB1\xA5\xC3\xBF!");
  EXPECT_EQ(consumed, 11);
  EXPECT_EQ(changed, 5);
  map.Flush();
  // Copy(5) Delete(1) Copy(2) Insert(1) Copy(3)
  EXPECT_EQ(map.codes(), std::string("\x45\xC1\x42\x81\x43"));

  EXPECT_EQ(Utf8Replace16(table, in.data(), static_cast<int>(in.size()), out, 10, &consumed,
                          &filled, &changed),
            kScanOutputFull);
  EXPECT_EQ(consumed, 0);
  // The second growing character no longer fits: stop before it.
  EXPECT_EQ(Utf8Replace16(table, "\xC8\xBA\xC8\xBA", 4, out, 5, &consumed, &filled, &changed),
            kScanOutputFull);
  // The first character fills 3 of the 5 bytes. The second needs 3 more and only 2 are left, so it
  // is neither consumed nor partly written.
  EXPECT_EQ(consumed, 2);
  EXPECT_EQ(filled, 3);
  EXPECT_EQ(changed, 1);
  for (bool plain : {true, false}) {
    EXPECT_EQ(Utf8Replace16(table, "\xC6\x80q", 3, out, 8, plain, &consumed, &filled, &changed),
              kScanEnd);
    // In plain text 'q' is read from the initial row and copied. Otherwise the machine is still in
    // row 1024 after "yz", so 'q' is rewritten too and counts as a second change.
    EXPECT_EQ(std::string(out, filled), plain ? "xq" : "yzQ");
    EXPECT_EQ(changed, plain ? 1 : 2);
  }
  // Malformed and cut characters stop at their lead byte.
  EXPECT_EQ(Utf8Replace16(table, "A\x80", 2, out, 8, &consumed, &filled, &changed), kScanIllegal);
  EXPECT_EQ(consumed, 1);
  EXPECT_EQ(Utf8Replace16(table, "A\xC3", 2, out, 8, &consumed, &filled, &changed), kScanIllegal);
  EXPECT_EQ(consumed, 1);
  // The 'a' written before the cut character stays in the output and is counted.
  EXPECT_EQ(filled, 1);
}

}  // namespace
}  // namespace ostrel_lang_id
