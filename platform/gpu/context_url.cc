/*
 * Records the active page URL under a crash key that is allocated once, on the first call.
 */
#include "gpu/context_url.h"

#include "base/debug/crash_logging.h"

namespace gpu {

// static
void ContextUrl::SetActiveUrl(std::string_view url) {
  static base::debug::CrashKeyString* const kUrl =
      base::debug::AllocateCrashKeyString("url-chunk", base::debug::CrashKeySize::Size256);
  base::debug::SetCrashKeyString(kUrl, url);
}

}  // namespace gpu
