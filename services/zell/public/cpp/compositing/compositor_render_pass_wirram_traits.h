/*
 * Maps render passes, their quads and each quad class to the wire types, with inline accessors for
 * writing and Read functions for the way back. When a pass is written, its quad list is wrapped so
 * that each quad goes out paired with its shared quad state or with null, and the quad's own state
 * goes out as a union member chosen by its material. Accessors mostly lend references into the
 * pass, so it must stay alive while it is being written. Reading is not a mirror of this: the pass
 * reader allocates and fills the quads itself and restores the shared states that were left out.
 */
#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COMPOSITOR_RENDER_PASS_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COMPOSITOR_RENDER_PASS_WIRRAM_TRAITS_H_

#include <stddef.h>
#include <stdint.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "base/unguessable_token.h"
#include "gfx/color_space.h"
#include "gfx/geometry/point_f.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/rrect_f.h"
#include "gfx/geometry/size.h"
#include "gfx/geometry/transform.h"
#include "gfx/geometry/vector2d_f.h"
#include "gfx/hdr_metadata.h"
#include "gfx/video_types.h"
#include "kelvar/core/kv_color.h"
#include "lamc/paint/filter_operations.h"
#include "services/zell/public/cpp/compositing/compositor_render_pass_id_wirram_traits.h"
#include "services/zell/public/cpp/compositing/copy_output_wirram_traits.h"
#include "services/zell/public/cpp/compositing/filter_operation_wirram_traits.h"
#include "services/zell/public/cpp/compositing/frame_sink_id_wirram_traits.h"
#include "services/zell/public/cpp/compositing/quads_wirram_traits.h"
#include "services/zell/public/cpp/compositing/resource_id_wirram_traits.h"
#include "services/zell/public/cpp/compositing/shared_quad_state_wirram_traits.h"
#include "services/zell/public/cpp/compositing/surface_id_wirram_traits.h"
#include "services/zell/public/wirram/compositing/compositor_render_pass.wirram-shared.h"
#include "services/zell/public/wirram/compositing/quads.wirram-shared.h"
#include "ui/gfx/wirram/color_space_wirram_traits.h"
#include "ui/gfx/wirram/geometry_wirram_traits.h"
#include "ui/gfx/wirram/hdr_metadata_wirram_traits.h"
#include "ui/gfx/wirram/mask_filter_info_wirram_traits.h"
#include "ui/gfx/wirram/transform_wirram_traits.h"
#include "wirra/public/cpp/base/unguessable_token_wirram_traits.h"
#include "wirra/public/cpp/bindings/array_traits.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/quads/compositor_render_pass_draw_quad.h"
#include "zell_common/quads/debug_border_draw_quad.h"
#include "zell_common/quads/draw_quad.h"
#include "zell_common/quads/quad_list.h"
#include "zell_common/quads/shared_element_draw_quad.h"
#include "zell_common/quads/shared_quad_state.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/surface_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/tile_draw_quad.h"
#include "zell_common/quads/video_hole_draw_quad.h"
#include "zell_common/quads/yuv_video_draw_quad.h"

namespace zell {

// A pass's quad list as the writer walks it: each quad carries its shared
// quad state only when it differs from the previous quad's, so a run of
// quads that share one state sends it once.
struct QuadListForWire {
  // Borrowed from the pass being written, which must outlive this wrapper.
  const QuadList* quads;
};

// One element of the wrapped list, built on demand for each index. Both pointers are borrowed, so
// copying it copies neither the quad nor its state.
struct DrawQuadForWire {
  const DrawQuad* quad;
  // Null when the previous quad has the same state.
  const SharedQuadState* sqs;
};

// Allocates the quad class of union tag `tag` in `list` and sets its
// material; null for a tag without a quad class.
DrawQuad* AllocateQuadForState(zell::wirram::DrawQuadState_Tag tag, QuadList* list);

}  // namespace zell

