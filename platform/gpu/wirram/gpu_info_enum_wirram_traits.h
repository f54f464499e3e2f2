#ifndef GPU_WIRRAM_GPU_INFO_ENUM_WIRRAM_TRAITS_H_
#define GPU_WIRRAM_GPU_INFO_ENUM_WIRRAM_TRAITS_H_

#include "gpu/gpu_feature_info.h"
#include "gpu/gpu_info.h"
#include "gpu/memory_tracking.h"
#include "platform/gpu/wirram/gpu_feature_info.wirram-shared.h"
#include "platform/gpu/wirram/gpu_preference.wirram-shared.h"
#include "platform/gpu/wirram/memory_stats.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Same numbers on both sides; an in-memory value the wire does not know is
// written as `kFallback`, a wire value outside 0 to kLast is refused.
template <typename Wire, typename Cpp, int kLast, int kFallback>
struct FallbackEnumTraits {
  static Wire ToWirram(Cpp value) {
    const int v = static_cast<int>(value);
    return static_cast<Wire>(v >= 0 && v <= kLast ? v : kFallback);
  }
  static bool FromWirram(Wire input, Cpp* out) {
    const int v = static_cast<int>(input);
    if (v < 0 || v > kLast)
      return false;
    *out = static_cast<Cpp>(v);
    return true;
  }
};

// Unknown preferences travel as kDefault.
template <>
struct EnumTraits<gl::wirram::GpuPreference, gl::GpuPreference>
    : FallbackEnumTraits<gl::wirram::GpuPreference, gl::GpuPreference, 3, 1> {};

// Unknown allocation sources travel as UNKNOWN, the catch-all.
template <>
struct EnumTraits<gpu::wirram::GpuPeakMemoryAllocationSource, gpu::GpuPeakMemoryAllocationSource>
    : FallbackEnumTraits<gpu::wirram::GpuPeakMemoryAllocationSource,
                         gpu::GpuPeakMemoryAllocationSource,
                         4,
                         0> {};

// Statuses 0 to 4 travel as they are, any other as Max (5), which the wire
// knows too.
template <>
struct EnumTraits<gpu::wirram::GpuFeatureStatus, gpu::GpuFeatureStatus> {
  static gpu::wirram::GpuFeatureStatus ToWirram(gpu::GpuFeatureStatus status) {
    const int v = static_cast<int>(status);
    return static_cast<gpu::wirram::GpuFeatureStatus>(
        v >= 0 && v < gpu::kGpuFeatureStatusMax ? v : gpu::kGpuFeatureStatusMax);
  }
  static bool FromWirram(gpu::wirram::GpuFeatureStatus input, gpu::GpuFeatureStatus* out) {
    const int v = static_cast<int>(input);
    if (v < 0 || v > gpu::kGpuFeatureStatusMax)
      return false;
    *out = static_cast<gpu::GpuFeatureStatus>(v);
    return true;
  }
};

}  // namespace wirra

#endif  // GPU_WIRRAM_GPU_INFO_ENUM_WIRRAM_TRAITS_H_
