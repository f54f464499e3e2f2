#include "media/base/vector_math.h"

#include <algorithm>

#if defined(__SSE2__) || defined(_M_X64)
#define MEDIA_VECTOR_SSE 1
#include <emmintrin.h>
#endif

namespace media {
namespace vector_math {

namespace {

// Four lanes at a time (SSE2 is the x86-64 baseline), then the tail.
void FmacDistinct(const float* __restrict src, float scale, int len, float* __restrict dest) {
  int i = 0;
#if defined(MEDIA_VECTOR_SSE)
  const __m128 m_scale = _mm_set_ps1(scale);
  for (; i + 8 <= len; i += 8) {
    const __m128 a = _mm_add_ps(_mm_loadu_ps(dest + i), _mm_mul_ps(_mm_loadu_ps(src + i), m_scale));
    const __m128 b =
        _mm_add_ps(_mm_loadu_ps(dest + i + 4), _mm_mul_ps(_mm_loadu_ps(src + i + 4), m_scale));
    _mm_storeu_ps(dest + i, a);
    _mm_storeu_ps(dest + i + 4, b);
  }
#endif
  for (; i < len; ++i)
    dest[i] += src[i] * scale;
}

void FmulDistinct(const float* __restrict src, float scale, int len, float* __restrict dest) {
  int i = 0;
#if defined(MEDIA_VECTOR_SSE)
  const __m128 m_scale = _mm_set_ps1(scale);
  for (; i + 8 <= len; i += 8) {
    _mm_storeu_ps(dest + i, _mm_mul_ps(_mm_loadu_ps(src + i), m_scale));
    _mm_storeu_ps(dest + i + 4, _mm_mul_ps(_mm_loadu_ps(src + i + 4), m_scale));
  }
#endif
  for (; i < len; ++i)
    dest[i] = src[i] * scale;
}

}  // namespace

void FMAC(const float src[], float scale, int len, float dest[]) {
  if (src == dest) {
    for (int i = 0; i < len; ++i)
      dest[i] += dest[i] * scale;
    return;
  }
  FmacDistinct(src, scale, len, dest);
}

void FMUL(const float src[], float scale, int len, float dest[]) {
  if (src == dest) {
    for (int i = 0; i < len; ++i)
      dest[i] *= scale;
    return;
  }
  FmulDistinct(src, scale, len, dest);
}

std::pair<float, float> EWMAAndMaxPower(float initial_value,
                                        const float src[],
                                        int len,
                                        float smoothing_factor) {
  float average = initial_value;
  float max_power = 0.0f;
  for (int i = 0; i < len; ++i) {
    const float power = src[i] * src[i];
    average += smoothing_factor * (power - average);
    max_power = std::max(max_power, power);
  }
  return {average, max_power};
}

}  // namespace vector_math
}  // namespace media
