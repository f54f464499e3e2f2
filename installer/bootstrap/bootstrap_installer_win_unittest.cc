// Runs bootstrap_installer.exe carrying test resources (a 7z archive, the
// fake setup in a cabinet, three plain files) as a child process, and
// copies of it whose resources are edited to provoke each exit code.
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstdio>
#include <cwchar>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/files/file_enumerator.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "installer/bootstrap/installer_util_win.h"
#include "installer/bootstrap/unpack_win.h"

namespace bootstrap {
namespace {

constexpr WORD kLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

std::wstring BinDir() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir(path, n);
  return dir.substr(0, dir.find_last_of(L'\\') + 1);
}

std::string Narrow(const std::wstring& text) {
  return std::string(text.begin(), text.end());
}

struct InstallerRun {
  DWORD exit_code = 0;
  std::string log;  // what the fake setup wrote
  std::string Line(const std::string& key) const {
    const std::string prefix = key + "=";
    size_t at = log.find(prefix);
    if (at == std::string::npos)
      return "<none>";
    at += prefix.size();
    return log.substr(at, log.find('\n', at) - at);
  }
};

class BootstrapInstallerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.CreateUniqueTempDir());
    temp_ = root_.GetPath().value() + L"\\temp\\";
    ASSERT_TRUE(CreateDirectoryW(temp_.c_str(), nullptr));
    log_ = root_.GetPath().value() + L"\\setup.log";
    program_ = root_.GetPath().value() + L"\\installer.exe";
    ASSERT_TRUE(CopyFileW((BinDir() + L"bootstrap_installer_with_test_payload.exe").c_str(),
                          program_.c_str(), FALSE));
    // The copy runs from a folder of its own; it and the programs it starts
    // search no folder but theirs and the system's.
    wchar_t system[MAX_PATH];
    ASSERT_NE(GetSystemDirectoryW(system, MAX_PATH), 0u);
    SetEnv(L"PATH", system);
    SetEnv(L"FAKE_SETUP_LOG", log_.c_str());
    SetEnv(L"FAKE_SETUP_EXIT", L"0");
    SetEnv(L"FAKE_SETUP_PATCH_EXIT", L"0");
    RegCreateKeyExW(HKEY_CURRENT_USER, kProductKeyPath, 0, nullptr, 0,
                    KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &product_key_, nullptr);
  }
  void TearDown() override {
    for (auto it = saved_env_.rbegin(); it != saved_env_.rend(); ++it)
      SetEnvironmentVariableW(it->first.c_str(), it->second.empty() ? nullptr : it->second.c_str());
    RegDeleteValueW(product_key_, L"UninstallString");
    RegDeleteValueW(product_key_, L"OstrelInstallerCleanup");
    RegCloseKey(product_key_);
  }

  void SetEnv(const wchar_t* name, const wchar_t* value) {
    std::wstring old(32767, L'\0');
    old.resize(GetEnvironmentVariableW(name, old.data(), 32767));
    saved_env_.emplace_back(name, old);
    SetEnvironmentVariableW(name, value);
  }

  // Adds or replaces a resource of the copy.
  void SetResource(const wchar_t* type, const wchar_t* name, const std::string& data) {
    HANDLE update = BeginUpdateResourceW(program_.c_str(), FALSE);
    ASSERT_NE(update, nullptr);
    ASSERT_TRUE(UpdateResourceW(update, type, name, kLanguage, const_cast<char*>(data.data()),
                                static_cast<DWORD>(data.size())));
    ASSERT_TRUE(EndUpdateResourceW(update, FALSE));
  }
  // Rebuilds the copy's resources from the original's, without one.
  void RemoveResource(const wchar_t* type, const wchar_t* name) {
    struct Entry {
      const wchar_t* type;
      const wchar_t* name;
    } entries[] = {{MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1)}, {L"B7", L"OSTREL.PACKED.7Z"},
                   {L"BL", L"SETUP.EX_"}, {L"BN", L"ALPHA.DLL"}, {L"BN", L"BETA.DLL"},
                   {L"BN", L"GAMMA.DLL"}};
    HMODULE original =
        LoadLibraryExW((BinDir() + L"bootstrap_installer_with_test_payload.exe").c_str(), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(original, nullptr);
    HANDLE update = BeginUpdateResourceW(program_.c_str(), TRUE);
    ASSERT_NE(update, nullptr);
    for (const Entry& e : entries) {
      if (IS_INTRESOURCE(type) == IS_INTRESOURCE(e.type) && IS_INTRESOURCE(name) == IS_INTRESOURCE(e.name) &&
          (IS_INTRESOURCE(type) ? type == e.type : std::wstring(type) == e.type) &&
          (IS_INTRESOURCE(name) ? name == e.name : std::wstring(name) == e.name)) {
        continue;
      }
      HRSRC found = FindResourceW(original, e.name, e.type);
      ASSERT_NE(found, nullptr);
      ASSERT_TRUE(UpdateResourceW(update, e.type, e.name, kLanguage,
                                  LockResource(LoadResource(original, found)),
                                  SizeofResource(original, found)));
    }
    ASSERT_TRUE(EndUpdateResourceW(update, FALSE));
    FreeLibrary(original);
  }
  void SetPreviousVersion(const std::wstring& version) {
    std::string bytes(reinterpret_cast<const char*>(version.c_str()),
                      (version.size() + 1) * sizeof(wchar_t));
    SetResource(MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(1), bytes);
  }

  // Runs the installer with `arguments` after its quoted path (or the
  // whole command line when given), with TMP and TEMP at temp_.
  //
  // Under wine, on a loaded machine, a process start very rarely fails on
  // its own; the installer then ends with 124 (setup could not be started)
  // before the fake setup wrote anything. Where a test does not provoke 124
  // itself, such a run is said on stderr and made once more.
  InstallerRun RunInstaller(const std::wstring& arguments, const std::wstring& command_line = L"",
                            const std::wstring& temp = L"") {
    InstallerRun run = RunInstallerOnce(arguments, command_line, temp);
    if (retry_unstartable_setup_ && run.exit_code == 124 && run.log.empty()) {
      std::fprintf(stderr, "note: the installer could not start setup (124); run again\n");
      run = RunInstallerOnce(arguments, command_line, temp);
    }
    return run;
  }
  InstallerRun RunInstallerOnce(const std::wstring& arguments, const std::wstring& command_line,
                                const std::wstring& temp) {
    SetEnv(L"TMP", (temp.empty() ? temp_ : temp).c_str());
    SetEnv(L"TEMP", (temp.empty() ? temp_ : temp).c_str());
    DeleteFileW(log_.c_str());
    std::wstring line =
        command_line.empty() ? L"\"" + program_ + L"\"" + arguments : command_line;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    InstallerRun run;
    run.exit_code = 0xDEAD;
    if (CreateProcessW(program_.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &startup, &process)) {
      CloseHandle(process.hThread);
      if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &run.exit_code);
      else
        TerminateProcess(process.hProcess, 1);
      CloseHandle(process.hProcess);
    }
    base::ReadFileToString(base::FilePath(log_), &run.log);
    return run;
  }

  static std::string Listing(const std::wstring& folder) {
    std::string names;
    base::FileEnumerator e(base::FilePath(folder), true,
                           base::FileEnumerator::FILES | base::FileEnumerator::DIRECTORIES);
    for (base::FilePath p = e.Next(); !p.empty(); p = e.Next())
      names += Narrow(p.value()) + " ";
    return names;
  }

  // Whether a folder created with `sddl` reads back with that access list.
  static bool FolderKeepsAccessList(const std::wstring& folder, const wchar_t* sddl) {
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), nullptr, FALSE};
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
            sddl, SDDL_REVISION_1, &attributes.lpSecurityDescriptor, nullptr)) {
      return false;
    }
    bool kept = false;
    if (CreateDirectoryW(folder.c_str(), &attributes)) {
      PSECURITY_DESCRIPTOR read = nullptr;
      wchar_t* text = nullptr;
      if (GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                nullptr, nullptr, nullptr, nullptr, &read) == ERROR_SUCCESS &&
          ConvertSecurityDescriptorToStringSecurityDescriptorW(
              read, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr)) {
        kept = std::wstring(text) == sddl;
        LocalFree(text);
      }
      if (read)
        LocalFree(read);
      RemoveDirectoryW(folder.c_str());
    }
    LocalFree(attributes.lpSecurityDescriptor);
    return kept;
  }

  // The kept files equal the resources they came from, and setup.exe is
  // the fake setup that went into the cabinet.
  static void ExpectUnpackedAsCarried(const base::FilePath& folder) {
    HMODULE carried =
        LoadLibraryExW((BinDir() + L"bootstrap_installer_with_test_payload.exe").c_str(), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(carried, nullptr);
    const std::pair<const wchar_t*, const wchar_t*> resources[] = {
        {L"B7", L"OSTREL.PACKED.7Z"}, {L"BN", L"ALPHA.DLL"}, {L"BN", L"BETA.DLL"},
        {L"BN", L"GAMMA.DLL"}};
    for (const auto& [type, name] : resources) {
      HRSRC found = FindResourceW(carried, name, type);
      ASSERT_NE(found, nullptr);
      const std::string expected(static_cast<const char*>(LockResource(LoadResource(carried, found))),
                                 SizeofResource(carried, found));
      std::string written;
      EXPECT_TRUE(base::ReadFileToString(folder.Append(name), &written));
      EXPECT_EQ(written, expected) << Narrow(name);
    }
    FreeLibrary(carried);
    std::string setup, fake;
    EXPECT_TRUE(base::ReadFileToString(folder.Append(L"setup.exe"), &setup));
    EXPECT_TRUE(base::ReadFileToString(base::FilePath(BinDir() + L"bootstrap_fake_setup.exe"), &fake));
    EXPECT_TRUE(setup == fake);
    EXPECT_FALSE(base::PathExists(folder.Append(L"SETUP.EX_")));
  }

  bool TempIsEmpty() const { return base::IsDirectoryEmpty(base::FilePath(temp_)); }

  base::ScopedTempDir root_;
  std::wstring temp_;
  std::wstring log_;
  std::wstring program_;
  HKEY product_key_ = nullptr;
  bool retry_unstartable_setup_ = true;
  std::vector<std::pair<std::wstring, std::wstring>> saved_env_;
};

