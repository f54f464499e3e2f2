#include "components/zell/service/gl/gpu_service_impl.h"

#include <utility>

#include "components/zell/service/display/dc_layer_overlay_processor.h"
#include "components/zell/service/gl/overlay_state_service.h"

namespace zell {

GpuServiceImpl::GpuServiceImpl(scoped_refptr<base::SingleThreadTaskRunner> main_runner,
                               const gpu::GpuPreferences& gpu_preferences,
                               const gpu::GpuDriverBugWorkarounds& gpu_driver_bug_workarounds,
                               const gpu::GpuFeatureInfo& gpu_feature_info,
                               scoped_refptr<gpu::SharedContextState> context_state,
                               gpu::ImageFactory* image_factory)
    : main_runner_(std::move(main_runner)),
      gpu_preferences_(gpu_preferences),
      gpu_driver_bug_workarounds_(gpu_driver_bug_workarounds),
      gpu_feature_info_(gpu_feature_info),
      context_state_(std::move(context_state)),
      image_factory_(image_factory) {
  if (DCLayerPlatform::Get()->SupportMediaFoundationClearPlayback())
    OverlayStateService::GetInstance()->Initialize(main_runner_);
}

GpuServiceImpl::~GpuServiceImpl() = default;

}  // namespace zell
