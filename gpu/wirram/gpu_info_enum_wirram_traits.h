/*
 * Converts GPU preferences, peak-memory sources and feature statuses between the library's enums
 * and the wire's, keeping the number. Writers fold an unknown number into a fallback, so that
 * sending cannot fail, while the readers written out here refuse one and return false. The struct
 * traits for the GPU and feature records get these conversions by including this header.
 */
#ifndef GPU_WIRRAM_GPU_INFO_ENUM_WIRRAM_TRAITS_H_
#define GPU_WIRRAM_GPU_INFO_ENUM_WIRRAM_TRAITS_H_

#include "gpu/gpu_feature_info.h"
#include "gpu/gpu_info.h"
#include "gpu/memory_tracking.h"
#include "gpu/wirram/gpu_feature_info.wirram-shared.h"
#include "gpu/wirram/gpu_preference.wirram-shared.h"
#include "gpu/wirram/memory_stats.wirram-shared.h"
#include "ui/gfx/wirram/gfx_enum_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Unknown preferences travel as kDefault; the wire knows 0 to 3.
template <>
struct EnumTraits<gl::wirram::GpuPreference, gl::GpuPreference> {
  static gl::wirram::GpuPreference ToWirram(gl::GpuPreference preference) {
    const int v = static_cast<int>(preference);
    // With a maximum of 3, a 2 stays 2, while 4 or -1 becomes kDefault; without the lower bound a
    // negative number would be cast through.
    return v >= 0 && v <= static_cast<int>(gl::GpuPreference::kMaxValue)
               ? static_cast<gl::wirram::GpuPreference>(v)
               : gl::wirram::GpuPreference::kDefault;
  }
  static bool FromWirram(gl::wirram::GpuPreference input, gl::GpuPreference* out) {
    const int v = static_cast<int>(input);
    // A number out of range is refused rather than mapped to kDefault, and out keeps its value.
    if (v < 0 || v > static_cast<int>(gl::GpuPreference::kMaxValue))
      return false;
    *out = static_cast<gl::GpuPreference>(v);
    return true;
  }
};

// Unknown allocation sources travel as UNKNOWN (0), the catch-all.
template <>
struct EnumTraits<gpu::wirram::GpuPeakMemoryAllocationSource, gpu::GpuPeakMemoryAllocationSource>
    : SameNumberEnumTraits<gpu::wirram::GpuPeakMemoryAllocationSource,
                           gpu::GpuPeakMemoryAllocationSource,
                           static_cast<int>(gpu::GpuPeakMemoryAllocationSource::kMaxValue)> {};

// Statuses 0 to 4 travel as they are, any other as Max (5), which the wire
// knows too.
template <>
struct EnumTraits<gpu::wirram::GpuFeatureStatus, gpu::GpuFeatureStatus> {
  static gpu::wirram::GpuFeatureStatus ToWirram(gpu::GpuFeatureStatus status) {
    const int v = static_cast<int>(status);
    // Max itself takes the fallback branch and still comes out as 5: 4 gives 4, 5 gives 5, and 9
    // or -1 gives 5.
    return static_cast<gpu::wirram::GpuFeatureStatus>(
        v >= 0 && v < gpu::kGpuFeatureStatusMax ? v : gpu::kGpuFeatureStatusMax);
  }
  static bool FromWirram(gpu::wirram::GpuFeatureStatus input, gpu::GpuFeatureStatus* out) {
    const int v = static_cast<int>(input);
    // Max is accepted, unlike in the writer's range test, because it is what the writer sends for
    // unknown statuses.
    if (v < 0 || v > gpu::kGpuFeatureStatusMax)
      return false;
    *out = static_cast<gpu::GpuFeatureStatus>(v);
    return true;
  }
};

}  // namespace wirra

#endif  // GPU_WIRRAM_GPU_INFO_ENUM_WIRRAM_TRAITS_H_
