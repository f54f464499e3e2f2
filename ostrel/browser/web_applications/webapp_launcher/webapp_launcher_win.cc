/*
 * Carries one launch from the shortcut to the browser. It checks the stored browser path, derives
 * the install details from it, marks the launch as pending in the registry, starts the browser
 * with the launcher's own arguments and then replaces the mark with the outcome. The order
 * matters: a failed check returns before the registry is touched, and the mark is written before
 * the launch.
 */
#include "ostrel/browser/web_applications/webapp_launcher/webapp_launcher.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/process/launch.h"
#include "base/process/process.h"
#include "base/strings/utf_string_conversions.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/install_details.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/product_paths.h"

namespace web_app {

namespace {

// The exit code when a precondition fails: nothing was started or written.
constexpr int kPreconditionFailed = 1;

}  // namespace

base::win::RegKey OpenProductRegistryKey(REGSAM access) {
  const std::wstring path = base::UTF16ToWide(install_static::BuildProductRegistryPath());
  return base::win::RegKey(HKEY_CURRENT_USER, path.c_str(), access);
}

// Negative results are stored as 0, since the cast would otherwise turn -1 into 4294967295.
LONG WriteLauncherResult(base::win::RegKey& key, int result) {
  return key.WriteValue(kLauncherResultValue, static_cast<DWORD>(std::max(result, 0)));
}

// The exit code is 0 when the browser was started, 1 when a check failed and 2 when the launch
// failed. An exit code of 1 is not the pending result, which has the same number but appears only
// in the registry.
int WebAppLauncherMain() {
  // On Windows the arguments are ignored and the command line is taken from the system.
  base::CommandLine::Init(0, nullptr);
  logging::LoggingSettings settings;
  settings.logging_dest = logging::LOG_TO_SYSTEM_DEBUG_LOG;
  logging::InitLogging(settings);

  base::FilePath current_path;
  if (!base::PathService::Get(base::FILE_EXE, &current_path)) {
    LOG(ERROR) << "base::PathService::Get(base::FILE_EXE, &current_path)";
    return kPreconditionFailed;
  }
  // DirName drops the program's name and GetLastBrowserFilePath goes up three more levels, four in
  // total.
  const base::FilePath last_browser_file_path = GetLastBrowserFilePath(current_path.DirName());
  if (!base::PathExists(last_browser_file_path)) {
    LOG(ERROR) << "base::PathExists(last_browser_file_path)";
    return kPreconditionFailed;
  }
  const base::FilePath ostrel_path = ReadLastBrowserPath(last_browser_file_path);
  if (ostrel_path.empty()) {
    LOG(ERROR) << "!ostrel_path.empty()";
    return kPreconditionFailed;
  }
  // Only a program file named by its full path is started: a relative name
  // would be searched for, and a directory is no program.
  if (!base::PathExists(ostrel_path) || !ostrel_path.IsAbsolute() ||
      base::DirectoryExists(ostrel_path)) {
    LOG(ERROR) << "base::PathExists(ostrel_path)";
    return kPreconditionFailed;
  }

  // The details come from the browser's path, not from the launcher's, which lies in another
  // folder.
  install_static::ProductInstallInfo::SetInstance(
      install_static::MakeProductInstallInfo(ostrel_path.AsUTF16Unsafe(),
                                             &install_static::ReadChannelValueFromRegistry));

  base::win::RegKey key = OpenProductRegistryKey(KEY_SET_VALUE);
  // If the launcher ends before the second write, this value stays behind and shows a launch that
  // never reported its outcome.
  WriteLauncherResult(key, kLaunchPending);

  base::CommandLine command_line(ostrel_path);
  // The false leaves out the launcher's own program name, so only its switches and arguments are
  // passed on.
  command_line.AppendArguments(*base::CommandLine::ForCurrentProcess(), false);
  command_line.AppendSwitchASCII(kPwaLauncherVersionSwitch, install_static::kProductVersion);

  STARTUPINFOW startup_info = {};
  startup_info.cb = sizeof(startup_info);
  GetStartupInfoW(&startup_info);
  // With this flag set, Windows puts the path of the starting shortcut in the title field; without
  // it the title is ordinary text and is not passed on.
  if ((startup_info.dwFlags & STARTF_TITLEISLINKNAME) && startup_info.lpTitle)
    command_line.AppendSwitchNative(kSourceShortcutSwitch, startup_info.lpTitle);

  base::LaunchOptions options;
  options.current_directory = ostrel_path.DirName();
  options.grant_foreground_privilege = true;
  const base::Process process = base::LaunchProcess(command_line, options);

  // A valid process means only that it was created. The launcher does not wait to see how the
  // browser fares.
  const int result = process.IsValid() ? kBrowserStarted : kLaunchFailed;
  WriteLauncherResult(key, result);
  return result;
}

}  // namespace web_app
