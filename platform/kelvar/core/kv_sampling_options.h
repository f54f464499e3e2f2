#ifndef KELVAR_CORE_KV_SAMPLING_OPTIONS_H_
#define KELVAR_CORE_KV_SAMPLING_OPTIONS_H_

enum class KvFilterMode : int {
  kNearest = 0,
  kLinear = 1,
  kLast = kLinear,
};

enum class KvMipmapMode : int {
  kNone = 0,     // sample the base level only
  kNearest = 1,  // the nearest level
  kLinear = 2,   // blend the two nearest levels
  kLast = kLinear,
};

// Bicubic resampling with the Mitchell-Netravali parameters B and C.
struct KvCubicResampler {
  float B = 1.0f / 3;
  float C = 1.0f / 3;
  static constexpr KvCubicResampler Mitchell() { return {1.0f / 3, 1.0f / 3}; }
  static constexpr KvCubicResampler CatmullRom() { return {0.0f, 0.5f}; }
  bool operator==(const KvCubicResampler&) const = default;
};

// How an image is sampled when drawn. The raster engine samples the base
// level: mipmap modes are kept for callers but read as kNone, and cubic
// resampling draws with its own filter (a smooth filter on minification).
struct KvSamplingOptions {
  int maxAniso = 0;
  bool useCubic = false;
  KvCubicResampler cubic = {0, 0};
  KvFilterMode filter = KvFilterMode::kNearest;
  KvMipmapMode mipmap = KvMipmapMode::kNone;

  constexpr KvSamplingOptions() = default;
  constexpr explicit KvSamplingOptions(KvFilterMode fm, KvMipmapMode mm = KvMipmapMode::kNone)
      : filter(fm), mipmap(mm) {}
  constexpr explicit KvSamplingOptions(const KvCubicResampler& c) : useCubic(true), cubic(c) {}

  static constexpr KvSamplingOptions Aniso(int max_aniso) {
    KvSamplingOptions s(KvFilterMode::kLinear, KvMipmapMode::kLinear);
    s.maxAniso = max_aniso < 1 ? 1 : max_aniso;
    return s;
  }
  bool isAniso() const { return maxAniso != 0; }

  bool operator==(const KvSamplingOptions&) const = default;
};

#endif  // KELVAR_CORE_KV_SAMPLING_OPTIONS_H_
