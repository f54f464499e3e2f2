/*
 * Rebuilds render passes and their draw quads from wire data, and picks the union member under
 * which a quad's state is written. The pass reader drives the work: it fills the pass's own
 * fields, then for each quad looks at the state's tag, allocates the matching quad class in the
 * pass's list, has the quad reader fill it, and attaches a shared quad state. The quad reader
 * hands the state to the union reader, which casts the quad to the class of the tag, so allocation
 * and reading must agree on the class for each tag. A false from any reader ends the whole pass,
 * and some refusals first record a crash key string that tells which check failed.
 */
#include "services/zell/public/cpp/compositing/compositor_render_pass_wirram_traits.h"

#include "base/notreached.h"
#include "services/zell/public/cpp/compositing/deserialization_crash_key.h"
#include "services/zell/public/wirram/compositing/compositor_render_pass.wirram.h"
#include "services/zell/public/wirram/compositing/quads.wirram.h"

namespace zell {

namespace {

// Constructs a quad of class T inside the list and returns it as its base class. The material is
// set here because writing and casting a quad go by its material, and the readers below never set
// it.
template <typename T>
DrawQuad* Allocate(QuadList* list) {
  T* quad = list->AllocateAndConstruct<T>();
  quad->material = T::kMaterial;
  return quad;
}

}  // namespace

DrawQuad* AllocateQuadForState(wirram::DrawQuadState_Tag tag, QuadList* list) {
  using Tag = wirram::DrawQuadState_Tag;
  // Each tag must give the same class here as in the union reader below, which casts the quad to
  // that class without looking at what was allocated. A new tag needs a case in both places, and
  // its material a case in IsNull and GetTag.
  switch (tag) {
    case Tag::kDebugBorderQuadState:
      return Allocate<DebugBorderDrawQuad>(list);
    case Tag::kRenderPassQuadState:
      return Allocate<CompositorRenderPassDrawQuad>(list);
    case Tag::kSolidColorQuadState:
      return Allocate<SolidColorDrawQuad>(list);
    case Tag::kSurfaceQuadState:
      return Allocate<SurfaceDrawQuad>(list);
    case Tag::kTextureQuadState:
      return Allocate<TextureDrawQuad>(list);
    case Tag::kTileQuadState:
      return Allocate<TileDrawQuad>(list);
    case Tag::kYuvVideoQuadState:
      return Allocate<YUVVideoDrawQuad>(list);
    case Tag::kVideoHoleQuadState:
      return Allocate<VideoHoleDrawQuad>(list);
    case Tag::kSharedElementQuadState:
      return Allocate<SharedElementDrawQuad>(list);
  }
  // Reached by a tag value outside the cases above. The pass reader turns the null into a refusal.
  return nullptr;
}

}  // namespace zell

