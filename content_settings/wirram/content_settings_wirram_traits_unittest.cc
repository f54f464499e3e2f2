// Content-setting rules through the content-settings records: written,
// validated and read back; refused on the wire.

#include <stdint.h>

#include <optional>
#include <string>

#include "components/content_settings/content_settings.h"
#include "content_settings/wirram/content_settings.wirram.h"
#include "content_settings/wirram/content_settings_wirram_traits.h"
#include "gtest/gtest.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace {

namespace wi = ::wirra::internal;
namespace wire = ::content_settings::wirram;
using RulesData = wire::internal::RendererContentSettingRules_Data;
using RuleData = wire::internal::ContentSettingPatternSource_Data;
using PatternData = wire::internal::ContentSettingsPattern_Data;
using PartsData = wire::internal::PatternParts_Data;

// The rules struct is serialised directly as the message's payload, with nothing in front of it.
// Data, Validate and Read depend on that when they treat the start of the payload as RulesData.
wirra::Message WriteRules(const RendererContentSettingRules& rules) {
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::MessageFragment<RulesData> fragment(message);
  wi::Serializer<wire::RendererContentSettingRulesDataView, RendererContentSettingRules>::Serialize(
      rules, fragment);
  return message;
}

// Gives tests a writable view, so that they can damage a field between writing and validating. The
// pointer leads into the message's own buffer and is good only as long as the message is.
RulesData* Data(wirra::Message& message) {
  return reinterpret_cast<RulesData*>(message.mutable_payload());
}

// Checks the payload within its own byte range. The tests that read rules back assert this first,
// because deserialising follows the pointers stored in the payload.
bool Validate(const wirra::Message& message) {
  wi::ValidationContext context(message.payload(), message.payload_num_bytes(), 0, 0, &message,
                                "content_settings.wirram");
  return RulesData::Validate(message.payload(), &context);
}

// A refused read yields nullopt, so a partly filled rules object never reaches a test.
std::optional<RendererContentSettingRules> Read(wirra::Message& message) {
  RendererContentSettingRules rules;
  if (!wi::Serializer<wire::RendererContentSettingRulesDataView, RendererContentSettingRules>::
          Deserialize(reinterpret_cast<const RulesData*>(message.payload()), &rules, &message)) {
    return std::nullopt;
  }
  return rules;
}

// Fixes the secondary pattern to the wildcard and incognito to false; a test that needs other
// values changes the returned rule or builds one itself.
ContentSettingPatternSource Rule(const char* primary, base::Value value, const char* source) {
  return ContentSettingPatternSource(ContentSettingsPattern::FromString(primary),
                                     ContentSettingsPattern::Wildcard(), std::move(value), source,
                                     false);
}



// The lists get 1, 2, 0, 0 and 1 rules with differing contents, so a list read into the wrong
// place shows up in the size or value checks.
TEST(ContentSettingsWirramTraitsTest, RulesRoundTripListByList) {
  RendererContentSettingRules rules;
  rules.image_rules.push_back(Rule("[*.]example.com", base::Value(2), "policy"));
  ContentSettingPatternSource expiring = Rule("https://a.com:443", base::Value(1), "user");
  // A time that is not null, 100 seconds past the Windows epoch. The second script rule keeps its
  // default, so the read has to tell a set expiration from a null one within the same list.
  expiring.metadata.expiration = base::Time::FromDeltaSinceWindowsEpoch(base::Seconds(100));
  expiring.incognito = true;
  // The rule is copied into the list, which leaves `expiring` usable for the comparison after
  // reading.
  rules.script_rules.push_back(expiring);
  rules.script_rules.push_back(Rule("file:///tmp/x", base::Value("text"), "x"));
  rules.auto_dark_content_rules.push_back(Rule("*", base::Value(), ""));

  wirra::Message message = WriteRules(rules);
  ASSERT_TRUE(Validate(message));
  // The struct's own size, without the arrays it points to: an 8-byte header and five 8-byte list
  // pointers, 8 + 5 * 8 = 48.
  EXPECT_EQ(Data(message)->header_.num_bytes, 48u);
  std::optional<RendererContentSettingRules> read = Read(message);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->image_rules.size(), 1u);
  EXPECT_EQ(read->image_rules[0].primary_pattern.ToString(), "[*.]example.com");
  // The rule was written with the integer value 2, which GetSetting turns into BLOCK; the wire
  // carries the plain value, not the enum.
  EXPECT_EQ(read->image_rules[0].GetSetting(), ContentSetting::BLOCK);
  EXPECT_EQ(read->image_rules[0].source, "policy");
  ASSERT_EQ(read->script_rules.size(), 2u);
  EXPECT_EQ(read->script_rules[0].metadata.expiration, expiring.metadata.expiration);
  EXPECT_TRUE(read->script_rules[0].incognito);
  EXPECT_EQ(read->script_rules[1].setting_value, base::Value("text"));
  EXPECT_EQ(read->script_rules[1].primary_pattern, rules.script_rules[1].primary_pattern);
  EXPECT_TRUE(read->script_rules[1].metadata.expiration.is_null());
  EXPECT_TRUE(read->popup_redirect_rules.empty());
  EXPECT_TRUE(read->mixed_content_rules.empty());
  ASSERT_EQ(read->auto_dark_content_rules.size(), 1u);
  // A default-constructed value has to survive as "none" and must not be taken for a missing
  // field, which validation would refuse.
  EXPECT_TRUE(read->auto_dark_content_rules[0].setting_value.is_none());
  EXPECT_EQ(read->auto_dark_content_rules[0].secondary_pattern, ContentSettingsPattern::Wildcard());
}