namespace wirra {

// Provides only what writing needs, the size and access by index. The pass reader walks the
// received quads through their views and does not use this trait.
template <>
struct ArrayTraits<zell::QuadListForWire> {
  using Element = zell::DrawQuadForWire;
  static size_t GetSize(const zell::QuadListForWire& list) { return list.quads->size(); }
  static zell::DrawQuadForWire GetAt(const zell::QuadListForWire& list, size_t index) {
    const auto at = list.quads->begin() + static_cast<ptrdiff_t>(index);
    const zell::DrawQuad* quad = *at;
    // The first quad has no predecessor, so it is compared with null and sends its state. The
    // comparison is by address and looks only one quad back: for the states A, A, B, A the wire
    // carries A, null, B, A. The last A is sent again, and the receiver makes a separate state of
    // it. Two states with equal contents at different addresses are also both sent. The order of
    // quads must not change between writing and reading, since a null means "same as the one
    // before".
    const zell::SharedQuadState* previous = index ? (*(at - 1))->shared_quad_state : nullptr;
    return {quad, quad->shared_quad_state != previous ? quad->shared_quad_state : nullptr};
  }
};

// A shared quad state written from a pointer; null writes a null field.
template <>
struct StructTraits<zell::wirram::SharedQuadStateDataView, const zell::SharedQuadState*> {
  using Base = StructTraits<zell::wirram::SharedQuadStateDataView, zell::SharedQuadState>;
  using P = const zell::SharedQuadState*;
  // Has to be asked before the accessors below, each of which dereferences the pointer.
  static bool IsNull(const P& s) { return !s; }
  static void SetToNull(P* s) { *s = nullptr; }
  // This and the following accessors forward to the trait for the state itself, so both forms
  // write the same values. A field added there needs a forwarder here as well.
  static const gfx::Transform& quad_to_target_transform(const P& s) {
    return Base::quad_to_target_transform(*s);
  }
  static const gfx::Rect& quad_layer_rect(const P& s) { return Base::quad_layer_rect(*s); }
  static const gfx::Rect& visible_quad_layer_rect(const P& s) {
    return Base::visible_quad_layer_rect(*s);
  }
  static const gfx::MaskFilterInfo& mask_filter_info(const P& s) {
    return Base::mask_filter_info(*s);
  }
  static const std::optional<gfx::Rect>& clip_rect(const P& s) { return Base::clip_rect(*s); }
  static bool are_contents_opaque(const P& s) { return Base::are_contents_opaque(*s); }
  static float opacity(const P& s) { return Base::opacity(*s); }
  static uint32_t blend_mode(const P& s) { return Base::blend_mode(*s); }
  static int32_t sorting_context_id(const P& s) { return Base::sorting_context_id(*s); }
  static bool is_fast_rounded_corner(const P& s) { return Base::is_fast_rounded_corner(*s); }
};

// Writing side of a quad of the list; reading goes through the render
// pass reader, which allocates each quad by its state's tag.
template <>
struct StructTraits<zell::wirram::DrawQuadDataView, zell::DrawQuadForWire> {
  using Q = zell::DrawQuadForWire;
  static const gfx::Rect& rect(const Q& q) { return q.quad->rect; }
  static const gfx::Rect& visible_rect(const Q& q) { return q.quad->visible_rect; }
  static bool needs_blending(const Q& q) { return q.quad->needs_blending; }
  // Returned as a pointer so that the pointer trait above handles it and a null becomes a null
  // field, the sign for the receiver to keep using the last state.
  static const zell::SharedQuadState* sqs(const Q& q) { return q.sqs; }
  // Hands out the same quad again, this time to be written as a union by its material.
  static const zell::DrawQuad& draw_quad_state(const Q& q) { return *q.quad; }
};

// Fills an allocated quad: its rects (a visible rect outside the rect is
// refused), blending and its class's state.
template <>
struct StructTraits<zell::wirram::DrawQuadDataView, zell::DrawQuad> {
  static bool Read(zell::wirram::DrawQuadDataView data, zell::DrawQuad* out);
};

// The state of a quad by its class. A quad of a material without a wire
// form (picture, stream video, aggregated passes) is written as a null
// state, which the receiver's validator refuses.
template <>
struct UnionTraits<zell::wirram::DrawQuadStateDataView, zell::DrawQuad> {
  using Tag = zell::wirram::DrawQuadState_Tag;
  static bool IsNull(const zell::DrawQuad& quad);
  // Does nothing, because a quad's class is fixed when it is allocated and there is no null form
  // to turn it into.
  static void SetToNull(zell::DrawQuad*) {}
  // Valid only for a quad for which IsNull returned false; other materials reach NOTREACHED.
  static Tag GetTag(const zell::DrawQuad& quad);
  // This and the other member accessors cast the quad to one class, so each may be called only for
  // the tag that GetTag returned for that quad. Adding a class means adding its accessor here
  // along with its cases in IsNull, GetTag, Read and AllocateQuadForState.
  static const zell::DebugBorderDrawQuad& debug_border_quad_state(const zell::DrawQuad& q) {
    return *zell::DebugBorderDrawQuad::MaterialCast(&q);
  }
  static const zell::CompositorRenderPassDrawQuad& render_pass_quad_state(const zell::DrawQuad& q) {
    return *zell::CompositorRenderPassDrawQuad::MaterialCast(&q);
  }
  static const zell::SolidColorDrawQuad& solid_color_quad_state(const zell::DrawQuad& q) {
    return *zell::SolidColorDrawQuad::MaterialCast(&q);
  }
  static const zell::SurfaceDrawQuad& surface_quad_state(const zell::DrawQuad& q) {
    return *zell::SurfaceDrawQuad::MaterialCast(&q);
  }
  static const zell::TextureDrawQuad& texture_quad_state(const zell::DrawQuad& q) {
    return *zell::TextureDrawQuad::MaterialCast(&q);
  }
  static const zell::TileDrawQuad& tile_quad_state(const zell::DrawQuad& q) {
    return *zell::TileDrawQuad::MaterialCast(&q);
  }
  static const zell::YUVVideoDrawQuad& yuv_video_quad_state(const zell::DrawQuad& q) {
    return *zell::YUVVideoDrawQuad::MaterialCast(&q);
  }
  static const zell::VideoHoleDrawQuad& video_hole_quad_state(const zell::DrawQuad& q) {
    return *zell::VideoHoleDrawQuad::MaterialCast(&q);
  }
  static const zell::SharedElementDrawQuad& shared_element_quad_state(const zell::DrawQuad& q) {
    return *zell::SharedElementDrawQuad::MaterialCast(&q);
  }
  static bool Read(zell::wirram::DrawQuadStateDataView data, zell::DrawQuad* out);
};

// Neither this trait nor those of the other quad classes carry the rects or the blending flag,
// which belong to the enclosing quad and are read before the class's state.
template <>
struct StructTraits<zell::wirram::DebugBorderQuadStateDataView, zell::DebugBorderDrawQuad> {
  using Q = zell::DebugBorderDrawQuad;
  static const KvColor4f& color(const Q& q) { return q.color; }
  static int32_t width(const Q& q) { return q.width; }
  static bool Read(zell::wirram::DebugBorderQuadStateDataView data, Q* out);
};

template <>
struct StructTraits<zell::wirram::RenderPassQuadStateDataView, zell::CompositorRenderPassDrawQuad> {
  using Q = zell::CompositorRenderPassDrawQuad;
  // Must not be zero, or the reader refuses the quad and with it the whole pass.
  static zell::CompositorRenderPassId render_pass_id(const Q& q) { return q.render_pass_id; }
  // Null when the quad has no mask. No resource count is sent, as the reader derives it from
  // whether this id is null.
  static zell::ResourceId mask_resource_id(const Q& q) { return q.mask_resource_id(); }
  static const gfx::RectF& mask_uv_rect(const Q& q) { return q.mask_uv_rect; }
  static const gfx::Size& mask_texture_size(const Q& q) { return q.mask_texture_size; }
  static const gfx::Vector2dF& filters_scale(const Q& q) { return q.filters_scale; }
  static const gfx::PointF& filters_origin(const Q& q) { return q.filters_origin; }
  static const gfx::RectF& tex_coord_rect(const Q& q) { return q.tex_coord_rect; }
  static bool force_anti_aliasing_off(const Q& q) { return q.force_anti_aliasing_off; }
  static float backdrop_filter_quality(const Q& q) { return q.backdrop_filter_quality; }
  static bool intersects_damage_under(const Q& q) { return q.intersects_damage_under; }
  static bool Read(zell::wirram::RenderPassQuadStateDataView data, Q* out);
};

template <>
struct StructTraits<zell::wirram::SolidColorQuadStateDataView, zell::SolidColorDrawQuad> {
  using Q = zell::SolidColorDrawQuad;
  static const KvColor4f& color(const Q& q) { return q.color; }
  static bool force_anti_aliasing_off(const Q& q) { return q.force_anti_aliasing_off; }
  static bool Read(zell::wirram::SolidColorQuadStateDataView data, Q* out);
};

template <>
struct StructTraits<zell::wirram::SurfaceQuadStateDataView, zell::SurfaceDrawQuad> {
  using Q = zell::SurfaceDrawQuad;
  // Reading demands more than a well-formed range: it must also be valid, so a quad written with
  // an invalid one is refused at the other end.
  static const zell::SurfaceRange& surface_range(const Q& q) { return q.surface_range; }
  static const KvColor4f& default_background_color(const Q& q) {
    return q.default_background_color;
  }
  static bool stretch_content_to_fill_bounds(const Q& q) {
    return q.stretch_content_to_fill_bounds;
  }
  static bool is_reflection(const Q& q) { return q.is_reflection; }
  static bool allow_merge(const Q& q) { return q.allow_merge; }
  static bool Read(zell::wirram::SurfaceQuadStateDataView data, Q* out);
};

template <>
struct StructTraits<zell::wirram::TextureQuadStateDataView, zell::TextureDrawQuad> {
  using Q = zell::TextureDrawQuad;
  // The quad's only resource; the reader sets the count to 1 by itself.
  static zell::ResourceId resource_id(const Q& q) { return q.resource_id(); }
  static const gfx::Size& resource_size_in_pixels(const Q& q) { return q.resource_size_in_pixels; }
  static bool premultiplied_alpha(const Q& q) { return q.premultiplied_alpha; }
  static const gfx::PointF& uv_top_left(const Q& q) { return q.uv_top_left; }
  static const gfx::PointF& uv_bottom_right(const Q& q) { return q.uv_bottom_right; }
  static const KvColor4f& background_color(const Q& q) { return q.background_color; }
  // Writing always sends all four values, although the reader also takes fewer.
  static const std::array<float, 4>& vertex_opacity(const Q& q) { return q.vertex_opacity; }
  static bool y_flipped(const Q& q) { return q.y_flipped; }
  static bool nearest_neighbor(const Q& q) { return q.nearest_neighbor; }
  static bool secure_output_only(const Q& q) { return q.secure_output_only; }
  static bool is_stream_video(const Q& q) { return q.is_stream_video; }
  static bool is_video_frame(const Q& q) { return q.is_video_frame; }
  static gfx::ProtectedVideoType protected_video_type(const Q& q) { return q.protected_video_type; }
  static gfx::HDRMode hdr_mode(const Q& q) { return q.hdr_mode; }
  static const std::optional<gfx::HDRMetadata>& hdr_metadata(const Q& q) { return q.hdr_metadata; }
  static const std::optional<gfx::Rect>& damage_rect(const Q& q) { return q.damage_rect; }
  // Converted by number, not by name, so the two enums must number their values alike. The reader
  // makes the reverse cast and refuses numbers above the maximum of the quad's enum, so a value
  // added to one enum has to be added to the other too.
  static zell::wirram::OverlayPriority overlay_priority_hint(const Q& q) {
    return static_cast<zell::wirram::OverlayPriority>(q.overlay_priority_hint);
  }
  static bool Read(zell::wirram::TextureQuadStateDataView data, Q* out);
};

template <>
struct StructTraits<zell::wirram::TileQuadStateDataView, zell::TileDrawQuad> {
  using Q = zell::TileDrawQuad;
  static const gfx::RectF& tex_coord_rect(const Q& q) { return q.tex_coord_rect; }
  static const gfx::Size& texture_size(const Q& q) { return q.texture_size; }
  static bool is_premultiplied(const Q& q) { return q.is_premultiplied; }
  // Sent without a count, like a texture quad's resource.
  static zell::ResourceId resource_id(const Q& q) { return q.resource_id(); }
  static bool nearest_neighbor(const Q& q) { return q.nearest_neighbor; }
  static bool force_anti_aliasing_off(const Q& q) { return q.force_anti_aliasing_off; }
  static bool Read(zell::wirram::TileQuadStateDataView data, Q* out);
};

template <>
struct StructTraits<zell::wirram::YUVVideoQuadStateDataView, zell::YUVVideoDrawQuad> {
  using Q = zell::YUVVideoDrawQuad;
  static const gfx::Size& coded_size(const Q& q) { return q.coded_size; }
  static const gfx::Rect& video_visible_rect(const Q& q) { return q.video_visible_rect; }
  // The reader keeps only the low two bits of this and of the vertical scale, so values from 0 to
  // 3 survive the trip unchanged and larger ones do not.
  static uint8_t u_scale(const Q& q) { return q.u_scale; }
  static uint8_t v_scale(const Q& q) { return q.v_scale; }
  static zell::ResourceId y_plane_resource_id(const Q& q) { return q.y_plane_resource_id(); }
  static zell::ResourceId u_plane_resource_id(const Q& q) { return q.u_plane_resource_id(); }
  static zell::ResourceId v_plane_resource_id(const Q& q) { return q.v_plane_resource_id(); }
  // A null id here means a quad without alpha, which the reader records as 3 resources instead of
  // 4. The other three planes are counted whether or not their ids are null.
  static zell::ResourceId a_plane_resource_id(const Q& q) { return q.a_plane_resource_id(); }
  static float resource_offset(const Q& q) { return q.resource_offset; }
  static float resource_multiplier(const Q& q) { return q.resource_multiplier; }
  // Sent as it stands; the limits of the quad class are applied only when reading, where a value
  // outside them refuses the quad.
  static uint32_t bits_per_channel(const Q& q) { return q.bits_per_channel; }
  static const gfx::ColorSpace& video_color_space(const Q& q) { return q.video_color_space; }
  static gfx::ProtectedVideoType protected_video_type(const Q& q) { return q.protected_video_type; }
  static const std::optional<gfx::HDRMetadata>& hdr_metadata(const Q& q) { return q.hdr_metadata; }
  static const std::optional<gfx::Rect>& damage_rect(const Q& q) { return q.damage_rect; }
  static bool Read(zell::wirram::YUVVideoQuadStateDataView data, Q* out);
};

template <>
struct StructTraits<zell::wirram::VideoHoleQuadStateDataView, zell::VideoHoleDrawQuad> {
  using Q = zell::VideoHoleDrawQuad;
  // The token is the whole state of this class, so the quad's Read succeeds exactly when the token
  // reads.
  static const base::UnguessableToken& overlay_plane_id(const Q& q) { return q.overlay_plane_id; }
  static bool Read(zell::wirram::VideoHoleQuadStateDataView data, Q* out);
};

template <>
struct StructTraits<zell::wirram::SharedElementQuadStateDataView, zell::SharedElementDrawQuad> {
  using Q = zell::SharedElementDrawQuad;
  // Named like the resource id of a texture or tile quad but of another type: it identifies a
  // view-transition element, and the reader stores it without touching the quad's resource list.
  static zell::ViewTransitionElementResourceId resource_id(const Q& q) {
    return q.element_resource_id;
  }
  static bool Read(zell::wirram::SharedElementQuadStateDataView data, Q* out);
};

// Reading creates a new pass in `out` (which keeps it, partly filled, after
// a refusal): a zero pass id ("Invalid render pass ID"), a subtree size
// beyond the output rect, a quad without a shared quad state ("No shared
// quad state") or with a state its tag has no class for ("AllocateAndConstruct
// quad failed") refuse it.
template <>
struct StructTraits<zell::wirram::CompositorRenderPassDataView,
                    std::unique_ptr<zell::CompositorRenderPass>> {
  using P = std::unique_ptr<zell::CompositorRenderPass>;
  // The accessors dereference the pointer without testing it, so a pass list being written must
  // not hold a null entry. The id must not be zero either, since the reader refuses such a pass.
  static zell::CompositorRenderPassId id(const P& p) { return p->id; }
  static const gfx::Rect& output_rect(const P& p) { return p->output_rect; }
  static const gfx::Rect& damage_rect(const P& p) { return p->damage_rect; }
  static const gfx::Transform& transform_to_root_target(const P& p) {
    return p->transform_to_root_target;
  }
  static const lamc::FilterOperations& filters(const P& p) { return p->filters; }
  static const lamc::FilterOperations& backdrop_filters(const P& p) { return p->backdrop_filters; }
  static const std::optional<gfx::RRectF>& backdrop_filter_bounds(const P& p) {
    return p->backdrop_filter_bounds;
  }
  static zell::SubtreeCaptureId subtree_capture_id(const P& p) { return p->subtree_capture_id; }
  // Must not exceed the output rect in width or height; the check is made when reading, not here.
  static const gfx::Size& subtree_size(const P& p) { return p->subtree_size; }
  static zell::ViewTransitionElementResourceId view_transition_element_resource_id(const P& p) {
    return p->view_transition_element_resource_id;
  }
  static bool has_transparent_background(const P& p) { return p->has_transparent_background; }
  static bool cache_render_pass(const P& p) { return p->cache_render_pass; }
  static bool has_damage_from_contributing_content(const P& p) {
    return p->has_damage_from_contributing_content;
  }
  static bool generate_mipmap(const P& p) { return p->generate_mipmap; }
  // Writing moves each request's result callback into the message.
  static std::vector<std::unique_ptr<zell::CopyOutputRequest>>& copy_requests(const P& p) {
    // Gives non-const access although the parameter is const, since a const unique_ptr does not
    // make the object it points to const. Writing therefore changes the pass, and one that has
    // been written no longer has its callbacks.
    return p->copy_requests;
  }
  // Wraps a pointer to the pass's own list, so the quads are reached through the array trait
  // above, which drops repeated shared quad states. The wrapper is returned by value but is valid
  // only as long as the pass.
  static zell::QuadListForWire quad_list(const P& p) { return {&p->quad_list}; }
  static bool has_per_quad_damage(const P& p) { return p->has_per_quad_damage; }

  static bool Read(zell::wirram::CompositorRenderPassDataView data, P* out);
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COMPOSITOR_RENDER_PASS_WIRRAM_TRAITS_H_
