#include "installer/bootstrap/installer_util_win.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "installer/bootstrap/configuration_win.h"
#include "installer/bootstrap/run_setup_win.h"

namespace bootstrap {
namespace {

TEST(InstallerUtilTest, BoundedTextRoutinesRefuseWhatDoesNotFit) {
  wchar_t buffer[6] = L"ab";
  EXPECT_TRUE(BoundedAppend(buffer, 6, L"cde"));
  EXPECT_EQ(std::wstring(buffer), L"abcde");
  EXPECT_FALSE(BoundedAppend(buffer, 6, L"f"));
  EXPECT_EQ(std::wstring(buffer), L"abcde");
  EXPECT_FALSE(BoundedCopy(buffer, 6, L"abcdef"));
  EXPECT_EQ(std::wstring(buffer), L"");
  EXPECT_TRUE(BoundedCopy(buffer, 6, L"12345"));
  EXPECT_EQ(BoundedLength(buffer, 6), 5);
  EXPECT_EQ(BoundedLength(buffer, 3), 2);
  EXPECT_EQ(BoundedLength(buffer, 1), 0);
  EXPECT_FALSE(BoundedCopy(nullptr, 6, L"a"));
  EXPECT_FALSE(BoundedCopy(buffer, 0, L"a"));

  wchar_t hex[9];
  const unsigned char bytes[] = {0x0F, 0xA1, 0x3C, 0xFF};
  EXPECT_TRUE(ToHexText(bytes, 4, hex, 9));
  EXPECT_EQ(std::wstring(hex), L"0FA13CFF");
  EXPECT_FALSE(ToHexText(bytes, 4, hex, 8));
}

TEST(InstallerUtilTest, AsciiCaseFoldingMatches) {
  EXPECT_TRUE(StartsWithAsciiNoCase(L"OSTREL.PACKED.7Z", L"ostrel"));
  EXPECT_FALSE(StartsWithAsciiNoCase(L"OST", L"ostrel"));
  EXPECT_TRUE(StartsWithAsciiNoCase(L"x", L""));
  EXPECT_FALSE(StartsWithAsciiNoCase(nullptr, L""));
  EXPECT_TRUE(EndsWithAsciiNoCase(L"A.DLL", L".dll"));
  EXPECT_TRUE(EndsWithAsciiNoCase(L"A.DLL", L""));
  EXPECT_FALSE(EndsWithAsciiNoCase(L"DLL", L"a.dll"));
  const wchar_t* text = L"C:\\Tavorin\\1.5.0.2\\setup.exe";
  EXPECT_EQ(FindAsciiNoCase(text, L"TAVORIN"), text + 3);
  EXPECT_EQ(FindAsciiNoCase(text, L""), text);
  EXPECT_EQ(FindAsciiNoCase(text, L"9.9"), nullptr);
  const wchar_t* at = nullptr;
  EXPECT_TRUE(FindDashTag(L"beta-x dev-1", L"dev", &at));
  EXPECT_EQ(std::wstring(at), L"dev-1");
  EXPECT_FALSE(FindDashTag(L"devx", L"dev", nullptr));
  EXPECT_EQ(std::wstring(FileNamePart(text, 28)), L"setup.exe");
  EXPECT_EQ(FileNamePart(text, 10), text + 3);
  EXPECT_EQ(FileNamePart(text, 0), text);
}

TEST(InstallerUtilTest, PlainFileNamesHaveNoFolderPart) {
  for (const wchar_t* name : {L"A.DLL", L"SETUP.EX_", L"..A"})
    EXPECT_TRUE(IsPlainFileName(name)) << name;
  for (const wchar_t* name : {L"", L".", L"..", L"..\\X.DLL", L"A/B", L"C:X", L"A:STREAM"})
    EXPECT_FALSE(IsPlainFileName(name)) << name;
}

TEST(AppendInstallerArgumentsTest, PassesArgumentsOnAsTyped) {
  struct Case {
    const wchar_t* own;
    const wchar_t* appended;
  } cases[] = {
      {L"installer.exe  a  \"b c\"", L"  a  \"b c\""},
      {L"installer.exe\t--system-level", L"\t--system-level"},
      {L"\"C:\\x y\\installer.exe\"", L""},
      {L"\"C:\\x y\\installer.exe\" --a", L" --a"},
      {L"\"C:\\x y\\installer.exe\"--a", L" --a"},
      {L"\"C:\\x y\\installer.exe --a", L""},
      {L"installer.exe", L""},
  };
  for (const Case& c : cases) {
    CommandLineBuffer line;
    line.Assign(L"setup");
    AppendInstallerArguments(c.own, &line);
    EXPECT_EQ(std::wstring(line.text), std::wstring(L"setup") + c.appended) << c.own;
  }
  CommandLineBuffer full;
  full.Assign(std::wstring(1030, L'x').c_str());
  AppendInstallerArguments(L"installer.exe a-long-argument", &full);
  EXPECT_EQ(full.length(), 1030);
}

// The refused switches and setup's own switches are recognised in every
// form setup's command line reads as that switch; "--system-level" only
// whole.
TEST(ConfigurationTest, SwitchesAreRecognisedAsSetupReadsThem) {
  enum Kind { kNone, kSystemLevel, kRefused, kRepeats };
  struct Case {
    std::wstring command_line;
    Kind kind;
  };
  std::vector<Case> cases = {
      {L"i.exe --SYSTEM-Level", kSystemLevel},
      {L"i.exe --system-level=1", kNone},
      {L"i.exe a b", kNone},
  };
  const std::pair<const wchar_t*, Kind> names[] = {
      {L"cleanup", kRefused},           {L"OSTREL-Frame", kRefused},
      {L"install-archive", kRepeats},   {L"Previous-Version", kRepeats},
      {L"update-setup-exe", kRepeats},  {L"NEW-SETUP-EXE", kRepeats}};
  for (const auto& [name, kind] : names) {
    for (const wchar_t* prefix : {L"--", L"-", L"/"}) {
      for (const wchar_t* value : {L"", L"=", L"=1", L"=a=b"})
        cases.push_back({std::wstring(L"i.exe a ") + prefix + name + value + L" b", kind});
      // Not this switch for setup either.
      cases.push_back({std::wstring(L"i.exe ") + prefix + name + L"s", kNone});
      cases.push_back({std::wstring(L"i.exe -- ") + prefix + name, kNone});
    }
    for (const wchar_t* other : {L"", L"---", L"\\", L"x-"})
      cases.push_back({std::wstring(L"i.exe ") + other + name, kNone});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command_line);
    InstallerConfiguration configuration;
    ASSERT_TRUE(configuration.ParseCommandLine(c.command_line.c_str()));
    EXPECT_EQ(configuration.is_system_level(), c.kind == kSystemLevel);
    EXPECT_EQ(configuration.has_refused_switch(), c.kind == kRefused);
    EXPECT_EQ(ArgumentsRepeatSetupSwitch(configuration), c.kind == kRepeats);
  }
}

class TavorinKeyTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kProductKeyPath, 0, nullptr, 0,
                              KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &key_, nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    RegDeleteValueW(key_, L"UninstallString");
    RegCloseKey(key_);
  }
  HKEY key_ = nullptr;
};

