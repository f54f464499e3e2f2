#include "services/zell/public/cpp/compositing/compositor_frame_test_util.h"

#include <stdint.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/functional/callback_helpers.h"
#include "base/time/time.h"
#include "base/token.h"
#include "base/unguessable_token.h"
#include "gfx/color_space.h"
#include "gfx/geometry/rrect_f.h"
#include "gfx/geometry/transform.h"
#include "gpu/command_buffer_id.h"
#include "gpu/mailbox.h"
#include "gpu/sync_token.h"
#include "lamc/paint/filter_operation.h"
#include "lamc/paint/filter_operations.h"
#include "lamc/paint/paint_filter.h"
#include "ui/latency/latency_info.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/quads/shared_quad_state.h"
#include "zell_common/resources/transferable_resource.h"

namespace zell::test {
namespace {

base::UnguessableToken Token(uint64_t n) {
  return *base::UnguessableToken::Deserialize(n + 1, n + 2);
}

SurfaceId Surface(uint32_t n) {
  return SurfaceId(FrameSinkId(1, n + 1), LocalSurfaceId(n + 1, 1, Token(n)));
}

gpu::SyncToken Verified(uint64_t n) {
  gpu::SyncToken token(gpu::CommandBufferNamespace::kGpuIo,
                       gpu::CommandBufferId::FromUnsafeValue(n + 1), n);
  token.SetVerifyFlush();
  return token;
}

lamc::FilterOperations Filters(size_t n) {
  std::vector<lamc::FilterOperation> ops;
  ops.push_back(lamc::FilterOperation::CreateBlurFilter(static_cast<float>(n % 5)));
  ops.push_back(lamc::FilterOperation::CreateDropShadowFilter(gfx::Point(1, 2), 3, {0, 0, 0, 1}));
  ops.push_back(lamc::FilterOperation::CreateReferenceFilter(
      lamc::PaintFilter::MakeOffset(1, 2, lamc::PaintFilter::MakeBlur(1, 1, KvTileMode::kDecal))));
  ops.push_back(lamc::FilterOperation::CreateZoomFilter(2, 1));
  return lamc::FilterOperations(std::move(ops));
}

wirram::DrawQuadStatePtr QuadState(size_t i) {
  const auto id = [&](size_t k) {
    return ResourceId::FromUnsafeValue(static_cast<uint32_t>(k + 1));
  };
  switch (i % 9) {
    case 0:
      return wirram::DrawQuadState::NewDebugBorderQuadState(
          wirram::DebugBorderQuadState::New(KvColor4f{1, 0, 0, 1}, 2));
    case 1: {
      auto s = wirram::RenderPassQuadState::New();
      s->render_pass_id = CompositorRenderPassId::FromUnsafeValue(1);
      s->mask_resource_id = id(i);
      s->mask_uv_rect = gfx::RectF(0, 0, 1, 1);
      s->filters_scale = gfx::Vector2dF(1, 1);
      return wirram::DrawQuadState::NewRenderPassQuadState(std::move(s));
    }
    case 2:
      return wirram::DrawQuadState::NewSolidColorQuadState(
          wirram::SolidColorQuadState::New(KvColor4f{0, 1, 0, 1}, true));
    case 3: {
      auto s = wirram::SurfaceQuadState::New();
      s->surface_range = SurfaceRange(Surface(static_cast<uint32_t>(i)));
      s->default_background_color = KvColor4f{1, 1, 1, 1};
      return wirram::DrawQuadState::NewSurfaceQuadState(std::move(s));
    }
    case 4: {
      auto s = wirram::TextureQuadState::New();
      s->resource_id = id(i);
      s->resource_size_in_pixels = gfx::Size(16, 16);
      s->vertex_opacity = {1, 1, 1, 1};
      s->damage_rect = gfx::Rect(1, 1, 2, 2);
      return wirram::DrawQuadState::NewTextureQuadState(std::move(s));
    }
    case 5: {
      auto s = wirram::TileQuadState::New();
      s->tex_coord_rect = gfx::RectF(0, 0, 16, 16);
      s->texture_size = gfx::Size(16, 16);
      s->resource_id = id(i);
      return wirram::DrawQuadState::NewTileQuadState(std::move(s));
    }
    case 6: {
      auto s = wirram::YUVVideoQuadState::New();
      s->coded_size = gfx::Size(32, 32);
      s->video_visible_rect = gfx::Rect(0, 0, 32, 32);
      s->y_plane_resource_id = id(i);
      s->u_plane_resource_id = id(i + 1);
      s->v_plane_resource_id = id(i + 2);
      s->a_plane_resource_id = id(i + 3);
      s->bits_per_channel = 8;
      s->video_color_space = gfx::ColorSpace::CreateSRGB();
      return wirram::DrawQuadState::NewYuvVideoQuadState(std::move(s));
    }
    case 7:
      return wirram::DrawQuadState::NewVideoHoleQuadState(
          wirram::VideoHoleQuadState::New(Token(i)));
    default:
      return wirram::DrawQuadState::NewSharedElementQuadState(
          wirram::SharedElementQuadState::New(ViewTransitionElementResourceId(3)));
  }
}

}  // namespace

wirram::CompositorFramePtr MakeFrame(const FrameShape& shape) {
  auto frame = wirram::CompositorFrame::New();
  auto metadata = wirram::CompositorFrameMetadata::New();
  metadata->device_scale_factor = 2;
  metadata->page_scale_factor = 1;
  metadata->scrollable_viewport_size = gfx::SizeF(800, 600);
  metadata->root_background_color = KvColor4f{1, 1, 1, 1};
  for (size_t i = 0; i < shape.latency_infos; ++i) {
    ui::LatencyInfo info(ui::wirram::SourceEventType::TOUCH);
    info.set_trace_id(static_cast<int64_t>(i));
    info.AddLatencyComponentAt(ui::INPUT_EVENT_LATENCY_UI_COMPONENT,
                               base::TimeTicks() + base::Microseconds(static_cast<int64_t>(i)));
    metadata->latency_info.push_back(std::move(info));
  }
  metadata->referenced_surfaces = {SurfaceRange(Surface(1), Surface(2))};
  metadata->deadline = wirram::FrameDeadline::New(base::TimeTicks() + base::Milliseconds(1), 1,
                                                  base::Microseconds(16666), true);
  metadata->activation_dependencies = {Surface(3)};
  metadata->begin_frame_ack = BeginFrameAck(1, 7, true);
  metadata->frame_token = 9;
  metadata->display_transform_hint = gfx::OVERLAY_TRANSFORM_NONE;
  metadata->delegated_ink_metadata = gfx::DelegatedInkMetadata(
      gfx::PointF(1, 1), 2, 0xff0000ffu, base::TimeTicks() + base::Milliseconds(2),
      gfx::RectF(0, 0, 100, 100), base::TimeTicks() + base::Milliseconds(3), false);
  auto directive = wirram::CompositorFrameTransitionDirective::New();
  directive->sequence_id = 1;
  directive->shared_elements.push_back(wirram::CompositorFrameTransitionDirectiveSharedElement::New(
      CompositorRenderPassId::FromUnsafeValue(1), ViewTransitionElementResourceId(3)));
  metadata->transition_directives.push_back(std::move(directive));
  metadata->capture_bounds = wirram::RegionCaptureBounds::New();
  metadata->capture_bounds->bounds.push_back(
      wirram::CropIdAndBounds::New(base::Token(1, 2), gfx::Rect(0, 0, 10, 10)));
  frame->metadata = std::move(metadata);

  for (size_t i = 0; i < shape.resources; ++i) {
    TransferableResource r;
    r.id = ResourceId::FromUnsafeValue(static_cast<uint32_t>(i + 1));
    r.size = gfx::Size(16, 16);
    r.mailbox_holder = gpu::MailboxHolder(gpu::Mailbox::GenerateForSharedImage(), Verified(i), 0);
    r.color_space = gfx::ColorSpace::CreateSRGB();
    frame->resources.push_back(std::move(r));
  }

  const size_t per_pass = shape.passes ? shape.quads / shape.passes : 0;
  for (size_t p = 0; p < shape.passes; ++p) {
    auto pass = wirram::CompositorRenderPass::New();
    pass->id = CompositorRenderPassId::FromUnsafeValue(p + 1);
    pass->output_rect = gfx::Rect(0, 0, 800, 600);
    pass->damage_rect = gfx::Rect(0, 0, 10, 10);
    pass->transform_to_root_target.Translate(static_cast<float>(p), 0);
    pass->filters = Filters(p);
    pass->backdrop_filters = Filters(p + 1);
    pass->backdrop_filter_bounds = gfx::RRectF(gfx::RectF(0, 0, 50, 50), 4);
    if (shape.copy_requests) {
      auto request = std::make_unique<CopyOutputRequest>(
          CopyOutputResult::Format::RGBA, CopyOutputResult::Destination::kSystemMemory,
          base::DoNothing());
      request->set_area(gfx::Rect(0, 0, 5, 5));
      pass->copy_requests.push_back(std::move(request));
    }
    for (size_t q = 0; q < per_pass; ++q) {
      auto quad = wirram::DrawQuad::New();
      quad->rect = gfx::Rect(0, 0, 20, 20);
      quad->visible_rect = gfx::Rect(0, 0, 10, 10);
      quad->needs_blending = q % 2;
      // A new shared state every 10 quads; the others share the previous one.
      if (q % 10 == 0) {
        SharedQuadState sqs;
        sqs.quad_layer_rect = gfx::Rect(0, 0, 20, 20);
        sqs.visible_quad_layer_rect = gfx::Rect(0, 0, 20, 20);
        sqs.opacity = 0.5f;
        quad->sqs = sqs;
      }
      quad->draw_quad_state = QuadState(p * per_pass + q);
      pass->quad_list.push_back(std::move(quad));
    }
    frame->passes.push_back(std::move(pass));
  }
  return frame;
}

}  // namespace zell::test
