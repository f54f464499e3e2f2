#ifndef GFX_GPU_EXTRA_INFO_H_
#define GFX_GPU_EXTRA_INFO_H_

#include <string>
#include <vector>

namespace gfx {

// One feature of the GL-on-Direct3D translation library.
struct SLANTFeature {
  std::string name;
  std::string category;
  std::string description;
  std::string bug;
  std::string status;
  std::string condition;

  friend bool operator==(const SLANTFeature&, const SLANTFeature&) = default;
};

// GPU information that the graphics library adds to the GPU library's.
struct GpuExtraInfo {
  std::vector<SLANTFeature> slant_features;

  friend bool operator==(const GpuExtraInfo&, const GpuExtraInfo&) = default;
};

}  // namespace gfx

#endif  // GFX_GPU_EXTRA_INFO_H_
