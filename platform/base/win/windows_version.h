// The running Windows version (Windows only).

#ifndef BASE_WIN_WINDOWS_VERSION_H_
#define BASE_WIN_WINDOWS_VERSION_H_

#include "base/base_export.h"

namespace base::win {

// Ordered, so callers can write GetVersion() >= Version::WIN10.
enum class Version {
  PRE_XP = 0,
  XP,
  SERVER_2003,
  VISTA,
  WIN7,
  WIN8,
  WIN8_1,
  WIN10,
  WIN11,
  WIN_LAST,
};

struct VersionNumber {
  unsigned major = 0;
  unsigned minor = 0;
  unsigned build = 0;
};

// As the kernel reports it (RtlGetVersion), not subject to compatibility
// shims; all zero when it cannot be read.
BASE_EXPORT VersionNumber GetVersionNumber();
BASE_EXPORT Version GetVersion();
// The release a major.minor.build triple names.
BASE_EXPORT Version MajorMinorBuildToVersion(unsigned major, unsigned minor, unsigned build);

}  // namespace base::win

#endif  // BASE_WIN_WINDOWS_VERSION_H_
