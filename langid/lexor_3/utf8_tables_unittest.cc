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

constexpr uint32_t kCodePoints = 0x110000;

// Unicode 6.3 read from the data files, independently of the generator.
struct UnicodeData {
  std::vector<bool> assigned = std::vector<bool>(kCodePoints);
  std::vector<std::string> category = std::vector<std::string>(kCodePoints, "Cn");
  std::vector<std::string> script = std::vector<std::string>(kCodePoints, "Unknown");
  std::map<uint32_t, uint32_t> lower;
};

template <typename F>
void ForEachRange(const std::string& path, F f) {
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    const size_t semi = line.find(';');
    if (semi == std::string::npos) continue;
    uint32_t lo = 0, hi = 0;
    const int n = sscanf(line.c_str(), "%x..%x", &lo, &hi);
    if (n < 2) hi = lo;
    std::string value = line.substr(semi + 1);
    value.erase(0, value.find_first_not_of(' '));
    value.erase(value.find_last_not_of(' ') + 1);
    f(lo, hi, value);
  }
}

const UnicodeData& Data() {
  static const UnicodeData* data = [] {
    auto* d = new UnicodeData;
    const std::string dir = LEXOR3_UNICODE_DIR;
    ForEachRange(dir + "/DerivedAge.txt", [d](uint32_t lo, uint32_t hi, const std::string& v) {
      int major = 0, minor = 0;
      sscanf(v.c_str(), "%d.%d", &major, &minor);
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
      if (f[1].ends_with("First>")) {
        first = cp;
        continue;
      }
      const uint32_t lo = f[1].ends_with("Last>") ? first : cp;
      for (uint32_t c = lo; c <= cp; ++c) d->category[c] = f[2];
      if (f.size() > 13 && !f[13].empty()) d->lower[cp] = std::stoul(f[13], nullptr, 16);
    }
    return d;
  }();
  return *data;
}

std::string Encode(uint32_t cp) {
  char buf[4];
  return std::string(buf, EncodeUtf8(buf, cp));
}

bool LetterOrMark63(uint32_t cp) {
  const UnicodeData& d = Data();
  return d.assigned[cp] && (d.category[cp][0] == 'L' || d.category[cp][0] == 'M');
}

int ExpectedScript(uint32_t cp) {
  if (cp == 0x309B || cp == 0x309C || cp == 0x30A0) return 24;
  if (!LetterOrMark63(cp)) return 0;
  static const std::map<std::string, int> codes = {
      {"Latin", 1}, {"Greek", 2}, {"Cyrillic", 3}, {"Armenian", 4}, {"Hebrew", 5},
      {"Arabic", 6}, {"Devanagari", 9}, {"Thai", 19}, {"Georgian", 23}, {"Han", 24},
      {"Hiragana", 24}, {"Katakana", 24}, {"Hangul", 24}, {"Ethiopic", 25},
      {"Inherited", 40}, {"Takri", 101}};
  const std::string& s = Data().script[cp];
  if (s == "Common") return 0;
  auto it = codes.find(s);
  return it == codes.end() ? -1 : it->second;  // -1: any nonzero code
}

TEST(Utf8TablesTest, EveryCodePointAgainstUnicode63) {
  const UnicodeData& d = Data();
  int lowered = 0;
  for (uint32_t cp = 0; cp < kCodePoints; ++cp) {
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    const std::string utf8 = Encode(cp);
    int consumed;
    const int valid = Utf8Scan(kValidUtf8Table, utf8.data(), static_cast<int>(utf8.size()), &consumed);
    const bool interchange = cp == 0x09 || cp == 0x0A || cp == 0x0C || cp == 0x0D ||
                             (cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && !surrogate &&
                             !(cp >= 0xFDD0 && cp <= 0xFDEF) && (cp & 0xFFFE) != 0xFFFE);
    ASSERT_EQ(valid, interchange ? kScanEnd : kScanStop) << std::hex << cp;

    if (surrogate) continue;
    const bool special = cp == '&' || cp == '<' || cp == '>';
    const bool letter = LetterOrMark63(cp) || cp == 0x309B || cp == 0x309C || cp == 0x30A0;
    ASSERT_EQ(Utf8Scan(kLetterScanTable, utf8.data(), static_cast<int>(utf8.size()), &consumed),
              letter || special ? kScanStop : kScanEnd)
        << std::hex << cp;

    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.data());
    int left = static_cast<int>(utf8.size());
    const int script = Utf8Property16(kScriptTable, &p, &left);
    const int expected = ExpectedScript(cp);
    if (expected < 0) {
      ASSERT_GT(script, 0) << std::hex << cp;
      ASSERT_NE(script, 24) << std::hex << cp;
      ASSERT_NE(script, 40) << std::hex << cp;
    } else {
      ASSERT_EQ(script, expected) << std::hex << cp;
    }
    ASSERT_EQ(left, 0);

    uint32_t lower = cp;
    auto it = d.lower.find(cp);
    if (it != d.lower.end() && d.assigned[cp] && d.assigned[it->second] &&
        d.category[cp][0] == 'L')
      lower = it->second;
    char out[8];
    int in_used, filled, changed;
    ASSERT_EQ(Utf8Replace(kLowerCaseTable, utf8.data(), static_cast<int>(utf8.size()), out,
                          sizeof(out), true, &in_used, &filled, &changed, nullptr),
              kScanEnd);
    ASSERT_EQ(std::string(out, filled), Encode(lower)) << std::hex << cp;
    lowered += changed;
  }
  EXPECT_EQ(lowered, 1001);
}