TEST_F(BootstrapInstallerTest, SetupRunsWithTheArchiveAndTheInstallersArguments) {
  SetEnv(L"FAKE_SETUP_EXIT", L"0x80000003");
  InstallerRun run = RunInstaller(L"  --system-level  \"b c\"");
  EXPECT_EQ(run.exit_code, 0x80000003u);
  const std::string dir = run.Line("dir");
  ASSERT_TRUE(std::regex_match(dir, std::regex(std::regex_replace(
                                        Narrow(temp_), std::regex(R"([\\.])"), R"(\$&)") +
                                    R"(QVX_[0-9A-F]{5}\.tmp\\)")))
      << dir;
  EXPECT_EQ(run.Line("cmd"), "\"" + dir + "setup.exe\" --install-archive=\"" + dir +
                                 "OSTREL.PACKED.7Z\"  --system-level  \"b c\"");
  EXPECT_EQ(run.Line("files"), "ALPHA.DLL BETA.DLL GAMMA.DLL OSTREL.PACKED.7Z setup.exe ");
  EXPECT_TRUE(TempIsEmpty());

  // The folder carries the protected access list where the file system
  // keeps the access lists it is given (wine's may not: probed here).
  wchar_t* sid = nullptr;
  ASSERT_TRUE(GetCurrentOwnerSidString(&sid));
  FixedBuffer<300> sddl;
  ASSERT_TRUE(BuildWorkDirSddl(sid, &sddl));
  LocalFree(sid);
  if (VolumeKeepsAcls(temp_.c_str()) && FolderKeepsAccessList(temp_ + L"probe", sddl.text)) {
    EXPECT_EQ(run.Line("dacl"), Narrow(sddl.text));
  }
}

