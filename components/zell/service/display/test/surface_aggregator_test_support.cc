/*
 * Builds compositor frames from passes and quads and queues them straight on surfaces, so that an
 * aggregator can be run over them. The helpers append to a list the caller owns: a pass first,
 * then a shared quad state in that pass, then the quads that point at it. Submit turns the
 * finished list into a frame, and SubmitFrame finds or creates the surface and queues the frame
 * there. Aggregators made here read the environment's own surface manager and resource provider,
 * and its counters for tokens, frames and mailboxes make runs repeatable.
 */
#include "components/zell/service/display/test/surface_aggregator_test_support.h"

#include <array>
#include <utility>

#include "base/functional/callback_helpers.h"
#include "components/zell/service/display/aggregated_frame.h"
#include "components/zell/service/display/display_resource_provider.h"
#include "components/zell/service/display/display_resource_provider_null.h"
#include "components/zell/service/surfaces/surface.h"
#include "gpu/mailbox.h"
#include "gpu/sync_token.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/quads/compositor_render_pass_draw_quad.h"
#include "zell_common/quads/shared_quad_state.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/surface_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/resources/shared_image_format.h"
#include "zell_common/resources/transferable_resource.h"
#include "zell_common/surfaces/surface_info.h"
#include "zell_common_frame/compositor_frame.h"
#include "zell_common_frame/compositor_frame_builder.h"

