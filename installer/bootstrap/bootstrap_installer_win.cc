#include "installer/bootstrap/bootstrap_installer_win.h"

#include "installer/bootstrap/configuration_win.h"
#include "installer/bootstrap/run_setup_win.h"
#include "installer/bootstrap/unpack_win.h"

namespace bootstrap {

ExitResult RunBootstrapInstaller(HMODULE module) {
  InstallerConfiguration configuration;
  if (!configuration.Initialize(module))
    return {101, GetLastError()};
  if (configuration.has_refused_switch())
    return {118, 0};

  // Left as it is when no base folder for the work folder can be had.
  ExitResult result = {109, 0};
  PathBuffer work_folder;
  if (!CreateWorkDirectory(module, &work_folder, &result))
    return result;

  PathBuffer archive_path;
  PathBuffer setup_path;
  result = UnpackBinaryResources(configuration, module, work_folder.text, &archive_path,
                                 &setup_path);
  SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
  if (result.exit_code == 0)
    result = RunSetup(configuration, archive_path.text, setup_path.text);
  if (configuration.should_delete_extracted_files())
    DeleteExtractedFiles(module, archive_path.text, setup_path.text, work_folder.text);
  return result;
}

}  // namespace bootstrap
