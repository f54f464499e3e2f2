#ifndef MEDIA_BASE_MEDIA_FOUNDATION_SUPPORT_H_
#define MEDIA_BASE_MEDIA_FOUNDATION_SUPPORT_H_

#include "media/base/media_export.h"

namespace media {

// Whether playback through the system media engine may be used: the
// Windows version value (in the foundation library's numbering) is above 10
// and the feature "MediaFoundationClearPlayback" is enabled. The version is
// read on every call; off Windows it reads as 0.
MEDIA_EXPORT bool SupportMediaFoundationClearPlayback();
// The same answer.
MEDIA_EXPORT bool SupportMediaFoundationPlayback();

namespace internal {
// The version that the playback checks read in place of the system's, which
// ScopedWindowsVersionForTesting sets; not exported.
bool WindowsVersionOverridden();
int WindowsVersionOverride();
void SetWindowsVersionOverride(bool overridden, int version_value);
}  // namespace internal

// Replaces the version reader for the scope (tests on every platform).
class MEDIA_EXPORT ScopedWindowsVersionForTesting {
 public:
  explicit ScopedWindowsVersionForTesting(int version_value);
  ScopedWindowsVersionForTesting(const ScopedWindowsVersionForTesting&) = delete;
  ScopedWindowsVersionForTesting& operator=(const ScopedWindowsVersionForTesting&) = delete;
  ~ScopedWindowsVersionForTesting();

 private:
  const int previous_;
  const bool had_previous_;
};

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_FOUNDATION_SUPPORT_H_
