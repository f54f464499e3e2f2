/*
 * Builds compositor frames for tests, compares two of them, and catches the message a proxy sends.
 * The builder fills the metadata, then the resources, then the passes; a quad index running on
 * across the passes picks each quad's material and resource ids. Times are fixed offsets from a
 * null time, so no clock enters the frame and two builds of one shape compare equal. The
 * comparison takes metadata and resources directly and passes by their trace text, in which
 * addresses are first replaced by numbers.
 */
#include "services/zell/public/cpp/compositing/compositor_frame_test_util.h"

#include <stdint.h>
#include <string.h>

#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback_helpers.h"
#include "base/time/time.h"
#include "base/token.h"
#include "base/trace_event/traced_value.h"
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
#include "zell_common/quads/compositor_render_pass_draw_quad.h"
#include "zell_common/quads/debug_border_draw_quad.h"
#include "zell_common/quads/shared_element_draw_quad.h"
#include "zell_common/quads/shared_quad_state.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/surface_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/tile_draw_quad.h"
#include "zell_common/quads/video_hole_draw_quad.h"
#include "zell_common/quads/yuv_video_draw_quad.h"
#include "zell_common/resources/transferable_resource.h"
#include "zell_common/view_transitions/compositor_frame_transition_directive.h"

namespace zell::test {
namespace {

// Deserialize's result is dereferenced unchecked, so the pair must be one it accepts; the offsets
// keep n = 0 off the zero token by giving (1, 2).
base::UnguessableToken Token(uint64_t n) {
  return *base::UnguessableToken::Deserialize(n + 1, n + 2);
}

// Surface(1) and Surface(2) differ in frame sink, local id and token alike.
SurfaceId Surface(uint32_t n) {
  return SurfaceId(FrameSinkId(1, n + 1), LocalSurfaceId(n + 1, 1, Token(n)));
}

// A shared-image mailbox named after `n`.
gpu::Mailbox Named(uint64_t n) {
  uint8_t name[gpu::Mailbox::kNameSize] = {};
  memcpy(name, &n, sizeof(n));
  // Set after the copy, so the kind stands whatever bytes `n` put in the name.
  name[gpu::Mailbox::kKindByte] = gpu::Mailbox::kSharedImageBit;
  return gpu::Mailbox::FromName(name);
}

gpu::SyncToken Verified(uint64_t n) {
  gpu::SyncToken token(gpu::CommandBufferNamespace::kGpuIo,
                       gpu::CommandBufferId::FromUnsafeValue(n + 1), n);
  // No context flushes here, so the token is marked verified by hand.
  token.SetVerifyFlush();
  return token;
}

// The blur amount is `n % 5`, so Filters(p) and Filters(p + 1), the two lists MakeFrame gives one
// pass, differ for each p.
lamc::FilterOperations Filters(size_t n) {
  std::vector<lamc::FilterOperation> ops;
  ops.push_back(lamc::FilterOperation::CreateBlurFilter(static_cast<float>(n % 5)));
  ops.push_back(lamc::FilterOperation::CreateDropShadowFilter(gfx::Point(1, 2), 3, {0, 0, 0, 1}));
  ops.push_back(lamc::FilterOperation::CreateReferenceFilter(
      lamc::PaintFilter::MakeOffset(1, 2, lamc::PaintFilter::MakeBlur(1, 1, KvTileMode::kDecal))));
  ops.push_back(lamc::FilterOperation::CreateZoomFilter(2, 1));
  return lamc::FilterOperations(std::move(ops));
}

template <typename T>
T* NewQuad(CompositorRenderPass* pass) {
  // The pass owns the quad; the returned pointer is borrowed. Fields are filled one by one
  // afterwards, so the material has to be set here: code that casts a DrawQuad by its material, as
  // QuadOf in the traits test does, depends on it.
  T* quad = pass->CreateAndAppendDrawQuad<T>();
  quad->material = T::kMaterial;
  return quad;
}

// Quad `i` of the frame, every material in turn.
DrawQuad* AppendQuad(CompositorRenderPass* pass, size_t i) {
  // Ids cycle through 1 to 500: k = 0 gives 1, k = 499 gives 500, k = 500 gives 1 again. They do
  // not follow FrameShape::resources, so a frame with fewer resources has quads naming ids that
  // its list lacks.
  const auto id = [&](size_t k) {
    return ResourceId::FromUnsafeValue(static_cast<uint32_t>(k % 500 + 1));
  };
  // With 5,000 quads the first five cases get 556 quads and the other four 555, as 5000 = 9 * 555
  // + 5.
  switch (i % 9) {
    case 0: {
      auto* q = NewQuad<DebugBorderDrawQuad>(pass);
      q->color = KvColor4f{1, 0, 0, 1};
      q->width = 2;
      return q;
    }
    case 1: {
      auto* q = NewQuad<CompositorRenderPassDrawQuad>(pass);
      // The id MakeFrame gives the first pass.
      q->render_pass_id = CompositorRenderPassId::FromUnsafeValue(1);
      q->resources.count = 1;
      q->resources.ids[0] = id(i);
      q->mask_uv_rect = gfx::RectF(0, 0, 1, 1);
      q->mask_texture_size = gfx::Size(4, 4);
      q->filters_scale = gfx::Vector2dF(1, 1);
      q->tex_coord_rect = gfx::RectF(0, 0, 2, 2);
      q->backdrop_filter_quality = 0.5f;
      return q;
    }
    case 2: {
      auto* q = NewQuad<SolidColorDrawQuad>(pass);
      q->color = KvColor4f{0, 1, 0, 1};
      q->force_anti_aliasing_off = true;
      return q;
    }
    case 3: {
      auto* q = NewQuad<SurfaceDrawQuad>(pass);
      q->surface_range = SurfaceRange(Surface(static_cast<uint32_t>(i)));
      q->default_background_color = KvColor4f{1, 1, 1, 1};
      q->is_reflection = true;
      return q;
    }
    case 4: {
      auto* q = NewQuad<TextureDrawQuad>(pass);
      q->resources.count = 1;
      q->resources.ids[0] = id(i);
      q->resource_size_in_pixels = gfx::Size(16, 16);
      q->uv_bottom_right = gfx::PointF(1, 1);
      q->vertex_opacity = {1, 1, 0.5f, 1};
      q->damage_rect = gfx::Rect(1, 1, 2, 2);
      q->protected_video_type = gfx::ProtectedVideoType::kSoftwareProtected;
      q->overlay_priority_hint = OverlayPriority::kRequired;
      return q;
    }
    case 5: {
      auto* q = NewQuad<TileDrawQuad>(pass);
      q->resources.count = 1;
      q->resources.ids[0] = id(i);
      q->tex_coord_rect = gfx::RectF(0, 0, 16, 16);
      q->texture_size = gfx::Size(16, 16);
      q->nearest_neighbor = true;
      return q;
    }
    case 6: {
      auto* q = NewQuad<YUVVideoDrawQuad>(pass);
      q->coded_size = gfx::Size(32, 32);
      q->video_visible_rect = gfx::Rect(0, 0, 32, 32);
      // Four consecutive ids, wrapping with id(): quad 6 takes 7 to 10, quad 2499 takes 500, 1, 2
      // and 3.
      q->resources.count = 4;
      for (size_t k = 0; k < 4; ++k)
        q->resources.ids[k] = id(i + k);
      q->u_scale = 2;
      q->v_scale = 2;
      // Must stay within the reader's limits: 7 and 25 are refused, 24 is accepted.
      q->bits_per_channel = 10;
      q->video_color_space = gfx::ColorSpace::CreateSRGB();
      return q;
    }
    case 7: {
      auto* q = NewQuad<VideoHoleDrawQuad>(pass);
      q->overlay_plane_id = Token(i);
      return q;
    }
    default: {
      auto* q = NewQuad<SharedElementDrawQuad>(pass);
      // The same element id as in the transition directive of MakeFrame.
      q->element_resource_id = ViewTransitionElementResourceId(3);
      return q;
    }
  }
}

}  // namespace

CompositorFrame MakeFrame(const FrameShape& shape) {
  CompositorFrame frame;
  CompositorFrameMetadata& metadata = frame.metadata;
  metadata.device_scale_factor = 2;
  metadata.page_scale_factor = 1;
  metadata.root_scroll_offset = gfx::PointF(3, 4);
  metadata.scrollable_viewport_size = gfx::SizeF(800, 600);
  metadata.root_background_color = KvColor4f{1, 1, 1, 1};
  metadata.may_contain_video = true;
  for (size_t i = 0; i < shape.latency_infos; ++i) {
    ui::LatencyInfo info(ui::wirram::SourceEventType::TOUCH);
    info.set_trace_id(static_cast<int64_t>(i));
    // Component times are i microseconds from the null time, so a rebuilt frame has the same ones.
    info.AddLatencyComponentAt(ui::INPUT_EVENT_LATENCY_UI_COMPONENT,
                               base::TimeTicks() + base::Microseconds(static_cast<int64_t>(i)));
    metadata.latency_info.push_back(std::move(info));
  }
  metadata.referenced_surfaces = {SurfaceRange(Surface(1), Surface(2))};
  metadata.deadline =
      FrameDeadline(base::TimeTicks() + base::Milliseconds(1), 1, base::Microseconds(16666), true);
  metadata.activation_dependencies = {Surface(3)};
  // The sequence number, 7, must not be 0, or the reader refuses the frame; the same holds for the
  // frame token below.
  metadata.begin_frame_ack = BeginFrameAck(1, 7, true);
  metadata.frame_token = 9;
  metadata.top_controls_visible_height = 3.5f;
  metadata.preferred_frame_interval = base::Milliseconds(16);
  metadata.display_transform_hint = gfx::OVERLAY_TRANSFORM_NONE;
  metadata.delegated_ink_metadata = std::make_unique<gfx::DelegatedInkMetadata>(
      gfx::PointF(1, 1), 2, 0xff0000ffu, base::TimeTicks() + base::Milliseconds(2),
      gfx::RectF(0, 0, 100, 100), base::TimeTicks() + base::Milliseconds(3), false);
  // The directive names pass 1. The reader refuses a directive whose pass is not in the frame, so
  // pass numbering below has to go on starting at 1.
  metadata.transition_directives.push_back(CompositorFrameTransitionDirective::CreateSave(
      Token(99), 1,
      {CompositorFrameTransitionDirective::SharedElement(CompositorRenderPassId::FromUnsafeValue(1),
                                                         ViewTransitionElementResourceId(3))}));
  metadata.capture_bounds.Set(base::Token(1, 2), gfx::Rect(0, 0, 10, 10));

  for (size_t i = 0; i < shape.resources; ++i) {
    TransferableResource r;
    // Ids start at 1, as those of the quads do; with 500 resources each id a quad names is in the
    // list.
    r.id = ResourceId::FromUnsafeValue(static_cast<uint32_t>(i + 1));
    r.size = gfx::Size(16, 16);
    r.mailbox_holder = gpu::MailboxHolder(Named(i), Verified(i), 0);
    r.color_space = gfx::ColorSpace::CreateSRGB();
    frame.resource_list.push_back(std::move(r));
  }

  // The division drops a remainder: 20 quads over 3 passes give 6 each, 18 in all. No passes means
  // no quads, without dividing by zero.
  const size_t per_pass = shape.passes ? shape.quads / shape.passes : 0;
  for (size_t p = 0; p < shape.passes; ++p) {
    auto pass = CompositorRenderPass::Create();
    pass->id = CompositorRenderPassId::FromUnsafeValue(p + 1);
    pass->output_rect = gfx::Rect(0, 0, 800, 600);
    pass->damage_rect = gfx::Rect(0, 0, 10, 10);
    pass->transform_to_root_target.Translate(static_cast<float>(p), 0);
    pass->filters = Filters(p);
    pass->backdrop_filters = Filters(p + 1);
    pass->backdrop_filter_bounds = gfx::RRectF(gfx::RectF(0, 0, 50, 50), 4);
    pass->subtree_size = gfx::Size(10, 10);
    pass->cache_render_pass = p % 2;
    pass->has_per_quad_damage = true;
    if (shape.copy_requests) {
      // The result callback does nothing, but a request still sends an empty result when it is
      // destroyed, which is why a task environment is needed.
      auto request = std::make_unique<CopyOutputRequest>(
          CopyOutputResult::Format::RGBA, CopyOutputResult::Destination::kSystemMemory,
          base::DoNothing());
      request->set_area(gfx::Rect(0, 0, 5, 5));
      pass->copy_requests.push_back(std::move(request));
    }
    const SharedQuadState* sqs = nullptr;
    for (size_t q = 0; q < per_pass; ++q) {
      // True at q = 0, so `sqs` is set before the first quad uses it. The count restarts with each
      // pass, so no state is shared between passes; 100 quads at 10 per state give 10 states. A
      // quads_per_shared_state of 0 would divide by zero.
      if (q % shape.quads_per_shared_state == 0) {
        SharedQuadState* state = pass->CreateAndAppendSharedQuadState();
        state->quad_layer_rect = gfx::Rect(0, 0, 20, 20);
        state->visible_quad_layer_rect = gfx::Rect(0, 0, 20, 20);
        state->opacity = 0.5f;
        state->sorting_context_id = static_cast<int>(q);
        sqs = state;
      }
      // The index runs on across passes: with 100 quads a pass, quad 13 of pass 7 is number 713,
      // and 713 % 9 = 2 makes it a solid color quad.
      DrawQuad* quad = AppendQuad(pass.get(), p * per_pass + q);
      quad->rect = gfx::Rect(0, 0, 20, 20);
      // Has to lie inside `rect`, or the reader refuses the quad.
      quad->visible_rect = gfx::Rect(0, 0, 10, 10);
      quad->needs_blending = q % 2;
      quad->shared_quad_state = sqs;
    }
    // Quads point at states owned by their pass. Moving the unique_ptr leaves the pass where it
    // is, so those pointers hold. The pass added last is the root pass.
    frame.render_pass_list.push_back(std::move(pass));
  }
  return frame;
}

// Two equal passes have their states at different addresses, so the raw texts would differ.
// Numbering the addresses keeps which quads share a state: 0x1f, 0x2e, 0x1f becomes p0, p1, p0.
std::string PassFields(const CompositorRenderPass& pass) {
  base::trace_event::TracedValue value;
  pass.AsValueInto(&value);
  static const std::regex kPointer("0x[0-9a-f]+");
  // Pointers become their order of first appearance.
  std::string json = value.ToJSON();
  std::string out;
  std::vector<std::string> seen;
  // The iterators refer into `json`, which must stay alive and unchanged during the loop.
  auto begin = std::sregex_iterator(json.begin(), json.end(), kPointer);
  size_t last = 0;
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    // Copies the text between the previous match and this one; `last` is one past the previous
    // match.
    out.append(json, last, static_cast<size_t>(it->position()) - last);
    const std::string text = it->str();
    size_t index = 0;
    while (index < seen.size() && seen[index] != text)
      ++index;
    // The search ran off the end, so this address is new and its number is the old size of `seen`.
    if (index == seen.size())
      seen.push_back(text);
    out += "p" + std::to_string(index);
    last = static_cast<size_t>(it->position() + it->length());
  }
  // The tail after the last match, or the whole text when nothing matched.
  out.append(json, last);
  return out;
}

bool FramesEqual(const CompositorFrame& a, const CompositorFrame& b) {
  // The size check comes before the loop, which indexes both lists by `a`'s size. Passes are
  // compared in order.
  if (!(a.metadata == b.metadata) || a.resource_list != b.resource_list ||
      a.render_pass_list.size() != b.render_pass_list.size()) {
    return false;
  }
  for (size_t i = 0; i < a.render_pass_list.size(); ++i) {
    if (PassFields(*a.render_pass_list[i]) != PassFields(*b.render_pass_list[i]))
      return false;
  }
  return true;
}

bool MessageCapture::Accept(wirra::Message* message) {
  // Takes the message from the caller, leaving it moved-from; a second message replaces the first.
  captured = std::move(*message);
  return true;
}

// The responder is destroyed on return, so no reply ever goes through it.
bool MessageCapture::AcceptWithResponder(wirra::Message* message,
                                         std::unique_ptr<wirra::MessageReceiver>) {
  return Accept(message);
}

}  // namespace zell::test
