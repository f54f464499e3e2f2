// Runs webapp_launcher.exe against a fake browser, on the real registry and
// process launch.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/path_service.h"
#include "base/win/registry.h"
#include "ostrel/browser/web_applications/webapp_launcher/webapp_launcher.h"

namespace web_app {
namespace {

// Bounds each wait, so a process that hangs fails the test instead of blocking the run.
constexpr DWORD kTimeoutMs = 60000;
constexpr wchar_t kProductKey[] = L"Software\\NorvaneBrowser";
// The fake browser receives this name through its environment and opens the event by it.
constexpr wchar_t kEventName[] = L"NorvaneFakeBrowserStarted";

// Builds a small installation in a temporary directory: the launcher three folders down, the
// browser in a folder of its own and "Last Browser" at the root. The launcher inherits the test's
// environment and passes it on, which is how the fake browser learns where to write and which
// event to set.
class WebAppLauncherWinTest : public testing::Test {
 public:
  void SetUp() override {
    base::FilePath bin;
    ASSERT_TRUE(base::PathService::Get(base::DIR_EXE, &bin));
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    root_ = temp_.GetPath();
    // Going up three levels from "apps\one\two" gives the root, where WriteLastBrowser puts its
    // file.
    launcher_ = root_.Append(L"apps\\one\\two\\launcher.exe");
    // The space in the folder name makes the launcher's quoting of the program path matter.
    browser_ = root_.Append(L"browser dir\\browser.exe");
    ASSERT_TRUE(base::CreateDirectory(launcher_.DirName()));
    ASSERT_TRUE(base::CreateDirectory(browser_.DirName()));
    // The launcher's folder holds what an install puts there: the program
    // and the foundation library. Programs started here search no folder
    // but their own and the system's.
    ASSERT_TRUE(base::CopyFile(bin.Append(L"webapp_launcher.exe"), launcher_));
    ASSERT_TRUE(base::CopyFile(bin.Append(L"libplatform_base.dll"),
                               launcher_.DirName().Append(L"libplatform_base.dll")));
    ASSERT_TRUE(base::CopyFile(bin.Append(L"webapp_launcher_fake_browser.exe"), browser_));
    wchar_t path[32768];
    const DWORD length = GetEnvironmentVariableW(L"PATH", path, 32768);
    // When the buffer is too small, the call returns the size it needs instead of the length
    // copied, so the contents are used only below that limit.
    saved_path_.assign(path, length < 32768 ? length : 0);
    wchar_t system[MAX_PATH];
    ASSERT_NE(0u, GetSystemDirectoryW(system, MAX_PATH));
    SetEnvironmentVariableW(L"PATH", system);
    output_ = root_.Append(L"browser output");
    SetEnvironmentVariableW(L"NV_FAKE_BROWSER_OUT", output_.value().c_str());
    SetEnvironmentVariableW(L"NV_FAKE_BROWSER_EVENT", kEventName);
    // Created before any launch, because the fake browser only opens an existing event. It is
    // manual-reset, so it stays set until the test looks at it.
    event_ = CreateEventW(nullptr, TRUE, FALSE, kEventName);
    ASSERT_TRUE(event_);
    // A result left by an earlier test would make a launcher that writes nothing look as if it had
    // written one.
    base::win::RegKey(HKEY_CURRENT_USER, kProductKey, KEY_SET_VALUE)
        .DeleteValue(kLauncherResultValue);
  }
  void TearDown() override {
    CloseHandle(event_);
    SetEnvironmentVariableW(L"PATH", saved_path_.c_str());
  }

  // Writes the text exactly as given, so cases can include line feeds and blanks. A failed
  // assertion here ends only this helper, not the calling test.
  void WriteLastBrowser(const std::wstring& text) {
    ASSERT_TRUE(base::WriteFile(root_.Append(L"Last Browser"),
                                std::string(reinterpret_cast<const char*>(text.data()),
                                            text.size() * sizeof(wchar_t))));
  }

  // Runs the launcher with |arguments|, as from a shortcut when |shortcut|
  // is given; its exit code.
  DWORD RunLauncher(const std::wstring& arguments, const wchar_t* shortcut = nullptr) {
    // CreateProcessW may modify the command line, so it needs a writable buffer. The quotes keep a
    // launcher path containing spaces in one piece.
    std::wstring command = L"\"" + launcher_.value() + L"\" " + arguments;
    std::wstring title = shortcut ? shortcut : L"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    if (shortcut) {
      // This is how Windows marks a program started from a shortcut, so no real .lnk file is
      // needed.
      startup.dwFlags = STARTF_TITLEISLINKNAME;
      startup.lpTitle = title.data();
    }
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
      ADD_FAILURE() << "CreateProcessW failed: " << GetLastError();
      return 0xFFFFFFFF;
    }
    // Stays in place on a timeout and matches none of the launcher's exit codes, so the caller's
    // check fails.
    DWORD code = 0xFFFFFFFF;
    if (WaitForSingleObject(process.hProcess, kTimeoutMs) == WAIT_OBJECT_0)
      GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
  }

