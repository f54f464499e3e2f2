// The bootstrap installer's settings: the command line, the install level,
// the cleanup preference and the previous version, and the lookup of the
// installed product's setup program.
#ifndef INSTALLER_BOOTSTRAP_CONFIGURATION_WIN_H_
#define INSTALLER_BOOTSTRAP_CONFIGURATION_WIN_H_

#include <windows.h>

#include "installer/bootstrap/installer_util_win.h"

namespace bootstrap {

class InstallerConfiguration {
 public:
  InstallerConfiguration() = default;
  ~InstallerConfiguration() { Clear(); }
  InstallerConfiguration(const InstallerConfiguration&) = delete;
  InstallerConfiguration& operator=(const InstallerConfiguration&) = delete;

  // Fills every field; false only when the command line cannot be split.
  bool Initialize(HMODULE module);
  void Clear();
  bool ParseCommandLine(const wchar_t* command_line);
  // RT_RCDATA resource 1 when its size is even and non-zero, its last unit
  // is 0 and it holds no double quote (which would end its quoting on
  // setup's command line).
  void ReadPreviousVersion(HMODULE module);
  // HKCU\Software\Tavorin "OstrelInstallerCleanup" of exactly "0" keeps the
  // extracted files.
  void ReadCleanupPreference();

  const wchar_t* program_name() const {
    return (args_ && argument_count_ > 0) ? args_[0] : nullptr;
  }
  wchar_t** args() const { return args_; }
  int argument_count() const { return argument_count_; }
  const wchar_t* command_line() const { return command_line_; }
  bool is_system_level() const { return system_level_; }
  bool has_refused_switch() const { return refused_switch_seen_; }
  bool should_delete_extracted_files() const { return delete_extracted_files_; }
  const wchar_t* previous_version() const { return previous_version_; }

 private:
  wchar_t** args_ = nullptr;
  int argument_count_ = 0;
  const wchar_t* command_line_ = nullptr;
  bool system_level_ = false;
  bool refused_switch_seen_ = false;
  bool delete_extracted_files_ = true;
  const wchar_t* previous_version_ = nullptr;
};

// The unquoted "UninstallString" of the installed product (HKLM when system
// level, else HKCU), which must contain the previous version when one is
// known. 110, 111 or 108 on failure.
ExitResult GetPreviousSetupPath(bool system_level, const wchar_t* previous_version,
                                PathBuffer* path);

}  // namespace bootstrap

#endif  // INSTALLER_BOOTSTRAP_CONFIGURATION_WIN_H_
