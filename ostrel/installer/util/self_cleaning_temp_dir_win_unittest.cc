#include "ostrel/installer/util/self_cleaning_temp_dir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/win/registry.h"

namespace {

constexpr wchar_t kSessionManager[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr wchar_t kValue[] = L"PendingFileRenameOperations";

class SelfCleaningTempDirTest : public testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    ClearPending();
  }
  void TearDown() override { ClearPending(); }
  static void ClearPending() {
    base::win::RegKey(HKEY_LOCAL_MACHINE, kSessionManager, KEY_SET_VALUE).DeleteValue(kValue);
  }
  base::ScopedTempDir temp_;
};

TEST_F(SelfCleaningTempDirTest, RemovesOnlyTheFoldersItCreated) {
  const base::FilePath root = temp_.GetPath();
  {
    SelfCleaningTempDir dir;
    ASSERT_TRUE(dir.Initialize(root, L"work"));
    EXPECT_FALSE(dir.Initialize(root, L"again"));
    ASSERT_TRUE(base::WriteFile(dir.path().Append(L"f.txt"), "x"));
    EXPECT_TRUE(dir.Delete());
    EXPECT_FALSE(base::PathExists(root.Append(L"work")));
    EXPECT_TRUE(base::DirectoryExists(root));
    EXPECT_FALSE(dir.Delete());
  }
  {
    SelfCleaningTempDir dir;
    ASSERT_TRUE(dir.Initialize(root.Append(L"a\\b"), L"work"));
    EXPECT_TRUE(base::DirectoryExists(root.Append(L"a\\b\\work")));
  }
  EXPECT_FALSE(base::PathExists(root.Append(L"a")));
  EXPECT_TRUE(base::DirectoryExists(root));
}

TEST_F(SelfCleaningTempDirTest, AFileInTheWayFailsInitialize) {
  ASSERT_TRUE(base::WriteFile(temp_.GetPath().Append(L"file"), "x"));
  base::FilePath base_dir;
  SelfCleaningTempDir::FindFirstMissingAncestor(temp_.GetPath().Append(L"file\\sub"), &base_dir);
  EXPECT_EQ(temp_.GetPath().Append(L"file\\sub"), base_dir);
  SelfCleaningTempDir dir;
  EXPECT_FALSE(dir.Initialize(temp_.GetPath().Append(L"file\\sub"), L"work"));
}

TEST_F(SelfCleaningTempDirTest, FilesInUseAreScheduledForReboot) {
  SelfCleaningTempDir dir;
  ASSERT_TRUE(dir.Initialize(temp_.GetPath().Append(L"up"), L"work"));
  const base::FilePath held_path = dir.path().Append(L"held.txt");
  ASSERT_TRUE(base::WriteFile(held_path, "x"));
  const HANDLE held = CreateFileW(held_path.value().c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  EXPECT_TRUE(dir.Delete());
  CloseHandle(held);
  DWORD size = 0;
  base::win::RegKey key(HKEY_LOCAL_MACHINE, kSessionManager, KEY_QUERY_VALUE);
  EXPECT_EQ(ERROR_SUCCESS, key.ReadValue(kValue, nullptr, &size, nullptr));
  EXPECT_GT(size, 0u);
  EXPECT_TRUE(dir.path().empty());
}

}  // namespace
