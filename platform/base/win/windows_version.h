// The running Windows version (Windows only).

#ifndef BASE_WIN_WINDOWS_VERSION_H_
#define BASE_WIN_WINDOWS_VERSION_H_

#include "base/base_export.h"

namespace base::win {

// Ordered, so callers can write GetVersion() >= Version::WIN10_1709. Each
// feature release of Windows 10 and 11 has its own value (its first build
// in the comment); a build between two releases (a preview) counts as the
// older one.
enum class Version {
  PRE_XP = 0,
  XP = 1,
  SERVER_2003 = 2,
  VISTA = 3,
  WIN7 = 4,
  WIN8 = 5,
  WIN8_1 = 6,
  WIN10 = 7,          // 1507, build 10240
  WIN10_1511 = 8,     // 10586
  WIN10_1607 = 9,     // 14393
  WIN10_1703 = 10,    // 15063
  WIN10_1709 = 11,    // 16299
  WIN10_1803 = 12,    // 17134
  WIN10_1809 = 13,    // 17763
  WIN10_1903 = 14,    // 18362
  WIN10_1909 = 15,    // 18363
  WIN10_2004 = 16,    // 19041
  WIN10_20H2 = 17,    // 19042
  WIN10_21H1 = 18,    // 19043
  WIN10_21H2 = 19,    // 19044
  WIN10_22H2 = 20,    // 19045
  WIN11 = 21,         // 21H2, build 22000
  WIN11_22H2 = 22,    // 22621
  WIN11_23H2 = 23,    // 22631
  WIN11_24H2 = 24,    // 26100
  WIN_LAST = 25,      // a major version above 10
};

// The first build of each feature release from Version::WIN10 on, in order.
struct ReleaseBuild {
  Version version;
  unsigned build;
};
inline constexpr ReleaseBuild kReleaseBuilds[] = {
    {Version::WIN10, 10240},      {Version::WIN10_1511, 10586}, {Version::WIN10_1607, 14393},
    {Version::WIN10_1703, 15063}, {Version::WIN10_1709, 16299}, {Version::WIN10_1803, 17134},
    {Version::WIN10_1809, 17763}, {Version::WIN10_1903, 18362}, {Version::WIN10_1909, 18363},
    {Version::WIN10_2004, 19041}, {Version::WIN10_20H2, 19042}, {Version::WIN10_21H1, 19043},
    {Version::WIN10_21H2, 19044}, {Version::WIN10_22H2, 19045}, {Version::WIN11, 22000},
    {Version::WIN11_22H2, 22621}, {Version::WIN11_23H2, 22631}, {Version::WIN11_24H2, 26100},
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
