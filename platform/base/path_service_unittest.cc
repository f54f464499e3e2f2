/*
 * Tests that PathService answers its keys, that overrides replace those answers and that they go
 * away again. PathService keeps its state for the whole process, so the tests use
 * ScopedPathOverride to confine an override to a block and then look the key up again. The
 * remaining tests cover keys with no answer, a provider registered at run time, and the fatal form
 * of the lookup.
 */
#include "base/path_service.h"

#include <gtest/gtest.h>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/scoped_path_override.h"

namespace base {
namespace {

TEST(PathServiceTest, BaseKeys) {
  FilePath exe, exe_dir, module_dir, temp, home, current;
  ASSERT_TRUE(PathService::Get(FILE_EXE, &exe));
  EXPECT_TRUE(exe.IsAbsolute());
  EXPECT_TRUE(PathExists(exe));
  EXPECT_FALSE(DirectoryExists(exe));
  ASSERT_TRUE(PathService::Get(DIR_EXE, &exe_dir));
  EXPECT_EQ(exe.DirName(), exe_dir);
  ASSERT_TRUE(PathService::Get(DIR_MODULE, &module_dir));
  EXPECT_EQ(exe_dir, module_dir);
  ASSERT_TRUE(PathService::Get(DIR_TEMP, &temp));
  EXPECT_TRUE(DirectoryExists(temp));
  ASSERT_TRUE(PathService::Get(DIR_HOME, &home));
  // Home only has to be non-empty, while the temporary and current directories must exist.
  EXPECT_FALSE(home.empty());
  ASSERT_TRUE(PathService::Get(DIR_CURRENT, &current));
  EXPECT_TRUE(DirectoryExists(current));
  // Fixed numbering that callers rely on.
  EXPECT_EQ(1, FILE_EXE);
  EXPECT_EQ(3, DIR_EXE);

  // A sentinel value, to show that a failed Get leaves its output alone.
  FilePath untouched(FILE_PATH_LITERAL("untouched"));
  EXPECT_FALSE(PathService::Get(PATH_START, &untouched));
  EXPECT_FALSE(PathService::Get(PATH_END + 1000, &untouched));
  EXPECT_EQ(FILE_PATH_LITERAL("untouched"), untouched.value());
}

TEST(PathServiceTest, SourceRootHoldsTheRepository) {
  FilePath root;
  ASSERT_TRUE(PathService::Get(DIR_SRC_TEST_DATA_ROOT, &root));
  // Either marker will do, so a source tree without git metadata passes too.
  EXPECT_TRUE(PathExists(root.Append(FILE_PATH_LITERAL("CMakePresets.json"))) ||
              PathExists(root.Append(FILE_PATH_LITERAL(".git"))));
  FilePath exe_dir;
  ASSERT_TRUE(PathService::Get(DIR_EXE, &exe_dir));
  // The build output has to lie inside the source tree for this to hold.
  EXPECT_TRUE(root == exe_dir || root.IsParent(exe_dir));
}

TEST(PathServiceTest, OverridesNestAndRestore) {
  FilePath original;
  ASSERT_TRUE(PathService::Get(DIR_HOME, &original));
  // Declared outside the block so that the path can be checked once the override has ended.
  FilePath first;
  {
    ScopedPathOverride home(DIR_HOME);
    ASSERT_TRUE(PathService::Get(DIR_HOME, &first));
    EXPECT_NE(original, first);
    EXPECT_TRUE(DirectoryExists(first));
    EXPECT_TRUE(PathService::IsOverriddenForTesting(DIR_HOME));
    {
      // Declared before |inner|, so it is destroyed after it: the override ends while its
      // directory still exists.
      ScopedTempDir other;
      ASSERT_TRUE(other.CreateUniqueTempDir());
      ScopedPathOverride inner(DIR_HOME, other.GetPath().AppendASCII("made/on/demand"));
      FilePath inner_path;
      ASSERT_TRUE(PathService::Get(DIR_HOME, &inner_path));
      EXPECT_TRUE(DirectoryExists(inner_path));  // Directory keys are created.
    }
    FilePath back;
    ASSERT_TRUE(PathService::Get(DIR_HOME, &back));
    // Ending the inner scope brings back the outer override, not the original path.
    EXPECT_EQ(first, back);
  }
  FilePath restored;
  ASSERT_TRUE(PathService::Get(DIR_HOME, &restored));
  EXPECT_EQ(original, restored);
  EXPECT_FALSE(DirectoryExists(first));  // The temporary directory went.
  EXPECT_FALSE(PathService::IsOverriddenForTesting(DIR_HOME));
  EXPECT_FALSE(PathService::RemoveOverrideForTests(DIR_HOME));
}

TEST(PathServiceTest, OverridingTheExecutableCreatesNothing) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const FilePath fake = dir.GetPath().AppendASCII("app/launcher.exe");
  ScopedPathOverride exe(FILE_EXE, fake, true, false);
  EXPECT_FALSE(PathExists(fake));
  EXPECT_EQ(fake, PathService::CheckedGet(FILE_EXE));
  // Plain Override creates missing directories for directory keys, so this checks that a FILE_ key
  // is exempt.
  ASSERT_TRUE(PathService::Override(FILE_EXE, fake));
  EXPECT_FALSE(PathExists(fake));
  // Derived keys follow the override.
  EXPECT_EQ(fake.DirName(), PathService::CheckedGet(DIR_EXE));
}

TEST(PathServiceTest, RelativeOverridesBecomeAbsolute) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // The current directory belongs to the whole process, so it is saved here and put back at the
  // end.
  FilePath cwd;
  ASSERT_TRUE(GetCurrentDirectory(&cwd));
  ASSERT_TRUE(SetCurrentDirectory(dir.GetPath()));
  {
    ScopedPathOverride temp(DIR_TEMP, FilePath(FILE_PATH_LITERAL("rel")));
    const FilePath got = PathService::CheckedGet(DIR_TEMP);
    EXPECT_TRUE(got.IsAbsolute());
    EXPECT_EQ(MakeAbsoluteFilePath(dir.GetPath()).AppendASCII("rel"), got);
  }
  // Must come before |dir| is destroyed, as Windows does not delete a directory that is still
  // current.
  ASSERT_TRUE(SetCurrentDirectory(cwd));
}

bool TestProvider(int key, FilePath* result) {
  if (key != 5000)
    return false;
  *result = FilePath(FILE_PATH_LITERAL("/provided"));
  return true;
}

TEST(PathServiceTest, RegisteredProvider) {
  // The end of the range is exclusive, so this covers key 5000 alone. PathService has no call to
  // unregister, so the provider stays for later tests in the process.
  PathService::RegisterProvider(&TestProvider, 5000, 5001);
  EXPECT_EQ(FilePath(FILE_PATH_LITERAL("/provided")), PathService::CheckedGet(5000));
}

TEST(PathServiceDeathTest, CheckedGetOfAnUnknownKey) {
  EXPECT_DEATH_IF_SUPPORTED((void)PathService::CheckedGet(99999), "no path for key 99999");
}

}  // namespace
}  // namespace base
