// Links the attribution_rules shared library, not its core: every call here
// must resolve to an exported symbol.
#include <gtest/gtest.h>

#include "components/aggregation_common/aggregation_common.h"
#include "components/attribution_rules/filters.h"
#include "components/attribution_rules/source_registration.h"
#include "components/attribution_rules/trigger_registration.h"

namespace attribution_rules {
namespace {

// A function that lacks its export mark makes this target fail to link, before any expectation can
// run.
TEST(AttributionRulesExportSetTest, FactoriesAndParsersLink) {
  EXPECT_TRUE(Filters::Create(FilterValueMap{{"a", {"b"}}}).has_value());
  // The reserved key alone causes the refusal; its empty list would be allowed under another key.
  EXPECT_FALSE(FilterData::Create(FilterValueMap{{"source_type", {}}}).has_value());

  auto source = SourceRegistration::Parse(R"({"destination":"https://d.test/x"})");
  ASSERT_TRUE(source.has_value());
  // The path "/x" is not part of the serialized destination.
  EXPECT_EQ(source->destination.Serialize(), "https://d.test");

  auto trigger = TriggerRegistration::Parse(R"({"aggregation_coordinator_identifier":"x"})");
  ASSERT_FALSE(trigger.has_value());
  // The coordinator name alone decides the result: "x" is not a known one, so the whole
  // registration is refused.
  EXPECT_EQ(trigger.error(), wirram::TriggerRegistrationError::kAggregationCoordinatorUnknownValue);

  EXPECT_EQ(aggregation_common::SerializeAggregationCoordinator(
                aggregation_common::wirram::AggregationCoordinator::kAwsCloud),
            "aws-cloud");
}

}  // namespace
}  // namespace attribution_rules
