#ifndef GPU_GPU_FEATURES_H_
#define GPU_GPU_FEATURES_H_

#include "base/feature_list.h"

namespace features {

// Overlay candidates without damage are not promoted to overlays.
BASE_DECLARE_FEATURE(kNoUndamagedOverlayPromotion);
// Clear video quads that move between frames are not put in overlays.
BASE_DECLARE_FEATURE(kDisableVideoOverlayIfMoving);

}  // namespace features

#endif  // GPU_GPU_FEATURES_H_
