#ifndef COMPONENTS_ZELL_SERVICE_TRANSITIONS_SURFACE_ANIMATION_MANAGER_H_
#define COMPONENTS_ZELL_SERVICE_TRANSITIONS_SURFACE_ANIMATION_MANAGER_H_

#include <memory>
#include <optional>
#include <vector>

#include "base/containers/flat_map.h"
#include "components/zell/service/service_export.h"
#include "components/zell/service/transitions/surface_saved_frame.h"
#include "components/zell/service/transitions/transferable_resource_tracker.h"
#include "zell_common/resources/returned_resource.h"
#include "zell_common_frame/compositor_frame.h"

namespace zell {

class SharedBitmapManager;
class Surface;

// One view transition of a frame sink, from its save to its release: owns
// the saved frame, imports its copies when the animation starts, and then
// rewrites every activated frame that has shared-element resources into an
// interpolated frame whose shared-element quads draw the live pass of the
// element or its saved copy.
class ZELL_SERVICE_EXPORT SurfaceAnimationManager {
 public:
  using TransitionDirectiveCompleteCallback =
      SurfaceSavedFrame::TransitionDirectiveCompleteCallback;

  // The callback may run before this returns (a save without copies).
  static std::unique_ptr<SurfaceAnimationManager> CreateWithSave(
      const CompositorFrameTransitionDirective& directive,
      Surface* surface,
      SharedBitmapManager* shared_bitmap_manager,
      TransitionDirectiveCompleteCallback sequence_id_finished_callback);

  SurfaceAnimationManager(const SurfaceAnimationManager&) = delete;
  SurfaceAnimationManager& operator=(const SurfaceAnimationManager&) = delete;
  ~SurfaceAnimationManager();

  // Starts the animation once; later calls do nothing.
  void Animate();
  void ReplaceSharedElementResources(Surface* surface);
  void RefResources(const std::vector<TransferableResource>& resources);
  void UnrefResources(const std::vector<ReturnedResource>& resources);
  void CompleteSaveForTesting();

  bool has_saved_resources_for_testing() const { return saved_textures_.has_value(); }
  const TransferableResourceTracker& tracker_for_testing() const { return transferable_resource_tracker_; }

 private:
  SurfaceAnimationManager(const CompositorFrameTransitionDirective& directive,
                          Surface* surface,
                          SharedBitmapManager* shared_bitmap_manager,
                          TransitionDirectiveCompleteCallback sequence_id_finished_callback);

  bool FilterSharedElementsWithRenderPassOrResource(
      std::vector<TransferableResource>* resource_list,
      const base::flat_map<ViewTransitionElementResourceId, const CompositorRenderPass*>*
          element_id_to_pass,
      const DrawQuad& quad,
      CompositorRenderPass& copy_pass);

  bool animate_started_ = false;
  TransferableResourceTracker transferable_resource_tracker_;
  std::unique_ptr<SurfaceSavedFrame> saved_frame_;
  std::optional<TransferableResourceTracker::ResourceFrame> saved_textures_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_TRANSITIONS_SURFACE_ANIMATION_MANAGER_H_
