// A stand-in for setup: appends its command line, its folder, the files
// beside it and its folder's DACL to the file named by FAKE_SETUP_LOG, and
// exits with FAKE_SETUP_EXIT. Started with "--new-setup-exe=PATH" it plays
// an installed setup that writes the new one: it copies itself to PATH
// unless FAKE_SETUP_PATCH_EXIT gives a failure code.
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

void Log(const std::wstring& line) {
  wchar_t path[MAX_PATH];
  if (!GetEnvironmentVariableW(L"FAKE_SETUP_LOG", path, MAX_PATH))
    return;
  HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return;
  const std::wstring text = line + L"\n";
  char utf8[8192];
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8,
                                    sizeof(utf8), nullptr, nullptr);
  DWORD written = 0;
  WriteFile(file, utf8, n, &written, nullptr);
  CloseHandle(file);
}

}  // namespace

int main() {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring folder(self);
  folder = folder.substr(0, folder.find_last_of(L'\\') + 1);
  Log(L"cmd=" + std::wstring(GetCommandLineW()));
  Log(L"dir=" + folder);
  std::wstring files;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (data.cFileName[0] != L'.')
        files += std::wstring(data.cFileName) + L" ";
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  Log(L"files=" + files);
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  wchar_t* sddl = nullptr;
  if (GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, nullptr, nullptr, &descriptor) == ERROR_SUCCESS &&
      ConvertSecurityDescriptorToStringSecurityDescriptorW(
          descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &sddl, nullptr)) {
    Log(L"dacl=" + std::wstring(sddl));
    LocalFree(sddl);
  }
  if (descriptor)
    LocalFree(descriptor);

  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const wchar_t kNewSetup[] = L"--new-setup-exe=";
  for (int i = 1; argv && i < argc; ++i) {
    if (std::wcsncmp(argv[i], kNewSetup, std::wcslen(kNewSetup)) == 0) {
      wchar_t code[32] = L"0";
      GetEnvironmentVariableW(L"FAKE_SETUP_PATCH_EXIT", code, 32);
      const int exit_code = static_cast<int>(std::wcstoul(code, nullptr, 0));
      if (exit_code == 0)
        CopyFileW(self, argv[i] + std::wcslen(kNewSetup), FALSE);
      return exit_code;
    }
  }
  wchar_t code[32] = L"0";
  GetEnvironmentVariableW(L"FAKE_SETUP_EXIT", code, 32);
  return static_cast<int>(std::wcstoul(code, nullptr, 0));
}
