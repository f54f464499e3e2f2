/*
 * Assembles a CompositorFrame step by step in |frame_|, through calls that return the builder so
 * that they chain, and hands it out by move. The constructor and Build() both go through Reset(),
 * so each frame starts from the same defaults and pass ids count from 1 again. Adders append while
 * setters overwrite, so call order matters: PopulateResources() sees just the passes and resources
 * present when it runs, and SetMetadata() discards metadata set before it.
 */
#include "zell_common_frame/compositor_frame_builder.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "gpu/mailbox.h"
#include "zell_common/quads/solid_color_draw_quad.h"

namespace zell {

CompositorFrameBuilder::CompositorFrameBuilder() {
  Reset();
}

CompositorFrameBuilder::~CompositorFrameBuilder() = default;

CompositorFrame CompositorFrameBuilder::Build() {
  // A defaulted move leaves plain numbers such as |frame_token| in the source, so Reset() is what
  // keeps them out of the next frame.
  CompositorFrame frame = std::move(frame_);
  Reset();
  return frame;
}

void CompositorFrameBuilder::Reset() {
  frame_ = CompositorFrame();
  // A fresh CompositorFrame has scale factor 0 and token 0; these lines replace both with usable
  // values.
  frame_.metadata.device_scale_factor = 1.0f;
  frame_.metadata.frame_token = 1;
  frame_.metadata.begin_frame_ack = BeginFrameAck::CreateManualAckWithDamage();
  next_pass_id_ = 1;
}

CompositorRenderPassId CompositorFrameBuilder::NextPassId() {
  // Passes that came with their own ids may occupy coming values. With ids 1 and 2 in the list and
  // the counter at 1, the loop rejects both, returns 3 and leaves the counter at 4.
  while (true) {
    const auto id = CompositorRenderPassId::FromUnsafeValue(next_pass_id_++);
    const bool taken = std::any_of(frame_.render_pass_list.begin(), frame_.render_pass_list.end(),
                                   [id](const auto& pass) { return pass->id == id; });
    if (!taken)
      return id;
  }
}

CompositorFrameBuilder& CompositorFrameBuilder::AddDefaultRenderPass(const gfx::Rect& output_rect) {
  auto pass = CompositorRenderPass::Create();
  pass->SetNew(NextPassId(), output_rect, output_rect, gfx::Transform());
  // The quad keeps a pointer to this state. Both belong to the pass, which moves by unique_ptr, so
  // the pointer holds while the pass changes hands.
  SharedQuadState* state = pass->CreateAndAppendSharedQuadState();
  state->SetAll(gfx::Transform(), output_rect, output_rect, gfx::MaskFilterInfo(), std::nullopt,
                /*contents_opaque=*/false, 1.0f, KvBlendMode::kSrcOver, 0,
                /*fast_rounded_corner=*/false);
  auto* quad = pass->CreateAndAppendDrawQuad<SolidColorDrawQuad>();
  quad->SetNew(state, output_rect, output_rect, KvColors::kBlack, /*anti_aliasing_off=*/false);
  frame_.render_pass_list.push_back(std::move(pass));
  return *this;
}

CompositorFrameBuilder& CompositorFrameBuilder::AddRenderPass(
    std::unique_ptr<CompositorRenderPass> pass) {
  CHECK(pass);
  // The id is chosen before the push, so the scan covers just the earlier passes. An id set by the
  // caller is kept as given, so its uniqueness is up to the caller.
  if (!pass->id)
    pass->id = NextPassId();
  frame_.render_pass_list.push_back(std::move(pass));
  return *this;
}

CompositorFrameBuilder& CompositorFrameBuilder::AddRenderPass(const gfx::Rect& output_rect,
                                                              const gfx::Rect& damage_rect) {
  auto pass = CompositorRenderPass::Create();
  pass->SetNew(NextPassId(), output_rect, damage_rect, gfx::Transform());
  frame_.render_pass_list.push_back(std::move(pass));
  return *this;
}

CompositorFrameBuilder& CompositorFrameBuilder::SetRenderPassList(CompositorRenderPassList passes) {
  frame_.render_pass_list = std::move(passes);
  return *this;
}

CompositorFrameBuilder& CompositorFrameBuilder::AddTransferableResource(
    const TransferableResource& resource) {
  frame_.resource_list.push_back(resource);
  return *this;
}

CompositorFrameBuilder& CompositorFrameBuilder::SetTransferableResources(
    std::vector<TransferableResource> resources) {
  frame_.resource_list = std::move(resources);
  return *this;
}

CompositorFrameBuilder& CompositorFrameBuilder::PopulateResources() {
  // Taken once, from the last pass as it stands now; without passes, or with an empty root rect,
  // it falls back to 1x1.
  const gfx::Size size =
      frame_.size_in_pixels().IsEmpty() ? gfx::Size(1, 1) : frame_.size_in_pixels();
  for (const auto& pass : frame_.render_pass_list) {
    for (const DrawQuad* quad : pass->quad_list) {
      for (ResourceId id : quad->resources) {
        if (!id)
          continue;
        // The list is searched again for each id, including entries added by this loop, so an id
        // named by two quads gets one entry. If quads name 3, 3, 4 and 5 and 4 is listed, 3 and 5
        // are added.
        const bool listed = std::any_of(frame_.resource_list.begin(), frame_.resource_list.end(),
                                        [id](const TransferableResource& r) { return r.id == id; });
        if (listed)
          continue;
        TransferableResource resource =
            TransferableResource::MakeSoftware(gpu::Mailbox::GenerateForSharedImage(), size,
                                               SharedImageFormat::SinglePlane(RGBA_8888));
        resource.id = id;
        frame_.resource_list.push_back(resource);
      }
    }
  }
  return *this;
}

CompositorFrameBuilder& CompositorFrameBuilder::SetMetadata(
    const CompositorFrameMetadata& metadata) {
  frame_.metadata = metadata;
  return *this;
}

CompositorFrameBuilder& CompositorFrameBuilder::SetDeviceScaleFactor(float device_scale_factor) {
  frame_.metadata.device_scale_factor = device_scale_factor;
  return *this;
}

CompositorFrameBuilder& CompositorFrameBuilder::SetFrameToken(uint32_t frame_token) {
  frame_.metadata.frame_token = frame_token;
  return *this;
}

CompositorFrameBuilder& CompositorFrameBuilder::SetBeginFrameAck(const BeginFrameAck& ack) {
  frame_.metadata.begin_frame_ack = ack;
  return *this;
}

CompositorFrameBuilder& CompositorFrameBuilder::SetReferencedSurfaces(
    std::vector<SurfaceRange> ranges) {
  frame_.metadata.referenced_surfaces = std::move(ranges);
  return *this;
}

CompositorFrameBuilder& CompositorFrameBuilder::SetActivationDependencies(
    std::vector<SurfaceId> dependencies) {
  frame_.metadata.activation_dependencies = std::move(dependencies);
  return *this;
}

CompositorFrameBuilder& CompositorFrameBuilder::SetDeadline(const FrameDeadline& deadline) {
  frame_.metadata.deadline = deadline;
  return *this;
}

CompositorFrameBuilder& CompositorFrameBuilder::SetSendFrameTokenToEmbedder(bool send) {
  frame_.metadata.send_frame_token_to_embedder = send;
  return *this;
}

CompositorFrameBuilder& CompositorFrameBuilder::AddTransitionDirective(
    const CompositorFrameTransitionDirective& directive) {
  frame_.metadata.transition_directives.push_back(directive);
  return *this;
}

CompositorFrame MakeDefaultCompositorFrame() {
  return CompositorFrameBuilder().AddDefaultRenderPass().Build();
}

CompositorFrame MakeEmptyCompositorFrame() {
  return CompositorFrameBuilder().Build();
}

}  // namespace zell