TEST(ContentSettingsWirramTraitsTest, PatternsArrivedAsSent) {
  // An invalid pattern keeps its parts; a port of "*" without the wildcard
  // flag stays as it is: nothing is derived or canonicalised.
  PatternParts parts;
  parts.scheme = "HTTP";
  parts.host = "Example.com";
  parts.port = "*";
  RendererContentSettingRules rules;
  // Both patterns come from the same parts and differ only in the flag. If the reader worked out
  // validity from the parts, the two could not come back with different answers.
  rules.image_rules.push_back(ContentSettingPatternSource(
      ContentSettingsPattern(parts, false), ContentSettingsPattern(parts, true), base::Value(1),
      "", false));
  wirra::Message message = WriteRules(rules);
  ASSERT_TRUE(Validate(message));
  std::optional<RendererContentSettingRules> read = Read(message);
  ASSERT_TRUE(read);
  const ContentSettingPatternSource& rule = read->image_rules[0];
  EXPECT_FALSE(rule.primary_pattern.IsValid());
  EXPECT_EQ(rule.primary_pattern.parts().host, "Example.com");
  EXPECT_TRUE(rule.secondary_pattern.IsValid());
  EXPECT_EQ(rule.secondary_pattern.parts().scheme, "HTTP");
  EXPECT_EQ(rule.secondary_pattern.parts().port, "*");
  EXPECT_FALSE(rule.secondary_pattern.parts().is_port_wildcard);
}

TEST(ContentSettingsWirramTraitsTest, SettingConversions) {
  using W = wire::ContentSetting;
  // 1 and 5 are the ends of the range that passes through, 3 lies inside it, and 0, 6 and -1 fall
  // outside and must all give DEFAULT.
  const struct {
    int32_t native;
    W wire;
  } kToWire[] = {{0, W::DEFAULT}, {1, W::ALLOW}, {3, W::ASK}, {5, W::DETECT_IMPORTANT_CONTENT},
                 {6, W::DEFAULT}, {-1, W::DEFAULT}};
  for (const auto& c : kToWire) {
    // The extra parentheses keep the comma in the template argument list from being taken as a
    // separator of macro arguments.
    EXPECT_EQ((wirra::EnumTraits<W, ContentSetting>::ToWirram(static_cast<ContentSetting>(c.native))),
              c.wire)
        << c.native;
  }
  for (int32_t value : {0, 1, 2, 3, 4, 5}) {
    // Starts at a value outside 0..5, so a conversion that returned true without writing `out`
    // would fail the comparison.
    ContentSetting out = ContentSetting::NUM_SETTINGS;
    EXPECT_TRUE((wirra::EnumTraits<W, ContentSetting>::FromWirram(static_cast<W>(value), &out)));
    EXPECT_EQ(static_cast<int32_t>(out), value);
  }
  // Seen as unsigned, -1 is 4294967295 and INT32_MAX is 2147483647, so both exceed 5. `out` starts
  // as ASK to show that a refusal leaves it alone.
  for (int32_t value : {6, -1, INT32_MAX}) {
    ContentSetting out = ContentSetting::ASK;
    EXPECT_FALSE((wirra::EnumTraits<W, ContentSetting>::FromWirram(static_cast<W>(value), &out)));
    EXPECT_EQ(out, ContentSetting::ASK);
  }
}

