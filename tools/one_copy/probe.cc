// A minimal deliverable, built twice (ONE_COPY_PROBE names each copy's
// namespace) with the project's hidden visibility: it reaches the
// foundation's process-wide state only through the shared stand-in.
#include "base/debug/crash_logging.h"
#include "base/feature_list.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"

#if defined(_WIN32)
#define ONE_COPY_PROBE_EXPORT __declspec(dllexport)
#else
#define ONE_COPY_PROBE_EXPORT __attribute__((visibility("default")))
#endif

namespace ONE_COPY_PROBE {

BASE_FEATURE(kProbeFeature, "OneCopyProbe", base::FEATURE_DISABLED_BY_DEFAULT);

ONE_COPY_PROBE_EXPORT bool FeatureEnabled() {
  return base::FeatureList::IsEnabled(kProbeFeature);
}

ONE_COPY_PROBE_EXPORT void RecordSample(int sample) {
  base::UmaHistogramExactLinear("OneCopy.Probe", sample, 10);
}

ONE_COPY_PROBE_EXPORT void SetCrashKey(const char* value) {
  static base::debug::CrashKeyString* key =
      base::debug::AllocateCrashKeyString("one_copy_probe", base::debug::CrashKeySize::Size32);
  base::debug::SetCrashKeyString(key, value);
}

ONE_COPY_PROBE_EXPORT void LogError(const char* text) {
  LOG(ERROR) << text;
}

ONE_COPY_PROBE_EXPORT bool VerboseLoggingOn() {
  return VLOG_IS_ON(1);
}

}  // namespace ONE_COPY_PROBE
