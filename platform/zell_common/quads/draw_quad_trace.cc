// Trace forms of quads, shared quad states and render passes.

#include <string>

#include "base/strings/string_number_conversions.h"
#include "base/trace_event/traced_value.h"
#include "kelvar/core/kv_blend_mode.h"
#include "lamc/base/math_util.h"
#include "zell_common/quads/aggregated_render_pass.h"
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/quads/compositor_render_pass_draw_quad.h"
#include "zell_common/quads/debug_border_draw_quad.h"
#include "zell_common/quads/picture_draw_quad.h"
#include "zell_common/quads/render_pass_internal.h"
#include "zell_common/quads/shared_element_draw_quad.h"
#include "zell_common/quads/shared_quad_state.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/surface_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/tile_draw_quad.h"
#include "zell_common/quads/video_hole_draw_quad.h"
#include "zell_common/quads/yuv_video_draw_quad.h"

namespace zell {
namespace {

using base::trace_event::TracedValue;
using lamc::MathUtil;

// Writes the float components unrounded, in the order array() gives, rather than packing them into
// bytes.
void AddColor(std::string_view name, const KvColor4f& color, TracedValue* value) {
  value->BeginArray(name);
  for (float c : color.array())
    value->AppendDouble(c);
  value->EndArray();
}

// An unset rect writes no key at all, which keeps it distinct from a rect that is set but empty.
void AddOptionalRect(std::string_view name,
                     const std::optional<gfx::Rect>& rect,
                     TracedValue* value) {
  if (rect)
    MathUtil::AddToTracedValue(name, *rect, value);
}

// Takes the common base, so picture and tile quads go through the same code and share key names.
void AddContentFields(const ContentDrawQuadBase& q, TracedValue* value) {
  MathUtil::AddToTracedValue("tex_coord_rect", q.tex_coord_rect, value);
  MathUtil::AddToTracedValue("texture_size", q.texture_size, value);
  value->SetBoolean("is_premultiplied", q.is_premultiplied);
  value->SetBoolean("nearest_neighbor", q.nearest_neighbor);
  value->SetBoolean("force_anti_aliasing_off", q.force_anti_aliasing_off);
}

// Serves both kinds of render pass quad. The pass id is not written here, because its type differs
// between the two classes; the callers add it first.
void AddRenderPassQuadFields(const RenderPassDrawQuadInternal& q, TracedValue* value) {
  MathUtil::AddToTracedValue("mask_uv_rect", q.mask_uv_rect, value);
  MathUtil::AddToTracedValue("mask_texture_size", q.mask_texture_size, value);
  MathUtil::AddToTracedValue("filters_scale", q.filters_scale, value);
  MathUtil::AddToTracedValue("filters_origin", q.filters_origin, value);
  MathUtil::AddToTracedValue("tex_coord_rect", q.tex_coord_rect, value);
  value->SetBoolean("force_anti_aliasing_off", q.force_anti_aliasing_off);
  value->SetDouble("backdrop_filter_quality", q.backdrop_filter_quality);
  value->SetBoolean("intersects_damage_under", q.intersects_damage_under);
}

// The fields of the quad's own class.
void AddKindFields(const DrawQuad& quad, TracedValue* value) {
  // The material alone decides which class the quad is viewed as, so it must match the object's
  // real class. Each case writes into the dictionary the caller has open, next to the base fields,
  // so its keys must not clash with those.
  switch (quad.material) {
    case DrawQuad::Material::kDebugBorder: {
      const auto* q = DebugBorderDrawQuad::MaterialCast(&quad);
      AddColor("color", q->color, value);
      value->SetInteger("width", q->width);
      return;
    }
    case DrawQuad::Material::kPictureContent: {
      const auto* q = PictureDrawQuad::MaterialCast(&quad);
      AddContentFields(*q, value);
      MathUtil::AddToTracedValue("content_rect", q->content_rect, value);
      value->SetDouble("contents_scale", q->contents_scale);
      // Records how many items the list has, not the items. The list is read through its pointer,
      // so a picture quad must hold one by the time it is traced.
      value->SetInteger("display_item_count",
                        static_cast<int>(q->display_item_list->item_count()));
      return;
    }
    case DrawQuad::Material::kCompositorRenderPass: {
      const auto* q = CompositorRenderPassDrawQuad::MaterialCast(&quad);
      // Written as text because a 64-bit id may not fit the integer setter or survive as a double:
      // 9007199254740993 would be read back as 9007199254740992.
      value->SetString("render_pass_id", base::NumberToString(q->render_pass_id.GetUnsafeValue()));
      AddRenderPassQuadFields(*q, value);
      return;
    }
    case DrawQuad::Material::kAggregatedRenderPass: {
      const auto* q = AggregatedRenderPassDrawQuad::MaterialCast(&quad);
      // The same keys as for a compositor render pass quad; the material tells a reader which id
      // space the number belongs to.
      value->SetString("render_pass_id", base::NumberToString(q->render_pass_id.GetUnsafeValue()));
      AddRenderPassQuadFields(*q, value);
      return;
    }
    case DrawQuad::Material::kSolidColor: {
      const auto* q = SolidColorDrawQuad::MaterialCast(&quad);
      AddColor("color", q->color, value);
      value->SetBoolean("force_anti_aliasing_off", q->force_anti_aliasing_off);
      return;
    }
    case DrawQuad::Material::kSharedElement: {
      const auto* q = SharedElementDrawQuad::MaterialCast(&quad);
      value->SetString("element_resource_id", q->element_resource_id.ToString());
      return;
    }
    case DrawQuad::Material::kSurfaceContent: {
      const auto* q = SurfaceDrawQuad::MaterialCast(&quad);
      value->SetString("surface_range", q->surface_range.ToString());
      AddColor("default_background_color", q->default_background_color, value);
      value->SetBoolean("stretch_content_to_fill_bounds", q->stretch_content_to_fill_bounds);
      value->SetBoolean("is_reflection", q->is_reflection);
      value->SetBoolean("allow_merge", q->allow_merge);
      return;
    }
    case DrawQuad::Material::kTextureContent: {
      const auto* q = TextureDrawQuad::MaterialCast(&quad);
      MathUtil::AddToTracedValue("resource_size_in_pixels", q->resource_size_in_pixels, value);
      value->SetBoolean("premultiplied_alpha", q->premultiplied_alpha);
      MathUtil::AddToTracedValue("uv_top_left", q->uv_top_left, value);
      MathUtil::AddToTracedValue("uv_bottom_right", q->uv_bottom_right, value);
      AddColor("background_color", q->background_color, value);
      // One opacity per vertex, kept in array order, so the position in the trace identifies the
      // vertex.
      value->BeginArray("vertex_opacity");
      for (float opacity : q->vertex_opacity)
        value->AppendDouble(opacity);
      value->EndArray();
      value->SetBoolean("y_flipped", q->y_flipped);
      value->SetBoolean("nearest_neighbor", q->nearest_neighbor);
      value->SetBoolean("secure_output_only", q->secure_output_only);
      value->SetBoolean("is_stream_video", q->is_stream_video);
      value->SetBoolean("is_video_frame", q->is_video_frame);
      // Enums without a name function here go out as their numeric value, so renumbering one
      // changes how older traces read.
      value->SetInteger("protected_video_type", static_cast<int>(q->protected_video_type));
      value->SetInteger("hdr_mode", static_cast<int>(q->hdr_mode));
      // Tells only whether metadata is present; its contents are not traced.
      value->SetBoolean("has_hdr_metadata", q->hdr_metadata.has_value());
      value->SetInteger("overlay_priority_hint", static_cast<int>(q->overlay_priority_hint));
      AddOptionalRect("damage_rect", q->damage_rect, value);
      return;
    }
    // Tile quads add nothing to the trace beyond the shared content fields.
    case DrawQuad::Material::kTiledContent:
      AddContentFields(*TileDrawQuad::MaterialCast(&quad), value);
      return;
    case DrawQuad::Material::kYuvVideoContent: {
      const auto* q = YUVVideoDrawQuad::MaterialCast(&quad);
      MathUtil::AddToTracedValue("coded_size", q->coded_size, value);
      MathUtil::AddToTracedValue("video_visible_rect", q->video_visible_rect, value);
      value->SetInteger("u_scale", q->u_scale);
      value->SetInteger("v_scale", q->v_scale);
      value->SetDouble("resource_offset", q->resource_offset);
      value->SetDouble("resource_multiplier", q->resource_multiplier);
      value->SetInteger("bits_per_channel", static_cast<int>(q->bits_per_channel));
      value->SetString("video_color_space", q->video_color_space.ToString());
      value->SetInteger("protected_video_type", static_cast<int>(q->protected_video_type));
      value->SetBoolean("has_hdr_metadata", q->hdr_metadata.has_value());
      AddOptionalRect("damage_rect", q->damage_rect, value);
      return;
    }
    case DrawQuad::Material::kVideoHole: {
      const auto* q = VideoHoleDrawQuad::MaterialCast(&quad);
      value->SetString("overlay_plane_id", q->overlay_plane_id.ToString());
      return;
    }
    // These materials have no fields to add. Listing them instead of using a default lets
    // compilers warn when a new material is not handled.
    case DrawQuad::Material::kInvalid:
    case DrawQuad::Material::kStreamVideoContent:
      return;
  }
}

}  // namespace

// Expects the caller to have a dictionary open, and neither opens nor closes one itself. It is not
// virtual: the class's own fields are reached through the material in AddKindFields.
void DrawQuad::AsValueInto(base::trace_event::TracedValue* value) const {
  value->SetString("material", DrawQuadMaterialToString(material));
  MathUtil::AddToTracedValue("rect", rect, value);
  MathUtil::AddToTracedValue("visible_rect", visible_rect, value);
  value->SetBoolean("needs_blending", needs_blending);
  // The same pointer is written as "id" for each entry of the pass's shared_quad_state_list, so a
  // reader can match a quad to its state.
  value->SetPointer("shared_state", shared_quad_state);
  value->BeginArray("resources");
  // The iteration ends at the count in use, so a quad with 2 resources lists two ids and one with
  // none gives an empty array.
  for (ResourceId id : resources)
    value->AppendString(base::NumberToString(id.GetUnsafeValue()));
  value->EndArray();
  AddKindFields(*this, value);
}

// Writes into the dictionary opened by the caller. Some keys differ from the field names:
// quad_layer_rect appears as layer_content_rect, and visible_quad_layer_rect as
// layer_visible_content_rect.
void SharedQuadState::AsValueInto(base::trace_event::TracedValue* value) const {
  MathUtil::AddToTracedValue("transform", quad_to_target_transform, value);
  MathUtil::AddToTracedValue("layer_content_rect", quad_layer_rect, value);
  MathUtil::AddToTracedValue("layer_visible_content_rect", visible_quad_layer_rect, value);
  // Of the mask, only the rounded corner bounds and the presence of a gradient are recorded.
  MathUtil::AddToTracedValue("mask_filter_bounds", mask_filter_info.rounded_corner_bounds(),
                             value);
  value->SetBoolean("has_gradient_mask", mask_filter_info.HasGradientMask());
  AddOptionalRect("clip_rect", clip_rect, value);
  value->SetBoolean("are_contents_opaque", are_contents_opaque);
  value->SetDouble("opacity", opacity);
  value->SetString("blend_mode", KvBlendMode_Name(blend_mode));
  value->SetInteger("sorting_context_id", sorting_context_id);
  value->SetBoolean("is_fast_rounded_corner", is_fast_rounded_corner);
  // Tests that the index is set, not its value: index 0 is written, while an unset one leaves the
  // key out.
  if (damage_list_index)
    value->SetInteger("damage_list_index", static_cast<int>(*damage_list_index));
}

// Writes what both kinds of pass have in common, then the states and the quads, each as a
// dictionary within an array. Every Begin call needs its matching End, or later keys would land in
// the wrong container.
void RenderPassInternal::AsValueInto(base::trace_event::TracedValue* value) const {
  MathUtil::AddToTracedValue("output_rect", output_rect, value);
  MathUtil::AddToTracedValue("damage_rect", damage_rect, value);
  MathUtil::AddToTracedValue("transform_to_root_target", transform_to_root_target, value);
  filters.AsValueInto("filters", value);
  backdrop_filters.AsValueInto("backdrop_filters", value);
  if (backdrop_filter_bounds)
    MathUtil::AddToTracedValue("backdrop_filter_bounds", *backdrop_filter_bounds, value);
  value->SetBoolean("has_transparent_background", has_transparent_background);
  value->SetBoolean("cache_render_pass", cache_render_pass);
  value->SetBoolean("has_damage_from_contributing_content", has_damage_from_contributing_content);
  value->SetBoolean("generate_mipmap", generate_mipmap);
  // Only the number of requests is traced.
  value->SetInteger("copy_requests", static_cast<int>(copy_requests.size()));
  value->BeginArray("shared_quad_state_list");
  for (const SharedQuadState* state : shared_quad_state_list) {
    value->BeginDictionary();
    // The address serves as the state's identity within the trace; the quads below refer to it as
    // "shared_state".
    value->SetPointer("id", state);
    state->AsValueInto(value);
    value->EndDictionary();
  }
  value->EndArray();
  value->BeginArray("quad_list");
  // Quads keep their list order, and each one writes its base and class fields into a dictionary
  // of its own.
  for (const DrawQuad* quad : quad_list) {
    value->BeginDictionary();
    quad->AsValueInto(value);
    value->EndDictionary();
  }
  value->EndArray();
}

// The body sits in a source file, so other source files cannot instantiate it from the header;
// they link to the explicit instantiations below.
template <typename PassType, typename IdType>
void RenderPassWithId<PassType, IdType>::AsValueInto(base::trace_event::TracedValue* value) const {
  value->SetString("id", base::NumberToString(id.GetUnsafeValue()));
  // Qualified because this method hides the base's of the same name; an unqualified call would
  // call itself without end.
  RenderPassInternal::AsValueInto(value);
  // The pass class is known at compile time, so the cast reaches its method without a virtual
  // call. That method is private, and the pass class befriends this template to allow the call.
  static_cast<const PassType*>(this)->KindFieldsAsValueInto(value);
  value->SetBoolean("has_per_quad_damage", has_per_quad_damage);
}

// One instantiation for each pass class. Another pass type used with this template would need its
// own line here, or calls to its AsValueInto would fail to link.
template void RenderPassWithId<CompositorRenderPass, CompositorRenderPassId>::AsValueInto(
    base::trace_event::TracedValue* value) const;
template void RenderPassWithId<AggregatedRenderPass, AggregatedRenderPassId>::AsValueInto(
    base::trace_event::TracedValue* value) const;

// Runs after the id and the common fields are written, and adds to that same dictionary. The ids
// go out as text, like the pass id.
void CompositorRenderPass::KindFieldsAsValueInto(base::trace_event::TracedValue* value) const {
  value->SetString("subtree_capture_id", base::NumberToString(subtree_capture_id.subtree_id()));
  MathUtil::AddToTracedValue("subtree_size", subtree_size, value);
  value->SetString("view_transition_element_resource_id",
                   view_transition_element_resource_id.ToString());
}

// The aggregated counterpart, called at the same point; the colour usage is written as its enum
// number.
void AggregatedRenderPass::KindFieldsAsValueInto(base::trace_event::TracedValue* value) const {
  value->SetInteger("content_color_usage", static_cast<int>(content_color_usage));
  value->SetBoolean("performs_color_conversion", performs_color_conversion);
}

}  // namespace zell