TEST(ContentSettingsWirramTraitsTest, NullListsAndElementsAreRefused) {
  RendererContentSettingRules rules;
  rules.mixed_content_rules.push_back(Rule("a.com", base::Value(1), "s"));
  // Counts from 1 because the number is also looked up in the validator's report, where it stands
  // for the field.
  for (int list = 1; list <= 5; ++list) {
    SCOPED_TRACE(list);
    // A new message for each round, so that exactly one list is null when it is validated.
    wirra::Message message = WriteRules(rules);
    RulesData* data = Data(message);
    // The order must follow the field numbers in the report: image rules are 1, auto dark content
    // rules are 5. A new list has to be added at its own position and the loop bound raised.
    decltype(&data->image_rules) lists[] = {&data->image_rules, &data->script_rules, &data->popup_redirect_rules,
                     &data->mixed_content_rules, &data->auto_dark_content_rules};
    lists[list - 1]->Set(nullptr);
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(Validate(message));
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
    EXPECT_NE(capture.last_text().find(std::to_string(list)), std::string::npos)
        << capture.last_text();
  }
  wirra::Message message = WriteRules(rules);
  // Get() hands out a const pointer, hence the cast. The array itself stays intact here and only
  // its first element becomes null, which is reported with a different text.
  auto* array = const_cast<wi::Array_Data<wi::Pointer<RuleData>>*>(
      Data(message)->mixed_content_rules.Get());
  array->at(0).Set(nullptr);
  wirra::test::ScopedValidationReportCapture capture;
  EXPECT_FALSE(Validate(message));
  EXPECT_NE(capture.last_text().find("null in array expecting valid pointers"), std::string::npos)
      << capture.last_text();
}

TEST(ContentSettingsWirramTraitsTest, RuleFieldsAreRequired) {
  RendererContentSettingRules rules;
  rules.image_rules.push_back(Rule("a.com", base::Value(1), "s"));
  // Leads to the single image rule inside the message, so each case damages the serialised bytes
  // and leaves the native rule as it was for the next round.
  auto rule_of = [](wirra::Message& message) {
    return const_cast<RuleData*>(Data(message)->image_rules.Get()->at(0).Get());
  };
  // Pairs the field number expected in the report with the damage that causes it. Numbers start
  // again inside each nested record: the last two cases expect "1" for the parts within a pattern
  // and "3" for the host within those parts. The setting value is held inline and not through a
  // pointer, so it is made null by setting its size to 0.
  const struct {
    const char* field;
    void (*clear)(RuleData*);
  } kCases[] = {
      {"1", [](RuleData* r) { r->primary_pattern.Set(nullptr); }},
      {"2", [](RuleData* r) { r->secondary_pattern.Set(nullptr); }},
      {"3", [](RuleData* r) { r->setting_value.size = 0; }},
      {"4", [](RuleData* r) { r->expiration.Set(nullptr); }},
      {"5", [](RuleData* r) { r->source.Set(nullptr); }},
      {"1", [](RuleData* r) {
         const_cast<PatternData*>(r->primary_pattern.Get())->parts.Set(nullptr);
       }},
      {"3", [](RuleData* r) {
         auto* pattern = const_cast<PatternData*>(r->primary_pattern.Get());
         const_cast<PartsData*>(pattern->parts.Get())->host.Set(nullptr);
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.field);
    wirra::Message message = WriteRules(rules);
    c.clear(rule_of(message));
    // Set up after the message is written and damaged, so it captures just what the validation
    // below reports.
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(Validate(message));
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
    EXPECT_NE(capture.last_text().find(c.field), std::string::npos) << capture.last_text();
  }
}

}  // namespace