TEST_F(TavorinKeyTest, UninstallStringLosesOnlyEnclosingQuotes) {
  struct Case {
    const wchar_t* value;
    const wchar_t* version;
    DWORD exit_code;
    const wchar_t* path;
  } cases[] = {
      {L"\"C:\\P\\1.5.0.2\\setup.exe\"", L"1.5.0.2", 0, L"C:\\P\\1.5.0.2\\setup.exe"},
      {L"C:\\P\\1.5.0.2\\setup.exe", nullptr, 0, L"C:\\P\\1.5.0.2\\setup.exe"},
      {L"\"C:\\P\\setup.exe\" --uninstall", nullptr, 0, L"\"C:\\P\\setup.exe\" --uninstall"},
      {L"\"\"", nullptr, 0, L""},
      {L"C:\\P\\1.5.0.2\\setup.exe", L"9.9", 111, nullptr},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(WriteRegistryString(key_, L"UninstallString", c.value), ERROR_SUCCESS);
    PathBuffer path;
    ExitResult result = GetPreviousSetupPath(false, c.version, &path);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.value;
    if (c.path) {
      EXPECT_EQ(std::wstring(path.text), c.path);
    }
  }
  ASSERT_EQ(WriteRegistryDword(key_, L"UninstallString", 1), ERROR_SUCCESS);
  PathBuffer path;
  ExitResult result = GetPreviousSetupPath(false, nullptr, &path);
  EXPECT_EQ(result.exit_code, 110u);
  EXPECT_EQ(result.extra_code, static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  ASSERT_EQ(WriteRegistryString(key_, L"UninstallString", std::wstring(300, L'x').c_str()),
            ERROR_SUCCESS);
  EXPECT_EQ(GetPreviousSetupPath(false, nullptr, &path).extra_code,
            static_cast<DWORD>(ERROR_MORE_DATA));
}

TEST(RunProcessAndWaitTest, StartFailuresAreToldApart) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  std::wstring missing_file = dir.GetPath().value() + L"\\setup.exe";
  std::wstring missing_path = dir.GetPath().value() + L"\\gone\\setup.exe";
  std::wstring not_a_program = dir.GetPath().value() + L"\\text.exe";
  ASSERT_TRUE(base::WriteFile(base::FilePath(not_a_program), "not a program"));
  wchar_t line[] = L"setup";
  ExitResult r = RunProcessAndWait(missing_file.c_str(), line, 122, 123, 124);
  EXPECT_EQ(r.exit_code, 122u);
  EXPECT_EQ(r.extra_code, INVALID_FILE_ATTRIBUTES);
  r = RunProcessAndWait(missing_path.c_str(), line, 122, 123, 124);
  EXPECT_EQ(r.exit_code, 123u);
  r = RunProcessAndWait(not_a_program.c_str(), line, 122, 123, 124);
  EXPECT_EQ(r.exit_code, 124u);
  EXPECT_NE(r.extra_code, 0u);
}