namespace zell::test {

// The returned pointer stays good while more passes are added, since the list holds owning
// pointers and growing it moves those, not the passes.
CompositorRenderPass* AddPass(CompositorRenderPassList& passes,
                              uint64_t id,
                              const gfx::Rect& output_rect) {
  std::unique_ptr<CompositorRenderPass> pass = CompositorRenderPass::Create();
  pass->SetNew(CompositorRenderPassId::FromUnsafeValue(id), output_rect, output_rect,
               gfx::Transform());
  passes.push_back(std::move(pass));
  return passes.back().get();
}

SharedQuadState* AddSqs(CompositorRenderPass* pass,
                        const gfx::Rect& layer_rect,
                        const gfx::Transform& transform,
                        float opacity,
                        std::optional<gfx::Rect> clip) {
  SharedQuadState* sqs = pass->CreateAndAppendSharedQuadState();
  // The layer rect also serves as the visible layer rect, and the contents count as not opaque
  // whatever colour is drawn.
  sqs->SetAll(transform, layer_rect, layer_rect, gfx::MaskFilterInfo(), clip,
              /*contents_opaque=*/false, opacity, KvBlendMode::kSrcOver, /*sorting_context=*/0,
              /*fast_rounded_corner=*/false);
  return sqs;
}

void AddSolid(CompositorRenderPass* pass,
              const SharedQuadState* sqs,
              const gfx::Rect& rect,
              KvColor4f color) {
  pass->CreateAndAppendDrawQuad<SolidColorDrawQuad>()->SetNew(sqs, rect, rect, color,
                                                              /*anti_aliasing_off=*/false);
}

void AddSurfaceQuad(CompositorRenderPass* pass,
                    const SharedQuadState* sqs,
                    const gfx::Rect& rect,
                    const SurfaceRange& range,
                    KvColor4f background,
                    bool stretch) {
  pass->CreateAndAppendDrawQuad<SurfaceDrawQuad>()->SetNew(sqs, rect, rect, range, background,
                                                           stretch);
}

void AddPassQuad(CompositorRenderPass* pass,
                 const SharedQuadState* sqs,
                 const gfx::Rect& rect,
                 uint64_t pass_id) {
  // `pass_id` is the number given to AddPass. The last rect keeps the quad's size but not its
  // origin: a quad at (10, 20) of 30x40 gets (0, 0) 30x40.
  pass->CreateAndAppendDrawQuad<CompositorRenderPassDrawQuad>()->SetNew(
      sqs, rect, rect, CompositorRenderPassId::FromUnsafeValue(pass_id), kInvalidResourceId,
      gfx::RectF(), gfx::Size(), gfx::Vector2dF(), gfx::PointF(),
      gfx::RectF(0, 0, rect.width(), rect.height()), /*force_anti_aliasing_off=*/false,
      /*backdrop_filter_quality=*/1.0f);
}

void AddTexture(CompositorRenderPass* pass,
                const SharedQuadState* sqs,
                const gfx::Rect& rect,
                uint32_t resource_id) {
  // The id is the client's own number, so the frame has to carry it too: pass the same number in
  // Submit's `resource_ids`. The corners (0, 0) and (1, 1) map the whole texture onto the quad.
  pass->CreateAndAppendDrawQuad<TextureDrawQuad>()->SetNew(
      sqs, rect, rect, /*needs_blending=*/false, ResourceId::FromUnsafeValue(resource_id),
      /*premultiplied=*/true, gfx::PointF(0, 0), gfx::PointF(1, 1), KvColors::kTransparent,
      {1, 1, 1, 1},
      /*flipped=*/false, /*nearest=*/false, /*secure_output=*/false,
      gfx::ProtectedVideoType::kClear);
}

AggregatorTestEnvironment::AggregatorTestEnvironment()
    : manager_(std::make_unique<SurfaceManager>(nullptr, std::nullopt, 0)),
      provider_(std::make_unique<DisplayResourceProviderNull>()) {}

// Members go in reverse order of declaration: the provider, then the manager with its surfaces,
// and the client last.
AggregatorTestEnvironment::~AggregatorTestEnvironment() = default;

// The aggregator is handed raw pointers to the manager and the provider, so it must be gone before
// this environment is.
std::unique_ptr<SurfaceAggregator> AggregatorTestEnvironment::MakeAggregator(
    bool skip_undamaged_quads,
    bool collect_damage,
    SurfaceAggregator::ExtraPassForReadbackOption option) {
  return std::make_unique<SurfaceAggregator>(manager_.get(), provider_.get(), skip_undamaged_quads,
                                             collect_damage, option);
}

AggregatedFrame AggregatorTestEnvironment::Aggregate(SurfaceAggregator& aggregator,
                                                     const SurfaceId& root,
                                                     gfx::OverlayTransform transform,
                                                     const gfx::Rect& target_damage) {
  return aggregator.Aggregate(root, base::TimeTicks(), transform, target_damage, 1);
}

SurfaceId AggregatorTestEnvironment::MakeSurfaceId(const FrameSinkId& sink,
                                                   uint32_t parent_sequence_number) {
  auto [it, inserted] = tokens_.try_emplace(sink);
  // try_emplace has already added the new entry, so the size counts it: the first sink gets the
  // token (0, 1), the second (0, 2). Starting from 1 matters, because Deserialize gives no value
  // for two zeros and the dereference needs one.
  if (inserted)
    it->second = *base::UnguessableToken::Deserialize(0, tokens_.size());
  return SurfaceId(sink, LocalSurfaceId(parent_sequence_number, 1, it->second));
}

Surface* AggregatorTestEnvironment::Submit(const SurfaceId& id,
                                           CompositorRenderPassList passes,
                                           float device_scale_factor,
                                           const std::vector<uint32_t>& resource_ids,
                                           const std::vector<SurfaceRange>& referenced,
                                           KvColor4f root_background,
                                           std::optional<uint64_t> frame_index) {
  CompositorFrameBuilder builder;
  builder.SetRenderPassList(std::move(passes))
      .SetDeviceScaleFactor(device_scale_factor)
      .SetReferencedSurfaces(referenced);
  std::vector<TransferableResource> resources;
  resources.reserve(resource_ids.size());
  for (uint32_t resource_id : resource_ids) {
    // A new mailbox is taken for each id at each submit: ids {7, 9} in a new environment get
    // mailboxes 1 and 2, and sending 7 again in the next frame gets 3.
    TransferableResource& resource = resources.emplace_back(TransferableResource::MakeGpu(
        NextMailbox(), /*texture_target=*/0x0DE1, gpu::SyncToken(), gfx::Size(1, 1),
        SharedImageFormat::SinglePlane(RGBA_8888), /*is_overlay_candidate=*/false));
    resource.id = ResourceId::FromUnsafeValue(resource_id);
  }
  builder.SetTransferableResources(std::move(resources));
  CompositorFrame frame = builder.Build();
  // Set on the built frame, before it is moved into SubmitFrame.
  frame.metadata.root_background_color = root_background;
  return SubmitFrame(id, std::move(frame), frame_index);
}

Surface* AggregatorTestEnvironment::SubmitSolid(const SurfaceId& id,
                                                const gfx::Rect& output_rect,
                                                KvColor4f color,
                                                float device_scale_factor,
                                                KvColor4f root_background) {
  CompositorRenderPassList passes;
  CompositorRenderPass* pass = AddPass(passes, 1, output_rect);
  AddSolid(pass, AddSqs(pass, output_rect), output_rect, color);
  return Submit(id, std::move(passes), device_scale_factor, {}, {}, root_background);
}

Surface* AggregatorTestEnvironment::SubmitFrame(const SurfaceId& id,
                                                CompositorFrame frame,
                                                std::optional<uint64_t> frame_index) {
  // Read before the frame is moved into the queue. Scale and size are used here only to create a
  // surface, so they come from its first frame.
  const float device_scale_factor = frame.device_scale_factor();
  Surface* surface = manager_->GetSurfaceForId(id);
  if (!surface) {
    surface = manager_->CreateSurface(client_.GetWeakPtr(),
                                      SurfaceInfo(id, device_scale_factor, frame.size_in_pixels()));
  }
  if (!surface)
    return nullptr;
  // The argument of value_or is evaluated even when an index is given, so the counter moves on
  // either way: submitting with no index, then 10, then no index uses 1, 10 and 3. A refused frame
  // has used up its number too.
  const uint64_t index = frame_index.value_or(++frame_indices_[id]);
  if (surface->QueueFrame(std::move(frame), index, base::ScopedClosureRunner()) ==
      Surface::QueueFrameResult::kRejected) {
    return nullptr;
  }
  return surface;
}

gpu::Mailbox AggregatorTestEnvironment::NextMailbox() {
  std::array<uint8_t, gpu::Mailbox::kNameSize> name = {};
  ++mailbox_count_;
  // The count is stored lowest byte first, whatever the host's byte order: 258 gives the bytes 2,
  // 1, then zeros. The kind byte is written after the loop so that the count cannot overwrite it.
  for (size_t i = 0; i < sizeof(mailbox_count_); ++i)
    name[i] = static_cast<uint8_t>(mailbox_count_ >> (8 * i));
  name[gpu::Mailbox::kKindByte] = gpu::Mailbox::kSharedImageBit;
  return gpu::Mailbox::FromName(name);
}

void AggregatorTestEnvironment::RequestCopyOfRoot(const SurfaceId& id) {
  Surface* surface = manager_->GetSurfaceForId(id);
  if (!surface)
    return;
  // The result is thrown away; what counts is that the root pass carries a request. An unknown
  // surface is skipped silently.
  surface->RequestCopyOfOutputOnRootRenderPass(std::make_unique<CopyOutputRequest>(
      CopyOutputRequest::ResultFormat::RGBA, CopyOutputRequest::ResultDestination::kSystemMemory,
      base::DoNothing()));
}

// Client ids may repeat between surfaces, so the lookup first takes the surface's child id from
// the aggregator's frame data, then searches that child's map in the provider. The aggregator must
// therefore have data for the surface already.
ResourceId AggregatorTestEnvironment::DisplayIdFor(SurfaceAggregator& aggregator,
                                                   const SurfaceId& id,
                                                   uint32_t client_resource_id) {
  const ResolvedFrameData* data = aggregator.GetLatestFrameData(id);
  if (!data)
    return ResourceId();
  const auto& map = provider_->GetChildToParentMap(data->child_id());
  auto it = map.find(ResourceId::FromUnsafeValue(client_resource_id));
  return it == map.end() ? ResourceId() : it->second;
}

void AggregatorTestEnvironment::ResetSurfaces() {
  // Tokens and counters are kept, so a surface that had three counted frames goes on with index 4.
  // Aggregators made earlier were given the old manager's pointer; make new ones after this.
  manager_ = std::make_unique<SurfaceManager>(nullptr, std::nullopt, 0);
}

}  // namespace zell::test
