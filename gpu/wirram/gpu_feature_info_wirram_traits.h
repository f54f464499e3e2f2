/*
 * Carries the GPU feature record, meaning feature statuses, driver workarounds, disabled
 * extensions and applied list entries, between the library's struct and the wire. The getters
 * return references into the record, so they copy nothing, but the record has to live until it has
 * been written. Receiving goes through Read, one field after another. The status conversion comes
 * from the included enum traits.
 */
#ifndef GPU_WIRRAM_GPU_FEATURE_INFO_WIRRAM_TRAITS_H_
#define GPU_WIRRAM_GPU_FEATURE_INFO_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <array>
#include <string>
#include <vector>

#include "gfx/buffer_types.h"
#include "gpu/gpu_feature_info.h"
#include "gpu/wirram/gpu_feature_info.wirram-shared.h"
#include "gpu/wirram/gpu_info_enum_wirram_traits.h"
#include "ui/gfx/wirram/color_space_wirram_traits.h"
#include "wirra/public/cpp/bindings/array_traits.h"
#include "wirra/public/cpp/bindings/string_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Statuses and buffer formats travel through their enum traits (an unknown
// status as Max, an unknown format as 0); the wire's 12 statuses fill the
// library's array.
template <>
struct StructTraits<gpu::wirram::GpuFeatureInfoDataView, gpu::GpuFeatureInfo> {
  using Info = gpu::GpuFeatureInfo;
  static const std::array<gpu::GpuFeatureStatus, gpu::kNumberOfGpuFeatureTypes>& status_values(
      const Info& i) {
    return i.status_values;
  }
  // Workaround ids go as plain 32-bit integers, without an enum conversion, so an id keeps its
  // number.
  static const std::vector<int32_t>& enabled_gpu_driver_bug_workarounds(const Info& i) {
    return i.enabled_gpu_driver_bug_workarounds;
  }
  static const std::string& disabled_extensions(const Info& i) { return i.disabled_extensions; }
  static const std::string& disabled_webgl_extensions(const Info& i) {
    return i.disabled_webgl_extensions;
  }
  static const std::vector<std::string>& applied_gpu_blocklist_entries(const Info& i) {
    return i.applied_gpu_blocklist_entries;
  }
  static const std::vector<std::string>& applied_gpu_driver_bug_list_entries(const Info& i) {
    return i.applied_gpu_driver_bug_list_entries;
  }
  // The elements are still the library's BufferFormat here; their enum traits convert them on the
  // way out.
  static const std::vector<gfx::BufferFormat>&
  supported_buffer_formats_for_allocation_and_texturing(const Info& i) {
    return i.supported_buffer_formats_for_allocation_and_texturing;
  }
  static bool Read(gpu::wirram::GpuFeatureInfoDataView data, Info* out) {
    // Each read runs only if those before it succeeded. If the workaround list is refused, for
    // example, out has new statuses but keeps its old extension strings and entry lists, so a
    // caller must not use it after false.
    return data.ReadStatusValues(&out->status_values) &&
           data.ReadEnabledGpuDriverBugWorkarounds(&out->enabled_gpu_driver_bug_workarounds) &&
           data.ReadDisabledExtensions(&out->disabled_extensions) &&
           data.ReadDisabledWebglExtensions(&out->disabled_webgl_extensions) &&
           data.ReadAppliedGpuBlocklistEntries(&out->applied_gpu_blocklist_entries) &&
           data.ReadAppliedGpuDriverBugListEntries(&out->applied_gpu_driver_bug_list_entries) &&
           data.ReadSupportedBufferFormatsForAllocationAndTexturing(
               &out->supported_buffer_formats_for_allocation_and_texturing);
  }
};

}  // namespace wirra

#endif  // GPU_WIRRAM_GPU_FEATURE_INFO_WIRRAM_TRAITS_H_
