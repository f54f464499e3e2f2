// The playback support queries on the running Windows version, and on
// Windows 10 and 11 releases as wine presents them to a child process.

#include <windows.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "base/test/scoped_feature_list.h"
#include "base/win/windows_version.h"
#include "media/base/media_foundation_support.h"
#include "media/base/media_switches.h"

namespace media {
namespace {

constexpr char kProbeVariable[] = "NV_MEDIA_VERSION_PROBE";

TEST(MediaFoundationSupportWinTest, FollowsTheRunningVersionAndTheFeature) {
  const base::win::Version version = base::win::GetVersion();
  EXPECT_NE(version, base::win::Version::PRE_XP) << "the version could not be read";
  for (bool enabled : {false, true}) {
    base::test::ScopedFeatureList features;
    features.InitWithFeatureState(kMediaFoundationClearPlayback, enabled);
    const bool expected = enabled && version > base::win::Version::WIN10_1703;
    EXPECT_EQ(SupportMediaFoundationClearPlayback(), expected) << enabled;
    EXPECT_EQ(SupportMediaFoundationPlayback(), expected) << enabled;
    // An override for tests wins over the running version, and ends with
    // its scope.
    {
      ScopedWindowsVersionForTesting newer(11);
      EXPECT_EQ(SupportMediaFoundationClearPlayback(), enabled);
    }
    EXPECT_EQ(SupportMediaFoundationClearPlayback(), expected);
  }
}

// Run in a child process only: exits with the version value times two,
// plus one when playback is supported with the feature on.
TEST(MediaFoundationSupportWinTest, ReportsToTheParent) {
  if (!std::getenv(kProbeVariable))
    GTEST_SKIP() << "only in the child of ScriptedWindows10And11";
  base::test::ScopedFeatureList features;
  features.InitAndEnableFeature(kMediaFoundationClearPlayback);
  const int version = static_cast<int>(base::win::GetVersion());
  ExitProcess(static_cast<UINT>(version * 2 + (SupportMediaFoundationClearPlayback() ? 1 : 0)));
}

bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// The release values of the system's registry that wine reports as the
// version of a program it starts (when no Windows version is configured for
// it), set for the scope and then put back.
class ScopedReleaseValues {
 public:
  ScopedReleaseValues(const wchar_t* version, const wchar_t* build) {
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_) !=
        ERROR_SUCCESS) {
      key_ = nullptr;
      return;
    }
    for (Saved& saved : saved_) {
      DWORD type = 0, size = sizeof(saved.data);
      saved.present = RegQueryValueExW(key_, saved.name, nullptr, &type, saved.data, &size) ==
                      ERROR_SUCCESS;
      saved.type = type;
      saved.size = size;
    }
    ok_ = Set(L"CurrentVersion", version) && Set(L"CurrentBuildNumber", build);
  }
  ~ScopedReleaseValues() {
    if (!key_)
      return;
    for (const Saved& saved : saved_) {
      if (saved.present)
        RegSetValueExW(key_, saved.name, 0, saved.type, saved.data, saved.size);
      else
        RegDeleteValueW(key_, saved.name);
    }
    RegCloseKey(key_);
  }
  bool ok() const { return ok_; }

 private:
  static constexpr wchar_t kKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion";
  struct Saved {
    const wchar_t* name;
    bool present = false;
    DWORD type = 0;
    DWORD size = 0;
    BYTE data[256] = {};
  };

  bool Set(const wchar_t* name, const wchar_t* value) {
    return RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                          static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t))) ==
           ERROR_SUCCESS;
  }

  HKEY key_ = nullptr;
  bool ok_ = false;
  Saved saved_[2] = {{L"CurrentVersion"}, {L"CurrentBuildNumber"}};
};

// This program again, reporting through its exit code (-1: it did not run).
int RunChild() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length == MAX_PATH)
    return -1;
  std::wstring command = L"\"" + std::wstring(path) +
                         L"\" --gtest_filter=MediaFoundationSupportWinTest.ReportsToTheParent";
  SetEnvironmentVariableA(kProbeVariable, "1");
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  int code = -1;
  if (CreateProcessW(path, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exit_code = 0;
    if (GetExitCodeProcess(process.hProcess, &exit_code))
      code = static_cast<int>(exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  SetEnvironmentVariableA(kProbeVariable, nullptr);
  return code;
}

// Windows releases as a child process sees them, from their kernel version
// numbers: the test is "later than Windows 10 version 1703" (value 10).
TEST(MediaFoundationSupportWinTest, ScriptedWindows10And11) {
  if (!UnderWine())
    GTEST_SKIP() << "wine presents the scripted versions";
  using base::win::Version;
  struct Case {
    const wchar_t* build;
    Version version;
    bool supported;
  } cases[] = {
      {L"15063", Version::WIN10_1703, false},  // value 10 itself
      {L"16299", Version::WIN10_1709, true},
      {L"19045", Version::WIN10_22H2, true},
      {L"22000", Version::WIN11, true},
      {L"26100", Version::WIN11_24H2, true},
  };
  for (const Case& c : cases) {
    int code = -1;
    {
      ScopedReleaseValues release(L"10.0", c.build);
      ASSERT_TRUE(release.ok());
      code = RunChild();
    }
    ASSERT_GE(code, 0);
    EXPECT_EQ(static_cast<Version>(code / 2), c.version) << code;
    EXPECT_EQ(code % 2 == 1, c.supported) << code;
  }
}

}  // namespace
}  // namespace media