TEST(Utf8TablesTest, TellingRows) {
  struct Case {
    const char* bytes;
    int code;
  };
  for (const Case& c : {Case{"\xC0\x80", kScanIllegal}, Case{"\xC1\xBF", kScanIllegal},
                        Case{"\xE0\x80\x80", kScanIllegal}, Case{"\xF4\x90\x80\x80", kScanIllegal},
                        Case{"\xF5\x80\x80\x80", kScanIllegal}, Case{"\xED\xA0\x80", kScanStop}}) {
    int consumed = -1;
    EXPECT_EQ(Utf8Scan(kValidUtf8Table, c.bytes, static_cast<int>(strlen(c.bytes)), &consumed),
              c.code)
        << c.bytes;
    EXPECT_EQ(consumed, 0);
  }
  for (uint32_t cp : {0xB5u, 0x1D400u}) {
    const std::string s = Encode(cp);
    int consumed;
    EXPECT_EQ(Utf8Scan(kLetterScanTable, s.data(), static_cast<int>(s.size()), &consumed), kScanStop);
    EXPECT_EQ(ScriptCodeOfCodePoint(cp), 0);
  }
  for (uint32_t cp : {0x4E00u, 0x3042u, 0x30A2u, 0xAC00u}) EXPECT_EQ(ScriptCodeOfCodePoint(cp), 24);
  EXPECT_EQ(ScriptCodeOfCodePoint('A'), 1);
  EXPECT_EQ(ScriptCodeOfCodePoint(0x301), 40);
}

TEST(Utf8TablesTest, ScanResults) {
  int consumed = -1;
  EXPECT_EQ(Utf8Scan(kValidUtf8Table, "", 0, &consumed), kScanEnd);
  EXPECT_EQ(consumed, 0);
  EXPECT_EQ(Utf8Scan(kLetterScanTable, "123 + 456 = x", 13, &consumed), kScanStop);
  EXPECT_EQ(consumed, 12);
  EXPECT_EQ(Utf8Scan(kLetterScanTable, "0123456789", 10, &consumed), kScanEnd);
  EXPECT_EQ(consumed, 10);
  EXPECT_EQ(Utf8Scan(kValidUtf8Table, "ab\xE2\x82", 4, &consumed), kScanIllegal);
  EXPECT_EQ(consumed, 2);
  const std::string ascii(1000, 'q');
  EXPECT_EQ(Utf8ScanFastAscii(kValidUtf8Table, ascii.data(), 1000, &consumed), kScanEnd);
  EXPECT_EQ(consumed, 1000);

  const unsigned char cut[] = {0xC3};
  const unsigned char* p = cut;
  int left = 1;
  EXPECT_EQ(Utf8Property16(kScriptTable, &p, &left), 0);
  EXPECT_EQ(left, 0);
}

TEST(Utf8TablesTest, LowerCaseReplacementRecordsEdits) {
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
  EXPECT_EQ(map.codes(), std::string("\x45\xC1\x43"));  // Copy(5) Delete(1) Copy(3)
  EXPECT_EQ(Utf8Replace(kLowerCaseTable, in.data(), static_cast<int>(in.size()), out, 4, true,
                        &consumed, &filled, &changed, nullptr),
            kScanOutputFull);
  EXPECT_EQ(consumed, 0);
}

}  // namespace
}  // namespace ostrel_lang_id
