#ifndef KELVAR_CORE_KV_YUV_COLOR_SPACE_H_
#define KELVAR_CORE_KV_YUV_COLOR_SPACE_H_

// Matrix and range of YUV encodings. The values are fixed. The encodings
// of more than 8 bits read their samples from 16-bit planes, high-aligned
// (a 10-bit sample v is stored as v << 6).
enum KvYUVColorSpace : int {
  kJPEG_Full_KvYUVColorSpace = 0,
  kRec601_Limited_KvYUVColorSpace = 1,
  kRec709_Full_KvYUVColorSpace = 2,
  kRec709_Limited_KvYUVColorSpace = 3,
  kBT2020_8bit_Full_KvYUVColorSpace = 4,
  kBT2020_8bit_Limited_KvYUVColorSpace = 5,
  kBT2020_10bit_Full_KvYUVColorSpace = 6,
  kBT2020_10bit_Limited_KvYUVColorSpace = 7,
  kBT2020_12bit_Full_KvYUVColorSpace = 8,
  kBT2020_12bit_Limited_KvYUVColorSpace = 9,
  kIdentity_KvYUVColorSpace = 10,  // the planes carry R, G, B unchanged
  kRec601_10bit_Full_KvYUVColorSpace = 11,
  kRec601_10bit_Limited_KvYUVColorSpace = 12,
  kRec709_10bit_Full_KvYUVColorSpace = 13,
  kRec709_10bit_Limited_KvYUVColorSpace = 14,
  kLastEnum_KvYUVColorSpace = kRec709_10bit_Limited_KvYUVColorSpace,

  kJPEG_KvYUVColorSpace = kJPEG_Full_KvYUVColorSpace,
  kRec601_KvYUVColorSpace = kRec601_Limited_KvYUVColorSpace,
  kRec709_KvYUVColorSpace = kRec709_Limited_KvYUVColorSpace,
};

#endif  // KELVAR_CORE_KV_YUV_COLOR_SPACE_H_
