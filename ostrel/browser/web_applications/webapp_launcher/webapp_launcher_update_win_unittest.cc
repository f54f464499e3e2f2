/*
 * Runs the browser-side functions on real files and on the current user's registry key. The
 * refresh test needs the real launcher program, because copies are compared with it byte for byte.
 * The other tests check the exchange from both ends: a result is stored as the launcher would
 * store it, and the browser path is read back with the launcher's own reader.
 */
#include "ostrel/browser/web_applications/webapp_launcher/webapp_launcher_update.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/path_service.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/win/registry.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/install_details.h"
#include "ostrel/browser/web_applications/webapp_launcher/webapp_launcher.h"

namespace web_app {
namespace {

constexpr wchar_t kProductKey[] = L"Software\\NorvaneBrowser";

class WebAppLauncherUpdateTest : public testing::Test {
 public:
  void SetUp() override {
    install_static::ProductInstallInfo::SetInstance(
        install_static::MakeProductInstallInfo(u"C:\\x\\NorvaneBrowser\\Application\\x.exe"));
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
  }
  base::ScopedTempDir temp_;
};

TEST_F(WebAppLauncherUpdateTest, RecordLauncherResultReportsKnownValuesAndAlwaysDeletes) {
  struct {
    DWORD stored;
    int expected_count;
  } cases[] = {{0, 1}, {2, 1}, {7, 0}};
  for (const auto& c : cases) {
    base::HistogramTester histograms;
    base::win::RegKey key(HKEY_CURRENT_USER, kProductKey, KEY_ALL_ACCESS);
    ASSERT_EQ(ERROR_SUCCESS, key.WriteValue(kLauncherResultValue, c.stored));
    RecordLauncherResult();
    histograms.ExpectTotalCount("WebApp.Launcher.LaunchResult", c.expected_count);
    EXPECT_FALSE(key.HasValue(kLauncherResultValue)) << c.stored;
  }
  // The loop's last call left no value, so this call has nothing to report.
  base::HistogramTester histograms;
  RecordLauncherResult();
  histograms.ExpectTotalCount("WebApp.Launcher.LaunchResult", 0);
}

TEST_F(WebAppLauncherUpdateTest, RefreshReplacesCopiesAndClearsLeftovers) {
  const base::FilePath current = GetWebAppLauncherPath();
  // Without a launcher to copy from, the refresh would skip each path and the later checks would
  // mean nothing.
  ASSERT_TRUE(base::PathExists(current)) << current;
  const base::FilePath dir = temp_.GetPath();
  const base::FilePath copy = dir.Append(L"App.exe");
  ASSERT_TRUE(base::WriteFile(copy, "old launcher"));
  // With "App_old.exe" and numbers 1 and 2 taken, the set-aside copy moves to "App_old (3).exe"
  // before it is deleted. Numbers 1 and 2 are then found by the pattern search.
  ASSERT_TRUE(base::WriteFile(dir.Append(L"App_old.exe"), "older"));
  ASSERT_TRUE(base::WriteFile(dir.Append(L"App_old (1).exe"), "left"));
  ASSERT_TRUE(base::WriteFile(dir.Append(L"App_old (2).exe"), "left"));
  UpdateWebAppLaunchers({copy, dir.Append(L"Missing.exe")});
  EXPECT_TRUE(base::ContentsEqual(current, copy));
  // The replaced launcher was moved to this name during the refresh, so its absence shows that the
  // last step ran too.
  EXPECT_FALSE(base::PathExists(dir.Append(L"App_old.exe")));
  EXPECT_FALSE(base::PathExists(dir.Append(L"App_old (1).exe")));
  EXPECT_FALSE(base::PathExists(dir.Append(L"App_old (2).exe")));
  EXPECT_FALSE(base::PathExists(dir.Append(L"Missing.exe")));
}

TEST_F(WebAppLauncherUpdateTest, LastBrowserAndDidRun) {
  WriteLastBrowserPath(temp_.GetPath());
  base::FilePath exe;
  ASSERT_TRUE(base::PathService::Get(base::FILE_EXE, &exe));
  // Equality shows that writer and reader agree on encoding and length.
  EXPECT_EQ(exe, ReadLastBrowserPath(temp_.GetPath().Append(L"Last Browser")));

  EXPECT_TRUE(WriteDidRunFlag(true));
  // Read as a string, because the flag is written as text.
  std::wstring value;
  base::win::RegKey key(HKEY_CURRENT_USER, kProductKey, KEY_READ | KEY_WOW64_32KEY);
  EXPECT_EQ(ERROR_SUCCESS, key.ReadValue(L"dr", &value));
  EXPECT_EQ(L"1", value);
}

}  // namespace
}  // namespace web_app
