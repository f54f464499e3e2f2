#include "ostrel/installer/util/delete_after_reboot_helper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DeleteAfterRebootHelperTest, MultiSzPairsParseAndRoundTrip) {
  using Pairs = std::vector<PendingRename>;
  struct {
    const char* name;
    std::u16string units;
    HRESULT expected_hr;
    Pairs expected;
  } cases[] = {
      {"two pairs", std::u16string(u"a\0\0b\0c\0\0", 8), kHresultOk, {{u"a", u""}, {u"b", u"c"}}},
      {"too short", std::u16string(u"a", 1), kHresultOk, {}},
      {"missing end", std::u16string(u"a\0\0b", 4), kHresultInvalidArg, {}},
      {"final empty text dropped", std::u16string(u"a\0b\0\0", 5), kHresultOk, {{u"a", u"b"}}},
      {"empty list", std::u16string(u"\0\0", 2), kHresultOk, {{u"", u""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pairs pairs;
    EXPECT_EQ(c.expected_hr, ParseMultiSzPairs(c.units.data(), c.units.size() * 2, &pairs));
    EXPECT_EQ(c.expected, pairs);
  }

  const Pairs pairs = {{u"\\??\\C:\\x", u""}, {u"s", u"d"}};
  const std::vector<uint8_t> bytes = BuildMultiSzPairs(pairs);
  // 2 x (text lengths + 2 x pairs) + 2.
  EXPECT_EQ(2u * (8 + 2 + 4) + 2, bytes.size());
  Pairs back;
  std::u16string units(bytes.size() / 2, u'\0');
  memcpy(units.data(), bytes.data(), bytes.size());
  EXPECT_EQ(kHresultOk, ParseMultiSzPairs(units.data(), bytes.size(), &back));
  EXPECT_EQ(pairs, back);
  EXPECT_TRUE(BuildMultiSzPairs({}).empty());
}

}  // namespace
