/*
 * Checks IsSafeArchiveEntryPath against a table of accepted and refused names, without touching
 * the disk.
 */
#include "ostrel/installer/util/lzma_util.h"

#include <string.h>

#include <gtest/gtest.h>

namespace installer {
namespace {

TEST(LzmaUtilPathTest, SafeEntryPaths) {
  // Near misses sit beside refused names: "..a" passes but ".." doesn't, and "com10" and
  // "console.txt" pass while "aux" and "Nul.tar.gz" don't.
  struct {
    const char* path;
    bool safe;
  } cases[] = {
      {"a.txt", true},        {"dir/sub/a.txt", true}, {"dir\\sub\\a.txt", true},
      {"./a", true},          {"a..b", true},          {"..a", true},
      {"console.txt", true},  {"com10", true},         {"..", false},
      {"a/..", false},        {"a\\..\\b", false},     {"/a", false},
      {"\\a", false},         {"c:a", false},          {"a:b", false},
      {"aux", false},         {"Nul.tar.gz", false},   {"CONOUT$", false},
      {"x/prn./y", false},    {"...", false},          {". .", false},
      {"", false},            {"a\nb", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Copying character by character also works where StringType is wide, as on Windows.
    const base::FilePath::StringType path(c.path, c.path + strlen(c.path));
    EXPECT_EQ(c.safe, IsSafeArchiveEntryPath(path));
  }
}

}  // namespace
}  // namespace installer
