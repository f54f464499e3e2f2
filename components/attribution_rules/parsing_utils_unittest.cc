/*
 * Checks the small text conversions of the registration code, mostly through tables of input and
 * expected result. Besides the key and number readers it covers SuitableOrigin, the
 * operating-system headers and the text functions of the error enumerations. The tests share
 * nothing but kMax128, so their order doesn't matter. Table loops put the row's text in a
 * SCOPED_TRACE, which is how a failure names its row.
 */
#include "components/attribution_rules/parsing_utils.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

#include "base/trace_event/strandel/traced_value.h"
#include "base/values.h"
#include "components/attribution_rules/os_registration.h"
#include "components/attribution_rules/registration_errors.h"
#include "components/attribution_rules/suitable_origin.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace attribution_rules {
namespace {

constexpr absl::uint128 kMax128 = absl::Uint128Max();

// The rows sit on both sides of each rule: the limit is on the value, not on the number of digits,
// so 45 digits ending in 1 pass while a 1 followed by 32 zeros, which is 2^128, fails. Signs,
// spaces and a bare prefix are refused.
TEST(AggregationKeyPieceTest, ReadTable) {
  struct {
    const char* text;
    std::optional<absl::uint128> expected;
  } const kCases[] = {
      {"0x0", 0},
      {"0X1F", 31},
      {"0XaBc", 0xabc},
      {"0x000000000000000000000000000000000000000000001", 1},  // leading zeros
      {"0xffffffffffffffffffffffffffffffff", kMax128},          // 32 digits
      {"0x100000000000000000000000000000000", std::nullopt},    // 33 significant
      {"12", std::nullopt},
      {"1F", std::nullopt},
      {"0x", std::nullopt},
      {"0xg1", std::nullopt},
      {"0x-1", std::nullopt},
      {"0x+1", std::nullopt},
      {" 0x1", std::nullopt},
      {"0x1 ", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringToAggregationKeyPiece(c.text), c.expected);
  }
}

TEST(AggregationKeyPieceTest, WriteIsLowerCaseWithoutLeadingZeros) {
  EXPECT_EQ(HexEncodeAggregationKey(0), "0x0");
  EXPECT_EQ(HexEncodeAggregationKey(31), "0x1f");
  // The smallest value with a nonzero high half. It shows that the low half is written with all
  // sixteen zeros.
  EXPECT_EQ(HexEncodeAggregationKey(absl::MakeUint128(1, 0)), "0x10000000000000000");
  EXPECT_EQ(HexEncodeAggregationKey(kMax128), "0x" + std::string(32, 'f'));
  // The written form always reads back.
  for (absl::uint128 v : {absl::uint128(0), absl::uint128(0xabcdef), absl::MakeUint128(7, 9), kMax128})
    EXPECT_EQ(StringToAggregationKeyPiece(HexEncodeAggregationKey(v)), v);
}

TEST(AggregationKeyIdTest, LengthCountsBytes) {
  EXPECT_TRUE(AggregationKeyIdHasValidLength(""));
  EXPECT_TRUE(AggregationKeyIdHasValidLength(std::string(25, 'a')));
  EXPECT_FALSE(AggregationKeyIdHasValidLength(std::string(26, 'a')));
  // Nine characters would fit a limit of 25 characters, but at three bytes each they make 27
  // bytes, so this tells a byte count from a character count.
  std::string nine_three_byte_chars;
  for (int i = 0; i < 9; ++i)
    nine_three_byte_chars += "\xE4\xB8\xAD";  // 27 bytes, 9 characters
  EXPECT_FALSE(AggregationKeyIdHasValidLength(nine_three_byte_chars));
}

// One dictionary is read by both parsers, so each row shows where the unsigned and signed ranges
// differ: "-5" is a number for ParseInt64 alone, and 2^63 for ParseUint64 alone.
TEST(ParseNumberTest, Table) {
  base::Value::Dict dict;
  // Stored as a JSON integer. It must read as absent although its value would fit both types.
  dict.Set("number", 5);
  dict.Set("letters", "12a");
  dict.Set("negative", "-5");
  dict.Set("u64max", "18446744073709551615");
  // One above the largest uint64_t, so it must be refused and not wrap round to 0.
  dict.Set("u64over", "18446744073709551616");
  dict.Set("i64max", "9223372036854775807");
  dict.Set("i64over", "9223372036854775808");
  dict.Set("i64min", "-9223372036854775808");
  dict.Set("empty", "");
  dict.Set("space", " 1");
  dict.Set("bool", true);

  struct {
    const char* key;
    std::optional<uint64_t> u;
    std::optional<int64_t> i;
  } const kCases[] = {
      {"absent", std::nullopt, std::nullopt},
      {"number", std::nullopt, std::nullopt},
      {"bool", std::nullopt, std::nullopt},
      {"letters", std::nullopt, std::nullopt},
      {"empty", std::nullopt, std::nullopt},
      {"space", std::nullopt, std::nullopt},
      {"negative", std::nullopt, -5},
      {"u64max", std::numeric_limits<uint64_t>::max(), std::nullopt},
      {"u64over", std::nullopt, std::nullopt},
      {"i64max", uint64_t{9223372036854775807u}, std::numeric_limits<int64_t>::max()},
      {"i64over", uint64_t{9223372036854775808u}, std::nullopt},
      {"i64min", std::nullopt, std::numeric_limits<int64_t>::min()},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ParseUint64(dict, c.key), c.u);
    EXPECT_EQ(ParseInt64(dict, c.key), c.i);
  }
}

