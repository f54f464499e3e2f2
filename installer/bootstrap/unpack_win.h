// The protected work folder and the unpacking of the program's own
// resources: "B7" (the archive, or a patch for the installed setup), "BL"
// (the cabinet-compressed setup) and "BN" (plain files).
#ifndef INSTALLER_BOOTSTRAP_UNPACK_WIN_H_
#define INSTALLER_BOOTSTRAP_UNPACK_WIN_H_

#include <windows.h>

#include "installer/bootstrap/configuration_win.h"
#include "installer/bootstrap/installer_util_win.h"

namespace bootstrap {

// "QVX_" + five hex digits + ".tmp\" under the temporary folder, else
// beside the program. On failure `result` holds the cause (or is left as
// passed in when no base folder can be had).
bool CreateWorkDirectory(HMODULE module, PathBuffer* work_folder, ExitResult* result);
bool CreateWorkSubdirectory(const wchar_t* parent, PathBuffer* work_folder, ExitResult* result);
// A protected DACL for Administrators, LocalSystem, CREATOR OWNER and the
// token's owner; no descriptor (and true) on volumes without persistent
// access lists. Release with LocalFree.
bool MakeWorkDirSecurityAttributes(const wchar_t* parent, PSECURITY_DESCRIPTOR* descriptor);
bool VolumeKeepsAcls(const wchar_t* path);
// The work folder's access list in SDDL, for the given owner SID text.
bool BuildWorkDirSddl(const wchar_t* owner_sid, FixedBuffer<300>* sddl);
bool GetCurrentOwnerSidString(wchar_t** sid);

ExitResult UnpackBinaryResources(const InstallerConfiguration& configuration, HMODULE module,
                                 const wchar_t* work_folder, PathBuffer* archive_path,
                                 PathBuffer* setup_path);

// Writes the resource's bytes; no partial file stays on failure, and the
// Windows error is left for GetLastError.
bool WriteResourceToFile(HMODULE module, HRSRC resource, const wchar_t* path);
// Expands the first file of a cabinet to `destination`, with cabinet.dll
// from the system folder.
bool ExpandCabinetResource(const wchar_t* cabinet_path, const wchar_t* destination);

}  // namespace bootstrap

#endif  // INSTALLER_BOOTSTRAP_UNPACK_WIN_H_
