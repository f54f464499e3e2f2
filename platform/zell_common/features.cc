#include "zell_common/features.h"

#include "base/metrics/field_trial_params.h"

namespace features {

BASE_FEATURE(kEagerSurfaceGarbageCollection,
             "EagerSurfaceGarbageCollection",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kOverrideThrottledFrameRateParams,
             "OverrideThrottledFrameRateParams",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kVideoDetectorIgnoreNonVideos,
             "VideoDetectorIgnoreNonVideos",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kAllowUndamagedNonrootRenderPassToSkip,
             "AllowUndamagedNonrootRenderPassToSkip",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kUsePlatformDelegatedInk, "UsePlatformDelegatedInk", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kAggressiveFrameCulling, "AggressiveFrameCulling", base::FEATURE_DISABLED_BY_DEFAULT);

bool ShouldOverrideThrottledFrameRateParams() {
  return base::FeatureList::IsEnabled(kOverrideThrottledFrameRateParams);
}

bool ShouldVideoDetectorIgnoreNonVideoFrames() {
  return base::FeatureList::IsEnabled(kVideoDetectorIgnoreNonVideos);
}

bool ShouldUsePlatformDelegatedInk() {
  return base::FeatureList::IsEnabled(kUsePlatformDelegatedInk);
}

BASE_FEATURE(kDynamicSchedulerForDraw, "DynamicSchedulerForDraw", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kDynamicSchedulerForClients,
             "DynamicSchedulerForClients",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kUseSetPresentDuration, "UseSetPresentDuration", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kWebViewVulkanIntermediateBuffer,
             "WebViewVulkanIntermediateBuffer",
             base::FEATURE_DISABLED_BY_DEFAULT);

namespace {

std::optional<double> DynamicSchedulerPercentile(const base::Feature& feature) {
  if (!base::FeatureList::IsEnabled(feature))
    return std::nullopt;
  return base::GetFieldTrialParamByFeatureAsDouble(feature, "percentile", 90.0);
}

}  // namespace

std::optional<double> IsDynamicSchedulerEnabledForDraw() {
  return DynamicSchedulerPercentile(kDynamicSchedulerForDraw);
}

std::optional<double> IsDynamicSchedulerEnabledForClients() {
  return DynamicSchedulerPercentile(kDynamicSchedulerForClients);
}

bool ShouldUseSetPresentDuration() {
  return base::FeatureList::IsEnabled(kUseSetPresentDuration);
}

}  // namespace features
