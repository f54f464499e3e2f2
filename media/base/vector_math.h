#ifndef MEDIA_BASE_VECTOR_MATH_H_
#define MEDIA_BASE_VECTOR_MATH_H_

#include <utility>

#include "media/base/media_export.h"

namespace media {
namespace vector_math {

// dest[i] += src[i] * scale.
MEDIA_EXPORT void FMAC(const float src[], float scale, int len, float dest[]);
// dest[i] = src[i] * scale.
MEDIA_EXPORT void FMUL(const float src[], float scale, int len, float dest[]);
// The exponentially weighted mean of src[i]^2 starting from
// `initial_value` (each sample weighing `smoothing_factor`), and the largest
// src[i]^2. A non-finite mean is returned as it is; callers test it.
MEDIA_EXPORT std::pair<float, float> EWMAAndMaxPower(float initial_value,
                                                     const float src[],
                                                     int len,
                                                     float smoothing_factor);

}  // namespace vector_math
}  // namespace media

#endif  // MEDIA_BASE_VECTOR_MATH_H_