  // The fake browser's command line and current directory.
  std::wstring BrowserOutput() {
    // The launcher returns without waiting for the browser, so its exit says nothing about the
    // output file. The fake browser sets the event after closing the file, so the contents are
    // complete by then.
    if (WaitForSingleObject(event_, kTimeoutMs) != WAIT_OBJECT_0)
      return L"(browser did not start)";
    std::string bytes;
    EXPECT_TRUE(base::ReadFileToString(output_, &bytes));
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()),
                        bytes.size() / sizeof(wchar_t));
  }

  // False when no result is stored, which tests use to show that the launcher wrote nothing.
  static bool ReadResult(DWORD* value) {
    base::win::RegKey key(HKEY_CURRENT_USER, kProductKey, KEY_READ);
    return key.ReadValueDW(kLauncherResultValue, value) == ERROR_SUCCESS;
  }

  base::ScopedTempDir temp_;
  base::FilePath root_;
  base::FilePath launcher_;
  base::FilePath browser_;
  base::FilePath output_;
  HANDLE event_ = nullptr;
  std::wstring saved_path_;
};

TEST_F(WebAppLauncherWinTest, StartsTheBrowserWithItsSwitchesAndRecordsTheResult) {
  // The trailing line feed must be trimmed, or no such file would be found.
  WriteLastBrowser(browser_.value() + L"\n");
  EXPECT_EQ(0u, RunLauncher(L"--app-id=abc \"an arg\""));
  const std::wstring output = BrowserOutput();
  EXPECT_NE(std::wstring::npos, output.find(L"--app-id=abc")) << output;
  EXPECT_NE(std::wstring::npos, output.find(L"\"an arg\"")) << output;
  EXPECT_NE(std::wstring::npos, output.find(L"--pwa-launcher-version=1.5.0.2")) << output;
  EXPECT_EQ(std::wstring::npos, output.find(L"--source-shortcut")) << output;
  // The fake browser writes its command line, a line feed and then its current directory, so this
  // checks that it started in its own folder.
  EXPECT_NE(std::wstring::npos, output.find(L"\n" + browser_.DirName().value())) << output;
  // Starts at a value the launcher does not write, so the 0 below must come from the registry.
  DWORD value = 7;
  EXPECT_TRUE(ReadResult(&value));
  EXPECT_EQ(0u, value);
}

TEST_F(WebAppLauncherWinTest, StartedFromAShortcutPassesItsPath) {
  WriteLastBrowser(browser_.value());
  EXPECT_EQ(0u, RunLauncher(L"", L"C:\\links\\My App.lnk"));
  const std::wstring output = BrowserOutput();
  // The switch value is quoted because the shortcut's path contains a space.
  EXPECT_NE(std::wstring::npos, output.find(L"--source-shortcut=\"C:\\links\\My App.lnk\""))
      << output;
}

TEST_F(WebAppLauncherWinTest, FailedPreconditionsStartNothingAndWriteNothing) {
  struct {
    const char* name;
    std::wstring last_browser;  // Empty: no file.
  } cases[] = {
      {"no Last Browser file", L""},
      {"blank path", L" \n"},
      {"missing browser", root_.Append(L"nothing.exe").value()},
      {"relative browser", L"browser dir\\browser.exe"},
      {"a directory", browser_.DirName().value()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file of the case before, so that the case without a file really has none.
    base::DeleteFile(root_.Append(L"Last Browser"));
    if (!c.last_browser.empty())
      WriteLastBrowser(c.last_browser);
    // All the cases share exit code 1; a launch that was tried and failed would give 2.
    EXPECT_EQ(1u, RunLauncher(L""));
    DWORD value = 0;
    EXPECT_FALSE(ReadResult(&value));
    // Had a browser been started, it would have created this file.
    EXPECT_FALSE(base::PathExists(output_));
  }
}

TEST_F(WebAppLauncherWinTest, AFailedLaunchIsRecorded) {
  const base::FilePath not_a_program = root_.Append(L"browser dir\\broken.exe");
  // The file exists, is named by its full path and is no directory, so it passes the checks and
  // fails only when Windows tries to run it.
  ASSERT_TRUE(base::WriteFile(not_a_program, "not a program"));
  WriteLastBrowser(not_a_program.value());
  EXPECT_EQ(2u, RunLauncher(L""));
  DWORD value = 0;
  EXPECT_TRUE(ReadResult(&value));
  // The stored 2 has replaced the pending 1 written before the attempt.
  EXPECT_EQ(2u, value);
}

}  // namespace
}  // namespace web_app
