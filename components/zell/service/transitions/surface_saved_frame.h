/*
 * Declares the saved copies of a transition and the types that carry them from the copy requests
 * to the resource tracker. A FrameResult is filled slot by slot while answers arrive and is then
 * moved out whole. Texture ownership travels with the release callback inside each
 * OutputCopyResult, which is why these types can be moved but not copied.
 */
#ifndef COMPONENTS_ZELL_SERVICE_TRANSITIONS_SURFACE_SAVED_FRAME_H_
#define COMPONENTS_ZELL_SERVICE_TRANSITIONS_SURFACE_SAVED_FRAME_H_

#include <stdint.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/containers/flat_set.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "components/zell/service/service_export.h"
#include "gfx/color_space.h"
#include "gfx/geometry/size.h"
#include "gfx/geometry/transform.h"
#include "gpu/mailbox.h"
#include "gpu/sync_token.h"
#include "kelvar/core/kv_bitmap.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/frame_sinks/copy_output_result.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/view_transitions/compositor_frame_transition_directive.h"

namespace zell {

class Surface;

// The copies of a save directive's shared-element render passes: one copy
// request per pass that draws a shared element, the copied textures or
// bitmaps with the geometry to draw them again, and a callback once every
// request has answered.
//
// Every result is stored before the finished callback runs, so the callback
// may destroy this object.
class ZELL_SERVICE_EXPORT SurfaceSavedFrame {
 public:
  using TransitionDirectiveCompleteCallback =
      base::OnceCallback<void(const CompositorFrameTransitionDirective&)>;

  // Geometry needed to draw a copy where its pass was: the size of the output rect, the transform
  // from the copy's origin to the root target, and the opacity accumulated for the pass.
  struct ZELL_SERVICE_EXPORT RenderPassDrawData {
    RenderPassDrawData();
    RenderPassDrawData(const CompositorRenderPass& render_pass, float opacity);
    gfx::Size size;
    gfx::Transform target_transform;
    float opacity = 1.0f;
  };

  // Holds either a texture (mailbox, sync token, color space) or a bitmap; is_software tells which
  // one to read.
  struct ZELL_SERVICE_EXPORT OutputCopyResult {
    OutputCopyResult();
    OutputCopyResult(OutputCopyResult&& other);
    OutputCopyResult& operator=(OutputCopyResult&& other);
    ~OutputCopyResult();

    gpu::Mailbox mailbox;
    gpu::SyncToken sync_token;
    gfx::ColorSpace color_space;
    KvBitmap bitmap;
    RenderPassDrawData draw_data;
    bool is_software = false;
    // Null for bitmaps and after a move. Otherwise it is run on destruction or when another result
    // is assigned over this one.
    CopyOutputResult::ReleaseCallback release_callback;
  };

  struct ZELL_SERVICE_EXPORT FrameResult {
    FrameResult();
    FrameResult(FrameResult&& other);
    FrameResult& operator=(FrameResult&& other);
    ~FrameResult();

    OutputCopyResult root_result;
    // Parallel to the directive's shared_elements(). A slot is nullopt if its element has no pass
    // or its copy was empty, and the vector itself stays empty if no copy was stored.
    std::vector<std::optional<OutputCopyResult>> shared_results;
    // Elements without a render pass, which have nothing to copy but must still resolve to an
    // (empty) resource.
    base::flat_set<ViewTransitionElementResourceId> empty_resource_ids;
  };

  enum class ResultType { kRoot = 0, kSharedElement = 1 };

  SurfaceSavedFrame(CompositorFrameTransitionDirective directive,
                    TransitionDirectiveCompleteCallback finished_callback);
  SurfaceSavedFrame(const SurfaceSavedFrame&) = delete;
  SurfaceSavedFrame& operator=(const SurfaceSavedFrame&) = delete;
  ~SurfaceSavedFrame();

  // Without any request to issue, the finished callback runs before this
  // returns.
  void RequestCopyOfOutput(Surface* surface);
  // Compares valid copies with distinct passes, so it is false while answers are outstanding. A
  // directive without passes gives 0 == 0 and is valid from the start.
  bool IsValid() const;
  base::flat_set<ViewTransitionElementResourceId> GetEmptyResourceIds() const;
  // Moves the copies out. The counters are left alone, so IsValid() does not change, but a second
  // call returns nullopt.
  std::optional<FrameResult> TakeResult();
  const CompositorFrameTransitionDirective& directive() const { return directive_; }
  void CompleteSavedFrameForTesting();

 private:
  size_t ExpectedResultCount() const;
  bool IsSharedElementRenderPass(CompositorRenderPassId pass_id) const;
  std::unique_ptr<CopyOutputRequest> CreateCopyRequestIfNeeded(
      const CompositorRenderPass& render_pass,
      const CompositorRenderPassList& render_passes);
  void InitFrameResult();
  void NotifyCopyOfOutputComplete(ResultType type,
                                  size_t shared_index,
                                  const RenderPassDrawData& data,
                                  std::unique_ptr<CopyOutputResult> output_copy);
  void RunFinishedCallback();

  CompositorFrameTransitionDirective directive_;
  TransitionDirectiveCompleteCallback directive_finished_callback_;
  std::optional<FrameResult> frame_result_;
  // Requests still unanswered; reaching zero triggers the finished callback.
  uint64_t copy_request_count_ = 0;
  // Answers that carried a copy, never lowered again.
  uint64_t valid_result_count_ = 0;
  // Stays the last member, so that weak pointers are invalidated before the other members are
  // destroyed.
  base::WeakPtrFactory<SurfaceSavedFrame> weak_factory_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_TRANSITIONS_SURFACE_SAVED_FRAME_H_