// Each URL goes through three ways in, an origin, a GURL and a string, which must agree. The rows
// accept https on any host but plain http just for localhost, its subdomains and loopback
// addresses; ws and wss are refused even on hosts that would pass otherwise.
TEST(SuitableOriginTest, Suitability) {
  struct {
    const char* url;
    bool suitable;
  } const kCases[] = {
      {"https://a.test", true},
      {"https://a.test:8443/p?q#f", true},
      {"http://localhost:8000", true},
      {"http://127.0.0.1", true},
      {"http://[::1]", true},
      {"http://sub.localhost", true},
      {"http://a.test", false},
      {"wss://a.test", false},
      {"ws://localhost", false},
      {"ftp://a.test", false},
      {"file:///x", false},
      {"data:text/plain,x", false},
      {"not a url", false},
      {"", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    // Origin::Create gives an opaque origin for an invalid URL, so the "not a url" and empty rows
    // can take this path as well.
    EXPECT_EQ(SuitableOrigin::IsSuitable(url::Origin::Create(GURL(c.url))), c.suitable);
    EXPECT_EQ(SuitableOrigin::Create(GURL(c.url)).has_value(), c.suitable);
    EXPECT_EQ(SuitableOrigin::Deserialize(c.url).has_value(), c.suitable);
  }
  // A default-constructed origin is opaque and has no host or scheme to judge.
  EXPECT_FALSE(SuitableOrigin::IsSuitable(url::Origin()));
}

TEST(SuitableOriginTest, SerializeDropsPathAndDefaultPort) {
  auto a = SuitableOrigin::Deserialize("https://a.test:443/path?query#ref");
  ASSERT_TRUE(a);
  // 443 is the default port of https and disappears from the text, while 8443 below has to stay.
  EXPECT_EQ(a->Serialize(), "https://a.test");
  EXPECT_TRUE(a->IsValid());
  auto b = SuitableOrigin::Deserialize("https://a.test:8443/");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Serialize(), "https://a.test:8443");
  // Serialized text must lead back to an equal origin, or stored origins would stop matching live
  // ones.
  EXPECT_EQ(SuitableOrigin::Deserialize(a->Serialize()), a);
  EXPECT_NE(*a, *b);
  // Which origin sorts first is left open; the test asks just that two unequal origins are ordered
  // one way or the other.
  EXPECT_TRUE(*a < *b || *b < *a);
  EXPECT_EQ((*a)->host(), "a.test");
}

