#ifndef MEDIA_BASE_TEST_FRAME_QUALITY_H_
#define MEDIA_BASE_TEST_FRAME_QUALITY_H_

// Float references and PSNR for checking scaled planes, shared by the tests
// and benchmarks of the frame converter.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace media::test {

// Exact area average of a `sw` x `sh` float plane onto `dw` x `dh`: each
// destination sample is the mean of the source area it covers.
inline std::vector<double> AreaAverage(const std::vector<double>& src,
                                       int sw,
                                       int sh,
                                       int dw,
                                       int dh) {
  std::vector<double> out(static_cast<size_t>(dw) * dh);
  const double fx = static_cast<double>(sw) / dw, fy = static_cast<double>(sh) / dh;
  for (int y = 0; y < dh; ++y) {
    const double y0 = y * fy, y1 = (y + 1) * fy;
    for (int x = 0; x < dw; ++x) {
      const double x0 = x * fx, x1 = (x + 1) * fx;
      double sum = 0;
      for (int sy = static_cast<int>(y0); sy < std::ceil(y1) && sy < sh; ++sy) {
        const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
        for (int sx = static_cast<int>(x0); sx < std::ceil(x1) && sx < sw; ++sx) {
          const double wx = std::min<double>(sx + 1, x1) - std::max<double>(sx, x0);
          sum += wx * wy * src[static_cast<size_t>(sy) * sw + sx];
        }
      }
      out[static_cast<size_t>(y) * dw + x] = sum / ((x1 - x0) * (y1 - y0));
    }
  }
  return out;
}

// PSNR in dB of `w` x `h` samples of a plane (every `step`th byte of a row)
// against `reference`; 99 for an exact match.
inline double Psnr(const std::vector<double>& reference,
                   const uint8_t* plane,
                   int stride,
                   int w,
                   int h,
                   int step = 1) {
  double squared = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double d = reference[static_cast<size_t>(y) * w + x] -
                       plane[static_cast<int64_t>(y) * stride + x * step];
      squared += d * d;
    }
  }
  const double mse = squared / (static_cast<double>(w) * h);
  return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// A smooth picture with some detail, the same for every plane shape.
inline double Pattern(int x, int y, int w, int h, int channel) {
  const double u = static_cast<double>(x) / w, v = static_cast<double>(y) / h;
  return 128 + 90 * std::sin(6.0 * u + 2.0 * channel) * std::cos(5.0 * v - channel) +
         20 * std::sin(40.0 * u * v);
}

inline std::vector<double> PlaneOfPattern(int w, int h, int channel) {
  std::vector<double> plane(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      plane[static_cast<size_t>(y) * w + x] = std::round(Pattern(x, y, w, h, channel));
  return plane;
}

inline void WritePlane(const std::vector<double>& plane,
                       uint8_t* dst,
                       int stride,
                       int w,
                       int h,
                       int step = 1) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      dst[static_cast<int64_t>(y) * stride + x * step] =
          static_cast<uint8_t>(plane[static_cast<size_t>(y) * w + x]);
}

}  // namespace media::test

#endif  // MEDIA_BASE_TEST_FRAME_QUALITY_H_
