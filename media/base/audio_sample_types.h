#ifndef MEDIA_BASE_AUDIO_SAMPLE_TYPES_H_
#define MEDIA_BASE_AUDIO_SAMPLE_TYPES_H_

#include <algorithm>
#include <cstdint>

namespace media {

// Integer and float samples to float in [-1, 1]. Unsigned 8-bit and signed
// 16-bit scale the negative and positive halves separately so that both
// extremes reach exactly -1 and 1.
inline float U8ToFloat(uint8_t v) {
  const int centred = static_cast<int>(v) - 128;
  return v < 128 ? static_cast<float>(centred) * (1.0f / 128.0f)
                 : static_cast<float>(centred) * (1.0f / 127.0f);
}

inline float S16ToFloat(int16_t v) {
  return v < 0 ? static_cast<float>(v) * (1.0f / 32768.0f)
               : static_cast<float>(v) * (1.0f / 32767.0f);
}

inline float S32ToFloat(int32_t v) {
  return static_cast<float>(v) * (1.0f / 2147483648.0f);
}

inline float ClampedFloat(float v) {
  return std::clamp(v, -1.0f, 1.0f);
}

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_SAMPLE_TYPES_H_
