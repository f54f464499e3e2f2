#ifndef ZELL_COMMON_FRAME_COMPOSITOR_FRAME_BUILDER_H_
#define ZELL_COMMON_FRAME_COMPOSITOR_FRAME_BUILDER_H_

#include <stdint.h>

#include <memory>
#include <optional>
#include <vector>

#include "gfx/geometry/rect.h"
#include "zell_common_frame/compositor_frame.h"

namespace zell {

// Builds compositor frames for tests and examples: a valid frame by default
// (device scale factor 1, frame token 1, a manual begin-frame ack with
// damage), to which passes, resources and metadata are added. Build() hands
// the frame out; the builder then starts a new one.
class CompositorFrameBuilder {
 public:
  CompositorFrameBuilder();
  CompositorFrameBuilder(const CompositorFrameBuilder&) = delete;
  CompositorFrameBuilder& operator=(const CompositorFrameBuilder&) = delete;
  ~CompositorFrameBuilder();

  // The frame built so far; the builder starts over.
  CompositorFrame Build();

  // A root-like pass with the next free id, output and damage |output_rect|
  // and one solid colour quad over it (with its shared quad state).
  CompositorFrameBuilder& AddDefaultRenderPass(
      const gfx::Rect& output_rect = gfx::Rect(0, 0, 20, 20));
  // Adds a pass as it is. A pass with id 0 gets the next free id.
  CompositorFrameBuilder& AddRenderPass(std::unique_ptr<CompositorRenderPass> pass);
  // A pass with the next free id, the given rects and no quads.
  CompositorFrameBuilder& AddRenderPass(const gfx::Rect& output_rect, const gfx::Rect& damage_rect);
  CompositorFrameBuilder& SetRenderPassList(CompositorRenderPassList passes);

  CompositorFrameBuilder& AddTransferableResource(const TransferableResource& resource);
  CompositorFrameBuilder& SetTransferableResources(std::vector<TransferableResource> resources);
  // One software resource, sized as the root pass, for every resource id the
  // quads name that the resource list does not hold yet.
  CompositorFrameBuilder& PopulateResources();

  CompositorFrameBuilder& SetMetadata(const CompositorFrameMetadata& metadata);
  CompositorFrameBuilder& SetDeviceScaleFactor(float device_scale_factor);
  CompositorFrameBuilder& SetFrameToken(uint32_t frame_token);
  CompositorFrameBuilder& SetBeginFrameAck(const BeginFrameAck& ack);
  CompositorFrameBuilder& SetReferencedSurfaces(std::vector<SurfaceRange> ranges);
  CompositorFrameBuilder& SetActivationDependencies(std::vector<SurfaceId> dependencies);
  CompositorFrameBuilder& SetDeadline(const FrameDeadline& deadline);
  CompositorFrameBuilder& SetSendFrameTokenToEmbedder(bool send);
  CompositorFrameBuilder& AddTransitionDirective(
      const CompositorFrameTransitionDirective& directive);

 private:
  void Reset();
  CompositorRenderPassId NextPassId();

  CompositorFrame frame_;
  uint64_t next_pass_id_ = 1;
};

// A frame with one default pass of 20x20.
CompositorFrame MakeDefaultCompositorFrame();
// A frame with valid metadata and no passes (not acceptable to the service).
CompositorFrame MakeEmptyCompositorFrame();

}  // namespace zell

#endif  // ZELL_COMMON_FRAME_COMPOSITOR_FRAME_BUILDER_H_
