// Compositor frames on the wire beside protobuf (lite) and FlatBuffers
// (written and verified; not read back): three frame shapes
// (small: 1 pass, 10 quads, 2 resources; typical: 5 passes, 300 quads, 50
// resources, latency records; heavy: 50 passes, 5,000 quads of every kind,
// 500 resources, filters, latency records) written from zell::CompositorFrame,
// validated, and validated plus read back into zell::CompositorFrame. The
// protobuf peer converts the same frame into its message and serializes it,
// and parses and converts back. Copy requests (which carry endpoints) and
// reference filters (which carry serialized paint filters) are left out of
// the frames, since the peer carries neither.
//
// Counters: wire_bytes per frame, allocs (heap allocations of one frame's
// step). BM_ValidateLarge_* validates frames of growing size: the time per
// byte stays flat when validation is linear.
//
// Before running, the binary checks that both readers give back the frame
// that was written and exits with 1 when they do not.

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <flatbuffers/flatbuffers.h>

#include "base/check.h"
#include "base/test/allocation_counter.h"
#include "base/test/task_environment.h"
#include "compositor_frame.pb.h"
#include "compositor_frame_generated.h"
#include "lamc/paint/filter_operation.h"
#include "lamc/paint/filter_operations.h"
#include "services/zell/public/cpp/compositing/compositor_frame_test_util.h"
#include "services/zell/public/cpp/compositing/compositor_frame_wirram_traits.h"
#include "services/zell/public/wirram/compositing/compositor_frame.wirram.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "zell_common/quads/compositor_render_pass_draw_quad.h"
#include "zell_common/quads/debug_border_draw_quad.h"
#include "zell_common/quads/shared_element_draw_quad.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/surface_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/tile_draw_quad.h"
#include "zell_common/quads/video_hole_draw_quad.h"
#include "zell_common/quads/yuv_video_draw_quad.h"

