/*
 * Tests for the small value types in this directory: typed ids and their generators, StrongAlias,
 * and the helpers for optionals and enums. Id types with different limits drive the id tests,
 * among them one with extra invalid values and one with room for just two ids. Each test builds
 * its own objects, so no test depends on another.
 */
#include "base/types/id_type.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <unordered_set>

#include "base/types/cxx23_to_underlying.h"
#include "base/types/optional_util.h"
#include "base/types/strong_alias.h"

namespace base {
namespace {

using FooId = IdType32<class FooTag>;
using BigId = IdTypeU64<class BigTag>;
// -1 invalid, generation from 1, and 0 and 5 also invalid.
using OddId = IdType<class OddTag, int8_t, -1, 1, 0, 5>;

TEST(IdTypeTest, NullnessAndRawValues) {
  FooId null_id;
  EXPECT_TRUE(null_id.is_null());
  EXPECT_FALSE(null_id);
  const FooId id = FooId::FromUnsafeValue(12);
  EXPECT_FALSE(id.is_null());
  EXPECT_EQ(id.GetUnsafeValue(), 12);
  EXPECT_LT(FooId::FromUnsafeValue(1), id);
  EXPECT_EQ(id, FooId::FromUnsafeValue(12));

  // Any listed invalid value makes an id null, not just the default -1; 4 is not listed and stays
  // valid.
  EXPECT_TRUE(OddId::FromUnsafeValue(0).is_null());
  EXPECT_TRUE(OddId::FromUnsafeValue(5).is_null());
  EXPECT_TRUE(OddId().is_null());
  EXPECT_FALSE(OddId::FromUnsafeValue(4).is_null());

  // Equal ids hash and compare alike, so the duplicate collapses into one element.
  std::unordered_set<BigId> set = {BigId::FromUnsafeValue(1), BigId::FromUnsafeValue(1)};
  EXPECT_EQ(set.size(), 1u);
  std::ostringstream out;
  out << id;
  EXPECT_EQ(out.str(), "12");
}

TEST(IdTypeTest, GeneratorSkipsInvalidValues) {
  FooId::Generator foo;
  EXPECT_EQ(foo.GenerateNextId().GetUnsafeValue(), 1);
  EXPECT_EQ(foo.GenerateNextId().GetUnsafeValue(), 2);

  OddId::Generator odd;
  std::vector<int> ids;
  // Counting starts at 1 and skips the invalid 5, so the fifth id is 6.
  for (int i = 0; i < 5; ++i)
    ids.push_back(odd.GenerateNextId().GetUnsafeValue());
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 6}));
}

TEST(IdTypeDeathTest, GeneratorExhaustionChecks) {
  using TinyId = IdType<class TinyTag, int8_t, 0, 126>;
  // int8_t ends at 127, so starting at 126 leaves two ids and the third call must die.
  TinyId::Generator gen;
  EXPECT_EQ(gen.GenerateNextId().GetUnsafeValue(), 126);
  EXPECT_EQ(gen.GenerateNextId().GetUnsafeValue(), 127);
  EXPECT_DEATH(gen.GenerateNextId(), "ran out of ids");
}

TEST(StrongAliasTest, DistinctTypeWithUnderlyingBehaviour) {
  using Name = StrongAlias<class NameTag, std::string>;
  static_assert(!std::is_convertible_v<std::string, Name>);
  Name a("alpha");
  Name b("beta");
  EXPECT_LT(a, b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->size(), 5u);
  EXPECT_EQ(*b, "beta");
  // The rvalue overload of value() moves the string out, so b is not read after this.
  std::string moved = std::move(b).value();
  EXPECT_EQ(moved, "beta");
  EXPECT_EQ(Name::Hasher()(a), std::hash<std::string>()("alpha"));
  EXPECT_EQ(std::hash<Name>()(a), std::hash<std::string>()("alpha"));
}

TEST(TypesUtilTest, OptionalPointersAndUnderlying) {
  std::optional<int> empty;
  std::optional<int> full = 3;
  EXPECT_EQ(OptionalToPtr(empty), nullptr);
  EXPECT_EQ(*OptionalToPtr(full), 3);
  *OptionalToPtr(full) = 4;
  EXPECT_EQ(full, 4);
  int value = 9;
  EXPECT_EQ(OptionalFromPtr(&value), 9);
  // nullptr gives no pointee type to deduce, so T is spelled out.
  EXPECT_EQ(OptionalFromPtr<int>(nullptr), std::nullopt);

  enum class Small : uint8_t { kA = 200 };
  static_assert(std::is_same_v<decltype(to_underlying(Small::kA)), uint8_t>);
  EXPECT_EQ(to_underlying(Small::kA), 200);
}

}  // namespace
}  // namespace base