// A structured header can hold several kinds of item, and the rows try a token, an integer, a
// decimal, a boolean and a byte sequence beside strings. Parameters after the string don't change
// the result.
TEST(OsRegistrationHeaderTest, OnlyStringItemsGiveUrls) {
  struct {
    const char* header;
    const char* url;  // null: empty GURL
  } const kCases[] = {
      {R"("https://r.test/x")", "https://r.test/x"},
      {R"("https://r.test/x"; debug-reporting; a=1)", "https://r.test/x"},
      {R"("not a url")", "not a url"},  // not checked here
      {"https://r.test", nullptr},      // token
      {"7", nullptr},
      {"1.5", nullptr},
      {"?1", nullptr},
      {":aGk=:", nullptr},
      {R"("a", "b")", nullptr},  // a list, not an item
      {R"("unterminated)", nullptr},
      {"", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.header);
    GURL url = ParseOsSourceOrTriggerHeader(c.header);
    if (c.url) {
      // The "not a url" row yields an invalid GURL, so the comparison uses the accessor that may
      // be called on one. Passing the expected text through GURL as well gives both sides the same
      // canonical form.
      EXPECT_EQ(url.possibly_invalid_spec(), GURL(c.url).possibly_invalid_spec());
    } else {
      // Emptiness is checked apart from validity because a string item with bad URL text is also
      // invalid, yet not empty.
      EXPECT_TRUE(url.is_empty());
      EXPECT_FALSE(url.is_valid());
    }
  }
}

TEST(OsRegistrationHeaderTest, SupportHeader) {
  EXPECT_EQ(GetSupportHeader(wirram::OsSupport::kDisabled), "web");
  EXPECT_EQ(GetSupportHeader(wirram::OsSupport::kEnabled), "web, os");
}

TEST(RegistrationErrorNamesTest, NamesAndFallbacks) {
  using wirram::OsSupport;
  using wirram::SourceRegistrationError;
  using wirram::TriggerRegistrationError;
  EXPECT_EQ(ToString(SourceRegistrationError::kInvalidJson), "kInvalidJson");
  EXPECT_EQ(ToString(SourceRegistrationError::kAggregationKeysValueWrongFormat),
            "kAggregationKeysValueWrongFormat");
  // 18 is the first number past the last source error, so this fails if the known range reaches
  // one too far.
  EXPECT_EQ(ToString(static_cast<SourceRegistrationError>(18)),
            "Unknown SourceRegistrationError value: 18");
  // A negative number must not be used as a table index, and the message has to show it signed,
  // not as 4294967295.
  EXPECT_EQ(ToString(static_cast<SourceRegistrationError>(-1)),
            "Unknown SourceRegistrationError value: -1");
  EXPECT_EQ(ToString(TriggerRegistrationError::kAggregatableTriggerDataSourceKeysKeyTooLong),
            "kAggregatableTriggerDataSourceKeysKeyTooLong");
  // The last trigger error. A name left out anywhere earlier in the table would shift this one.
  EXPECT_EQ(ToString(TriggerRegistrationError::kAggregationCoordinatorUnknownValue),
            "kAggregationCoordinatorUnknownValue");
  EXPECT_EQ(ToString(static_cast<TriggerRegistrationError>(29)),
            "Unknown TriggerRegistrationError value: 29");
  EXPECT_EQ(ToString(OsSupport::kEnabled), "kEnabled");
  EXPECT_EQ(ToString(static_cast<OsSupport>(2)), "Unknown OsSupport value: 2");

  std::ostringstream os;
  // Streams two different enumerations in one expression, so each has to find its own operator.
  os << TriggerRegistrationError::kFiltersWrongType << " " << OsSupport::kDisabled;
  EXPECT_EQ(os.str(), "kFiltersWrongType kDisabled");
  // Goes through WriteIntoTrace; the quotes in the expected text show that the value is traced as
  // a JSON string and not as a number.
  EXPECT_EQ(strandel::TracedValueToJson(SourceRegistrationError::kDestinationMissing),
            "\"kDestinationMissing\"");
}

}  // namespace
}  // namespace attribution_rules
