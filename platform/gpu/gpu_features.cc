/*
 * Defines the GPU feature switches with their default states, plus three helpers that ask
 * base::FeatureList for the current state on each call instead of caching it.
 */
#include "gpu/gpu_features.h"

namespace features {

BASE_FEATURE(kNoUndamagedOverlayPromotion,
             "NoUndamagedOverlayPromotion",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kDisableVideoOverlayIfMoving,
             "DisableVideoOverlayIfMoving",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kEnableDrDc, "EnableDrDc", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kUseGles2ForOopR, "UseGles2ForOopR", base::FEATURE_DISABLED_BY_DEFAULT);
// Enabled by default, so IsSLANTValidationEnabled() returns true unless the feature list overrides
// it.
BASE_FEATURE(kSLANTValidation, "SLANTValidation", base::FEATURE_ENABLED_BY_DEFAULT);

bool IsDrDcEnabled() {
  return base::FeatureList::IsEnabled(kEnableDrDc);
}

bool UseGles2ForOopR() {
  return base::FeatureList::IsEnabled(kUseGles2ForOopR);
}

bool IsSLANTValidationEnabled() {
  return base::FeatureList::IsEnabled(kSLANTValidation);
}

}  // namespace features
