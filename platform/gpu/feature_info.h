#ifndef GPU_FEATURE_INFO_H_
#define GPU_FEATURE_INFO_H_

#include "base/memory/ref_counted.h"
#include "gpu/gpu_preferences.h"

namespace gpu::gles2 {

// What the GPU side knows of its GL context's features: the driver-bug
// workarounds in force and the kind of GL.
class FeatureInfo : public base::RefCountedThreadSafe<FeatureInfo> {
 public:
  explicit FeatureInfo(const GpuDriverBugWorkarounds& workarounds,
                       bool is_desktop_core_profile = false)
      : workarounds_(workarounds), is_desktop_core_profile_(is_desktop_core_profile) {}
  FeatureInfo(const FeatureInfo&) = delete;
  FeatureInfo& operator=(const FeatureInfo&) = delete;

  const GpuDriverBugWorkarounds& workarounds() const { return workarounds_; }
  // Desktop GL with a core profile (GL ES here otherwise).
  bool is_desktop_core_profile() const { return is_desktop_core_profile_; }

 private:
  friend class base::RefCountedThreadSafe<FeatureInfo>;
  ~FeatureInfo() = default;

  const GpuDriverBugWorkarounds workarounds_;
  const bool is_desktop_core_profile_;
};

}  // namespace gpu::gles2

#endif  // GPU_FEATURE_INFO_H_
