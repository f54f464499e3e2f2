#ifndef UI_GFX_WIRRAM_GPU_EXTRA_INFO_WIRRAM_TRAITS_H_
#define UI_GFX_WIRRAM_GPU_EXTRA_INFO_WIRRAM_TRAITS_H_

#include <string>
#include <vector>

#include "gfx/gpu_extra_info.h"
#include "ui/gfx/wirram/gpu_extra_info.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

template <>
struct StructTraits<gfx::wirram::SLANTFeatureDataView, gfx::SLANTFeature> {
  static const std::string& name(const gfx::SLANTFeature& f) { return f.name; }
  static const std::string& category(const gfx::SLANTFeature& f) { return f.category; }
  static const std::string& description(const gfx::SLANTFeature& f) { return f.description; }
  static const std::string& bug(const gfx::SLANTFeature& f) { return f.bug; }
  static const std::string& status(const gfx::SLANTFeature& f) { return f.status; }
  static const std::string& condition(const gfx::SLANTFeature& f) { return f.condition; }
  static bool Read(gfx::wirram::SLANTFeatureDataView data, gfx::SLANTFeature* out) {
    return data.ReadName(&out->name) && data.ReadCategory(&out->category) &&
           data.ReadDescription(&out->description) && data.ReadBug(&out->bug) &&
           data.ReadStatus(&out->status) && data.ReadCondition(&out->condition);
  }
};

template <>
struct StructTraits<gfx::wirram::GpuExtraInfoDataView, gfx::GpuExtraInfo> {
  static const std::vector<gfx::SLANTFeature>& slant_features(const gfx::GpuExtraInfo& info) {
    return info.slant_features;
  }
  static bool Read(gfx::wirram::GpuExtraInfoDataView data, gfx::GpuExtraInfo* out) {
    return data.ReadSlantFeatures(&out->slant_features);
  }
};

}  // namespace wirra

#endif  // UI_GFX_WIRRAM_GPU_EXTRA_INFO_WIRRAM_TRAITS_H_
