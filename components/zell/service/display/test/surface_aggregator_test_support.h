#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_SURFACE_AGGREGATOR_TEST_SUPPORT_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_SURFACE_AGGREGATOR_TEST_SUPPORT_H_

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/unguessable_token.h"
#include "components/zell/service/display/surface_aggregator.h"
#include "components/zell/service/display/test/fake_surface_client.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/transform.h"
#include "gfx/overlay_transform.h"
#include "gpu/mailbox.h"
#include "kelvar/core/kv_color.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/resources/resource_id.h"
#include "zell_common/surfaces/frame_sink_id.h"
#include "zell_common/surfaces/surface_id.h"
#include "zell_common/surfaces/surface_range.h"

namespace zell {

class AggregatedFrame;
class CompositorFrame;
class DisplayResourceProvider;
class SharedQuadState;

namespace test {

// Appends a pass of `id` (output and damage `output_rect`) to `passes`.
CompositorRenderPass* AddPass(CompositorRenderPassList& passes,
                              uint64_t id,
                              const gfx::Rect& output_rect);
SharedQuadState* AddSqs(CompositorRenderPass* pass,
                        const gfx::Rect& layer_rect,
                        const gfx::Transform& transform = gfx::Transform(),
                        float opacity = 1.0f,
                        std::optional<gfx::Rect> clip = std::nullopt);
void AddSolid(CompositorRenderPass* pass,
              const SharedQuadState* sqs,
              const gfx::Rect& rect,
              KvColor4f color);
void AddSurfaceQuad(CompositorRenderPass* pass,
                    const SharedQuadState* sqs,
                    const gfx::Rect& rect,
                    const SurfaceRange& range,
                    KvColor4f background = KvColors::kTransparent,
                    bool stretch = false);
void AddPassQuad(CompositorRenderPass* pass,
                 const SharedQuadState* sqs,
                 const gfx::Rect& rect,
                 uint64_t pass_id);
void AddTexture(CompositorRenderPass* pass,
                const SharedQuadState* sqs,
                const gfx::Rect& rect,
                uint32_t resource_id);

// A surface manager, a display resource provider and one surface client for
// every surface; frames are submitted straight to the surfaces.
class AggregatorTestEnvironment {
 public:
  static constexpr FrameSinkId kRootSink = FrameSinkId(1, 1);
  static constexpr FrameSinkId kChildSink = FrameSinkId(2, 1);

  AggregatorTestEnvironment();
  ~AggregatorTestEnvironment();

  std::unique_ptr<SurfaceAggregator> MakeAggregator(
      bool skip_undamaged_quads = false,
      bool collect_damage = false,
      SurfaceAggregator::ExtraPassForReadbackOption option =
          SurfaceAggregator::ExtraPassForReadbackOption::kNone);
  AggregatedFrame Aggregate(SurfaceAggregator& aggregator,
                            const SurfaceId& root,
                            gfx::OverlayTransform transform = gfx::OVERLAY_TRANSFORM_NONE,
                            const gfx::Rect& target_damage = gfx::Rect());

  // One embed token per frame sink, numbered in the order of the sinks'
  // first ids: the same calls make the same ids in every environment.
  SurfaceId MakeSurfaceId(const FrameSinkId& sink, uint32_t parent_sequence_number);
  // Queues a frame of `passes` (root last) on the surface, creating it the
  // first time; `resource_ids` become GPU resources of the frame (shared
  // image mailboxes numbered from 1 in this environment). Null
  // when the surface cannot be made or refuses the frame.
  Surface* Submit(const SurfaceId& id,
                  CompositorRenderPassList passes,
                  float device_scale_factor = 1.0f,
                  const std::vector<uint32_t>& resource_ids = {},
                  const std::vector<SurfaceRange>& referenced = {},
                  KvColor4f root_background = KvColors::kWhite,
                  std::optional<uint64_t> frame_index = std::nullopt);
  // A frame of one pass (id 1, `output_rect`) holding one solid colour quad.
  Surface* SubmitSolid(const SurfaceId& id,
                       const gfx::Rect& output_rect,
                       KvColor4f color,
                       float device_scale_factor = 1.0f,
                       KvColor4f root_background = KvColors::kWhite);
  // Queues `frame` as it is, creating the surface the first time.
  Surface* SubmitFrame(const SurfaceId& id,
                       CompositorFrame frame,
                       std::optional<uint64_t> frame_index = std::nullopt);
  void RequestCopyOfRoot(const SurfaceId& id);
  // The display's id of a client resource of the surface; null when none.
  ResourceId DisplayIdFor(SurfaceAggregator& aggregator,
                          const SurfaceId& id,
                          uint32_t client_resource_id);
  // Destroys every surface (tests that run several cases).
  void ResetSurfaces();

  SurfaceManager& manager() { return *manager_; }
  DisplayResourceProvider& provider() { return *provider_; }

 protected:
  FakeSurfaceClient client_;

 private:
  gpu::Mailbox NextMailbox();

  std::unique_ptr<SurfaceManager> manager_;
  std::unique_ptr<DisplayResourceProvider> provider_;
  std::map<FrameSinkId, base::UnguessableToken> tokens_;
  // Each surface counts its frames from 1.
  std::map<SurfaceId, uint64_t> frame_indices_;
  uint64_t mailbox_count_ = 0;
};

}  // namespace test
}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_SURFACE_AGGREGATOR_TEST_SUPPORT_H_
