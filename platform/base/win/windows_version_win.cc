/*
 * Asks the kernel for its version number and maps it to a Version. GetVersion passes what
 * GetVersionNumber read through MajorMinorBuildToVersion, which depends on its arguments alone and
 * so can be tested with made-up numbers. A failed read yields zeros, which map to PRE_XP.
 */
#include "base/win/windows_version.h"

#include <windows.h>

namespace base::win {

namespace {

using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);

}  // namespace

VersionNumber GetVersionNumber() {
  OSVERSIONINFOW info = {};
  // RtlGetVersion reads this field to learn which structure it was given, so it is set before the
  // call.
  info.dwOSVersionInfoSize = sizeof(info);
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const auto rtl_get_version = ntdll ? reinterpret_cast<RtlGetVersionFunction>(
                                           reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                                     : nullptr;
  // Zero is STATUS_SUCCESS.
  if (!rtl_get_version || rtl_get_version(&info) != 0)
    return {};
  return {info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
}

Version MajorMinorBuildToVersion(unsigned major, unsigned minor, unsigned build) {
  if (major >= 11)
    return Version::WIN_LAST;
  if (major == 10) {
    // The newest release whose first build is not above `build`; builds
    // before the first release are taken as it.
    Version version = Version::WIN10;
    // Relies on kReleaseBuilds being in ascending order, since the last match wins: build 17000
    // passes 16299 but not 17134, giving WIN10_1709.
    for (const ReleaseBuild& release : kReleaseBuilds) {
      if (build >= release.build)
        version = release.version;
    }
    return version;
  }
  if (major == 6) {
    switch (minor) {
      case 0:
        return Version::VISTA;
      case 1:
        return Version::WIN7;
      case 2:
        return Version::WIN8;
      default:
        return Version::WIN8_1;
    }
  }
  if (major == 5)
    return minor >= 2 ? Version::SERVER_2003 : (minor == 1 ? Version::XP : Version::PRE_XP);
  // Only majors 7 to 9 get this far.
  if (major > 6)
    return Version::WIN_LAST;
  return Version::PRE_XP;
}

Version GetVersion() {
  const VersionNumber number = GetVersionNumber();
  return MajorMinorBuildToVersion(number.major, number.minor, number.build);
}

}  // namespace base::win