namespace wirra {

namespace {

using zell::SetDeserializationCrashKeyString;

// Reads a union member into the quad of its class; a null member leaves the
// class's defaults.
template <typename Quad, typename View>
bool ReadState(View view, zell::DrawQuad* quad) {
  if (view.is_null())
    return true;
  // The static cast holds only because the quad was allocated by the same tag that selected this
  // view.
  return StructTraits<View, Quad>::Read(view, static_cast<Quad*>(quad));
}

}  // namespace

// static
bool UnionTraits<zell::wirram::DrawQuadStateDataView, zell::DrawQuad>::IsNull(
    const zell::DrawQuad& quad) {
  using M = zell::DrawQuad::Material;
  // Decides whether GetTag may be called at all: a material that answers false here must have a
  // tag there, or writing such a quad ends in NOTREACHED. The materials that answer true have no
  // union member.
  switch (quad.material) {
    case M::kDebugBorder:
    case M::kCompositorRenderPass:
    case M::kSolidColor:
    case M::kSurfaceContent:
    case M::kTextureContent:
    case M::kTiledContent:
    case M::kYuvVideoContent:
    case M::kVideoHole:
    case M::kSharedElement:
      return false;
    case M::kInvalid:
    case M::kPictureContent:
    case M::kAggregatedRenderPass:
    case M::kStreamVideoContent:
      return true;
  }
  // Covers a material value outside the enum, which is treated like one without a wire form.
  return true;
}

// static
zell::wirram::DrawQuadState_Tag UnionTraits<zell::wirram::DrawQuadStateDataView,
                                            zell::DrawQuad>::GetTag(const zell::DrawQuad& quad) {
  using M = zell::DrawQuad::Material;
  switch (quad.material) {
    case M::kDebugBorder:
      return Tag::kDebugBorderQuadState;
    case M::kCompositorRenderPass:
      return Tag::kRenderPassQuadState;
    case M::kSolidColor:
      return Tag::kSolidColorQuadState;
    case M::kSurfaceContent:
      return Tag::kSurfaceQuadState;
    case M::kTextureContent:
      return Tag::kTextureQuadState;
    case M::kTiledContent:
      return Tag::kTileQuadState;
    case M::kYuvVideoContent:
      return Tag::kYuvVideoQuadState;
    case M::kVideoHole:
      return Tag::kVideoHoleQuadState;
    case M::kSharedElement:
      return Tag::kSharedElementQuadState;
    case M::kInvalid:
    case M::kPictureContent:
    case M::kAggregatedRenderPass:
    case M::kStreamVideoContent:
      break;
  }
  // IsNull kept these from being written.
  NOTREACHED();
}

// static
bool UnionTraits<zell::wirram::DrawQuadStateDataView, zell::DrawQuad>::Read(
    zell::wirram::DrawQuadStateDataView data,
    zell::DrawQuad* out) {
  // Each case fetches the view of the active member and passes it on with the quad class that
  // AllocateQuadForState chose for the same tag.
  switch (data.tag()) {
    case Tag::kDebugBorderQuadState: {
      zell::wirram::DebugBorderQuadStateDataView view;
      data.GetDebugBorderQuadStateDataView(&view);
      return ReadState<zell::DebugBorderDrawQuad>(view, out);
    }
    case Tag::kRenderPassQuadState: {
      zell::wirram::RenderPassQuadStateDataView view;
      data.GetRenderPassQuadStateDataView(&view);
      return ReadState<zell::CompositorRenderPassDrawQuad>(view, out);
    }
    case Tag::kSolidColorQuadState: {
      zell::wirram::SolidColorQuadStateDataView view;
      data.GetSolidColorQuadStateDataView(&view);
      return ReadState<zell::SolidColorDrawQuad>(view, out);
    }
    case Tag::kSurfaceQuadState: {
      zell::wirram::SurfaceQuadStateDataView view;
      data.GetSurfaceQuadStateDataView(&view);
      return ReadState<zell::SurfaceDrawQuad>(view, out);
    }
    case Tag::kTextureQuadState: {
      zell::wirram::TextureQuadStateDataView view;
      data.GetTextureQuadStateDataView(&view);
      return ReadState<zell::TextureDrawQuad>(view, out);
    }
    case Tag::kTileQuadState: {
      zell::wirram::TileQuadStateDataView view;
      data.GetTileQuadStateDataView(&view);
      return ReadState<zell::TileDrawQuad>(view, out);
    }
    case Tag::kYuvVideoQuadState: {
      zell::wirram::YUVVideoQuadStateDataView view;
      data.GetYuvVideoQuadStateDataView(&view);
      return ReadState<zell::YUVVideoDrawQuad>(view, out);
    }
    case Tag::kVideoHoleQuadState: {
      zell::wirram::VideoHoleQuadStateDataView view;
      data.GetVideoHoleQuadStateDataView(&view);
      return ReadState<zell::VideoHoleDrawQuad>(view, out);
    }
    case Tag::kSharedElementQuadState: {
      zell::wirram::SharedElementQuadStateDataView view;
      data.GetSharedElementQuadStateDataView(&view);
      return ReadState<zell::SharedElementDrawQuad>(view, out);
    }
  }
  // An unknown tag has no member to read, so the quad is refused.
  return false;
}

// static
bool StructTraits<zell::wirram::DebugBorderQuadStateDataView, zell::DebugBorderDrawQuad>::Read(
    zell::wirram::DebugBorderQuadStateDataView data,
    Q* out) {
  out->width = data.width();
  return data.ReadColor(&out->color);
}

// static
bool StructTraits<zell::wirram::RenderPassQuadStateDataView, zell::CompositorRenderPassDrawQuad>::
    Read(zell::wirram::RenderPassQuadStateDataView data, Q* out) {
  // The mask id goes into a local first because both the resource count and the id slot are
  // derived from it below.
  zell::ResourceId mask;
  if (!data.ReadMaskUvRect(&out->mask_uv_rect) ||
      !data.ReadMaskTextureSize(&out->mask_texture_size) ||
      !data.ReadFiltersScale(&out->filters_scale) ||
      !data.ReadFiltersOrigin(&out->filters_origin) ||
      !data.ReadTexCoordRect(&out->tex_coord_rect) ||
      !data.ReadRenderPassId(&out->render_pass_id) || !data.ReadMaskResourceId(&mask)) {
    return false;
  }
  // The count is not on the wire but follows from the mask: a null mask id gives 0 resources, any
  // other id gives 1. The slot is written in both cases, so without a mask it holds the null id.
  out->resources.count = mask ? 1 : 0;
  out->resources.ids[Q::kMaskResourceIdIndex] = mask;
  // The id reader accepts zero, so a quad that names no pass has to be caught here.
  if (out->render_pass_id.is_null()) {
    SetDeserializationCrashKeyString("Draw quad invalid render pass ID");
    return false;
  }
  out->force_anti_aliasing_off = data.force_anti_aliasing_off();
  out->backdrop_filter_quality = data.backdrop_filter_quality();
  out->intersects_damage_under = data.intersects_damage_under();
  return true;
}

// static
bool StructTraits<zell::wirram::SolidColorQuadStateDataView, zell::SolidColorDrawQuad>::Read(
    zell::wirram::SolidColorQuadStateDataView data,
    Q* out) {
  out->force_anti_aliasing_off = data.force_anti_aliasing_off();
  return data.ReadColor(&out->color);
}

// static
bool StructTraits<zell::wirram::SurfaceQuadStateDataView, zell::SurfaceDrawQuad>::Read(
    zell::wirram::SurfaceQuadStateDataView data,
    Q* out) {
  if (!data.ReadDefaultBackgroundColor(&out->default_background_color))
    return false;
  out->stretch_content_to_fill_bounds = data.stretch_content_to_fill_bounds();
  out->is_reflection = data.is_reflection();
  out->allow_merge = data.allow_merge();
  // The range is tested only after it has been read, which the short-circuit guarantees. A range
  // that reads well but is not valid still refuses the quad.
  return data.ReadSurfaceRange(&out->surface_range) && out->surface_range.IsValid();
}

// static
bool StructTraits<zell::wirram::TextureQuadStateDataView, zell::TextureDrawQuad>::Read(
    zell::wirram::TextureQuadStateDataView data,
    Q* out) {
  // A texture quad has exactly one resource, so the count is fixed and only the id comes from the
  // wire.
  out->resources.count = 1;
  if (!data.ReadResourceId(&out->resources.ids[Q::kResourceIdIndex]) ||
      !data.ReadResourceSizeInPixels(&out->resource_size_in_pixels)) {
    return false;
  }
  out->premultiplied_alpha = data.premultiplied_alpha();
  if (!data.ReadUvTopLeft(&out->uv_top_left) || !data.ReadUvBottomRight(&out->uv_bottom_right) ||
      !data.ReadProtectedVideoType(&out->protected_video_type) ||
      !data.ReadHdrMode(&out->hdr_mode) || !data.ReadHdrMetadata(&out->hdr_metadata)) {
    return false;
  }
  // Comparing as unsigned needs just one bound: a negative value such as -1 becomes 4294967295 and
  // fails the test like any other value above the maximum. The cast to the enum follows only once
  // the number is known to be in range.
  const uint32_t priority = static_cast<uint32_t>(data.overlay_priority_hint());
  if (priority > static_cast<uint32_t>(zell::OverlayPriority::kMaxValue))
    return false;
  out->overlay_priority_hint = static_cast<zell::OverlayPriority>(priority);
  if (!data.ReadBackgroundColor(&out->background_color))
    return false;
  // The array may be shorter than the quad's four corners but not longer. Five values are refused,
  // which keeps the loop inside the destination; two values set the first two entries and leave
  // the other two as the quad was constructed.
  ArrayDataView<float> opacity;
  data.GetVertexOpacityDataView(&opacity);
  if (opacity.size() > out->vertex_opacity.size())
    return false;
  for (size_t i = 0; i < opacity.size(); ++i)
    out->vertex_opacity[i] = opacity[i];
  out->y_flipped = data.y_flipped();
  out->nearest_neighbor = data.nearest_neighbor();
  out->secure_output_only = data.secure_output_only();
  out->is_stream_video = data.is_stream_video();
  out->is_video_frame = data.is_video_frame();
  return data.ReadDamageRect(&out->damage_rect);
}

// static
bool StructTraits<zell::wirram::TileQuadStateDataView, zell::TileDrawQuad>::Read(
    zell::wirram::TileQuadStateDataView data,
    Q* out) {
  // As for a texture quad, the single resource is implied by the class and not sent as a count.
  out->resources.count = 1;
  if (!data.ReadTexCoordRect(&out->tex_coord_rect) || !data.ReadTextureSize(&out->texture_size) ||
      !data.ReadResourceId(&out->resources.ids[Q::kResourceIdIndex])) {
    return false;
  }
  out->is_premultiplied = data.is_premultiplied();
  out->nearest_neighbor = data.nearest_neighbor();
  out->force_anti_aliasing_off = data.force_anti_aliasing_off();
  return true;
}

// static
bool StructTraits<zell::wirram::YUVVideoQuadStateDataView, zell::YUVVideoDrawQuad>::Read(
    zell::wirram::YUVVideoQuadStateDataView data,
    Q* out) {
  if (!data.ReadCodedSize(&out->coded_size) ||
      !data.ReadVideoVisibleRect(&out->video_visible_rect) ||
      !data.ReadVideoColorSpace(&out->video_color_space) ||
      !data.ReadProtectedVideoType(&out->protected_video_type) ||
      !data.ReadHdrMetadata(&out->hdr_metadata)) {
    return false;
  }
  // The four plane ids go straight into their slots of the quad's resource array, each at the
  // index its class defines.
  zell::ResourceId* ids = out->resources.ids.data();
  if (!data.ReadYPlaneResourceId(&ids[Q::kYPlaneResourceIdIndex]) ||
      !data.ReadUPlaneResourceId(&ids[Q::kUPlaneResourceIdIndex]) ||
      !data.ReadVPlaneResourceId(&ids[Q::kVPlaneResourceIdIndex]) ||
      !data.ReadAPlaneResourceId(&ids[Q::kAPlaneResourceIdIndex])) {
    return false;
  }
  // Alpha is the optional plane: a null alpha id gives 3 resources, any other gives 4. This has to
  // follow the id reads, since the slot it tests is filled there.
  out->resources.count = ids[Q::kAPlaneResourceIdIndex] ? 4 : 3;
  // Only the low two bits are kept, so the scales end up between 0 and 3 whatever was sent. A 2
  // stays 2, while a 5 becomes 1 and is not refused.
  out->u_scale = data.u_scale() & 3;
  out->v_scale = data.v_scale() & 3;
  out->resource_offset = data.resource_offset();
  out->resource_multiplier = data.resource_multiplier();
  out->bits_per_channel = data.bits_per_channel();
  // Both limits are inclusive, and each side has its own crash key string so that a report tells
  // which one was crossed.
  if (out->bits_per_channel < Q::kMinBitsPerChannel) {
    SetDeserializationCrashKeyString("Bits per channel too small");
    return false;
  }
  if (out->bits_per_channel > Q::kMaxBitsPerChannel) {
    SetDeserializationCrashKeyString("Bits per channel too big");
    return false;
  }
  return data.ReadDamageRect(&out->damage_rect);
}

// static
bool StructTraits<zell::wirram::VideoHoleQuadStateDataView, zell::VideoHoleDrawQuad>::Read(
    zell::wirram::VideoHoleQuadStateDataView data,
    Q* out) {
  return data.ReadOverlayPlaneId(&out->overlay_plane_id);
}

// static
bool StructTraits<zell::wirram::SharedElementQuadStateDataView, zell::SharedElementDrawQuad>::Read(
    zell::wirram::SharedElementQuadStateDataView data,
    Q* out) {
  return data.ReadResourceId(&out->element_resource_id);
}

// static
bool StructTraits<zell::wirram::DrawQuadDataView, zell::DrawQuad>::Read(
    zell::wirram::DrawQuadDataView data,
    zell::DrawQuad* out) {
  if (!data.ReadRect(&out->rect) || !data.ReadVisibleRect(&out->visible_rect))
    return false;
  // The visible rect must lie fully inside the rect. With a rect at (0,0) of 100x100, a visible
  // rect at (10,10) of 20x20 passes, while one at (90,90) of the same size reaches 110 and is
  // refused.
  if (!out->rect.Contains(out->visible_rect)) {
    SetDeserializationCrashKeyString("Rect does not contain visible rect");
    return false;
  }
  out->needs_blending = data.needs_blending();
  zell::wirram::DrawQuadStateDataView state;
  data.GetDrawQuadStateDataView(&state);
  if (state.is_null())
    return true;
  return UnionTraits<zell::wirram::DrawQuadStateDataView, zell::DrawQuad>::Read(state, out);
}

// static
bool StructTraits<zell::wirram::CompositorRenderPassDataView,
                  std::unique_ptr<zell::CompositorRenderPass>>::
    Read(zell::wirram::CompositorRenderPassDataView data, P* out) {
  *out = zell::CompositorRenderPass::Create();
  zell::CompositorRenderPass* pass = out->get();
  // The reads are chained, so the first that fails skips the rest and leaves the later fields as
  // Create() made them.
  if (!data.ReadOutputRect(&pass->output_rect) || !data.ReadDamageRect(&pass->damage_rect) ||
      !data.ReadTransformToRootTarget(&pass->transform_to_root_target) ||
      !data.ReadFilters(&pass->filters) || !data.ReadBackdropFilters(&pass->backdrop_filters) ||
      !data.ReadBackdropFilterBounds(&pass->backdrop_filter_bounds) ||
      !data.ReadSubtreeCaptureId(&pass->subtree_capture_id) ||
      !data.ReadSubtreeSize(&pass->subtree_size) || !data.ReadCopyRequests(&pass->copy_requests) ||
      !data.ReadViewTransitionElementResourceId(&pass->view_transition_element_resource_id) ||
      !data.ReadId(&pass->id)) {
    return false;
  }
  if (pass->id.is_null()) {
    SetDeserializationCrashKeyString("Invalid render pass ID");
    return false;
  }
  // Each dimension is compared separately and equality is allowed. With an output rect of 100x100,
  // a subtree of 100x50 passes and one of 101x10 is refused. Both values must have been read
  // before this test.
  if (pass->subtree_size.width() > pass->output_rect.width() ||
      pass->subtree_size.height() > pass->output_rect.height()) {
    return false;
  }
  pass->has_transparent_background = data.has_transparent_background();
  pass->cache_render_pass = data.cache_render_pass();
  pass->has_damage_from_contributing_content = data.has_damage_from_contributing_content();
  pass->generate_mipmap = data.generate_mipmap();
  pass->has_per_quad_damage = data.has_per_quad_damage();

  // The quads are walked as raw views instead of being read as an array, because the class of each
  // quad is known only after its tag has been looked at.
  ArrayDataView<zell::wirram::DrawQuadDataView> quads;
  data.GetQuadListDataView(&quads);
  // The shared quad state received last, carried over to following quads that bring none. If three
  // quads arrive with S1, null and S2, the first two point at S1 and the third at S2.
  const zell::SharedQuadState* current = nullptr;
  // A pass without quads skips the loop and is accepted.
  for (size_t i = 0; i < quads.size(); ++i) {
    zell::wirram::DrawQuadDataView quad_data = quads[i];
    if (quad_data.is_null())
      return false;
    // This view serves only to learn the tag before allocation; the quad reader fetches the state
    // again from the same data when it fills the quad.
    zell::wirram::DrawQuadStateDataView state;
    quad_data.GetDrawQuadStateDataView(&state);
    // The quad enters the pass's list before its contents are checked, since reading fills it in
    // place. After a refusal further down, the list therefore still holds it.
    zell::DrawQuad* quad = zell::AllocateQuadForState(state.tag(), &pass->quad_list);
    if (!quad) {
      SetDeserializationCrashKeyString("AllocateAndConstruct quad failed");
      return false;
    }
    if (!StructTraits<zell::wirram::DrawQuadDataView, zell::DrawQuad>::Read(quad_data, quad))
      return false;
    zell::wirram::SharedQuadStateDataView sqs;
    quad_data.GetSqsDataView(&sqs);
    // A state on the wire marks the start of a new run, so one is appended to the pass only then,
    // not once per quad.
    if (!sqs.is_null()) {
      zell::SharedQuadState* state_out = pass->CreateAndAppendSharedQuadState();
      if (!StructTraits<zell::wirram::SharedQuadStateDataView, zell::SharedQuadState>::Read(
              sqs, state_out)) {
        return false;
      }
      // Taken over only after the state has read completely, so no quad is ever attached to a
      // half-read one.
      current = state_out;
    }
    // Only the first quad can fail here, because once a state has been received this pointer does
    // not go back to null.
    if (!current) {
      SetDeserializationCrashKeyString("No shared quad state");
      return false;
    }
    quad->shared_quad_state = current;
  }
  return true;
}

}  // namespace wirra
