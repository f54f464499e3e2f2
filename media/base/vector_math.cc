#include "media/base/vector_math.h"

#include <algorithm>

namespace media {
namespace vector_math {

void FMAC(const float src[], float scale, int len, float dest[]) {
  for (int i = 0; i < len; ++i)
    dest[i] += src[i] * scale;
}

void FMUL(const float src[], float scale, int len, float dest[]) {
  for (int i = 0; i < len; ++i)
    dest[i] = src[i] * scale;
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
