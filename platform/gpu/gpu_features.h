#ifndef GPU_GPU_FEATURES_H_
#define GPU_GPU_FEATURES_H_

#include "base/feature_list.h"

namespace features {

// Overlay candidates without damage are not promoted to overlays.
BASE_DECLARE_FEATURE(kNoUndamagedOverlayPromotion);
// Clear video quads that move between frames are not put in overlays.
BASE_DECLARE_FEATURE(kDisableVideoOverlayIfMoving);
// The display compositor's GPU work runs on a thread of its own with its
// own shared context ("DrDc").
BASE_DECLARE_FEATURE(kEnableDrDc);
// The display compositor's context is GL ES 2 instead of 3.
BASE_DECLARE_FEATURE(kUseGles2ForOopR);
// Skipping GL validation is not allowed.
BASE_DECLARE_FEATURE(kSLANTValidation);

bool IsDrDcEnabled();
bool UseGles2ForOopR();
bool IsSLANTValidationEnabled();

}  // namespace features

#endif  // GPU_GPU_FEATURES_H_
