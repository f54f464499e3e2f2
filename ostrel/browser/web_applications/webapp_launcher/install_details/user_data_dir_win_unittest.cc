// User data directory, policy variables, consent and directory creation on
// wine's registry and file system.

#include "ostrel/browser/web_applications/webapp_launcher/install_details/user_data_dir.h"

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/win/registry.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/install_details.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/startup_util.h"

namespace install_static {
namespace {

// ClearPolicy deletes this key, so a test that needs a policy recreates it by opening it with
// write access.
constexpr wchar_t kPolicyKey[] = L"SOFTWARE\\Policies\\NorvaneBrowser";

// Each test starts with no browser policy under the current user and with a fresh temporary
// directory. LOCALAPPDATA belongs to the whole process, so SetUp saves it and TearDown puts it
// back for the tests that follow.
class UserDataDirTest : public testing::Test {
 public:
  void SetUp() override {
    ProductInstallInfo::SetInstance(
        MakeProductInstallInfo(u"C:\\u\\NorvaneBrowser\\Application\\x.exe"));
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    root_ = temp_.GetPath().value();
    wchar_t local[MAX_PATH] = {};
    GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH);
    saved_local_app_data_ = local;
    // Values left by a run that stopped before its TearDown would otherwise override what a test
    // supplies.
    ClearPolicy();
  }
  void TearDown() override {
    ClearPolicy();
    SetEnvironmentVariableW(L"LOCALAPPDATA", saved_local_app_data_.c_str());
  }
  // Removes the whole product policy key, not single values. Tests also call it midway to show
  // what applies once the policy is gone.
  static void ClearPolicy() {
    base::win::RegKey(HKEY_CURRENT_USER, L"SOFTWARE\\Policies", KEY_ALL_ACCESS)
        .DeleteKey(L"NorvaneBrowser");
  }
  // The directory expected when no usable one is supplied. It is built from the saved
  // LOCALAPPDATA, so it does not follow a change a test makes to the variable.
  std::wstring Default() const {
    return saved_local_app_data_ + L"\\NorvaneBrowser\\User Data";
  }