TEST(WorkDirSecurityTest, AccessListIsProtectedAndNamesTheOwner) {
  wchar_t* sid = nullptr;
  ASSERT_TRUE(GetCurrentOwnerSidString(&sid));
  FixedBuffer<300> sddl;
  ASSERT_TRUE(BuildWorkDirSddl(sid, &sddl));
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.text, SDDL_REVISION_1,
                                                                   &descriptor, nullptr));
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ASSERT_TRUE(GetSecurityDescriptorControl(descriptor, &control, &revision));
  EXPECT_TRUE(control & SE_DACL_PROTECTED);
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted));
  ASSERT_TRUE(present);
  EXPECT_EQ(dacl->AceCount, 6);
  const std::wstring text = sddl.text;
  EXPECT_EQ(text.substr(text.size() - std::wcslen(sid) - 10), L"(A;;FA;;;" + std::wstring(sid) + L")");
  LocalFree(descriptor);
  LocalFree(sid);
  // An owner text that does not fit leaves no partial list.
  EXPECT_FALSE(BuildWorkDirSddl(std::wstring(250, L'S').c_str(), &sddl));
}

TEST_F(BootstrapInstallerTest, PreviousVersionAndCommandLineForms) {
  struct Case {
    const wchar_t* command_line;  // %s: the program path
    const char* tail;             // after the archive switch
  } cases[] = {
      {L"\"%s\"", ""},
      {L"\"%s\"--x", " --x"},
      {L"\"%s --x", ""},
  };
  SetPreviousVersion(L"1.5.0.2");
  for (const Case& c : cases) {
    std::wstring line = c.command_line;
    line.replace(line.find(L"%s"), 2, program_);
    InstallerRun run = RunInstaller(L"", line);
    EXPECT_EQ(run.exit_code, 0u);
    const std::string dir = run.Line("dir");
    EXPECT_EQ(run.Line("cmd"), "\"" + dir + "setup.exe\" --install-archive=\"" + dir +
                                   "OSTREL.PACKED.7Z\" --previous-version=\"1.5.0.2\"" + c.tail);
  }
  // An odd-sized or unterminated resource is no previous version.
  std::string odd = "1.5";
  SetResource(MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(1), odd);
  InstallerRun run = RunInstaller(L"");
  EXPECT_EQ(run.Line("cmd").find("previous-version"), std::string::npos);
  EXPECT_TRUE(TempIsEmpty());
}

