#ifndef ZELL_COMMON_FEATURES_H_
#define ZELL_COMMON_FEATURES_H_

#include <optional>
#include <string>

#include "base/feature_list.h"

// Switches of the compositor, with test overrides through base::FeatureList.
namespace features {

// Surfaces of evicted frame sinks are collected at once, not at the next
// draw.
BASE_DECLARE_FEATURE(kEagerSurfaceGarbageCollection);
// Throttled sinks get begin frames and feedback at the throttled interval.
BASE_DECLARE_FEATURE(kOverrideThrottledFrameRateParams);
// The video detector counts only frames that hold video.
BASE_DECLARE_FEATURE(kVideoDetectorIgnoreNonVideos);
// A non-root render pass without damage may keep its last content.
BASE_DECLARE_FEATURE(kAllowUndamagedNonrootRenderPassToSkip);
// The platform draws delegated ink trails where it can.
BASE_DECLARE_FEATURE(kUsePlatformDelegatedInk);
// Client compositors drop unlocked frames periodically and under pressure.
BASE_DECLARE_FEATURE(kAggressiveFrameCulling);

bool ShouldOverrideThrottledFrameRateParams();
bool ShouldVideoDetectorIgnoreNonVideoFrames();
bool ShouldUsePlatformDelegatedInk();

// Display scheduling: the display's draw deadline (ForDraw) or the clients'
// begin-frame deadline offset (ForClients) comes from a percentile of the
// display's measured draw times. Each feature's "percentile" parameter
// (default 90) is the answer while the feature is on; none while it is off.
BASE_DECLARE_FEATURE(kDynamicSchedulerForDraw);
BASE_DECLARE_FEATURE(kDynamicSchedulerForClients);
std::optional<double> IsDynamicSchedulerEnabledForDraw();
std::optional<double> IsDynamicSchedulerEnabledForClients();
// Displays that can set their presentation duration follow the frame rate
// their content prefers.
BASE_DECLARE_FEATURE(kUseSetPresentDuration);
bool ShouldUseSetPresentDuration();
// The extra readback pass of a display is added for tests as well.
BASE_DECLARE_FEATURE(kWebViewVulkanIntermediateBuffer);

// Names of the ink point predictors.
inline constexpr char kPredictorKalman[] = "kalman";
inline constexpr char kPredictorLinearResampling[] = "linear_resampling";
inline constexpr char kPredictorLinear1[] = "linear_first";
inline constexpr char kPredictorLinear2[] = "linear_second";
inline constexpr char kPredictorLsq[] = "lsq";

// Ink point prediction: kDrawPredictedInkPoint's "predictor" parameter names
// the predictor kind (Kalman by default) and its "experiment" parameter (0 to
// 3) the experiment whose predicted points are drawn.
BASE_DECLARE_FEATURE(kDrawPredictedInkPoint);
std::string InkPredictor();
// The drawn experiment while kDrawPredictedInkPoint is on and its
// "experiment" parameter is within 0 to 3; none otherwise.
std::optional<int> ShouldDrawPredictedInkPoints();

}  // namespace features

#endif  // ZELL_COMMON_FEATURES_H_
