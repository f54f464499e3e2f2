/*
 * Starts child processes with CreateProcessW. The CommandLine overload flattens its argument to
 * one string and hands it to the string overload, which does the work. Environment changes are
 * merged into a complete block, since CreateProcessW takes either a whole environment or null to
 * inherit this process's. The process handle ends up in the returned Process.
 */
#include "base/process/launch.h"

#include <windows.h>

#include <map>
#include <string>

#include "base/logging.h"
#include "base/strings/string_util.h"

namespace base {

namespace {

// Windows compares environment names without regard to case.
struct CaseInsensitiveLess {
  bool operator()(const std::wstring& a, const std::wstring& b) const {
    // Passing TRUE ignores case, so "Path" and "PATH" are one key and an override replaces the
    // inherited entry instead of adding a second one.
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
  }
};

// The child's environment block: "NAME=value" strings, each ending in a
// NUL, then one more NUL.
std::wstring BuildEnvironmentBlock(const LaunchOptions& options) {
  std::map<std::wstring, std::wstring, CaseInsensitiveLess> variables;
  if (!options.clear_environment) {
    wchar_t* block = GetEnvironmentStringsW();
    for (const wchar_t* entry = block; entry && *entry; entry += wcslen(entry) + 1) {
      // Entries such as "=C:=C:\dir" start with '=': their name holds it.
      const wchar_t* equals = wcschr(entry + 1, L'=');
      // For "=C:=C:\dir" this yields the name "=C:" and the value "C:\dir".
      if (equals)
        variables[std::wstring(entry, static_cast<size_t>(equals - entry))] = equals + 1;
    }
    FreeEnvironmentStringsW(block);
  }
  for (const auto& [name, value] : options.environment) {
    if (value.empty())
      variables.erase(name);
    else
      variables[name] = value;
  }
  std::wstring result;
  for (const auto& [name, value] : variables) {
    result += name;
    result += L'=';
    result += value;
    result += L'\0';
  }
  // A=1 and B=2 give "A=1", NUL, "B=2", NUL, NUL; the empty string at the end marks where the
  // block stops.
  result += L'\0';
  return result;
}

}  // namespace

Process LaunchProcess(const CommandLine& cmdline, const LaunchOptions& options) {
  return LaunchProcess(cmdline.GetCommandLineString(), options);
}

Process LaunchProcess(const CommandLine::StringType& cmdline, const LaunchOptions& options) {
  STARTUPINFOW startup_info = {};
  startup_info.cb = sizeof(startup_info);
  if (options.start_hidden) {
    // wShowWindow is ignored unless this flag is set.
    startup_info.dwFlags = STARTF_USESHOWWINDOW;
    startup_info.wShowWindow = SW_HIDE;
  }
  // The block holds wide characters; without this flag it would be read as ANSI text.
  DWORD flags = CREATE_UNICODE_ENVIRONMENT;
  const bool custom_environment = options.clear_environment || !options.environment.empty();
  std::wstring environment;
  if (custom_environment)
    environment = BuildEnvironmentBlock(options);
  // CreateProcessW may write into the command line it is given.
  std::wstring writable_cmdline = cmdline;
  PROCESS_INFORMATION process_info = {};
  // With a null application name the program is taken from the first token of the command line.
  // FALSE means the child inherits no handles.
  if (!CreateProcessW(nullptr, writable_cmdline.data(), nullptr, nullptr, FALSE, flags,
                      custom_environment ? environment.data() : nullptr,
                      options.current_directory.empty()
                          ? nullptr
                          : options.current_directory.value().c_str(),
                      &startup_info, &process_info)) {
    DPLOG(ERROR) << "Unable to start the process";
    return Process();
  }
  // The thread handle is a separate reference that nothing here uses; the process handle goes to
  // |process| below.
  CloseHandle(process_info.hThread);
  if (options.grant_foreground_privilege)
    AllowSetForegroundWindow(process_info.dwProcessId);
  Process process(process_info.hProcess);
  if (options.wait) {
    int unused = 0;
    process.WaitForExit(&unused);
  }
  return process;
}

}  // namespace base
