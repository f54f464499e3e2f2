/*
 * Exercises ScopedTempDir on the real file system, checking both what the object says it owns and
 * which directories still exist afterwards.
 */
#include "base/files/scoped_temp_dir.h"

#include <gtest/gtest.h>

#include "base/files/file_util.h"

namespace base {
namespace {

TEST(ScopedTempDirTest, DeletesItsTreeOnDestruction) {
  // Declared outside the block so that the path can still be checked once dir has been destroyed.
  FilePath path;
  {
    ScopedTempDir dir;
    EXPECT_FALSE(dir.IsValid());
    ASSERT_TRUE(dir.CreateUniqueTempDir());
    path = dir.GetPath();
    ASSERT_TRUE(CreateDirectory(path.AppendASCII("a/b")));
    ASSERT_TRUE(WriteFile(path.AppendASCII("a/b/f"), "x"));
  }
  EXPECT_FALSE(PathExists(path));
}

TEST(ScopedTempDirTest, UnderPathSetTakeDeleteMove) {
  ScopedTempDir base;
  ASSERT_TRUE(base.CreateUniqueTempDir());
  ScopedTempDir a, b;
  ASSERT_TRUE(a.CreateUniqueTempDirUnderPath(base.GetPath()));
  ASSERT_TRUE(b.CreateUniqueTempDirUnderPath(base.GetPath()));
  EXPECT_NE(a.GetPath(), b.GetPath());
  EXPECT_EQ(base.GetPath(), a.GetPath().DirName());
  ScopedTempDir no_base;
  EXPECT_FALSE(no_base.CreateUniqueTempDirUnderPath(base.GetPath().AppendASCII("missing")));

  // From here no ScopedTempDir owns the taken directory itself; it goes away with base, under
  // which it lies.
  const FilePath taken = a.Take();
  EXPECT_FALSE(a.IsValid());
  EXPECT_TRUE(DirectoryExists(taken));

  ScopedTempDir set;
  ASSERT_TRUE(set.Set(base.GetPath().AppendASCII("x/y")));  // Created with parents.
  EXPECT_TRUE(DirectoryExists(set.GetPath()));
  ASSERT_TRUE(set.Delete());
  EXPECT_FALSE(set.IsValid());
  EXPECT_FALSE(DirectoryExists(base.GetPath().AppendASCII("x/y")));

  ScopedTempDir moved(std::move(b));
  EXPECT_FALSE(b.IsValid());  // NOLINT(bugprone-use-after-move)
  const FilePath moved_path = moved.GetPath();
  // Assigning an empty object must delete the directory that moved still owns, not just drop its
  // path.
  moved = ScopedTempDir();
  EXPECT_FALSE(DirectoryExists(moved_path));
}

}  // namespace
}  // namespace base
