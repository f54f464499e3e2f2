/*
 * Carries the device performance record between the GPU library's struct and its wire form. For
 * sending, the static getters hand over one field apiece; for receiving, Read fills a record from
 * the data view. Both enums go through the same-number conversions specialised above the struct,
 * which the getters and Read rely on without naming them.
 */
#ifndef GPU_WIRRAM_DEVICE_PERF_INFO_WIRRAM_TRAITS_H_
#define GPU_WIRRAM_DEVICE_PERF_INFO_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "gpu/device_perf_info.h"
#include "gpu/wirram/device_perf_info.wirram-shared.h"
#include "ui/gfx/wirram/gfx_enum_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Levels and discrete-GPU answers keep their numbers; one the wire does not
// know travels as the first value (k1_0_Core, kUnknown).
template <>
struct EnumTraits<gpu::wirram::Direct3DFeatureLevel, gpu::Direct3DFeatureLevel>
    : SameNumberEnumTraits<gpu::wirram::Direct3DFeatureLevel,
                           gpu::Direct3DFeatureLevel,
                           static_cast<int>(gpu::Direct3DFeatureLevel::kMaxValue)> {};

template <>
struct EnumTraits<gpu::wirram::HasDiscreteGpu, gpu::HasDiscreteGpu>
    : SameNumberEnumTraits<gpu::wirram::HasDiscreteGpu,
                           gpu::HasDiscreteGpu,
                           static_cast<int>(gpu::HasDiscreteGpu::kMaxValue)> {};

template <>
struct StructTraits<gpu::wirram::DevicePerfInfoDataView, gpu::DevicePerfInfo> {
  using Info = gpu::DevicePerfInfo;
  static uint32_t total_physical_memory_mb(const Info& i) { return i.total_physical_memory_mb; }
  static uint32_t total_disk_space_mb(const Info& i) { return i.total_disk_space_mb; }
  static uint32_t hardware_concurrency(const Info& i) { return i.hardware_concurrency; }
  static uint32_t system_commit_limit_mb(const Info& i) { return i.system_commit_limit_mb; }
  // Returns the library's enum; the EnumTraits above turn it into the wire's level.
  static gpu::Direct3DFeatureLevel d3d11_feature_level(const Info& i) {
    return i.d3d11_feature_level;
  }
  static gpu::HasDiscreteGpu has_discrete_gpu(const Info& i) { return i.has_discrete_gpu; }
  // Plain numbers are copied as they come; the two enums can be refused, and then Read returns
  // false. By that time the numbers in out have been overwritten, so a caller must use out only
  // after true.
  static bool Read(gpu::wirram::DevicePerfInfoDataView data, Info* out) {
    out->total_physical_memory_mb = data.total_physical_memory_mb();
    out->total_disk_space_mb = data.total_disk_space_mb();
    out->hardware_concurrency = data.hardware_concurrency();
    out->system_commit_limit_mb = data.system_commit_limit_mb();
    // The && skips the discrete-GPU answer when the level is refused, which leaves that field as
    // it was.
    return data.ReadD3d11FeatureLevel(&out->d3d11_feature_level) &&
           data.ReadHasDiscreteGpu(&out->has_discrete_gpu);
  }
};

}  // namespace wirra

#endif  // GPU_WIRRAM_DEVICE_PERF_INFO_WIRRAM_TRAITS_H_
