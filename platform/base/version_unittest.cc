#include "base/version.h"

#include <gtest/gtest.h>

#include <sstream>

namespace base {
namespace {

TEST(VersionTest, Parsing) {
  const struct {
    const char* input;
    size_t components;  // 0: invalid.
    const char* string;
  } kCases[] = {
      {"", 0, "invalid"},
      {" ", 0, "invalid"},
      {"\t", 0, "invalid"},
      {"1", 1, "1"},
      {"0", 1, "0"},
      {"1.2.3.4", 4, "1.2.3.4"},
      {"1.02", 2, "1.2"},
      {"01.2", 0, "invalid"},
      {"00", 0, "invalid"},
      {"1.", 0, "invalid"},
      {".1", 0, "invalid"},
      {"1..2", 0, "invalid"},
      {"1.-2", 0, "invalid"},
      {"+1.2", 0, "invalid"},
      {"1.+2", 0, "invalid"},
      {"1 .2", 0, "invalid"},
      {"1.2 ", 0, "invalid"},
      {"1.a", 0, "invalid"},
      {"4294967295.1", 2, "4294967295.1"},
      {"4294967296.1", 0, "invalid"},
      {"1.*", 0, "invalid"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    const Version v(c.input);
    EXPECT_EQ(v.IsValid(), c.components != 0);
    EXPECT_EQ(v.components().size(), c.components);
    EXPECT_EQ(v.GetString(), c.string);
  }
  EXPECT_FALSE(Version().IsValid());
  EXPECT_FALSE(Version(std::vector<uint32_t>{}).IsValid());
  EXPECT_EQ(Version(std::vector<uint32_t>{7, 0}).GetString(), "7.0");
  std::ostringstream out;
  out << Version("3.1");
  EXPECT_EQ(out.str(), "3.1");
}

TEST(VersionTest, Comparison) {
  const struct {
    const char* a;
    const char* b;
    int result;
  } kCases[] = {
      {"1.0", "1.0", 0},       {"1.0", "1.0.0", 0},   {"1.0.0.0", "1", 0},
      {"1.0", "1.1", -1},      {"1.0.1", "1.0", 1},   {"1.2.3", "1.10", -1},
      {"2", "1.999", 1},       {"1.0.0.1", "1", 1},   {"4294967295", "4294967294.9", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    const Version a(c.a);
    const Version b(c.b);
    EXPECT_EQ(a.CompareTo(b), c.result);
    EXPECT_EQ(b.CompareTo(a), -c.result);
    EXPECT_EQ(a == b, c.result == 0);
    EXPECT_EQ(a < b, c.result < 0);
    EXPECT_EQ(a >= b, c.result >= 0);
  }
}

TEST(VersionTest, Wildcards) {
  const struct {
    const char* version;
    const char* wildcard;
    int result;
  } kCases[] = {
      {"1.0", "1.*", 0},       {"1.0", "1.0.*", 0},     {"1.2.3", "1.2.*", 0},
      {"1.3", "1.2.*", 1},     {"1.1.9", "1.2.*", -1},  {"1.2", "1.2.3.*", -1},
      {"1.2", "1.2.0.*", 0},   {"2.0", "1.*", 1},       {"1.2", "1.2", 0},
      {"1.2.1", "1.2", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.version) + " vs " + c.wildcard);
    EXPECT_EQ(Version(c.version).CompareToWildcardString(c.wildcard), c.result);
  }
  EXPECT_TRUE(Version::IsValidWildcardString("1.2.*"));
  EXPECT_TRUE(Version::IsValidWildcardString("1.2"));
  EXPECT_FALSE(Version::IsValidWildcardString("*"));
  EXPECT_FALSE(Version::IsValidWildcardString("1.*.2"));
  EXPECT_FALSE(Version::IsValidWildcardString("1.2.**"));
  EXPECT_FALSE(Version::IsValidWildcardString(".*"));
}

}  // namespace
}  // namespace base