struct HeldFile {
  HANDLE handle;
  int pauses;
  int release_after;
};

void ReleaseAfterPauses(void* context) {
  auto* held = static_cast<HeldFile*>(context);
  if (++held->pauses == held->release_after) {
    CloseHandle(held->handle);
    held->handle = INVALID_HANDLE_VALUE;
  }
}

void CountPause(void* context) {
  ++*static_cast<int*>(context);
}

TEST(DeleteWithRetryTest, RetriesWhileInUseAndClearsReadOnlyWithoutPausing) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const std::wstring file = dir.GetPath().value() + L"\\held.bin";
  ASSERT_TRUE(base::WriteFile(base::FilePath(file), "x"));

  struct Case {
    int release_after;  // 0: never
    bool deleted;
    int attempts;
  } cases[] = {{30, true, 31}, {0, false, 100}};
  for (const Case& c : cases) {
    ASSERT_TRUE(base::WriteFile(base::FilePath(file), "x"));
    HeldFile held = {CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr),
                     0, c.release_after};
    ASSERT_NE(held.handle, INVALID_HANDLE_VALUE);
    SetDeleteRetryWaitHook(ReleaseAfterPauses, &held);
    int attempts = 0;
    EXPECT_EQ(DeleteWithRetry(file.c_str(), &attempts), c.deleted);
    EXPECT_EQ(attempts, c.attempts);
    EXPECT_EQ(held.pauses, c.attempts - 1);
    SetDeleteRetryWaitHook(nullptr, nullptr);
    if (held.handle != INVALID_HANDLE_VALUE)
      CloseHandle(held.handle);
  }

  ASSERT_TRUE(base::WriteFile(base::FilePath(file), "x"));
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  // Refused and its attribute cleared, then marked: two attempts, no pause.
  int pauses = 0;
  SetDeleteRetryWaitHook(CountPause, &pauses);
  int attempts = 0;
  EXPECT_TRUE(DeleteWithRetry(file.c_str(), &attempts));
  SetDeleteRetryWaitHook(nullptr, nullptr);
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(pauses, 0);
  EXPECT_FALSE(base::PathExists(base::FilePath(file)));
  EXPECT_TRUE(DeleteWithRetry(file.c_str(), &attempts));
}

struct DeleteRun {
  const wchar_t* path;
  bool deleted;
  int attempts;
};

DWORD WINAPI RunDeleteWithRetry(void* context) {
  auto* run = static_cast<DeleteRun*>(context);
  run->deleted = DeleteWithRetry(run->path, &run->attempts);
  return 0;
}

// A file held open with delete sharing is marked for deletion on every
// attempt and stays until its holder closes it: the attempts still run out.
TEST(DeleteWithRetryTest, MarkingAFileThatStaysUsesUpAttempts) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const std::wstring file = dir.GetPath().value() + L"\\shared.bin";
  ASSERT_TRUE(base::WriteFile(base::FilePath(file), "x"));
  HANDLE held = CreateFileW(file.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  int pauses = 0;
  SetDeleteRetryWaitHook(CountPause, &pauses);
  DeleteRun run = {file.c_str(), true, 0};
  HANDLE thread = CreateThread(nullptr, 0, RunDeleteWithRetry, &run, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // A loop that never gives up ends here, when the holder lets the file go.
  const DWORD waited = WaitForSingleObject(thread, 20000);
  CloseHandle(held);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  SetDeleteRetryWaitHook(nullptr, nullptr);
  EXPECT_EQ(waited, WAIT_OBJECT_0) << "the deletion did not give up";
  EXPECT_FALSE(run.deleted);
  EXPECT_EQ(run.attempts, 100);
  EXPECT_LE(pauses, 99);
  EXPECT_FALSE(base::PathExists(base::FilePath(file)));
}

}  // namespace
}  // namespace bootstrap
