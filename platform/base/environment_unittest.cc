#include "base/environment.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(EnvironmentTest, SetGetUnset) {
  std::unique_ptr<Environment> env = Environment::Create();
  const char kName[] = "BASE_ENVIRONMENT_TEST_VAR";
  ASSERT_TRUE(env->UnSetVar(kName));
  std::string value = "untouched";
  EXPECT_FALSE(env->GetVar(kName, &value));
  EXPECT_EQ("untouched", value);
  EXPECT_FALSE(env->HasVar(kName));

  ASSERT_TRUE(env->SetVar(kName, "a=b c"));
  EXPECT_TRUE(env->GetVar(kName, &value));
  EXPECT_EQ("a=b c", value);
  ASSERT_TRUE(env->SetVar(kName, ""));  // Set, but empty.
  EXPECT_EQ(std::optional<std::string>(""), env->GetVar(kName));

  EXPECT_TRUE(env->UnSetVar(kName));
  EXPECT_EQ(std::nullopt, env->GetVar(kName));
  EXPECT_TRUE(env->UnSetVar(kName));  // Unsetting twice is fine.
}

TEST(EnvironmentTest, InvalidNamesAreRefused) {
  std::unique_ptr<Environment> env = Environment::Create();
  for (const char* name : {"", "A=B", "=X"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(env->SetVar(name, "v"));
    EXPECT_FALSE(env->HasVar(name));
    EXPECT_FALSE(env->UnSetVar(name));
  }
  EXPECT_FALSE(env->SetVar(std::string("A\0B", 3), "v"));
  EXPECT_FALSE(env->SetVar("BASE_ENVIRONMENT_NUL", std::string("a\0b", 3)));
}

}  // namespace
}  // namespace base
