#ifndef GPU_DEVICE_PERF_INFO_H_
#define GPU_DEVICE_PERF_INFO_H_

#include <stdint.h>

namespace gpu {

// Direct3D feature levels, numbered as they travel.
enum class Direct3DFeatureLevel : int32_t {
  k1_0_Core = 0,
  k9_1 = 1,
  k9_2 = 2,
  k9_3 = 3,
  k10_0 = 4,
  k10_1 = 5,
  k11_0 = 6,
  k11_1 = 7,
  k12_0 = 8,
  k12_1 = 9,
  k12_2 = 10,
  kMaxValue = k12_2,
};

enum class HasDiscreteGpu : int32_t { kUnknown = 0, kNo = 1, kYes = 2, kMaxValue = kYes };

// Facts about the machine that bear on its expected GPU performance.
struct DevicePerfInfo {
  friend bool operator==(const DevicePerfInfo&, const DevicePerfInfo&) = default;

  uint32_t total_physical_memory_mb = 0;
  uint32_t total_disk_space_mb = 0;
  uint32_t hardware_concurrency = 0;
  uint32_t system_commit_limit_mb = 0;
  Direct3DFeatureLevel d3d11_feature_level = Direct3DFeatureLevel::k1_0_Core;
  HasDiscreteGpu has_discrete_gpu = HasDiscreteGpu::kUnknown;
};

}  // namespace gpu

#endif  // GPU_DEVICE_PERF_INFO_H_
