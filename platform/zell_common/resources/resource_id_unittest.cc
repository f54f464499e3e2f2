#include "zell_common/resources/resource_id.h"

#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

namespace zell {
namespace {

TEST(ResourceIdTest, InvalidValueGeneratorAndHash) {
  EXPECT_TRUE(kInvalidResourceId.is_null());
  EXPECT_EQ(kInvalidResourceId.GetUnsafeValue(), 0u);
  EXPECT_EQ(ResourceId(), kInvalidResourceId);
  EXPECT_FALSE(ResourceId::FromUnsafeValue(1).is_null());

  // Generated ids start at 1 and never hand out the invalid value.
  ResourceId::Generator generator;
  EXPECT_EQ(generator.GenerateNextId(), ResourceId::FromUnsafeValue(1));
  EXPECT_EQ(generator.GenerateNextId(), ResourceId::FromUnsafeValue(2));

  // The hash of an id is its 32-bit value; the largest value is an ordinary
  // id that orders last.
  const uint32_t kMax = std::numeric_limits<uint32_t>::max();
  EXPECT_EQ(ResourceIdHasher()(ResourceId::FromUnsafeValue(kMax)), size_t{kMax});
  EXPECT_LT(ResourceId::FromUnsafeValue(kMax - 1), ResourceId::FromUnsafeValue(kMax));
  std::unordered_set<ResourceId, ResourceIdHasher> ids = {
      ResourceId::FromUnsafeValue(1), ResourceId::FromUnsafeValue(1),
      ResourceId::FromUnsafeValue(kMax)};
  EXPECT_EQ(ids.size(), 2u);
}

}  // namespace
}  // namespace zell