  base::ScopedTempDir temp_;
  std::wstring root_;
  std::wstring saved_local_app_data_;
};

// An unusable directory does not make the call fail: the default is returned and the rejected path
// is handed back through the last argument.
TEST_F(UserDataDirTest, SwitchValuesAreUsedOrRejected) {
  struct {
    const char* name;
    std::wstring supplied;
    std::wstring expected;
    std::wstring expected_invalid;
  } cases[] = {
      {"trailing separator", root_ + L"\\Data\\", root_ + L"\\Data", L""},
      {"nothing supplied", L"", Default(), L""},
      {"below a file", root_ + L"\\file\\sub", Default(), root_ + L"\\file\\sub"},
  };
  // A regular file named "file" makes "file\sub" impossible to create, which is what the third
  // case depends on.
  ASSERT_TRUE(base::WriteFile(temp_.GetPath().Append(L"file"), "x"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring result;
    // The preset text shows that the call clears this output when nothing was rejected, rather
    // than leaving it alone.
    std::wstring invalid = L"stale";
    EXPECT_TRUE(ResolveUserDataDirectory(c.supplied, kInstallModes[0], &result, &invalid));
    EXPECT_EQ(c.expected, result);
    EXPECT_EQ(c.expected_invalid, invalid);
  }
}

TEST_F(UserDataDirTest, PolicyWinsAndItsVariablesExpand) {
  wchar_t local[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, local, CSIDL_LOCAL_APPDATA, FALSE));
  base::win::RegKey policy(HKEY_CURRENT_USER, kPolicyKey, KEY_SET_VALUE);
  // The single quotes around the value are stripped before use, so the expected result is the
  // local app data folder followed by "\Custom".
  ASSERT_EQ(ERROR_SUCCESS, policy.WriteValue(L"UserDataDir", L"'${local_app_data}\\Custom'"));
  std::wstring result;
  std::wstring invalid;
  EXPECT_TRUE(ResolveUserDataDirectory(root_ + L"\\Switch", kInstallModes[0], &result, &invalid));
  EXPECT_EQ(std::wstring(local) + L"\\Custom", result);
  EXPECT_TRUE(base::DirectoryExists(base::FilePath(result)));
  // This directory lies outside temp_, so the temporary directory's cleanup would not remove it.
  RemoveDirectoryW(result.c_str());

  // Quotes are stripped only as a matching pair; a double quote closed by a single one stays in
  // the text.
  EXPECT_EQ(L"\"x'", ExpandPolicyPathVariables(L"\"x'"));
  // Only the first occurrence of a variable is replaced: for a user named ann the result is
  // "ann-${user_name}".
  const std::wstring twice = ExpandPolicyPathVariables(L"${user_name}-${user_name}");
  EXPECT_EQ(std::wstring::npos, twice.find(L"${user_name}-"));
  EXPECT_NE(std::wstring::npos, twice.find(L"-${user_name}"));
}

TEST_F(UserDataDirTest, AnUnusableDefaultIsAFailureNotAnEmptyDirectory) {
  // A single component of 270 characters is above the 255 that Windows file systems commonly
  // allow, so the default directory cannot be created.
  const std::wstring too_long = root_ + L"\\" + std::wstring(270, L'l');
  SetEnvironmentVariableW(L"LOCALAPPDATA", too_long.c_str());
  std::wstring result = L"unchanged";
  std::wstring invalid;
  EXPECT_FALSE(ResolveUserDataDirectory(L"", kInstallModes[0], &result, &invalid));
  // On failure the output keeps its earlier value, so a caller has to check the return value
  // before using it.
  EXPECT_EQ(L"unchanged", result);
}

TEST_F(UserDataDirTest, RecursiveDirectoryCreate) {
  EXPECT_TRUE(RecursiveDirectoryCreate(root_ + L"\\x\\y\\z"));
  EXPECT_TRUE(base::DirectoryExists(base::FilePath(root_ + L"\\x\\y\\z")));
  // A directory that already exists counts as success.
  EXPECT_TRUE(RecursiveDirectoryCreate(root_ + L"\\x"));
  ASSERT_TRUE(base::WriteFile(temp_.GetPath().Append(L"f"), "x"));
  EXPECT_FALSE(RecursiveDirectoryCreate(root_ + L"\\f\\y"));
  // Thousands of levels: refused by the file system, not a stack overflow.
  std::wstring deep = root_;
  // Each pass adds two characters, so the path grows by 10,000.
  for (int i = 0; i < 5000; ++i)
    deep += L"\\d";
  EXPECT_FALSE(RecursiveDirectoryCreate(deep));
}

// Consent is decided in order: the policy if it is set, then the stored "usagestats" value, then
// no consent when neither exists.
TEST_F(UserDataDirTest, ConsentPolicyOverridesUsageStats) {
  base::win::RegKey policy(HKEY_CURRENT_USER, kPolicyKey, KEY_SET_VALUE);
  ASSERT_EQ(ERROR_SUCCESS, policy.WriteValue(L"MetricsReportingEnabled", DWORD{0}));
  base::win::RegKey state(HKEY_CURRENT_USER, L"Software\\NorvaneBrowser",
                          KEY_SET_VALUE | KEY_WOW64_32KEY);
  ASSERT_EQ(ERROR_SUCCESS, state.WriteValue(L"usagestats", DWORD{1}));
  EXPECT_FALSE(ReadUsageStatsConsent());
  // With the policy gone, the stored 1 that it was hiding takes effect.
  ClearPolicy();
  EXPECT_TRUE(ReadUsageStatsConsent());
  state.DeleteValue(L"usagestats");
  EXPECT_FALSE(ReadUsageStatsConsent());

  // Both values are written and read back, so a reader stuck on one answer would fail one of the
  // two checks.
  EXPECT_TRUE(WriteUsageStatsInSample(false));
  EXPECT_FALSE(ReadUsageStatsInSample());
  EXPECT_TRUE(WriteUsageStatsInSample(true));
  EXPECT_TRUE(ReadUsageStatsInSample());
}

}  // namespace
}  // namespace install_static
