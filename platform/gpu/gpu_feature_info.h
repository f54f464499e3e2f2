#ifndef GPU_GPU_FEATURE_INFO_H_
#define GPU_GPU_FEATURE_INFO_H_

#include <stdint.h>

#include <array>
#include <string>
#include <vector>

#include "gfx/buffer_types.h"

namespace gpu {

enum GpuFeatureStatus : int32_t {
  kGpuFeatureStatusEnabled = 0,
  kGpuFeatureStatusBlocklisted = 1,
  kGpuFeatureStatusDisabled = 2,
  kGpuFeatureStatusSoftware = 3,
  kGpuFeatureStatusUndefined = 4,
  kGpuFeatureStatusMax = 5,
};

// The number of GPU features that have a status.
inline constexpr size_t kNumberOfGpuFeatureTypes = 12;

// Which GPU features the GPU process allows, after its block lists and
// driver bug workarounds.
struct GpuFeatureInfo {
  GpuFeatureInfo();
  GpuFeatureInfo(const GpuFeatureInfo&);
  GpuFeatureInfo(GpuFeatureInfo&&) noexcept;
  GpuFeatureInfo& operator=(const GpuFeatureInfo&);
  GpuFeatureInfo& operator=(GpuFeatureInfo&&) noexcept;
  ~GpuFeatureInfo();

  // True once the statuses were computed (none is kGpuFeatureStatusUndefined).
  bool IsInitialized() const;
  bool IsWorkaroundEnabled(int32_t workaround) const;

  friend bool operator==(const GpuFeatureInfo&, const GpuFeatureInfo&) = default;

  // Indexed by feature type; all undefined until computed.
  std::array<GpuFeatureStatus, kNumberOfGpuFeatureTypes> status_values;
  std::vector<int32_t> enabled_gpu_driver_bug_workarounds;
  // Space-separated extension names.
  std::string disabled_extensions;
  std::string disabled_webgl_extensions;
  std::vector<std::string> applied_gpu_blocklist_entries;
  std::vector<std::string> applied_gpu_driver_bug_list_entries;
  std::vector<gfx::BufferFormat> supported_buffer_formats_for_allocation_and_texturing;
};

}  // namespace gpu

#endif  // GPU_GPU_FEATURE_INFO_H_