namespace zell {
namespace {

namespace wi = ::wirra::internal;
using FrameView = wirram::CompositorFrameDataView;
using FrameData = wirram::internal::CompositorFrame_Data;

// The values double as benchmark arguments: FRAME_SHAPES passes them to Arg, and each benchmark
// hands state.range(0) back to ShapeOf as an int.
enum Shape { kSmall, kTypical, kHeavy };

// kHeavy has no case of its own and takes the default branch, so it keeps the counts that
// test::FrameShape starts with. Changing those defaults therefore changes the heavy benchmark, and
// any unknown number is treated as heavy too.
test::FrameShape ShapeOf(int shape) {
  test::FrameShape s;
  s.copy_requests = false;
  switch (shape) {
    case kSmall:
      s.passes = 1, s.quads = 10, s.resources = 2, s.latency_infos = 0;
      break;
    case kTypical:
      s.passes = 5, s.quads = 300, s.resources = 50, s.latency_infos = 20;
      break;
    default:
      break;
  }
  return s;
}

// Replaces the filters of each pass with blur, drop shadow and zoom, the types that the protobuf
// reader can rebuild; another type would come back as an opacity filter and make ReadersAgree
// fail. Two calls with the same shape have to give equal frames, because ReadersAgree compares
// what was read with a second frame made here.
CompositorFrame MakeBenchFrame(const test::FrameShape& shape) {
  CompositorFrame frame = test::MakeFrame(shape);
  for (auto& pass : frame.render_pass_list) {
    pass->filters = lamc::FilterOperations(
        {lamc::FilterOperation::CreateBlurFilter(2),
         lamc::FilterOperation::CreateDropShadowFilter(gfx::Point(1, 2), 3, {0, 0, 0, 1}),
         lamc::FilterOperation::CreateZoomFilter(2, 1)});
    // Both lists are written out in full, so a pass carries six filter records; the typical shape
    // with its 5 passes has 30 of them.
    pass->backdrop_filters = pass->filters;
  }
  return frame;
}

// ---------------------------------------------------------------------------
// wirram

wirra::Message WriteWirram(CompositorFrame& frame) {
  // The payload starts with the frame struct itself, with no method parameters around it.
  // ValidateWirram and ReadWirram count on this when they treat the start of the payload as a
  // FrameData.
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::MessageFragment<FrameData> fragment(message);
  wi::Serializer<FrameView, CompositorFrame>::Serialize(frame, fragment);
  return message;
}

// Makes a fresh context over the whole payload for each call, so the same message can be validated
// again and again in a timed loop. Building the context is part of the measured time.
bool ValidateWirram(const wirra::Message& message) {
  wi::ValidationContext context(message.payload(), message.payload_num_bytes(), 0, 0);
  return FrameData::Validate(message.payload(), &context);
}

// Validation has to come first, since the payload is then cast to FrameData and followed as such.
// It also means that BM_Read_Wirram times validation and reading together, which matches the
// protobuf reader, where parsing and checking are one step.
bool ReadWirram(wirra::Message& message, CompositorFrame* out) {
  if (!ValidateWirram(message))
    return false;
  return wi::Serializer<FrameView, CompositorFrame>::Deserialize(
      reinterpret_cast<const FrameData*>(message.payload()), out, &message);
}

// ---------------------------------------------------------------------------
// protobuf

void ToProto(const gfx::Rect& r, zell_perf::Rect* out) {
  // The conversions below come in pairs. ToProto fills a message that its caller owns, mostly the
  // mutable_ accessor of a parent, which also marks the field as present; FromProto builds the
  // value back from it. A field added to one of a pair needs its match in the other, or
  // ReadersAgree reports the difference once a frame uses it.
  out->set_x(r.x()), out->set_y(r.y()), out->set_width(r.width()), out->set_height(r.height());
}
gfx::Rect FromProto(const zell_perf::Rect& r) {
  return gfx::Rect(r.x(), r.y(), r.width(), r.height());
}
void ToProto(const gfx::RectF& r, zell_perf::RectF* out) {
  out->set_x(r.x()), out->set_y(r.y()), out->set_width(r.width()), out->set_height(r.height());
}
gfx::RectF FromProto(const zell_perf::RectF& r) {
  return gfx::RectF(r.x(), r.y(), r.width(), r.height());
}
void ToProto(const gfx::Size& s, zell_perf::Size* out) {
  out->set_width(s.width()), out->set_height(s.height());
}
gfx::Size FromProto(const zell_perf::Size& s) {
  return gfx::Size(s.width(), s.height());
}
// Takes bare coordinates so that points, vectors and sizes can share one message. The scrollable
// viewport size, for one, is stored with its width as x and its height as y, and ReadProto takes
// it apart the same way.
void ToProto(float x, float y, zell_perf::PointF* out) {
  out->set_x(x), out->set_y(y);
}
void ToProto(const KvColor4f& c, zell_perf::Color* out) {
  out->set_r(c.fR), out->set_g(c.fG), out->set_b(c.fB), out->set_a(c.fA);
}
KvColor4f FromProto(const zell_perf::Color& c) {
  return KvColor4f{c.r(), c.g(), c.b(), c.a()};
}
// Writes the 16 values in column-major order, the order in which the reader passes them to
// ColMajorF. add_matrix appends, so out must start without values; a second call on the same
// message would leave 32 and the reader would fall back to the default transform.
void ToProto(const gfx::Transform& t, zell_perf::Transform* out) {
  float m[16];
  t.GetColMajorF(m);
  for (float v : m)
    out->add_matrix(v);
}
// ColMajorF gets a bare pointer and no length, so the count is checked beforehand. A message with
// 15 values gives the default transform instead of a read past the end of the array.
gfx::Transform FromProto(const zell_perf::Transform& t) {
  if (t.matrix_size() != 16)
    return gfx::Transform();
  return gfx::Transform::ColMajorF(t.matrix().data());
}
void ToProto(const base::UnguessableToken& t, zell_perf::Token* out) {
  out->set_high(t.GetHighForSerialization()), out->set_low(t.GetLowForSerialization());
}
// A pair that Deserialize refuses becomes a default-constructed token and does not fail the read.
// Such a loss shows up only when the frames are compared.
base::UnguessableToken FromProto(const zell_perf::Token& t) {
  return base::UnguessableToken::Deserialize(t.high(), t.low()).value_or(base::UnguessableToken());
}
// The two halves of the frame sink id lie flat in the message, while the local surface id is a
// message of its own with the embed token inside it. The reader below puts the same nesting back
// together.
void ToProto(const SurfaceId& id, zell_perf::SurfaceId* out) {
  out->set_client_id(id.frame_sink_id().client_id());
  out->set_sink_id(id.frame_sink_id().sink_id());
  out->mutable_local()->set_parent(id.local_surface_id().parent_sequence_number());
  out->mutable_local()->set_child(id.local_surface_id().child_sequence_number());
  ToProto(id.local_surface_id().embed_token(), out->mutable_local()->mutable_embed_token());
}
SurfaceId FromProto(const zell_perf::SurfaceId& id) {
  return SurfaceId(
      FrameSinkId(id.client_id(), id.sink_id()),
      LocalSurfaceId(id.local().parent(), id.local().child(), FromProto(id.local().embed_token())));
}
// A range without a start leaves the submessage unset, and has_start() tells that apart from a
// start whose numbers are all 0. Calling mutable_start() outside the condition would turn every
// open range into one with a start.
void ToProto(const SurfaceRange& r, zell_perf::SurfaceRange* out) {
  if (r.start())
    ToProto(*r.start(), out->mutable_start());
  ToProto(r.end(), out->mutable_end());
}
SurfaceRange FromProto(const zell_perf::SurfaceRange& r) {
  return SurfaceRange(r.has_start() ? std::optional<SurfaceId>(FromProto(r.start())) : std::nullopt,
                      FromProto(r.end()));
}
// A color space is carried by its four enum ids alone, each as an int32, and is rebuilt from those
// four on reading.
void ToProto(const gfx::ColorSpace& c, zell_perf::ColorSpace* out) {
  out->set_primaries(static_cast<int32_t>(c.GetPrimaryID()));
  out->set_transfer(static_cast<int32_t>(c.GetTransferID()));
  out->set_matrix(static_cast<int32_t>(c.GetMatrixID()));
  out->set_range(static_cast<int32_t>(c.GetRangeID()));
}
gfx::ColorSpace FromProto(const zell_perf::ColorSpace& c) {
  return gfx::ColorSpace(static_cast<gfx::ColorSpace::PrimaryID>(c.primaries()),
                         static_cast<gfx::ColorSpace::TransferID>(c.transfer()),
                         static_cast<gfx::ColorSpace::MatrixID>(c.matrix()),
                         static_cast<gfx::ColorSpace::RangeID>(c.range()));
}

// The generated repeated field of a pass's filters.
using ProtoFilters = std::remove_cvref_t<decltype(std::declval<const zell_perf::Pass&>().filters())>;

// Writes the full set of parameters for each filter, whatever its type, and leaves it to the
// reader to pick the ones that the type needs. Add() appends to the repeated field, so the order
// of the operations is kept.
void ToProto(const lamc::FilterOperations& filters, ProtoFilters* out) {
  for (const lamc::FilterOperation& op : filters.operations()) {
    zell_perf::Filter* f = out->Add();
    f->set_type(static_cast<int32_t>(op.type()));
    f->set_amount(op.amount());
    ToProto(op.offset().x(), op.offset().y(), f->mutable_offset());
    ToProto(op.drop_shadow_color(), f->mutable_drop_shadow_color());
    f->set_zoom_inset(static_cast<float>(op.zoom_inset()));
    f->set_blur_tile_mode(static_cast<int32_t>(op.blur_tile_mode()));
  }
}
// Shadow offsets and zoom insets travel as floats and are cast back to int here. A float holds
// whole numbers exactly up to 16,777,216, so the offsets 1, 2 and the inset 1 from MakeBenchFrame
// come back unchanged.
lamc::FilterOperations FromProto(const ProtoFilters& in) {
  std::vector<lamc::FilterOperation> ops;
  ops.reserve(static_cast<size_t>(in.size()));
  for (const zell_perf::Filter& f : in) {
    switch (static_cast<lamc::FilterOperation::FilterType>(f.type())) {
      case lamc::FilterOperation::BLUR:
        ops.push_back(lamc::FilterOperation::CreateBlurFilter(
            f.amount(), static_cast<KvTileMode>(f.blur_tile_mode())));
        break;
      case lamc::FilterOperation::DROP_SHADOW:
        ops.push_back(lamc::FilterOperation::CreateDropShadowFilter(
            gfx::Point(static_cast<int>(f.offset().x()), static_cast<int>(f.offset().y())),
            f.amount(), FromProto(f.drop_shadow_color())));
        break;
      case lamc::FilterOperation::ZOOM:
        ops.push_back(
            lamc::FilterOperation::CreateZoomFilter(f.amount(), static_cast<int>(f.zoom_inset())));
        break;
      // Any type without a case becomes an opacity filter with the same amount. MakeBenchFrame
      // produces none of these.
      default:
        ops.push_back(lamc::FilterOperation::CreateOpacityFilter(f.amount()));
        break;
    }
  }
  return lamc::FilterOperations(std::move(ops));
}

void ToProto(const SharedQuadState& s, zell_perf::SharedQuadState* out) {
  ToProto(s.quad_to_target_transform, out->mutable_quad_to_target_transform());
  ToProto(s.quad_layer_rect, out->mutable_quad_layer_rect());
  ToProto(s.visible_quad_layer_rect, out->mutable_visible_quad_layer_rect());
  // An absent clip is left unset, because an empty rectangle would mean something else: a quad
  // clipped to nothing instead of one without a clip.
  if (s.clip_rect)
    ToProto(*s.clip_rect, out->mutable_clip_rect());
  out->set_are_contents_opaque(s.are_contents_opaque);
  out->set_opacity(s.opacity);
  out->set_blend_mode(static_cast<uint32_t>(s.blend_mode));
  out->set_sorting_context_id(s.sorting_context_id);
  out->set_is_fast_rounded_corner(s.is_fast_rounded_corner);
}
// Fills a state that the pass already owns, since quads keep pointers to it and need it at a fixed
// address. An absent clip leaves out->clip_rect alone, so out has to be newly made.
void FromProto(const zell_perf::SharedQuadState& s, SharedQuadState* out) {
  out->quad_to_target_transform = FromProto(s.quad_to_target_transform());
  out->quad_layer_rect = FromProto(s.quad_layer_rect());
  out->visible_quad_layer_rect = FromProto(s.visible_quad_layer_rect());
  if (s.has_clip_rect())
    out->clip_rect = FromProto(s.clip_rect());
  out->are_contents_opaque = s.are_contents_opaque();
  out->opacity = s.opacity();
  out->blend_mode = static_cast<KvBlendMode>(s.blend_mode());
  out->sorting_context_id = s.sorting_context_id();
  out->is_fast_rounded_corner = s.is_fast_rounded_corner();
}

// Writes the fields that all quads have, then the ones of its material. The mutable_ accessor of a
// material also selects the case of the state oneof, which is what the reader switches on. The
// shared quad state is left out here; WriteProto adds it, because whether it is needed depends on
// the quad before.
void ToProto(const DrawQuad& quad, zell_perf::Quad* out) {
  using M = DrawQuad::Material;
  ToProto(quad.rect, out->mutable_rect());
  ToProto(quad.visible_rect, out->mutable_visible_rect());
  out->set_needs_blending(quad.needs_blending);
  switch (quad.material) {
    case M::kDebugBorder: {
      const auto* q = DebugBorderDrawQuad::MaterialCast(&quad);
      auto* s = out->mutable_debug_border();
      ToProto(q->color, s->mutable_color());
      s->set_width(q->width);
      break;
    }
    case M::kCompositorRenderPass: {
      const auto* q = CompositorRenderPassDrawQuad::MaterialCast(&quad);
      auto* s = out->mutable_render_pass();
      s->set_render_pass_id(q->render_pass_id.GetUnsafeValue());
      // A quad without a mask is written with whatever id mask_resource_id() gives for it; the
      // reader takes 0 as no mask.
      s->set_mask_resource_id(q->mask_resource_id().GetUnsafeValue());
      ToProto(q->mask_uv_rect, s->mutable_mask_uv_rect());
      ToProto(q->mask_texture_size, s->mutable_mask_texture_size());
      ToProto(q->filters_scale.x(), q->filters_scale.y(), s->mutable_filters_scale());
      ToProto(q->filters_origin.x(), q->filters_origin.y(), s->mutable_filters_origin());
      ToProto(q->tex_coord_rect, s->mutable_tex_coord_rect());
      s->set_force_anti_aliasing_off(q->force_anti_aliasing_off);
      s->set_backdrop_filter_quality(q->backdrop_filter_quality);
      s->set_intersects_damage_under(q->intersects_damage_under);
      break;
    }
    case M::kSolidColor: {
      const auto* q = SolidColorDrawQuad::MaterialCast(&quad);
      ToProto(q->color, out->mutable_solid_color()->mutable_color());
      // The second call of mutable_solid_color() returns the message that the first one made, so
      // the color set above is kept.
      out->mutable_solid_color()->set_force_anti_aliasing_off(q->force_anti_aliasing_off);
      break;
    }
    case M::kSurfaceContent: {
      const auto* q = SurfaceDrawQuad::MaterialCast(&quad);
      auto* s = out->mutable_surface();
      ToProto(q->surface_range, s->mutable_surface_range());
      ToProto(q->default_background_color, s->mutable_default_background_color());
      s->set_stretch_content_to_fill_bounds(q->stretch_content_to_fill_bounds);
      s->set_is_reflection(q->is_reflection);
      s->set_allow_merge(q->allow_merge);
      break;
    }
    case M::kTextureContent: {
      const auto* q = TextureDrawQuad::MaterialCast(&quad);
      auto* s = out->mutable_texture();
      s->set_resource_id(q->resource_id().GetUnsafeValue());
      ToProto(q->resource_size_in_pixels, s->mutable_resource_size_in_pixels());
      s->set_premultiplied_alpha(q->premultiplied_alpha);
      ToProto(q->uv_top_left.x(), q->uv_top_left.y(), s->mutable_uv_top_left());
      ToProto(q->uv_bottom_right.x(), q->uv_bottom_right.y(), s->mutable_uv_bottom_right());
      ToProto(q->background_color, s->mutable_background_color());
      // Written as a repeated field, one entry per vertex. The order matters, since the reader
      // assigns the entries by index.
      for (float v : q->vertex_opacity)
        s->add_vertex_opacity(v);
      s->set_y_flipped(q->y_flipped);
      s->set_nearest_neighbor(q->nearest_neighbor);
      s->set_protected_video_type(static_cast<int32_t>(q->protected_video_type));
      if (q->damage_rect)
        ToProto(*q->damage_rect, s->mutable_damage_rect());
      s->set_overlay_priority_hint(static_cast<int32_t>(q->overlay_priority_hint));
      break;
    }
    case M::kTiledContent: {
      const auto* q = TileDrawQuad::MaterialCast(&quad);
      auto* s = out->mutable_tile();
      ToProto(q->tex_coord_rect, s->mutable_tex_coord_rect());
      ToProto(q->texture_size, s->mutable_texture_size());
      s->set_is_premultiplied(q->is_premultiplied);
      s->set_resource_id(q->resource_id().GetUnsafeValue());
      s->set_nearest_neighbor(q->nearest_neighbor);
      s->set_force_anti_aliasing_off(q->force_anti_aliasing_off);
      break;
    }
    case M::kYuvVideoContent: {
      const auto* q = YUVVideoDrawQuad::MaterialCast(&quad);
      auto* s = out->mutable_yuv();
      ToProto(q->coded_size, s->mutable_coded_size());
      ToProto(q->video_visible_rect, s->mutable_video_visible_rect());
      s->set_u_scale(q->u_scale);
      s->set_v_scale(q->v_scale);
      // The number of ids is not stored apart: the reader takes the length of this repeated field
      // as the resource count of the quad.
      for (ResourceId id : q->resources)
        s->add_resource_ids(id.GetUnsafeValue());
      s->set_resource_offset(q->resource_offset);
      s->set_resource_multiplier(q->resource_multiplier);
      s->set_bits_per_channel(q->bits_per_channel);
      ToProto(q->video_color_space, s->mutable_video_color_space());
      break;
    }
    case M::kVideoHole:
      ToProto(VideoHoleDrawQuad::MaterialCast(&quad)->overlay_plane_id,
              out->mutable_video_hole()->mutable_overlay_plane_id());
      break;
    case M::kSharedElement:
      out->mutable_shared_element()->set_resource_id(
          SharedElementDrawQuad::MaterialCast(&quad)->element_resource_id.id());
      break;
    // Any other material leaves the oneof unset. The reader then returns null for the quad and
    // ReadProto fails, so a frame with such a quad cannot pass ReadersAgree.
    default:
      break;
  }
}

// Appends a quad to the list of the pass, which owns it, and returns a pointer for the caller to
// fill. The material is set here because the readers below assign fields one by one, and every
// later switch and MaterialCast goes by it.
template <typename T>
T* New(CompositorRenderPass* pass) {
  T* quad = pass->CreateAndAppendDrawQuad<T>();
  quad->material = T::kMaterial;
  return quad;
}

ResourceId Id(uint32_t v) {
  return ResourceId::FromUnsafeValue(v);
}

// Appends the quad to the pass and returns a pointer that the pass owns, with shared_quad_state
// still to be set by ReadProto. Null means that the message had no state, and in that case nothing
// was appended. The switch has no default label, so a compiler that warns about unhandled enum
// values points out a state added to the message.
DrawQuad* FromProto(const zell_perf::Quad& in, CompositorRenderPass* pass) {
  DrawQuad* quad = nullptr;
  switch (in.state_case()) {
    case zell_perf::Quad::kDebugBorder: {
      auto* q = New<DebugBorderDrawQuad>(pass);
      q->color = FromProto(in.debug_border().color());
      q->width = in.debug_border().width();
      quad = q;
      break;
    }
    case zell_perf::Quad::kRenderPass: {
      const auto& s = in.render_pass();
      auto* q = New<CompositorRenderPassDrawQuad>(pass);
      q->render_pass_id = CompositorRenderPassId::FromUnsafeValue(s.render_pass_id());
      // The count follows from the id: a mask id of 7 gives count 1 and ids[0] of 7, and an id of
      // 0 gives count 0, which means no mask.
      q->resources.count = s.mask_resource_id() ? 1 : 0;
      q->resources.ids[0] = Id(s.mask_resource_id());
      q->mask_uv_rect = FromProto(s.mask_uv_rect());
      q->mask_texture_size = FromProto(s.mask_texture_size());
      q->filters_scale = gfx::Vector2dF(s.filters_scale().x(), s.filters_scale().y());
      q->filters_origin = gfx::PointF(s.filters_origin().x(), s.filters_origin().y());
      q->tex_coord_rect = FromProto(s.tex_coord_rect());
      q->force_anti_aliasing_off = s.force_anti_aliasing_off();
      q->backdrop_filter_quality = s.backdrop_filter_quality();
      q->intersects_damage_under = s.intersects_damage_under();
      quad = q;
      break;
    }
    case zell_perf::Quad::kSolidColor: {
      auto* q = New<SolidColorDrawQuad>(pass);
      q->color = FromProto(in.solid_color().color());
      q->force_anti_aliasing_off = in.solid_color().force_anti_aliasing_off();
      quad = q;
      break;
    }
    case zell_perf::Quad::kSurface: {
      const auto& s = in.surface();
      auto* q = New<SurfaceDrawQuad>(pass);
      q->surface_range = FromProto(s.surface_range());
      q->default_background_color = FromProto(s.default_background_color());
      q->stretch_content_to_fill_bounds = s.stretch_content_to_fill_bounds();
      q->is_reflection = s.is_reflection();
      q->allow_merge = s.allow_merge();
      quad = q;
      break;
    }
    case zell_perf::Quad::kTexture: {
      const auto& s = in.texture();
      auto* q = New<TextureDrawQuad>(pass);
      // A texture quad has one resource in slot 0, and the count has to be set by hand because the
      // fields are filled directly. Without it the quad would claim to use no resources. Tile
      // quads below work the same way.
      q->resources.count = 1;
      q->resources.ids[0] = Id(s.resource_id());
      q->resource_size_in_pixels = FromProto(s.resource_size_in_pixels());
      q->premultiplied_alpha = s.premultiplied_alpha();
      q->uv_top_left = gfx::PointF(s.uv_top_left().x(), s.uv_top_left().y());
      q->uv_bottom_right = gfx::PointF(s.uv_bottom_right().x(), s.uv_bottom_right().y());
      q->background_color = FromProto(s.background_color());
      // Copies at most four values. A message with six fills entries 0 to 3 and drops the rest;
      // one with two leaves entries 2 and 3 as the new quad had them.
      for (int i = 0; i < s.vertex_opacity_size() && i < 4; ++i)
        q->vertex_opacity[static_cast<size_t>(i)] = s.vertex_opacity(i);
      q->y_flipped = s.y_flipped();
      q->nearest_neighbor = s.nearest_neighbor();
      q->protected_video_type = static_cast<gfx::ProtectedVideoType>(s.protected_video_type());
      // An absent rectangle leaves the optional empty, which the writer expressed by not touching
      // the field.
      if (s.has_damage_rect())
        q->damage_rect = FromProto(s.damage_rect());
      q->overlay_priority_hint = static_cast<OverlayPriority>(s.overlay_priority_hint());
      quad = q;
      break;
    }
    case zell_perf::Quad::kTile: {
      const auto& s = in.tile();
      auto* q = New<TileDrawQuad>(pass);
      q->resources.count = 1;
      q->resources.ids[0] = Id(s.resource_id());
      q->tex_coord_rect = FromProto(s.tex_coord_rect());
      q->texture_size = FromProto(s.texture_size());
      q->is_premultiplied = s.is_premultiplied();
      q->nearest_neighbor = s.nearest_neighbor();
      q->force_anti_aliasing_off = s.force_anti_aliasing_off();
      quad = q;
      break;
    }
    case zell_perf::Quad::kYuv: {
      const auto& s = in.yuv();
      auto* q = New<YUVVideoDrawQuad>(pass);
      q->coded_size = FromProto(s.coded_size());
      q->video_visible_rect = FromProto(s.video_visible_rect());
      q->u_scale = static_cast<uint8_t>(s.u_scale());
      q->v_scale = static_cast<uint8_t>(s.v_scale());
      // The cap keeps the loop below within four slots: six ids on the wire give a count of 4. The
      // minimum is taken on int, the type protobuf uses for sizes, before the cast.
      q->resources.count = static_cast<uint32_t>(std::min(s.resource_ids_size(), 4));
      for (uint32_t i = 0; i < q->resources.count; ++i)
        q->resources.ids[i] = Id(s.resource_ids(static_cast<int>(i)));
      q->resource_offset = s.resource_offset();
      q->resource_multiplier = s.resource_multiplier();
      q->bits_per_channel = s.bits_per_channel();
      q->video_color_space = FromProto(s.video_color_space());
      quad = q;
      break;
    }
    case zell_perf::Quad::kVideoHole: {
      auto* q = New<VideoHoleDrawQuad>(pass);
      q->overlay_plane_id = FromProto(in.video_hole().overlay_plane_id());
      quad = q;
      break;
    }
    case zell_perf::Quad::kSharedElement: {
      auto* q = New<SharedElementDrawQuad>(pass);
      q->element_resource_id = ViewTransitionElementResourceId(in.shared_element().resource_id());
      quad = q;
      break;
    }
    // Returns before any quad has been appended, so the pass is not left with one that has no
    // material state.
    case zell_perf::Quad::STATE_NOT_SET:
      return nullptr;
  }
  // The common fields are set once, through the base pointer, for whichever quad the switch has
  // made.
  quad->rect = FromProto(in.rect());
  quad->visible_rect = FromProto(in.visible_rect());
  quad->needs_blending = in.needs_blending();
  return quad;
}

// Builds the whole message tree first and serializes it at the end, so the allocations counted for
// a write include those of the tree. ReadProto has to take each field back that is set here.
std::string WriteProto(const CompositorFrame& frame) {
  zell_perf::Frame out;
  const CompositorFrameMetadata& m = frame.metadata;
  zell_perf::Metadata* pm = out.mutable_metadata();
  pm->set_device_scale_factor(m.device_scale_factor);
  ToProto(m.root_scroll_offset.x(), m.root_scroll_offset.y(), pm->mutable_root_scroll_offset());
  pm->set_page_scale_factor(m.page_scale_factor);
  ToProto(m.scrollable_viewport_size.width(), m.scrollable_viewport_size.height(),
          pm->mutable_scrollable_viewport_size());
  pm->set_content_color_usage(static_cast<int32_t>(m.content_color_usage));
  pm->set_may_contain_video(m.may_contain_video);
  ToProto(m.root_background_color, pm->mutable_root_background_color());
  for (const ui::LatencyInfo& info : m.latency_info) {
    zell_perf::LatencyInfo* pi = pm->add_latency_info();
    // The components are a map from type to time. Each entry becomes a message of its own, and the
    // reader puts them back by type, so their order on the wire does not matter.
    for (const auto& [type, time] : info.latency_components()) {
      zell_perf::LatencyComponent* c = pi->add_components();
      c->set_type(type);
      c->set_time(time.ToInternalValue());
    }
    pi->set_trace_id(info.trace_id());
    pi->set_ukm_source_id(info.ukm_source_id());
    pi->set_coalesced(info.coalesced());
    pi->set_began(info.began());
    pi->set_terminated(info.terminated());
    pi->set_source_event_type(static_cast<int32_t>(info.source_event_type()));
    pi->set_gesture_scroll_id(info.gesture_scroll_id());
    pi->set_touch_trace_id(info.touch_trace_id());
  }
  for (const SurfaceRange& r : m.referenced_surfaces)
    ToProto(r, pm->add_referenced_surfaces());
  // The deadline is spread over four plain fields, and the reader passes them to the FrameDeadline
  // constructor in the same order. The start is a raw internal value, the interval a count of
  // microseconds.
  pm->set_deadline_start(m.deadline.frame_start_time().ToInternalValue());
  pm->set_deadline_frames(m.deadline.deadline_in_frames());
  pm->set_deadline_interval(m.deadline.frame_interval().InMicroseconds());
  pm->set_deadline_default(m.deadline.use_default_lower_bound_deadline());
  for (const SurfaceId& id : m.activation_dependencies)
    ToProto(id, pm->add_activation_dependencies());
  pm->set_ack_source_id(m.begin_frame_ack.frame_id.source_id);
  pm->set_ack_sequence_number(m.begin_frame_ack.frame_id.sequence_number);
  pm->set_ack_has_damage(m.begin_frame_ack.has_damage);
  pm->set_ack_trace_id(m.begin_frame_ack.trace_id);
  pm->set_frame_token(m.frame_token);
  // The optional values are set only when there is one, so a height of 0 stays apart from no
  // height at all. The reader asks has_top_controls_visible_height() and
  // has_preferred_frame_interval() for the difference.
  if (m.top_controls_visible_height)
    pm->set_top_controls_visible_height(*m.top_controls_visible_height);
  if (m.preferred_frame_interval)
    pm->set_preferred_frame_interval(m.preferred_frame_interval->InMicroseconds());
  pm->set_display_transform_hint(static_cast<int32_t>(m.display_transform_hint));
  pm->set_may_throttle_if_undrawn_frames(m.may_throttle_if_undrawn_frames);
  pm->set_is_resourceless_software_draw(m.is_resourceless_software_draw_with_scroll_or_animation);
  pm->set_send_frame_token_to_embedder(m.send_frame_token_to_embedder);
  pm->set_min_page_scale_factor(m.min_page_scale_factor);
  pm->set_has_shared_element_resources(m.has_shared_element_resources);
  // The pointer is null for a frame without ink. The submessage must be made only inside this
  // branch, because mutable_delegated_ink_metadata() marks it present and the reader would then
  // build an ink record of default values.
  if (const gfx::DelegatedInkMetadata* ink = m.delegated_ink_metadata.get()) {
    zell_perf::DelegatedInk* pi = pm->mutable_delegated_ink_metadata();
    ToProto(ink->point().x(), ink->point().y(), pi->mutable_point());
    pi->set_diameter(ink->diameter());
    pi->set_color(ink->color());
    pi->set_timestamp(ink->timestamp().ToInternalValue());
    ToProto(ink->presentation_area(), pi->mutable_presentation_area());
    pi->set_frame_time(ink->frame_time().ToInternalValue());
    pi->set_is_hovering(ink->is_hovering());
  }
  // The shared elements go inside their directive, so each directive can be read on its own and an
  // empty list is simply a directive without entries.
  for (const CompositorFrameTransitionDirective& d : m.transition_directives) {
    zell_perf::Directive* pd = pm->add_transition_directives();
    ToProto(d.navigation_id(), pd->mutable_navigation_id());
    pd->set_sequence_id(d.sequence_id());
    pd->set_type(static_cast<int32_t>(d.type()));
    for (const auto& e : d.shared_elements()) {
      zell_perf::SharedElement* pe = pd->add_shared_elements();
      pe->set_render_pass_id(e.render_pass_id.GetUnsafeValue());
      pe->set_resource_id(e.view_transition_element_resource_id.id());
    }
  }
  for (const auto& [crop_id, bounds] : m.capture_bounds.bounds()) {
    zell_perf::CropBounds* pc = pm->add_capture_bounds();
    pc->mutable_crop_id()->set_high(crop_id.high());
    pc->mutable_crop_id()->set_low(crop_id.low());
    ToProto(bounds, pc->mutable_bounds());
  }

  for (const TransferableResource& r : frame.resource_list) {
    zell_perf::Resource* pr = out.add_resources();
    pr->set_id(r.id.GetUnsafeValue());
    pr->set_format(static_cast<int32_t>(r.format.resource_format()));
    pr->set_filter(r.filter);
    ToProto(r.size, pr->mutable_size());
    // The mailbox name is raw bytes and can contain zeros, so the length is passed along; without
    // it the name would be taken as a C string and cut at the first zero byte.
    pr->set_mailbox(reinterpret_cast<const char*>(r.mailbox_holder.mailbox.name),
                    sizeof(r.mailbox_holder.mailbox.name));
    // The sync token is split into its parts. The verified flag needs a field of its own because
    // the constructor used by the reader does not take it.
    const gpu::SyncToken& token = r.mailbox_holder.sync_token;
    pr->set_sync_namespace(static_cast<int32_t>(token.namespace_id()));
    pr->set_sync_buffer(token.command_buffer_id().GetUnsafeValue());
    pr->set_sync_release(token.release_count());
    pr->set_verified(token.verified_flush());
    pr->set_texture_target(r.mailbox_holder.texture_target);
    pr->set_synchronization_type(static_cast<int32_t>(r.synchronization_type));
    pr->set_is_software(r.is_software);
    pr->set_is_overlay_candidate(r.is_overlay_candidate);
    ToProto(r.color_space, pr->mutable_color_space());
  }

  for (const auto& pass : frame.render_pass_list) {
    zell_perf::Pass* pp = out.add_passes();
    pp->set_id(pass->id.GetUnsafeValue());
    ToProto(pass->output_rect, pp->mutable_output_rect());
    ToProto(pass->damage_rect, pp->mutable_damage_rect());
    ToProto(pass->transform_to_root_target, pp->mutable_transform_to_root_target());
    ToProto(pass->filters, pp->mutable_filters());
    ToProto(pass->backdrop_filters, pp->mutable_backdrop_filters());
    // Only the rectangle of the rounded bounds is written. ReadProto supplies the 4 that it passes
    // as the second argument, so frames compare equal only when their bounds were made with that
    // same value.
    if (pass->backdrop_filter_bounds)
      ToProto(pass->backdrop_filter_bounds->rect(), pp->mutable_backdrop_filter_bounds());
    pp->set_subtree_capture_id(pass->subtree_capture_id.subtree_id());
    ToProto(pass->subtree_size, pp->mutable_subtree_size());
    pp->set_view_transition_id(pass->view_transition_element_resource_id.id());
    // Shifts bind tighter than |, so each flag lands on its own bit, from 1 for the transparent
    // background up to 16 for per-quad damage. A pass with a transparent background and a mipmap
    // gives 1 | 8, which is 9. ReadProto tests the same bits.
    pp->set_flags(pass->has_transparent_background | pass->cache_render_pass << 1 |
                  pass->has_damage_from_contributing_content << 2 | pass->generate_mipmap << 3 |
                  pass->has_per_quad_damage << 4);
    // Lets a run of quads share one written state. For quads with the states A, A, B only the
    // first and the third carry sqs, and the reader applies the latest one to the quads that have
    // none. It starts as null in each pass, so the first quad always differs and brings its state
    // along.
    const SharedQuadState* previous = nullptr;
    for (const DrawQuad* quad : pass->quad_list) {
      zell_perf::Quad* pq = pp->add_quads();
      ToProto(*quad, pq);
      // The pointers are compared, not the contents: two states with equal values are both
      // written, and a return to an earlier state, as in A, B, A, writes it again.
      if (quad->shared_quad_state != previous)
        ToProto(*quad->shared_quad_state, pq->mutable_sqs());
      previous = quad->shared_quad_state;
    }
  }
  std::string bytes;
  out.SerializeToString(&bytes);
  return bytes;
}

// Expects a newly made frame in out: lists are appended to, and absent optional fields are left as
// they are. On false, out may be partly filled, since the metadata and earlier passes are stored
// before a later pass can fail.
bool ReadProto(const std::string& bytes, CompositorFrame* out) {
  zell_perf::Frame in;
  if (!in.ParseFromString(bytes))
    return false;
  const zell_perf::Metadata& pm = in.metadata();
  CompositorFrameMetadata& m = out->metadata;
  m.device_scale_factor = pm.device_scale_factor();
  m.root_scroll_offset = gfx::PointF(pm.root_scroll_offset().x(), pm.root_scroll_offset().y());
  m.page_scale_factor = pm.page_scale_factor();
  m.scrollable_viewport_size =
      gfx::SizeF(pm.scrollable_viewport_size().x(), pm.scrollable_viewport_size().y());
  m.content_color_usage = static_cast<gfx::ContentColorUsage>(pm.content_color_usage());
  m.may_contain_video = pm.may_contain_video();
  m.root_background_color = FromProto(pm.root_background_color());
  m.latency_info.reserve(static_cast<size_t>(pm.latency_info_size()));
  for (const zell_perf::LatencyInfo& pi : pm.latency_info()) {
    // The source event type is given to the constructor, while the other values are set
    // afterwards.
    ui::LatencyInfo info(static_cast<ui::wirram::SourceEventType>(pi.source_event_type()));
    for (const zell_perf::LatencyComponent& c : pi.components()) {
      // Should a type occur twice in the message, the later time replaces the earlier one.
      info.latency_components_for_testing().insert_or_assign(
          static_cast<ui::LatencyComponentType>(c.type()),
          base::TimeTicks::FromInternalValue(c.time()));
    }
    info.set_trace_id(pi.trace_id());
    info.set_ukm_source_id(pi.ukm_source_id());
    info.set_coalesced(pi.coalesced());
    // The began and terminated flags are set through the wire access class, so that the record
    // gets the state it was written with directly.
    ui::LatencyInfoWireAccess::SetBegan(&info, pi.began());
    ui::LatencyInfoWireAccess::SetTerminated(&info, pi.terminated());
    info.set_gesture_scroll_id(pi.gesture_scroll_id());
    info.set_touch_trace_id(pi.touch_trace_id());
    m.latency_info.push_back(std::move(info));
  }
  for (const zell_perf::SurfaceRange& r : pm.referenced_surfaces())
    m.referenced_surfaces.push_back(FromProto(r));
  m.deadline =
      FrameDeadline(base::TimeTicks::FromInternalValue(pm.deadline_start()), pm.deadline_frames(),
                    base::Microseconds(pm.deadline_interval()), pm.deadline_default());
  for (const zell_perf::SurfaceId& id : pm.activation_dependencies())
    m.activation_dependencies.push_back(FromProto(id));
  m.begin_frame_ack = BeginFrameAck(pm.ack_source_id(), pm.ack_sequence_number(),
                                    pm.ack_has_damage(), pm.ack_trace_id());
  m.frame_token = pm.frame_token();
  if (pm.has_top_controls_visible_height())
    m.top_controls_visible_height = pm.top_controls_visible_height();
  if (pm.has_preferred_frame_interval())
    m.preferred_frame_interval = base::Microseconds(pm.preferred_frame_interval());
  m.display_transform_hint = static_cast<gfx::OverlayTransform>(pm.display_transform_hint());
  m.may_throttle_if_undrawn_frames = pm.may_throttle_if_undrawn_frames();
  m.is_resourceless_software_draw_with_scroll_or_animation = pm.is_resourceless_software_draw();
  m.send_frame_token_to_embedder = pm.send_frame_token_to_embedder();
  m.min_page_scale_factor = pm.min_page_scale_factor();
  m.has_shared_element_resources = pm.has_shared_element_resources();
  // Without this field the pointer stays as it was in out, which for a new frame is null, the same
  // as in a written frame that has no ink.
  if (pm.has_delegated_ink_metadata()) {
    const zell_perf::DelegatedInk& pi = pm.delegated_ink_metadata();
    m.delegated_ink_metadata = std::make_unique<gfx::DelegatedInkMetadata>(
        gfx::PointF(pi.point().x(), pi.point().y()), pi.diameter(), pi.color(),
        base::TimeTicks::FromInternalValue(pi.timestamp()), FromProto(pi.presentation_area()),
        base::TimeTicks::FromInternalValue(pi.frame_time()), pi.is_hovering());
  }
  for (const zell_perf::Directive& pd : pm.transition_directives()) {
    // Collected first, since the directive takes its complete list of elements in the constructor.
    std::vector<CompositorFrameTransitionDirective::SharedElement> elements;
    for (const zell_perf::SharedElement& pe : pd.shared_elements()) {
      elements.emplace_back(CompositorRenderPassId::FromUnsafeValue(pe.render_pass_id()),
                            ViewTransitionElementResourceId(pe.resource_id()));
    }
    m.transition_directives.emplace_back(
        FromProto(pd.navigation_id()), pd.sequence_id(),
        static_cast<CompositorFrameTransitionDirective::Type>(pd.type()), std::move(elements));
  }
  for (const zell_perf::CropBounds& pc : pm.capture_bounds())
    m.capture_bounds.Set(base::Token(pc.crop_id().high(), pc.crop_id().low()),
                         FromProto(pc.bounds()));

  // The size comes from messages that have already been parsed, so the reservation matches the
  // elements that follow and the vector does not grow during the loop.
  out->resource_list.reserve(static_cast<size_t>(in.resources_size()));
  for (const zell_perf::Resource& pr : in.resources()) {
    TransferableResource& r = out->resource_list.emplace_back();
    r.id = Id(pr.id());
    r.format = SharedImageFormat::SinglePlane(static_cast<ResourceFormat>(pr.format()));
    r.filter = pr.filter();
    r.size = FromProto(pr.size());
    // The length check keeps memcpy inside the fixed array and within the string. A name of any
    // other length is not copied, and the mailbox keeps the name it was created with.
    if (pr.mailbox().size() == sizeof(r.mailbox_holder.mailbox.name))
      memcpy(r.mailbox_holder.mailbox.name, pr.mailbox().data(), pr.mailbox().size());
    r.mailbox_holder.sync_token =
        gpu::SyncToken(static_cast<gpu::CommandBufferNamespace>(pr.sync_namespace()),
                       gpu::CommandBufferId::FromUnsafeValue(pr.sync_buffer()), pr.sync_release());
    // Has to follow the assignment above, which replaces the whole token and with it the flag.
    if (pr.verified())
      r.mailbox_holder.sync_token.SetVerifyFlush();
    r.mailbox_holder.texture_target = pr.texture_target();
    r.synchronization_type =
        static_cast<TransferableResource::SynchronizationType>(pr.synchronization_type());
    r.is_software = pr.is_software();
    r.is_overlay_candidate = pr.is_overlay_candidate();
    r.color_space = FromProto(pr.color_space());
  }

  out->render_pass_list.reserve(static_cast<size_t>(in.passes_size()));
  for (const zell_perf::Pass& pp : in.passes()) {
    // The pass is built completely before it joins the frame. When a quad below fails, the early
    // return destroys it together with its quads, and the frame does not get a half-read pass.
    auto pass = CompositorRenderPass::Create();
    pass->id = CompositorRenderPassId::FromUnsafeValue(pp.id());
    pass->output_rect = FromProto(pp.output_rect());
    pass->damage_rect = FromProto(pp.damage_rect());
    pass->transform_to_root_target = FromProto(pp.transform_to_root_target());
    pass->filters = FromProto(pp.filters());
    pass->backdrop_filters = FromProto(pp.backdrop_filters());
    if (pp.has_backdrop_filter_bounds())
      pass->backdrop_filter_bounds = gfx::RRectF(FromProto(pp.backdrop_filter_bounds()), 4);
    pass->subtree_capture_id = SubtreeCaptureId(pp.subtree_capture_id());
    pass->subtree_size = FromProto(pp.subtree_size());
    pass->view_transition_element_resource_id =
        ViewTransitionElementResourceId(pp.view_transition_id());
    // The masks 1, 2, 4, 8 and 16 match the shifts by 0 to 4 in WriteProto. Any nonzero result
    // turns into true: for flags of 9, 9 & 8 is 8 and sets generate_mipmap, while 9 & 2 is 0.
    pass->has_transparent_background = pp.flags() & 1;
    pass->cache_render_pass = pp.flags() & 2;
    pass->has_damage_from_contributing_content = pp.flags() & 4;
    pass->generate_mipmap = pp.flags() & 8;
    pass->has_per_quad_damage = pp.flags() & 16;
    // The state that applies to quads without one of their own. It is reset for each pass because
    // a state belongs to the pass that holds it, and a quad must not point into another pass.
    const SharedQuadState* current = nullptr;
    for (const zell_perf::Quad& pq : pp.quads()) {
      // The quad is in the list of the pass from here on, with no shared state yet. It gets one at
      // the end of the loop body, or the whole read fails.
      DrawQuad* quad = FromProto(pq, pass.get());
      if (!quad)
        return false;
      // A quad that brings a state starts a new run, and the quads after it use this state until
      // the next one arrives.
      if (pq.has_sqs()) {
        SharedQuadState* state = pass->CreateAndAppendSharedQuadState();
        FromProto(pq.sqs(), state);
        current = state;
      }
      // Reached when the first quad of a pass has no state and so there is nothing to carry
      // forward. Failing here keeps quads with a null shared_quad_state out of the frame.
      if (!current)
        return false;
      quad->shared_quad_state = current;
    }
    // Only the owning pointer moves. The pass stays where it is, so the pointers from its quads to
    // its shared states remain good.
    out->render_pass_list.push_back(std::move(pass));
  }
  return true;
}

// ---------------------------------------------------------------------------
// FlatBuffers (writer and verifier; the frame is not read back)

namespace fb = ::zell_perf::fb;
using FB = flatbuffers::FlatBufferBuilder;

// The Fb overloads without a builder return FlatBuffers structs, fixed-size values that are stored
// inside the table that uses them. Those that take a builder write a vector or table at once and
// return its offset, so they must run before the table that refers to the result is started.
fb::Rect Fb(const gfx::Rect& r) {
  return fb::Rect(r.x(), r.y(), r.width(), r.height());
}
fb::RectF Fb(const gfx::RectF& r) {
  return fb::RectF(r.x(), r.y(), r.width(), r.height());
}
fb::Size Fb(const gfx::Size& s) {
  return fb::Size(s.width(), s.height());
}
fb::Color Fb(const KvColor4f& c) {
  return fb::Color(c.fR, c.fG, c.fB, c.fA);
}
fb::Token Fb(const base::UnguessableToken& t) {
  return fb::Token(t.GetHighForSerialization(), t.GetLowForSerialization());
}
fb::SurfaceId Fb(const SurfaceId& id) {
  const LocalSurfaceId& local = id.local_surface_id();
  return fb::SurfaceId(id.frame_sink_id().client_id(), id.frame_sink_id().sink_id(),
                       fb::LocalSurfaceId(local.parent_sequence_number(),
                                          local.child_sequence_number(), Fb(local.embed_token())));
}
fb::ColorSpace Fb(const gfx::ColorSpace& c) {
  return fb::ColorSpace(
      static_cast<int32_t>(c.GetPrimaryID()), static_cast<int32_t>(c.GetTransferID()),
      static_cast<int32_t>(c.GetMatrixID()), static_cast<int32_t>(c.GetRangeID()));
}
// The matrix is written as a vector of 16 floats and not as a struct, which is why this overload
// needs the builder and returns an offset.
flatbuffers::Offset<flatbuffers::Vector<float>> Fb(FB& b, const gfx::Transform& t) {
  float m[16];
  t.GetColMajorF(m);
  return b.CreateVector(m, 16);
}
flatbuffers::Offset<fb::SurfaceRange> Fb(FB& b, const SurfaceRange& r) {
  // The default value only fills the local for a range without a start. The null pointer passed
  // below then leaves the field out of the table, so the zeros are not written.
  const fb::SurfaceId start = r.start() ? Fb(*r.start()) : fb::SurfaceId();
  const fb::SurfaceId end = Fb(r.end());
  return fb::CreateSurfaceRange(b, r.start() ? &start : nullptr, &end);
}
// Each filter is finished as a table first, and only their offsets go into the vector. FlatBuffers
// does not allow a vector to be open while a table is being written, so the offsets are gathered
// in a std::vector.
flatbuffers::Offset<flatbuffers::Vector<flatbuffers::Offset<fb::Filter>>> Fb(
    FB& b,
    const lamc::FilterOperations& filters) {
  std::vector<flatbuffers::Offset<fb::Filter>> out;
  out.reserve(filters.size());
  for (const lamc::FilterOperation& op : filters.operations()) {
    // Kept in locals because CreateFilter takes pointers to structs. It copies them into the
    // buffer before it returns, so they can go out of scope with each round of the loop.
    const fb::PointF offset(static_cast<float>(op.offset().x()),
                            static_cast<float>(op.offset().y()));
    const fb::Color color = Fb(op.drop_shadow_color());
    out.push_back(fb::CreateFilter(b, static_cast<int32_t>(op.type()), op.amount(), &offset, &color,
                                   static_cast<float>(op.zoom_inset()),
                                   static_cast<int32_t>(op.blur_tile_mode())));
  }
  return b.CreateVector(out);
}

// Returns both halves of a FlatBuffers union: the tag that names the table type and the offset
// with its type removed by Union(). They have to match, because the verifier chooses how to check
// the table by the tag. The caller stores both in the quad.
std::pair<fb::QuadState, flatbuffers::Offset<void>> FbState(FB& b, const DrawQuad& quad) {
  using M = DrawQuad::Material;
  switch (quad.material) {
    case M::kDebugBorder: {
      const auto* q = DebugBorderDrawQuad::MaterialCast(&quad);
      const fb::Color color = Fb(q->color);
      return {fb::QuadState_DebugBorderState,
              fb::CreateDebugBorderState(b, &color, q->width).Union()};
    }
    case M::kCompositorRenderPass: {
      const auto* q = CompositorRenderPassDrawQuad::MaterialCast(&quad);
      const fb::RectF mask_uv = Fb(q->mask_uv_rect);
      const fb::Size mask_size = Fb(q->mask_texture_size);
      const fb::PointF scale(q->filters_scale.x(), q->filters_scale.y());
      const fb::PointF origin(q->filters_origin.x(), q->filters_origin.y());
      const fb::RectF tex = Fb(q->tex_coord_rect);
      return {fb::QuadState_RenderPassState,
              fb::CreateRenderPassState(
                  b, q->render_pass_id.GetUnsafeValue(), q->mask_resource_id().GetUnsafeValue(),
                  &mask_uv, &mask_size, &scale, &origin, &tex, q->force_anti_aliasing_off,
                  q->backdrop_filter_quality, q->intersects_damage_under)
                  .Union()};
    }
    case M::kSolidColor: {
      const auto* q = SolidColorDrawQuad::MaterialCast(&quad);
      const fb::Color color = Fb(q->color);
      return {fb::QuadState_SolidColorState,
              fb::CreateSolidColorState(b, &color, q->force_anti_aliasing_off).Union()};
    }
    case M::kSurfaceContent: {
      const auto* q = SurfaceDrawQuad::MaterialCast(&quad);
      // The range is a table, so it is written before the surface state that refers to it; the
      // color is a struct and goes in by pointer.
      const auto range = Fb(b, q->surface_range);
      const fb::Color color = Fb(q->default_background_color);
      return {fb::QuadState_SurfaceState,
              fb::CreateSurfaceState(b, range, &color, q->stretch_content_to_fill_bounds,
                                     q->is_reflection, q->allow_merge)
                  .Union()};
    }
    case M::kTextureContent: {
      const auto* q = TextureDrawQuad::MaterialCast(&quad);
      const fb::Size size = Fb(q->resource_size_in_pixels);
      const fb::PointF top_left(q->uv_top_left.x(), q->uv_top_left.y());
      const fb::PointF bottom_right(q->uv_bottom_right.x(), q->uv_bottom_right.y());
      const fb::Color color = Fb(q->background_color);
      const auto opacity = b.CreateVector(q->vertex_opacity.data(), q->vertex_opacity.size());
      // A quad without damage still needs a value for this local, but the condition in the call
      // below passes null for it, so an empty rectangle is not mistaken for a real one.
      const fb::Rect damage = q->damage_rect ? Fb(*q->damage_rect) : fb::Rect();
      return {fb::QuadState_TextureState,
              fb::CreateTextureState(
                  b, q->resource_id().GetUnsafeValue(), &size, q->premultiplied_alpha, &top_left,
                  &bottom_right, &color, opacity, q->y_flipped, q->nearest_neighbor,
                  static_cast<int32_t>(q->protected_video_type), q->damage_rect ? &damage : nullptr,
                  static_cast<int32_t>(q->overlay_priority_hint))
                  .Union()};
    }
    case M::kTiledContent: {
      const auto* q = TileDrawQuad::MaterialCast(&quad);
      const fb::RectF tex = Fb(q->tex_coord_rect);
      const fb::Size size = Fb(q->texture_size);
      return {fb::QuadState_TileState,
              fb::CreateTileState(b, &tex, &size, q->is_premultiplied,
                                  q->resource_id().GetUnsafeValue(), q->nearest_neighbor,
                                  q->force_anti_aliasing_off)
                  .Union()};
    }
    case M::kYuvVideoContent: {
      const auto* q = YUVVideoDrawQuad::MaterialCast(&quad);
      const fb::Size coded = Fb(q->coded_size);
      const fb::Rect visible = Fb(q->video_visible_rect);
      // The ids are unwrapped into plain integers so that CreateVector can copy them. The array
      // holds four, so resources.count must not be above 4. Only count entries are written: a quad
      // with three planes gives a vector of three, without the trailing 0.
      uint32_t ids[4] = {};
      for (uint32_t i = 0; i < q->resources.count; ++i)
        ids[i] = q->resources.ids[i].GetUnsafeValue();
      const auto id_vector = b.CreateVector(ids, q->resources.count);
      const fb::ColorSpace space = Fb(q->video_color_space);
      return {fb::QuadState_YuvState,
              fb::CreateYuvState(b, &coded, &visible, q->u_scale, q->v_scale, id_vector,
                                 q->resource_offset, q->resource_multiplier, q->bits_per_channel,
                                 &space)
                  .Union()};
    }
    case M::kVideoHole: {
      const fb::Token token = Fb(VideoHoleDrawQuad::MaterialCast(&quad)->overlay_plane_id);
      return {fb::QuadState_VideoHoleState, fb::CreateVideoHoleState(b, &token).Union()};
    }
    case M::kSharedElement:
      return {fb::QuadState_SharedElementState,
              fb::CreateSharedElementState(
                  b, SharedElementDrawQuad::MaterialCast(&quad)->element_resource_id.id())
                  .Union()};
    // A material without a case is stored with the empty tag and a null offset, so the quad is
    // written without a state.
    default:
      return {fb::QuadState_NONE, 0};
  }
}

// Writes from the leaves up, since a FlatBuffers table can refer only to what is already in the
// buffer and no two tables may be under construction at once. Latency records, ranges, ink,
// directives and crops therefore come before the metadata, the quads before their pass, and the
// resource and pass vectors before the frame. The builder has to be new, as Finish is called on it
// at the end.
void WriteFlatBuffers(const CompositorFrame& frame, FB* builder) {
  FB& b = *builder;
  const CompositorFrameMetadata& m = frame.metadata;
  std::vector<flatbuffers::Offset<fb::LatencyInfo>> latency;
  for (const ui::LatencyInfo& info : m.latency_info) {
    std::vector<flatbuffers::Offset<fb::LatencyComponent>> components;
    for (const auto& [type, time] : info.latency_components())
      components.push_back(fb::CreateLatencyComponent(b, type, time.ToInternalValue()));
    // The inner vector is an argument, so it is complete before CreateLatencyInfo starts its
    // table.
    latency.push_back(fb::CreateLatencyInfo(
        b, b.CreateVector(components), info.trace_id(), info.ukm_source_id(), info.coalesced(),
        info.began(), info.terminated(), static_cast<int32_t>(info.source_event_type()),
        info.gesture_scroll_id(), info.touch_trace_id()));
  }
  std::vector<flatbuffers::Offset<fb::SurfaceRange>> ranges;
  for (const SurfaceRange& r : m.referenced_surfaces)
    ranges.push_back(Fb(b, r));
  // Surface ids are structs, so the values themselves are collected and written by
  // CreateVectorOfStructs; the ranges above are tables and go in as offsets.
  std::vector<fb::SurfaceId> dependencies;
  for (const SurfaceId& id : m.activation_dependencies)
    dependencies.push_back(Fb(id));
  // A null offset makes CreateMetadata leave the field out, which is how a frame without ink is
  // written.
  flatbuffers::Offset<fb::DelegatedInk> ink = 0;
  if (const gfx::DelegatedInkMetadata* i = m.delegated_ink_metadata.get()) {
    const fb::PointF point(i->point().x(), i->point().y());
    const fb::RectF area = Fb(i->presentation_area());
    ink = fb::CreateDelegatedInk(b, &point, i->diameter(), i->color(),
                                 i->timestamp().ToInternalValue(), &area,
                                 i->frame_time().ToInternalValue(), i->is_hovering());
  }
  std::vector<flatbuffers::Offset<fb::Directive>> directives;
  for (const CompositorFrameTransitionDirective& d : m.transition_directives) {
    std::vector<flatbuffers::Offset<fb::SharedElement>> elements;
    for (const auto& e : d.shared_elements()) {
      elements.push_back(fb::CreateSharedElement(b, e.render_pass_id.GetUnsafeValue(),
                                                 e.view_transition_element_resource_id.id()));
    }
    const fb::Token token = Fb(d.navigation_id());
    directives.push_back(fb::CreateDirective(
        b, &token, d.sequence_id(), static_cast<int32_t>(d.type()), b.CreateVector(elements)));
  }
  std::vector<flatbuffers::Offset<fb::CropBounds>> crops;
  for (const auto& [crop_id, bounds] : m.capture_bounds.bounds()) {
    const fb::Token token(crop_id.high(), crop_id.low());
    const fb::Rect rect = Fb(bounds);
    crops.push_back(fb::CreateCropBounds(b, &token, &rect));
  }
  const fb::PointF scroll(m.root_scroll_offset.x(), m.root_scroll_offset.y());
  const fb::PointF viewport(m.scrollable_viewport_size.width(),
                            m.scrollable_viewport_size.height());
  const fb::Color background = Fb(m.root_background_color);
  // The nested CreateVector calls finish before the metadata table is started, as arguments are
  // evaluated before the call. The optional height and interval take two fields each, a flag and a
  // value, so that 0 with a false flag means absent and 0 with a true flag is a real 0.
  const auto metadata = fb::CreateMetadata(
      b, m.device_scale_factor, &scroll, m.page_scale_factor, &viewport,
      static_cast<int32_t>(m.content_color_usage), m.may_contain_video, &background,
      b.CreateVector(latency), b.CreateVector(ranges),
      m.deadline.frame_start_time().ToInternalValue(), m.deadline.deadline_in_frames(),
      m.deadline.frame_interval().InMicroseconds(), m.deadline.use_default_lower_bound_deadline(),
      b.CreateVectorOfStructs(dependencies), m.begin_frame_ack.frame_id.source_id,
      m.begin_frame_ack.frame_id.sequence_number, m.begin_frame_ack.has_damage,
      m.begin_frame_ack.trace_id, m.frame_token, m.top_controls_visible_height.has_value(),
      m.top_controls_visible_height.value_or(0), m.preferred_frame_interval.has_value(),
      m.preferred_frame_interval.value_or(base::TimeDelta()).InMicroseconds(),
      static_cast<int32_t>(m.display_transform_hint), m.may_throttle_if_undrawn_frames,
      m.is_resourceless_software_draw_with_scroll_or_animation, m.send_frame_token_to_embedder,
      m.min_page_scale_factor, ink, b.CreateVector(directives), b.CreateVector(crops),
      m.has_shared_element_resources);

  std::vector<flatbuffers::Offset<fb::Resource>> resources;
  resources.reserve(frame.resource_list.size());
  for (const TransferableResource& r : frame.resource_list) {
    const fb::Size size = Fb(r.size);
    const fb::ColorSpace space = Fb(r.color_space);
    const gpu::SyncToken& token = r.mailbox_holder.sync_token;
    // The mailbox goes in as a byte vector with its full fixed length, so zero bytes inside the
    // name are kept as they are in the protobuf message.
    resources.push_back(fb::CreateResource(
        b, r.id.GetUnsafeValue(), static_cast<int32_t>(r.format.resource_format()), r.filter, &size,
        b.CreateVector(r.mailbox_holder.mailbox.name, sizeof(r.mailbox_holder.mailbox.name)),
        static_cast<int32_t>(token.namespace_id()), token.command_buffer_id().GetUnsafeValue(),
        token.release_count(), token.verified_flush(), r.mailbox_holder.texture_target,
        static_cast<int32_t>(r.synchronization_type), r.is_software, r.is_overlay_candidate,
        &space));
  }

  std::vector<flatbuffers::Offset<fb::Pass>> passes;
  for (const auto& pass : frame.render_pass_list) {
    std::vector<flatbuffers::Offset<fb::Quad>> quads;
    quads.reserve(pass->quad_list.size());
    // Follows the same rule as WriteProto: a state is written only when the pointer changes from
    // one quad to the next. Both formats thus carry the same number of states, which keeps their
    // wire sizes comparable.
    const SharedQuadState* previous = nullptr;
    for (const DrawQuad* quad : pass->quad_list) {
      // Stays null for a quad that shares the state of the one before, and CreateQuad then omits
      // the field.
      flatbuffers::Offset<fb::SharedQuadState> sqs = 0;
      if (quad->shared_quad_state != previous) {
        const SharedQuadState& s = *quad->shared_quad_state;
        const fb::Rect layer = Fb(s.quad_layer_rect);
        const fb::Rect visible = Fb(s.visible_quad_layer_rect);
        const fb::Rect clip = s.clip_rect ? Fb(*s.clip_rect) : fb::Rect();
        sqs = fb::CreateSharedQuadState(b, Fb(b, s.quad_to_target_transform), &layer, &visible,
                                        s.clip_rect ? &clip : nullptr, s.are_contents_opaque,
                                        s.opacity, static_cast<uint32_t>(s.blend_mode),
                                        s.sorting_context_id, s.is_fast_rounded_corner);
      }
      previous = quad->shared_quad_state;
      // The state table has to be complete before CreateQuad opens the quad, so it is written here
      // and passed on as tag and offset.
      const auto [type, state] = FbState(b, *quad);
      const fb::Rect rect = Fb(quad->rect);
      const fb::Rect visible = Fb(quad->visible_rect);
      quads.push_back(fb::CreateQuad(b, &rect, &visible, quad->needs_blending, sqs, type, state));
    }
    const fb::Rect output = Fb(pass->output_rect);
    const fb::Rect damage = Fb(pass->damage_rect);
    // As with the clip, the local gets an empty rectangle for a pass without bounds and the null
    // pointer in the call keeps it out of the buffer.
    const fb::RectF bounds =
        pass->backdrop_filter_bounds ? Fb(pass->backdrop_filter_bounds->rect()) : fb::RectF();
    const fb::Size subtree = Fb(pass->subtree_size);
    // Everything of the pass that is stored out of line is written first and kept as an offset;
    // the rectangles and sizes above are structs and are copied in by CreatePass.
    const auto transform = Fb(b, pass->transform_to_root_target);
    const auto filters = Fb(b, pass->filters);
    const auto backdrop_filters = Fb(b, pass->backdrop_filters);
    const auto quad_vector = b.CreateVector(quads);
    // The flags are packed into the same five bits as in the protobuf message, so all five set
    // give 31.
    passes.push_back(fb::CreatePass(
        b, pass->id.GetUnsafeValue(), &output, &damage, transform, filters, backdrop_filters,
        pass->backdrop_filter_bounds ? &bounds : nullptr, pass->subtree_capture_id.subtree_id(),
        &subtree, pass->view_transition_element_resource_id.id(),
        pass->has_transparent_background | pass->cache_render_pass << 1 |
            pass->has_damage_from_contributing_content << 2 | pass->generate_mipmap << 3 |
            pass->has_per_quad_damage << 4,
        quad_vector));
  }
  const auto resource_vector = b.CreateVector(resources);
  const auto pass_vector = b.CreateVector(passes);
  // Finish writes the root offset and closes the buffer. GetSize() and GetBufferPointer() describe
  // the complete frame only after this call, and nothing may be added later.
  b.Finish(fb::CreateFrame(b, metadata, resource_vector, pass_vector));
}

// Checks the buffer in place, starting from the root table, with a new verifier for each call. A
// cut-off buffer is expected to fail, which ReadersAgree tests with half the size.
bool VerifyFlatBuffers(const uint8_t* data, size_t size) {
  flatbuffers::Verifier verifier(data, size);
  return fb::VerifyFrameBuffer(verifier);
}

// ---------------------------------------------------------------------------
// Benchmarks

void SetCounters(benchmark::State& state, size_t bytes, int allocs) {
  state.counters["wire_bytes"] = static_cast<double>(bytes);
  state.counters["allocs"] = static_cast<double>(allocs);
}

// The frame is built once, outside the loop, so only writing is timed. One extra write in a scope
// of its own gives the size and the allocation count, and the counter is gone before timing
// starts. Creating and destroying the message is part of each iteration. The other write
// benchmarks follow the same plan.
void BM_Write_Wirram(benchmark::State& state) {
  CompositorFrame frame = MakeBenchFrame(ShapeOf(static_cast<int>(state.range(0))));
  size_t bytes = 0;
  int allocs = 0;
  {
    base::test::ScopedAllocationCounter counter;
    bytes = WriteWirram(frame).payload_num_bytes();
    allocs = counter.count();
  }
  for (auto _ : state) {
    wirra::Message message = WriteWirram(frame);
    // Using the payload pointer keeps the compiler from dropping a write whose result nobody
    // reads.
    benchmark::DoNotOptimize(message.payload());
  }
  SetCounters(state, bytes, allocs);
}

void BM_Write_Protobuf(benchmark::State& state) {
  CompositorFrame frame = MakeBenchFrame(ShapeOf(static_cast<int>(state.range(0))));
  size_t bytes = 0;
  int allocs = 0;
  {
    base::test::ScopedAllocationCounter counter;
    // The returned string is a temporary that lasts until the end of the statement, so its size is
    // taken before it is freed; the count covers the message tree and the string.
    bytes = WriteProto(frame).size();
    allocs = counter.count();
  }
  for (auto _ : state) {
    std::string out = WriteProto(frame);
    benchmark::DoNotOptimize(out.data());
  }
  SetCounters(state, bytes, allocs);
}

void BM_Validate_Wirram(benchmark::State& state) {
  CompositorFrame frame = MakeBenchFrame(ShapeOf(static_cast<int>(state.range(0))));
  wirra::Message message = WriteWirram(frame);
  int allocs = 0;
  {
    base::test::ScopedAllocationCounter counter;
    // Makes sure that the message is accepted. A refused one could stop at the first error, and
    // the loop would then time an early exit instead of a full pass over the frame.
    CHECK(ValidateWirram(message));
    allocs = counter.count();
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(ValidateWirram(message));
  SetCounters(state, message.payload_num_bytes(), allocs);
}

// Times validation and reading into a new frame. Since out is made and destroyed inside the loop,
// the cost of freeing the passes and quads is included, as it is in BM_Read_Protobuf.
void BM_Read_Wirram(benchmark::State& state) {
  CompositorFrame frame = MakeBenchFrame(ShapeOf(static_cast<int>(state.range(0))));
  wirra::Message message = WriteWirram(frame);
  int allocs = 0;
  {
    // Declared before the counter, so constructing it is not counted, while the allocations made
    // to fill it are. The count is taken before it is destroyed.
    CompositorFrame out;
    base::test::ScopedAllocationCounter counter;
    CHECK(ReadWirram(message, &out));
    allocs = counter.count();
  }
  for (auto _ : state) {
    CompositorFrame out;
    benchmark::DoNotOptimize(ReadWirram(message, &out));
  }
  SetCounters(state, message.payload_num_bytes(), allocs);
}

// The counterpart of BM_Read_Wirram: parsing into the generated message and converting to a
// CompositorFrame are timed together. Subtracting BM_Parse_Protobuf from it gives an idea of what
// the conversion costs.
void BM_Read_Protobuf(benchmark::State& state) {
  CompositorFrame frame = MakeBenchFrame(ShapeOf(static_cast<int>(state.range(0))));
  const std::string bytes = WriteProto(frame);
  int allocs = 0;
  {
    CompositorFrame out;
    base::test::ScopedAllocationCounter counter;
    CHECK(ReadProto(bytes, &out));
    allocs = counter.count();
  }
  for (auto _ : state) {
    CompositorFrame out;
    benchmark::DoNotOptimize(ReadProto(bytes, &out));
  }
  SetCounters(state, bytes.size(), allocs);
}

// Parsing alone: protobuf's only check of its input.
void BM_Parse_Protobuf(benchmark::State& state) {
  CompositorFrame frame = MakeBenchFrame(ShapeOf(static_cast<int>(state.range(0))));
  const std::string bytes = WriteProto(frame);
  int allocs = 0;
  {
    zell_perf::Frame in;
    base::test::ScopedAllocationCounter counter;
    CHECK(in.ParseFromString(bytes));
    allocs = counter.count();
  }
  for (auto _ : state) {
    // A new message for each iteration, so the parser has to allocate its submessages again and
    // cannot reuse those of the round before.
    zell_perf::Frame in;
    benchmark::DoNotOptimize(in.ParseFromString(bytes));
  }
  SetCounters(state, bytes.size(), allocs);
}

void BM_Write_FlatBuffers(benchmark::State& state) {
  CompositorFrame frame = MakeBenchFrame(ShapeOf(static_cast<int>(state.range(0))));
  size_t bytes = 0;
  int allocs = 0;
  {
    base::test::ScopedAllocationCounter counter;
    // Made inside the counted scope, so the growth of its buffer is included in the count. The
    // loop below also takes a new builder each time; one that was kept would hold on to its buffer
    // and make later writes look cheaper.
    FB builder;
    WriteFlatBuffers(frame, &builder);
    bytes = builder.GetSize();
    allocs = counter.count();
  }
  for (auto _ : state) {
    FB builder;
    WriteFlatBuffers(frame, &builder);
    benchmark::DoNotOptimize(builder.GetBufferPointer());
  }
  SetCounters(state, bytes, allocs);
}

void BM_Verify_FlatBuffers(benchmark::State& state) {
  CompositorFrame frame = MakeBenchFrame(ShapeOf(static_cast<int>(state.range(0))));
  // The builder owns the buffer, so it has to live as long as the pointer is used in the loop.
  FB builder;
  WriteFlatBuffers(frame, &builder);
  int allocs = 0;
  {
    base::test::ScopedAllocationCounter counter;
    // As in BM_Validate_Wirram, a frame that fails here stops the run before an early exit can be
    // timed as a full check.
    CHECK(VerifyFlatBuffers(builder.GetBufferPointer(), builder.GetSize()));
    allocs = counter.count();
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(VerifyFlatBuffers(builder.GetBufferPointer(), builder.GetSize()));
  SetCounters(state, builder.GetSize(), allocs);
}

// Adversarial sizes: one pass holding `range(0)` quads, each with its own
// shared quad state (the largest quad arrays and the most pointers per
// byte). ns_per_kb stays flat when validation is linear.
void BM_ValidateLarge_Wirram(benchmark::State& state) {
  // Starts from the small shape, so there is one pass and two resources and nearly all growth
  // comes from the quads and their states. With 1,000 quads and one quad per state, the pass holds
  // 1,000 states as well.
  test::FrameShape shape = ShapeOf(kSmall);
  shape.quads = static_cast<size_t>(state.range(0));
  shape.quads_per_shared_state = 1;
  CompositorFrame frame = MakeBenchFrame(shape);
  wirra::Message message = WriteWirram(frame);
  for (auto _ : state)
    benchmark::DoNotOptimize(ValidateWirram(message));
  // The library turns this total into bytes per second. A rate that stays level from 1,000 to
  // 100,000 quads means linear validation; one that falls as frames grow means it costs more per
  // byte. The iteration count is complete only after the loop, so this has to stand here.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(message.payload_num_bytes()));
  state.counters["wire_bytes"] = static_cast<double>(message.payload_num_bytes());
}

// Begins with an arrow because BENCHMARK yields a pointer to the registered benchmark, on which
// these calls are chained. Each use registers three runs, one for each shape, reported in
// microseconds.
#define FRAME_SHAPES ->Arg(kSmall)->Arg(kTypical)->Arg(kHeavy)->Unit(benchmark::kMicrosecond)
// Benchmarks run in the order of registration, so the results come in groups: the three writers,
// then the three checks of the input, then the two readers.
BENCHMARK(BM_Write_Wirram) FRAME_SHAPES;
BENCHMARK(BM_Write_Protobuf) FRAME_SHAPES;
BENCHMARK(BM_Write_FlatBuffers) FRAME_SHAPES;
BENCHMARK(BM_Validate_Wirram) FRAME_SHAPES;
BENCHMARK(BM_Parse_Protobuf) FRAME_SHAPES;
BENCHMARK(BM_Verify_FlatBuffers) FRAME_SHAPES;
BENCHMARK(BM_Read_Wirram) FRAME_SHAPES;
BENCHMARK(BM_Read_Protobuf) FRAME_SHAPES;
// The arguments here are quad counts, not shapes, each ten times the one before.
BENCHMARK(BM_ValidateLarge_Wirram)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// Both readers give back the frame that was written.
bool ReadersAgree() {
  for (int shape : {kSmall, kTypical, kHeavy}) {
    CompositorFrame frame = MakeBenchFrame(ShapeOf(shape));
    // A second frame of the same shape and not a copy, because WriteWirram takes its frame by
    // non-const reference. The comparison then does not depend on whether writing changed the
    // first one.
    const CompositorFrame expected = MakeBenchFrame(ShapeOf(shape));
    wirra::Message message = WriteWirram(frame);
    CompositorFrame from_wirram;
    CompositorFrame from_proto;
    // The || matters: when reading fails, the frames are not compared, and the message names the
    // shape by its number, 0 for small, 1 for typical and 2 for heavy.
    if (!ReadWirram(message, &from_wirram) || !test::FramesEqual(from_wirram, expected)) {
      fprintf(stderr, "wirram frame %d does not read back\n", shape);
      return false;
    }
    FB builder;
    WriteFlatBuffers(frame, &builder);
    // Checks both directions: the complete buffer has to verify, and the same buffer cut to half
    // its size must not. For a frame of 10,000 bytes the second call sees only 5,000. Without the
    // second check, a verifier that accepts everything would go unnoticed.
    if (!VerifyFlatBuffers(builder.GetBufferPointer(), builder.GetSize()) ||
        VerifyFlatBuffers(builder.GetBufferPointer(), builder.GetSize() / 2)) {
      fprintf(stderr, "FlatBuffers frame %d does not verify, or its half does\n", shape);
      return false;
    }
    // This uses the frame that has been through the other two writers already, and still has to
    // give a result equal to the separately built one.
    if (!ReadProto(WriteProto(frame), &from_proto) || !test::FramesEqual(from_proto, expected)) {
      fprintf(stderr, "protobuf frame %d does not read back\n", shape);
      return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace zell

// The task environment comes first and lives until main returns, so it is there for the check and
// for all benchmarks. The check runs before the arguments are parsed, so it takes place for any
// command line, and a mismatch ends the program before a single time is printed.
int main(int argc, char** argv) {
  base::test::TaskEnvironment task_environment;
  if (!zell::ReadersAgree())
    return 1;
  benchmark::Initialize(&argc, argv);
  // An unknown argument, such as a misspelled filter, ends the run with 1, so that a full run is
  // not started by mistake.
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