TEST_F(BootstrapInstallerTest, RefusedSwitchEndsBeforeAnythingIsTouched) {
  for (const wchar_t* args : {L" --install-archive=x --CLEANUP", L" --ostrel-frame",
                              L" /cleanup", L" a -Ostrel-Frame=1 b"}) {
    SCOPED_TRACE(Narrow(args));
    InstallerRun run = RunInstaller(args);
    EXPECT_EQ(run.exit_code, 118u);
    EXPECT_EQ(run.log, "");
    EXPECT_TRUE(TempIsEmpty());
  }
}

TEST_F(BootstrapInstallerTest, RepeatedSetupSwitchIsNotPassedOn) {
  for (const wchar_t* args : {L" --install-archive=C:\\other.7z --keep",
                              L" --keep /Install-Archive=C:\\other.7z"}) {
    SCOPED_TRACE(Narrow(args));
    InstallerRun run = RunInstaller(args);
    EXPECT_EQ(run.exit_code, 0u);
    const std::string dir = run.Line("dir");
    EXPECT_EQ(run.Line("cmd"),
              "\"" + dir + "setup.exe\" --install-archive=\"" + dir + "OSTREL.PACKED.7Z\"");
  }
}

TEST_F(BootstrapInstallerTest, CleanupPreferenceZeroKeepsTheWorkFolder) {
  struct Case {
    const wchar_t* value;  // null: a DWORD value
    bool kept;
  } cases[] = {{L"0", true}, {L"00", false}, {L"1", false}, {L"", false}, {nullptr, false}};
  for (const Case& c : cases) {
    if (c.value)
      WriteRegistryString(product_key_, L"OstrelInstallerCleanup", c.value);
    else
      WriteRegistryDword(product_key_, L"OstrelInstallerCleanup", 0);
    InstallerRun run = RunInstaller(L"");
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_EQ(!TempIsEmpty(), c.kept) << (c.value ? Narrow(c.value) : "dword");
    if (c.kept) {
      const std::string dir = run.Line("dir");
      ExpectUnpackedAsCarried(base::FilePath(std::wstring(dir.begin(), dir.end())));
    }
    EXPECT_TRUE(base::DeletePathRecursively(base::FilePath(temp_)));
    ASSERT_TRUE(CreateDirectoryW(temp_.c_str(), nullptr));
  }
}

