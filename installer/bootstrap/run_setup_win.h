// Starting setup, passing the installer's own arguments on, and deleting
// what was unpacked.
#ifndef INSTALLER_BOOTSTRAP_RUN_SETUP_WIN_H_
#define INSTALLER_BOOTSTRAP_RUN_SETUP_WIN_H_

#include <windows.h>

#include "installer/bootstrap/configuration_win.h"
#include "installer/bootstrap/installer_util_win.h"

namespace bootstrap {

// Runs setup (or, for an empty setup path, the installed product's setup)
// with "--install-archive" and, when known, "--previous-version", then
// the installer's own arguments; waits for it without a time limit.
ExitResult RunSetup(const InstallerConfiguration& configuration, const wchar_t* archive_path,
                    const wchar_t* setup_path);

// Appends what follows the program name in `own_command_line`, unchanged;
// nothing when it does not fit.
void AppendInstallerArguments(const wchar_t* own_command_line, CommandLineBuffer* command_line);

// True when an argument after the program name is one of the switches that
// the installer itself gives setup, so that passing the arguments on would
// repeat or override it.
bool ArgumentsRepeatSetupSwitch(const InstallerConfiguration& configuration);

// CreateProcessW without a window and waits. Start failures give
// `not_found` or `path_not_found` (extra code: the program's attributes)
// or `other` (extra code: the error); a failed wait gives 107.
ExitResult RunProcessAndWait(const wchar_t* program, wchar_t* command_line, DWORD not_found,
                             DWORD path_not_found, DWORD other);

// Deletes one file or one empty folder in at most 100 attempts (each time
// the path is found still there is one), pausing between them while it is
// in use; after a mark for deletion or a cleared read-only attribute the
// next look follows at once.
bool DeleteWithRetry(const wchar_t* path, int* attempts);

void DeleteExtractedFiles(HMODULE module, const wchar_t* archive_path, const wchar_t* setup_path,
                          const wchar_t* work_folder);

BOOL CALLBACK OnCleanupResource(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR work_folder);

// Replaces the 100 ms pause between deletion attempts; returns the former.
using DeleteRetryWait = void (*)(void* context);
DeleteRetryWait SetDeleteRetryWaitHook(DeleteRetryWait wait, void* context);

}  // namespace bootstrap

#endif  // INSTALLER_BOOTSTRAP_RUN_SETUP_WIN_H_
