/*
 * Defines the compositor's feature switches and the functions that turn their state into answers
 * for callers. Plain switches are read as a bool, while the dynamic scheduler and ink prediction
 * answer with an optional, so one call tells both whether the feature is on and which value
 * applies. Nothing is kept between calls: base::FeatureList is asked again, so an override in a
 * test shows at the next call.
 */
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

// The feature is tested before its parameter, so that an off feature gives none and not the
// default 90. While it is on, a "percentile" of "75" gives 75.0, and a missing or unparsable one
// gives 90.0.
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

BASE_FEATURE(kDrawPredictedInkPoint, "DrawPredictedInkPoint", base::FEATURE_DISABLED_BY_DEFAULT);

// Answers Kalman while prediction is off, so the name alone does not tell whether points are
// drawn; ShouldDrawPredictedInkPoints() does. The parameter's text is returned as it stands,
// without a match against the kPredictor names.
std::string InkPredictor() {
  if (!base::FeatureList::IsEnabled(kDrawPredictedInkPoint))
    return kPredictorKalman;
  return base::FeatureParam<std::string>(&kDrawPredictedInkPoint, "predictor", kPredictorKalman)
      .Get();
}

std::optional<int> ShouldDrawPredictedInkPoints() {
  if (!base::FeatureList::IsEnabled(kDrawPredictedInkPoint))
    return std::nullopt;
  const int experiment = base::FeatureParam<int>(&kDrawPredictedInkPoint, "experiment", 1).Get();
  // Out-of-range numbers are not clamped: 4 or -1 gives none, as if the feature were off. 0 is a
  // real experiment and differs from none.
  if (experiment < 0 || experiment > 3)
    return std::nullopt;
  return experiment;
}

}  // namespace features
