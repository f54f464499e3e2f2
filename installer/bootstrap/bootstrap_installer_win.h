// The bootstrap installer's main flow: configuration, work folder,
// unpacking, setup, clean-up. The exit code is the program's only output.
#ifndef INSTALLER_BOOTSTRAP_BOOTSTRAP_INSTALLER_WIN_H_
#define INSTALLER_BOOTSTRAP_BOOTSTRAP_INSTALLER_WIN_H_

#include <windows.h>

#include "installer/bootstrap/installer_util_win.h"

namespace bootstrap {

ExitResult RunBootstrapInstaller(HMODULE module);

}  // namespace bootstrap

#endif  // INSTALLER_BOOTSTRAP_BOOTSTRAP_INSTALLER_WIN_H_
