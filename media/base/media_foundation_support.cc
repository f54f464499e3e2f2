/*
 * Decides whether system media playback may be used from a version number and a feature switch.
 * The version comes from the override when one is set, otherwise from the system, and both public
 * queries share one check.
 */
#include "media/base/media_foundation_support.h"

#include <atomic>

#include "base/feature_list.h"
#include "media/base/media_switches.h"

#if defined(_WIN32)
#include "base/win/windows_version.h"
#endif

namespace media {

namespace {

// Windows 10 version 1703 in the foundation's version enumeration: the
// playback needs a later release.
constexpr int kMinimumVersionValueExclusive = 10;
#if defined(_WIN32)
// Stops the build if the enumeration is renumbered and the literal no longer matches.
static_assert(static_cast<int>(base::win::Version::WIN10_1703) == kMinimumVersionValueExclusive);
#endif

std::atomic<bool> g_version_overridden{false};
std::atomic<int> g_version_override{0};

}  // namespace

namespace internal {

bool WindowsVersionOverridden() {
  return g_version_overridden.load();
}

int WindowsVersionOverride() {
  return g_version_override.load();
}

void SetWindowsVersionOverride(bool overridden, int version_value) {
  // The value is stored before the flag, so a reader that sees an override switched on also finds
  // its version.
  g_version_override = version_value;
  g_version_overridden = overridden;
}

}  // namespace internal

namespace {

int GetWindowsVersionValue() {
  if (g_version_overridden.load())
    return g_version_override.load();
#if defined(_WIN32)
  return static_cast<int>(base::win::GetVersion());
#else
  return 0;
#endif
}

}  // namespace

bool SupportMediaFoundationClearPlayback() {
  // Version 10 itself fails and 11 passes; on failure the feature is not looked up.
  return GetWindowsVersionValue() > kMinimumVersionValueExclusive &&
         base::FeatureList::IsEnabled(kMediaFoundationClearPlayback);
}

bool SupportMediaFoundationPlayback() {
  return SupportMediaFoundationClearPlayback();
}

}  // namespace media
