/*
 * Checks the coordinator's parsing, serialization and text forms, including numbers that have no
 * enumerator. The tests share no state.
 */
#include "components/aggregation_common/aggregation_common.h"

#include <sstream>
#include <string>

#include "base/trace_event/strandel/traced_value.h"
#include <gtest/gtest.h>

namespace aggregation_common {
namespace {

using wirram::AggregationCoordinator;

TEST(AggregationCoordinatorTest, ParseIsExact) {
  // Near misses of the one accepted text: other case, a space on either side, nothing at all, and
  // the last letter cut off.
  struct {
    const char* text;
    bool parses;
  } const kCases[] = {
      {"aws-cloud", true}, {"AWS-CLOUD", false}, {"aws-cloud ", false},
      {" aws-cloud", false}, {"", false},        {"aws-clou", false},
  };
  for (const auto& c : kCases) {
    // Names the failing text in the output, since all cases run through the same expectations.
    SCOPED_TRACE(c.text);
    auto parsed = ParseAggregationCoordinator(c.text);
    EXPECT_EQ(parsed.has_value(), c.parses);
    if (parsed) {
      EXPECT_EQ(*parsed, AggregationCoordinator::kAwsCloud);
    }
  }
  // A NUL inside the text is part of the comparison.
  EXPECT_FALSE(ParseAggregationCoordinator(std::string("aws-cloud\0", 10)));
}

TEST(AggregationCoordinatorTest, SerializeRoundTrips) {
  // kDefault is an alias of kAwsCloud, so it has the same text.
  EXPECT_EQ(SerializeAggregationCoordinator(AggregationCoordinator::kDefault), "aws-cloud");
  EXPECT_EQ(ParseAggregationCoordinator(
                SerializeAggregationCoordinator(AggregationCoordinator::kAwsCloud)),
            AggregationCoordinator::kAwsCloud);
}

TEST(AggregationCoordinatorTest, TextForms) {
  EXPECT_EQ(ToString(AggregationCoordinator::kAwsCloud), "{kAwsCloud, kDefault}");
  // The enumeration has a fixed int32_t base, so casting 1 or -7 to it is well defined though
  // neither has an enumerator.
  EXPECT_EQ(ToString(static_cast<AggregationCoordinator>(1)),
            "Unknown AggregationCoordinator value: 1");
  EXPECT_EQ(ToString(static_cast<AggregationCoordinator>(-7)),
            "Unknown AggregationCoordinator value: -7");
  std::ostringstream os;
  os << AggregationCoordinator::kDefault;
  EXPECT_EQ(os.str(), "{kAwsCloud, kDefault}");
  EXPECT_EQ(strandel::TracedValueToJson(AggregationCoordinator::kAwsCloud),
            "\"{kAwsCloud, kDefault}\"");
}

}  // namespace
}  // namespace aggregation_common
