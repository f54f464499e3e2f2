/*
 * Runs a frame sink manager and its callers in one process, connected by real pipes. The
 * constructor sets up a visible root display; AddBundle and AddRenderer then create sinks through
 * the host's pipe, and SubmitRootFrame embeds their surfaces. A call on a pipe takes effect only
 * when tasks run, so the helpers that send messages end by calling Settle(), directly or through
 * CreateSink. Calls a test makes on the remotes itself need a Settle() of their own.
 */
#include "components/zell/service/frame_sinks/test/service_over_pipes.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "components/zell/service/frame_sinks/root_compositor_frame_sink_impl.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/quads/surface_draw_quad.h"
#include "zell_common_frame/compositor_frame_builder.h"

namespace zell {

ServiceOverPipes::Renderer::Renderer(const FrameSinkId& id,
                                     std::optional<FrameSinkBundleId> bundle)
    : id(id), bundle(bundle) {}
ServiceOverPipes::Renderer::~Renderer() = default;

ServiceOverPipes::Bundle::Bundle() = default;
ServiceOverPipes::Bundle::~Bundle() = default;

void ServiceOverPipes::Bundle::FlushNotifications(
    std::vector<wirram::BundledReturnedResourcesPtr> flushed_acks,
    std::vector<wirram::BeginFrameInfoPtr> begin_frames,
    std::vector<wirram::BundledReturnedResourcesPtr> reclaimed) {
  // Only the number of acks per sink is kept; the resources in them, the begin frames and the
  // reclaimed resources are dropped.
  for (const auto& ack : flushed_acks)
    ++acks[ack->sink_id];
}

ServiceOverPipes::ServiceOverPipes(const gfx::Size& display_size)
    : display_size_(display_size),
      manager_(FrameSinkManagerImpl::InitParams(&bitmap_manager_, &provider_)) {
  manager_.BindAndSetClient(host_.BindNewPipeAndPassReceiver(), nullptr,
                            wirra::PendingRemote<wirram::FrameSinkManagerClient>());
  host_->RegisterFrameSinkId(kRootId, false);
  host_->CreateRootCompositorFrameSink(root_.BindParams(kRootId));
  // Sent without waiting for the root sink to exist; the calls wait in the pipe until Settle()
  // below.
  root_.display_private->Resize(display_size_);
  root_.display_private->SetDisplayVisible(true);
  Settle();
}

ServiceOverPipes::~ServiceOverPipes() = default;

// static
void ServiceOverPipes::Settle() {
  // Nestable tasks are allowed so that this also works when called from inside a running task. It
  // returns once no task is ready and does not wait for delayed ones.
  base::RunLoop(base::RunLoop::Type::kNestableTasksAllowed).RunUntilIdle();
}

ServiceOverPipes::Bundle* ServiceOverPipes::AddBundle(const FrameSinkBundleId& id) {
  auto bundle = std::make_unique<Bundle>();
  host_->CreateFrameSinkBundle(id, bundle->bundle.BindNewPipeAndPassReceiver(),
                               bundle->receiver.BindNewPipeAndPassRemote());
  bundles_.push_back(std::move(bundle));
  Settle();
  // The vector holds unique_ptrs, so this pointer stays valid when later bundles make the vector
  // grow.
  return bundles_.back().get();
}

ServiceOverPipes::Renderer* ServiceOverPipes::AddRenderer(
    const FrameSinkId& id,
    bool under_root,
    std::optional<FrameSinkBundleId> bundle) {
  renderers_.push_back(std::make_unique<Renderer>(id, bundle));
  Renderer* renderer = renderers_.back().get();
  // The id is registered, and placed under the root if asked, before its sink is created; all of
  // this goes over the one host pipe in this order.
  host_->RegisterFrameSinkId(id, false);
  if (under_root)
    host_->RegisterFrameSinkHierarchy(kRootId, id);
  CreateSink(renderer);
  return renderer;
}

void ServiceOverPipes::Reconnect(Renderer* renderer) {
  // The old sink is destroyed first, because the new one takes the same id. Both ends are then
  // reset so that CreateSink can bind them again.
  host_->DestroyCompositorFrameSink(renderer->id, base::DoNothing());
  renderer->sink.reset();
  renderer->receiver.reset();
  // Cleared so that a value seen later belongs to the new pipe.
  renderer->closed_with.reset();
  CreateSink(renderer);
}

void ServiceOverPipes::CreateSink(Renderer* renderer) {
  host_->CreateCompositorFrameSink(renderer->id, renderer->bundle,
                                   renderer->sink.BindNewPipeAndPassReceiver(),
                                   renderer->receiver.BindNewPipeAndPassRemote());
  // Set before Settle(), so that a close during creation itself is recorded too. The plain pointer
  // holds because the handler lives in the renderer's own `sink` and goes away with it.
  renderer->sink.set_disconnect_with_reason_handler(base::BindOnce(
      [](Renderer* renderer, uint32_t reason, const std::string&) {
        renderer->closed_with = reason;
      },
      renderer));
  Settle();
}

void ServiceOverPipes::SubmitRootFrame(const std::vector<SurfaceRange>& embedded) {
  const gfx::Rect rect(display_size_);
  auto pass = CompositorRenderPass::Create();
  pass->SetNew(CompositorRenderPassId::FromUnsafeValue(1), rect, rect, gfx::Transform());
  // Each embedded surface is drawn over the whole display.
  for (const SurfaceRange& range : embedded) {
    // Each range gets its own shared state and quad, all of display size. With no ranges the pass
    // stays empty but the frame is still submitted.
    SharedQuadState* state = pass->CreateAndAppendSharedQuadState();
    state->SetAll(gfx::Transform(), rect, rect, gfx::MaskFilterInfo(), std::nullopt, true, 1.0f,
                  KvBlendMode::kSrcOver, 0, false);
    pass->CreateAndAppendDrawQuad<SurfaceDrawQuad>()->SetNew(state, rect, rect, range,
                                                             KvColors::kWhite, false);
  }
  // The local surface id is the same every time, so each call sends a new frame to one surface
  // rather than making another. The frame tokens run 1, 2, 3 and so on.
  root_.sink->SubmitCompositorFrame(root_ids_.Get(1),
                                    CompositorFrameBuilder()
                                        .AddRenderPass(std::move(pass))
                                        .SetReferencedSurfaces(embedded)
                                        .SetFrameToken(++root_frames_)
                                        .Build(),
                                    std::nullopt, 0);
  Settle();
}

Display* ServiceOverPipes::display() {
  RootCompositorFrameSinkImpl* root = manager_.GetRootSinkForTesting(kRootId);
  // Null when the manager has no root sink under this id.
  return root ? root->display_for_testing() : nullptr;
}

}  // namespace zell