TEST_F(BootstrapInstallerTest, EnvironmentMakesTheRunSystemLevel) {
  // The system-level lookup reads HKLM, where no product is installed.
  const std::string patch = "patch";
  SetResource(L"B7", L"SETUP.PATCH", patch);
  WriteRegistryString(product_key_, L"UninstallString", L"C:\\nowhere\\setup.exe");
  struct Case {
    const wchar_t* value;
    DWORD exit_code;
  } cases[] = {{L"1", 110}, {L"10", 120}, {L"0", 120}};
  for (const Case& c : cases) {
    SetEnv(L"QuorrelUpdateIsMachine", c.value);
    EXPECT_EQ(RunInstaller(L"").exit_code, c.exit_code) << Narrow(c.value);
    EXPECT_TRUE(TempIsEmpty());
  }
}

TEST_F(BootstrapInstallerTest, TooLongTemporaryFolderFallsBackBesideTheProgram) {
  std::wstring long_temp = root_.GetPath().value() + L"\\";
  long_temp += std::wstring(250 - long_temp.size() - 1, L't') + L"\\";
  ASSERT_EQ(long_temp.size(), 250u);
  ASSERT_TRUE(CreateDirectoryW(long_temp.c_str(), nullptr));
  InstallerRun run = RunInstaller(L"", L"", long_temp);
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.Line("dir").rfind(Narrow(root_.GetPath().value()) + "\\QVX_", 0), 0u)
      << run.Line("dir");

  // A program folder without room for the work folder's name either: 108.
  std::wstring deep = long_temp.substr(0, 245);
  ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
  const std::wstring moved = deep + L"\\i.exe";
  ASSERT_TRUE(MoveFileW(program_.c_str(), moved.c_str()));
  program_ = moved;
  run = RunInstaller(L"", L"", long_temp);
  EXPECT_EQ(run.exit_code, 108u);
  EXPECT_EQ(run.log, "");
  EXPECT_TRUE(base::IsDirectoryEmpty(base::FilePath(long_temp)));
}

TEST_F(BootstrapInstallerTest, PatchStepHasTheInstalledSetupWriteTheNewOne) {
  const std::wstring installed = root_.GetPath().value() + L"\\1.5.0.2\\setup.exe";
  ASSERT_TRUE(CreateDirectoryW((root_.GetPath().value() + L"\\1.5.0.2").c_str(), nullptr));
  ASSERT_TRUE(CopyFileW((BinDir() + L"bootstrap_fake_setup.exe").c_str(), installed.c_str(),
                        FALSE));
  WriteRegistryString(product_key_, L"UninstallString", (L"\"" + installed + L"\"").c_str());
  SetPreviousVersion(L"1.5.0.2");
  SetResource(L"B7", L"SETUP.PATCH", std::string("patch"));
  SetEnv(L"FAKE_SETUP_EXIT", L"9");
  InstallerRun run = RunInstaller(L" --x");
  EXPECT_EQ(run.exit_code, 9u);
  const std::string installed_dir = Narrow(root_.GetPath().value()) + "\\1.5.0.2\\";
  const size_t second = run.log.find("cmd=", 1);
  ASSERT_NE(second, std::string::npos);
  const std::string work = run.log.substr(run.log.find("dir=", second) + 4,
                                          run.log.find('\n', run.log.find("dir=", second)) -
                                              run.log.find("dir=", second) - 4);
  EXPECT_EQ(run.Line("cmd"), "\"" + installed_dir + "setup.exe\" --update-setup-exe=\"" + work +
                                 "SETUP.PATCH\" --new-setup-exe=\"" + work + "setup.exe\" --x");
  EXPECT_EQ(run.log.substr(second, run.log.find('\n', second) - second),
            "cmd=\"" + work + "setup.exe\" --install-archive=\"" + work +
                "OSTREL.PACKED.7Z\" --previous-version=\"1.5.0.2\" --x");
  EXPECT_TRUE(TempIsEmpty());
}

