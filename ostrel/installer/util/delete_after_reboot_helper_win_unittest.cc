#include "ostrel/installer/util/delete_after_reboot_helper.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/utf_string_conversions.h"
#include "base/win/registry.h"

namespace {

constexpr wchar_t kSessionManager[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr wchar_t kValue[] = L"PendingFileRenameOperations";

class DeleteAfterRebootTest : public testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    Clear();
  }
  void TearDown() override { Clear(); }

  static void Clear() {
    base::win::RegKey(HKEY_LOCAL_MACHINE, kSessionManager, KEY_SET_VALUE).DeleteValue(kValue);
  }

  static void WriteList(const std::vector<PendingRename>& pairs) {
    const std::vector<uint8_t> bytes = BuildMultiSzPairs(pairs);
    base::win::RegKey key(HKEY_LOCAL_MACHINE, kSessionManager, KEY_SET_VALUE);
    ASSERT_EQ(ERROR_SUCCESS, key.WriteValue(kValue, bytes.data(),
                                            static_cast<DWORD>(bytes.size()), REG_MULTI_SZ));
  }

  static std::vector<std::u16string> Sources() {
    std::vector<PendingRename> pairs;
    EXPECT_EQ(kHresultOk, ReadPendingFileRenames(&pairs));
    std::vector<std::u16string> sources;
    for (const PendingRename& pair : pairs)
      sources.push_back(pair.first);
    return sources;
  }

  static std::u16string Native(const base::FilePath& path) {
    return u"\\??\\" + base::WideToUTF16(path.value());
  }

  base::ScopedTempDir temp_;
};

TEST_F(DeleteAfterRebootTest, TreeIsScheduledContentsFirst) {
  const base::FilePath tree = temp_.GetPath().Append(L"tree");
  ASSERT_TRUE(base::CreateDirectory(tree.Append(L"sub")));
  ASSERT_TRUE(base::WriteFile(tree.Append(L"a.txt"), "a"));
  ASSERT_TRUE(base::WriteFile(tree.Append(L"b.txt"), "b"));
  EXPECT_TRUE(ScheduleTreeDeleteOnReboot(tree));
  const std::vector<std::u16string> sources = Sources();
  ASSERT_EQ(4u, sources.size());
  const std::u16string sub = base::WideToUTF16(tree.Append(L"sub").value());
  EXPECT_NE(std::u16string::npos, sources[2].find(sub));
  EXPECT_EQ(std::u16string::npos, sources[0].find(sub));
  EXPECT_EQ(std::u16string::npos, sources[1].find(sub));
  EXPECT_TRUE(sources[3].size() < sources[2].size());

  EXPECT_TRUE(ScheduleTreeDeleteOnReboot(temp_.GetPath().Append(L"missing")));
  EXPECT_FALSE(ScheduleDeleteOnReboot(temp_.GetPath().Append(L"missing")));
}

TEST_F(DeleteAfterRebootTest, UnsafeNamesAreRefusedUntouched) {
  for (const wchar_t* name : {L"C:\\", L"C:", L".", L"\\\\", L"", L"C:\\x\\..\\y"}) {
    EXPECT_FALSE(ScheduleTreeDeleteOnReboot(base::FilePath(name))) << name;
  }
  std::vector<PendingRename> pairs;
  EXPECT_EQ(kHresultFileNotFound, ReadPendingFileRenames(&pairs));
}

TEST_F(DeleteAfterRebootTest, RemovesOnlyEntriesUnderTheFolderByWholeComponents) {
  const base::FilePath folder = temp_.GetPath().Append(L"a");
  ASSERT_TRUE(base::CreateDirectory(folder));
  const std::u16string under = Native(folder.Append(L"x.txt"));
  const std::u16string sibling = Native(temp_.GetPath().Append(L"ab\\y.txt"));
  WriteList({{under, u""}, {u"\\??\\C:\\other", u"\\??\\C:\\renamed"}, {sibling, u""}});
  EXPECT_TRUE(RemovePendingRenamesUnder(folder));
  EXPECT_EQ((std::vector<std::u16string>{u"\\??\\C:\\other", sibling}), Sources());

  WriteList({{under, u""}});
  EXPECT_TRUE(RemovePendingRenamesUnder(folder));
  std::vector<PendingRename> pairs;
  EXPECT_EQ(kHresultFileNotFound, ReadPendingFileRenames(&pairs));
}

TEST_F(DeleteAfterRebootTest, AMalformedListIsLeftAlone) {
  const wchar_t bad[] = {L'a', 0, L'b'};
  base::win::RegKey key(HKEY_LOCAL_MACHINE, kSessionManager, KEY_ALL_ACCESS);
  ASSERT_EQ(ERROR_SUCCESS, key.WriteValue(kValue, bad, sizeof(bad), REG_MULTI_SZ));
  std::vector<PendingRename> pairs;
  EXPECT_EQ(kHresultInvalidArg, ReadPendingFileRenames(&pairs));
  EXPECT_FALSE(RemovePendingRenamesUnder(temp_.GetPath()));
  DWORD size = 0;
  EXPECT_EQ(ERROR_SUCCESS, key.ReadValue(kValue, nullptr, &size, nullptr));
  EXPECT_EQ(sizeof(bad), size);
}

}  // namespace
