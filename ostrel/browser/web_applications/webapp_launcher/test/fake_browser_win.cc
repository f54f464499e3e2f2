// Stands in for the browser in the launcher's tests: writes its command line
// and current directory, as UTF-16, to the file named by
// NV_FAKE_BROWSER_OUT, then sets the event named by NV_FAKE_BROWSER_EVENT.

#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t out[MAX_PATH] = {};
  wchar_t event_name[MAX_PATH] = {};
  if (!GetEnvironmentVariableW(L"NV_FAKE_BROWSER_OUT", out, MAX_PATH) ||
      !GetEnvironmentVariableW(L"NV_FAKE_BROWSER_EVENT", event_name, MAX_PATH)) {
    return 3;
  }
  wchar_t cwd[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, cwd);
  const std::wstring text = std::wstring(GetCommandLineW()) + L"\n" + cwd;
  const HANDLE file =
      CreateFileW(out, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return 4;
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written,
            nullptr);
  CloseHandle(file);
  const HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, event_name);
  if (event) {
    SetEvent(event);
    CloseHandle(event);
  }
  return 0;
}
