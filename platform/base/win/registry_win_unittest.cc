/*
 * Exercises RegKey against the real registry under HKEY_CURRENT_USER: opening and creating keys,
 * writing and reading typed values, and deleting values and keys. The fixture puts the process id
 * into path_ and removes the common parent key before and after each test, so a test begins with
 * nothing at path_ and has to create the key it works on.
 */
#include "base/win/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base::win {
namespace {

class RegKeyTest : public testing::Test {
 protected:
  void SetUp() override {
    path_ = L"Software\\NorvaneRegKeyTest\\" + std::to_wstring(GetCurrentProcessId());
    // Clears first as well: a key left at this path by a run that died midway would turn the
    // expected REG_CREATED_NEW_KEY into REG_OPENED_EXISTING_KEY.
    TearDown();
  }
  void TearDown() override {
    RegKey parent(HKEY_CURRENT_USER, L"Software", KEY_ALL_ACCESS);
    // Deletes the common parent rather than path_, so the intermediate key goes too. The result is
    // ignored because in SetUp there is normally nothing to delete.
    parent.DeleteKey(L"NorvaneRegKeyTest");
  }
  std::wstring path_;
};

TEST_F(RegKeyTest, CreateReportsDispositionAndOpenNeedsAnExistingKey) {
  RegKey key;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.Open(HKEY_CURRENT_USER, path_.c_str(), KEY_READ));
  EXPECT_FALSE(key.Valid());
  DWORD disposition = 0;
  // The parent of path_ is missing here as well, so this also shows that creation fills in
  // intermediate keys.
  ASSERT_EQ(ERROR_SUCCESS,
            key.CreateWithDisposition(HKEY_CURRENT_USER, path_.c_str(), &disposition, KEY_READ));
  EXPECT_EQ(static_cast<DWORD>(REG_CREATED_NEW_KEY), disposition);
  ASSERT_EQ(ERROR_SUCCESS,
            key.CreateWithDisposition(HKEY_CURRENT_USER, path_.c_str(), &disposition, KEY_READ));
  EXPECT_EQ(static_cast<DWORD>(REG_OPENED_EXISTING_KEY), disposition);
  // The access decides between opening and creating.
  EXPECT_FALSE(RegKey(HKEY_CURRENT_USER, (path_ + L"\\a").c_str(), KEY_READ).Valid());
  // Must come after the KEY_READ check, because this line creates the key that the check expects
  // to be absent.
  EXPECT_TRUE(RegKey(HKEY_CURRENT_USER, (path_ + L"\\a").c_str(), KEY_SET_VALUE).Valid());
}

TEST_F(RegKeyTest, ValuesRoundTripAndTypesAreChecked) {
  RegKey key(HKEY_CURRENT_USER, path_.c_str(), KEY_ALL_ACCESS);
  ASSERT_TRUE(key.Valid());
  ASSERT_EQ(ERROR_SUCCESS, key.WriteValue(L"dw", DWORD{7}));
  ASSERT_EQ(ERROR_SUCCESS, key.WriteValue(L"", L"default"));
  // All eight bytes differ, so a truncated or reordered read would show.
  const int64_t big = 0x123456789abcdef0;
  ASSERT_EQ(ERROR_SUCCESS, key.WriteValue(L"qw", &big, sizeof(big), REG_QWORD));
  // A string stored without its terminator is read whole.
  ASSERT_EQ(ERROR_SUCCESS, key.WriteValue(L"raw", L"abc", 6, REG_SZ));
  // Holds "one", "two", an empty string and "three". The empty string ends the list, so "three"
  // must not come back even though its bytes are stored.
  const wchar_t multi[] = L"one\0two\0\0three\0";
  ASSERT_EQ(ERROR_SUCCESS, key.WriteValue(L"multi", multi, sizeof(multi), REG_MULTI_SZ));
  const WORD two_bytes = 2;
  ASSERT_EQ(ERROR_SUCCESS, key.WriteValue(L"short", &two_bytes, 2, REG_DWORD));

  DWORD dw = 0;
  EXPECT_EQ(ERROR_SUCCESS, key.ReadValueDW(L"dw", &dw));
  EXPECT_EQ(7u, dw);
  // The type is right but only 2 bytes are stored, where a DWORD needs 4.
  EXPECT_NE(ERROR_SUCCESS, key.ReadValueDW(L"short", &dw));
  EXPECT_NE(ERROR_SUCCESS, key.ReadValueDW(L"raw", &dw));
  int64_t qw = 0;
  EXPECT_EQ(ERROR_SUCCESS, key.ReadInt64(L"qw", &qw));
  EXPECT_EQ(big, qw);
  std::wstring text;
  EXPECT_EQ(ERROR_SUCCESS, key.ReadValue(L"", &text));
  EXPECT_EQ(L"default", text);
  EXPECT_EQ(ERROR_SUCCESS, key.ReadValue(L"raw", &text));
  EXPECT_EQ(L"abc", text);
  EXPECT_EQ(ERROR_CANTREAD, key.ReadValue(L"dw", &text));
  std::vector<std::wstring> list;
  EXPECT_EQ(ERROR_SUCCESS, key.ReadValues(L"multi", &list));
  EXPECT_EQ((std::vector<std::wstring>{L"one", L"two"}), list);

  EXPECT_TRUE(key.HasValue(L"dw"));
  // dw, the unnamed value, qw, raw, multi and short: the unnamed one counts too.
  EXPECT_EQ(6u, key.GetValueCount());
  EXPECT_EQ(ERROR_SUCCESS, key.DeleteValue(L"dw"));
  EXPECT_FALSE(key.HasValue(L"dw"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.DeleteValue(L"dw"));
}

TEST_F(RegKeyTest, DeleteKeyTakesTheSubtreeAndDeleteEmptyKeyOnlyLeaves) {
  ASSERT_TRUE(RegKey(HKEY_CURRENT_USER, (path_ + L"\\a\\b\\c").c_str(), KEY_WRITE).Valid());
  RegKey with_value(HKEY_CURRENT_USER, (path_ + L"\\v").c_str(), KEY_WRITE);
  ASSERT_EQ(ERROR_SUCCESS, with_value.WriteValue(L"x", DWORD{1}));

  RegKey root(HKEY_CURRENT_USER, path_.c_str(), KEY_ALL_ACCESS);
  // "a" is refused for its subkey b, and "v" below for its value alone, as it has no subkeys.
  EXPECT_EQ(ERROR_DIR_NOT_EMPTY, root.DeleteEmptyKey(L"a"));
  EXPECT_EQ(ERROR_DIR_NOT_EMPTY, root.DeleteEmptyKey(L"v"));
  EXPECT_EQ(ERROR_SUCCESS, root.DeleteEmptyKey(L"a\\b\\c"));
  // "a" still holds b at this point, so success here proves that the deletion is recursive.
  EXPECT_EQ(ERROR_SUCCESS, root.DeleteKey(L"a"));
  EXPECT_FALSE(RegKey(HKEY_CURRENT_USER, (path_ + L"\\a").c_str(), KEY_READ).Valid());

  // An empty name deletes the key itself.
  RegKey self(HKEY_CURRENT_USER, (path_ + L"\\v").c_str(), KEY_ALL_ACCESS);
  EXPECT_EQ(ERROR_SUCCESS, self.DeleteKey(L""));
  EXPECT_FALSE(RegKey(HKEY_CURRENT_USER, (path_ + L"\\v").c_str(), KEY_READ).Valid());
}

}  // namespace
}  // namespace base::win
