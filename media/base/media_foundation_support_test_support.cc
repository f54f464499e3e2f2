/*
 * Saves the current override and its flag before replacing them, so nested scopes, ended in
 * reverse order, restore the outer version.
 */
#include "media/base/media_foundation_support.h"

namespace media {

ScopedWindowsVersionForTesting::ScopedWindowsVersionForTesting(int version_value)
    : previous_(internal::WindowsVersionOverride()),
      had_previous_(internal::WindowsVersionOverridden()) {
  internal::SetWindowsVersionOverride(true, version_value);
}

ScopedWindowsVersionForTesting::~ScopedWindowsVersionForTesting() {
  internal::SetWindowsVersionOverride(had_previous_, previous_);
}

}  // namespace media
