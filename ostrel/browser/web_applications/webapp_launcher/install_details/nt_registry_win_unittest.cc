#include "ostrel/browser/web_applications/webapp_launcher/install_details/nt_registry.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/win/registry.h"

namespace nt {
namespace {

constexpr wchar_t kTestKey[] = L"Software\\NorvaneNtTest";

class NtRegistryWinTest : public testing::Test {
 public:
  void SetUp() override { TearDown(); }
  void TearDown() override {
    SetRegistryRootOverride(kUserRoot, L"");
    base::win::RegKey(HKEY_CURRENT_USER, L"Software", KEY_ALL_ACCESS).DeleteKey(L"NorvaneNtTest");
    base::win::RegKey(HKEY_CURRENT_USER, L"", KEY_ALL_ACCESS).DeleteKey(L"NorvaneNtOverride");
  }
};

TEST_F(NtRegistryWinTest, CreatesLevelByLevelAndValuesRoundTrip) {
  HANDLE key = INVALID_HANDLE_VALUE;
  ASSERT_TRUE(NtRegCreateKey(kUserRoot, L"\\Software\\\\NorvaneNtTest\\A\\B\\C\\",
                             KEY_ALL_ACCESS, &key));
  EXPECT_TRUE(NtRegSetDword(key, L"d", 7));
  EXPECT_TRUE(NtRegSetString(key, L"s", L"text"));
  EXPECT_TRUE(NtRegSetStringList(key, L"empty", {}));
  EXPECT_TRUE(NtRegSetStringList(key, L"list", {L"a", L"", L"b"}));
  const wchar_t raw[] = {L'a', L'b'};
  EXPECT_TRUE(NtRegSetValue(key, L"raw", REG_SZ, raw, sizeof(raw)));
  const WORD two = 2;
  EXPECT_TRUE(NtRegSetValue(key, L"short", REG_DWORD, &two, sizeof(two)));
  NtRegCloseKey(key);

  const wchar_t* path = L"Software\\NorvaneNtTest\\A\\B\\C";
  DWORD d = 0;
  EXPECT_TRUE(NtRegQueryDword(kUserRoot, 0, path, L"d", &d));
  EXPECT_EQ(7u, d);
  EXPECT_FALSE(NtRegQueryDword(kUserRoot, 0, path, L"short", &d));
  std::wstring s;
  EXPECT_TRUE(NtRegQueryString(kUserRoot, 0, path, L"s", &s));
  EXPECT_EQ(L"text", s);
  EXPECT_TRUE(NtRegQueryString(kUserRoot, 0, path, L"raw", &s));
  EXPECT_EQ(L"ab", s);
  std::vector<std::wstring> list = {L"stale"};
  EXPECT_TRUE(NtRegQueryStringList(kUserRoot, 0, path, L"list", &list));
  EXPECT_EQ((std::vector<std::wstring>{L"a", L"b"}), list);
  EXPECT_TRUE(NtRegQueryStringList(kUserRoot, 0, path, L"empty", &list));
  EXPECT_TRUE(list.empty());
  base::win::RegKey check(HKEY_CURRENT_USER, path, KEY_READ);
  DWORD size = 0;
  EXPECT_EQ(ERROR_SUCCESS, check.ReadValue(L"empty", nullptr, &size, nullptr));
  EXPECT_EQ(4u, size);

  HANDLE parent = INVALID_HANDLE_VALUE;
  ASSERT_TRUE(NtRegOpenKey(kUserRoot, L"Software\\NorvaneNtTest\\A", KEY_READ, &parent));
  DWORD count = 0;
  EXPECT_TRUE(NtRegQuerySubkeyCount(parent, &count));
  EXPECT_EQ(1u, count);
  std::wstring name;
  EXPECT_TRUE(NtRegEnumerateSubkey(parent, 0, &name));
  EXPECT_EQ(L"B", name);
  NtRegCloseKey(parent);
}

TEST_F(NtRegistryWinTest, KeyPathLengthLimit) {
  const std::wstring base = std::wstring(kTestKey) + L"\\";
  const std::wstring at_limit = base + std::wstring(255 - base.size(), L'k');
  EXPECT_TRUE(NtRegCreateKey(kUserRoot, at_limit.c_str(), KEY_ALL_ACCESS, nullptr));
  const std::wstring over = base + std::wstring(256 - base.size(), L'k');
  EXPECT_FALSE(NtRegCreateKey(kUserRoot, over.c_str(), KEY_ALL_ACCESS, nullptr));
  HANDLE key;
  EXPECT_FALSE(NtRegOpenKey(kUserRoot, over.c_str(), KEY_READ, &key));
}

TEST_F(NtRegistryWinTest, OverrideRedirectsIntoTheUsersHive) {
  ASSERT_TRUE(SetRegistryRootOverride(kUserRoot, L"\\NorvaneNtOverride\\"));
  EXPECT_EQ(L"NorvaneNtOverride", GetRegistryRootOverride(kUserRoot));
  EXPECT_TRUE(NtRegCreateKey(kUserRoot, L"Software\\X", KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                             nullptr));
  EXPECT_TRUE(base::win::RegKey(HKEY_CURRENT_USER, L"NorvaneNtOverride\\Software\\X", KEY_READ)
                  .Valid());
  ASSERT_TRUE(SetRegistryRootOverride(kUserRoot, L""));
  EXPECT_EQ(L"", GetRegistryRootOverride(kUserRoot));
  EXPECT_NE(nullptr, GetCurrentUserSidString());
}

}  // namespace
}  // namespace nt
