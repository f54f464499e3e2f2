/*
 * Holds the feature status record's start state, copying and two queries; a new record counts as
 * uninitialized until each status has been replaced by a computed one.
 */
#include "gpu/gpu_feature_info.h"

#include <algorithm>

namespace gpu {

GpuFeatureInfo::GpuFeatureInfo() {
  // The array has no initializer of its own, so without this fill its values would be
  // indeterminate. Zeroing would not do either, because 0 means enabled.
  status_values.fill(kGpuFeatureStatusUndefined);
}
GpuFeatureInfo::GpuFeatureInfo(const GpuFeatureInfo&) = default;
// Moving empties no status: the array's elements are copied, so a moved-from record can still
// report itself initialized, while its strings and vectors are left in an unspecified state.
GpuFeatureInfo::GpuFeatureInfo(GpuFeatureInfo&&) noexcept = default;
GpuFeatureInfo& GpuFeatureInfo::operator=(const GpuFeatureInfo&) = default;
GpuFeatureInfo& GpuFeatureInfo::operator=(GpuFeatureInfo&&) noexcept = default;
GpuFeatureInfo::~GpuFeatureInfo() = default;

// A single undefined entry is enough for false: with 11 of the 12 statuses set, the record is
// still uninitialized.
bool GpuFeatureInfo::IsInitialized() const {
  return std::none_of(status_values.begin(), status_values.end(),
                      [](GpuFeatureStatus s) { return s == kGpuFeatureStatusUndefined; });
}

bool GpuFeatureInfo::IsWorkaroundEnabled(int32_t workaround) const {
  // A linear search, so the list needs no order and duplicates do no harm; an empty list gives
  // false.
  return std::find(enabled_gpu_driver_bug_workarounds.begin(),
                   enabled_gpu_driver_bug_workarounds.end(),
                   workaround) != enabled_gpu_driver_bug_workarounds.end();
}

}  // namespace gpu