// Broken inputs, one exit code each; nothing stays in the temporary folder.
TEST_F(BootstrapInstallerTest, BrokenInputsGiveTheirExitCodes) {
  retry_unstartable_setup_ = false;  // one case provokes 124
  const std::string garbage = "not a cabinet and not a program";
  const std::string patch = "patch";
  const std::wstring dir = root_.GetPath().value();
  const std::wstring fake_setup = dir + L"\\9.9\\setup.exe";
  ASSERT_TRUE(CreateDirectoryW((dir + L"\\9.9").c_str(), nullptr));
  ASSERT_TRUE(CopyFileW((BinDir() + L"bootstrap_fake_setup.exe").c_str(), fake_setup.c_str(),
                        FALSE));
  ASSERT_TRUE(base::WriteFile(base::FilePath(dir + L"\\9.9\\text.exe"), garbage));
  auto patch_with = [&](const std::wstring& uninstall) {
    SetPreviousVersion(L"9.9");
    SetResource(L"B7", L"SETUP.PATCH", patch);
    if (!uninstall.empty())
      WriteRegistryString(product_key_, L"UninstallString", uninstall.c_str());
  };
  struct Case {
    const char* what;
    std::function<void()> prepare;
    DWORD exit_code;
  } cases[] = {
      {"no archive", [&] { RemoveResource(L"B7", L"OSTREL.PACKED.7Z"); }, 112},
      {"second archive", [&] { SetResource(L"B7", L"OSTREL.SECOND.7Z", patch); }, 112},
      {"numeric archive name", [&] { SetResource(L"B7", MAKEINTRESOURCEW(7), patch); }, 112},
      {"archive name with a folder",
       [&] { SetResource(L"B7", L"..\\OSTREL.7Z", patch); }, 112},
      {"no compressed setup", [&] { RemoveResource(L"BL", L"SETUP.EX_"); }, 116},
      {"not a cabinet", [&] { SetResource(L"BL", L"SETUP.EX_", garbage); }, 115},
      {"plain file outside the folder",
       [&] { SetResource(L"BN", L"..\\ESCAPE.DLL", garbage); }, 116},
      {"setup that is no program", [&] { SetResource(L"BN", L"SETUP.EXE", garbage); }, 124},
      {"command line too long", [&] { SetPreviousVersion(std::wstring(1000, L'7')); }, 105},
      {"no installed product", [&] { patch_with(L""); }, 110},
      {"installed setup of another version",
       [&] { patch_with(L"C:\\Tavorin\\1.0\\setup.exe"); }, 111},
      {"installed setup missing", [&] { patch_with(dir + L"\\9.9\\gone.exe"); }, 119},
      {"installed setup's folder missing", [&] { patch_with(dir + L"\\9.9\\x\\setup.exe"); },
       120},
      {"installed setup no program", [&] { patch_with(dir + L"\\9.9\\text.exe"); }, 121},
      {"installed setup fails", [&] {
         patch_with(L"\"" + fake_setup + L"\"");
         SetEnv(L"FAKE_SETUP_PATCH_EXIT", L"3");
       }, 3},
      {"installed setup writes the new one", [&] {
         patch_with(L"\"" + fake_setup + L"\"");
         SetEnv(L"FAKE_SETUP_EXIT", L"77");
       }, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(CopyFileW((BinDir() + L"bootstrap_installer_with_test_payload.exe").c_str(),
                          program_.c_str(), FALSE));
    RegDeleteValueW(product_key_, L"UninstallString");
    SetEnv(L"FAKE_SETUP_EXIT", L"0");
    SetEnv(L"FAKE_SETUP_PATCH_EXIT", L"0");
    c.prepare();
    EXPECT_EQ(RunInstaller(L"").exit_code, c.exit_code);
    EXPECT_TRUE(TempIsEmpty()) << Listing(temp_);
    EXPECT_FALSE(base::PathExists(base::FilePath(dir + L"\\ESCAPE.DLL")));
    EXPECT_FALSE(base::PathExists(base::FilePath(dir + L"\\temp\\..\\OSTREL.7Z")));
  }
}

}  // namespace
}  // namespace bootstrap
