// KelvarRenderer: render pass quads, their filters, backdrop filters and
// masks, and the bypass of passes made of one simple quad.

#include <cmath>
#include <cstdint>
#include <optional>

#include "base/check.h"
#include "base/metrics/histogram_functions.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/display/kelvar_output_surface.h"
#include "components/zell/service/display/kelvar_renderer.h"
#include "components/zell/service/display/renderer_utils.h"
#include "gfx/geometry/rect_conversions.h"
#include "kelvar/core/kv_color_filter.h"
#include "kelvar/core/kv_image_filter.h"
#include "kelvar/core/kv_path.h"
#include "kelvar/core/kv_shader.h"
#include "lamc/base/math_util.h"
#include "lamc/paint/filter_operations.h"
#include "lamc/paint/render_surface_filters.h"
#include "zell_common/quads/aggregated_render_pass.h"
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"
#include "zell_common/quads/content_draw_quad_base.h"
#include "zell_common/quads/texture_draw_quad.h"

namespace zell {

namespace {

// Sampling ranks: cubic 3, any mipmap 2, linear 1, nearest 0.
int SamplingRank(const KvSamplingOptions& sampling) {
  if (sampling.useCubic)
    return 3;
  if (sampling.mipmap != KvMipmapMode::kNone)
    return 2;
  return sampling.filter == KvFilterMode::kLinear ? 1 : 0;
}

// Whether the flattened transform can be inverted: scale-and-translation
// transforms need a normal scale product.
bool IsInvertibleForFilters(const gfx::Transform& t) {
  // Besides zero, isnormal turns down infinities, NaN and products that underflow, which a plain
  // comparison with zero would let through to the inverse.
  if (t.IsScaleOrTranslation())
    return std::isnormal(t.rc(0, 0) * t.rc(1, 1));
  return t.IsInvertible();
}

kv_sp<KvImageFilter> WithLocalMatrix(kv_sp<KvImageFilter> filter, const KvMatrix& m) {
  return filter ? filter->makeWithLocalMatrix(m) : nullptr;
}

}  // namespace

// Collects what drawing the pass quad needs beyond a plain image: mask shader, image filter,
// backdrop filter and the bounds they touch. The bounds start as the visible rect, grow by the
// image filter and are then cut to the clip. Early returns leave the later fields unset, and empty
// bounds tell DrawRenderPassQuad to draw nothing.
KelvarRenderer::DrawRPDQParams KelvarRenderer::CalculateRPDQParams(
    const AggregatedRenderPassDrawQuad* quad,
    const DrawQuadParams* params) {
  DrawRPDQParams rpdq_params(params->visible_rect);

  if (quad->mask_resource_id() != kInvalidResourceId) {
    ScopedImageForResource mask(this, quad->mask_resource_id(), /*maybe_concurrent_reads=*/false,
                                kPremul_KvAlphaType, kTopLeft_ZkxSurfaceOrigin, nullptr,
                                /*raw_draw_if_possible=*/false);
    // Without an image the quad is drawn unmasked. The shader takes its own reference to the
    // image, because the scoped access ends with this block.
    if (const KvImage* image = mask.image()) {
      gfx::RectF mask_rect = quad->mask_uv_rect;
      mask_rect.Scale(static_cast<float>(quad->mask_texture_size.width()),
                      static_cast<float>(quad->mask_texture_size.height()));
      // The mask's UV rect is in fractions of the texture, so it is scaled to texels first: (0, 0,
      // 1, 1) on a 16x8 mask becomes (0, 0, 16, 8), which is then stretched over the quad's rect.
      KvMatrix local = KvMatrix::RectToRect(RectFToKvRect(mask_rect), RectToKvRect(quad->rect));
      rpdq_params.mask_shader =
          KvShaders::Image(kv_ref_sp(const_cast<KvImage*>(image)), KvTileMode::kClamp,
                           KvTileMode::kClamp, KvSamplingOptions(KvFilterMode::kLinear), &local);
    }
  }

  const lamc::FilterOperations* filters = FiltersForPass(quad->render_pass_id);
  const lamc::FilterOperations* backdrop_filters = BackdropFiltersForPass(quad->render_pass_id);
  if (!filters && !backdrop_filters)
    return rpdq_params;

  // Scales first, then moves: with scale 2 and origin 10, x = 3 lands on 16. The gfx::Transform
  // below holds the same mapping for FilterOperations::MapRect, so the two have to change
  // together.
  KvMatrix local_matrix =
      KvMatrix::Concat(KvMatrix::Translate(quad->filters_origin.x(), quad->filters_origin.y()),
                       KvMatrix::Scale(quad->filters_scale.x(), quad->filters_scale.y()));
  gfx::Transform local_transform;
  local_transform.Translate(quad->filters_origin.x(), quad->filters_origin.y());
  local_transform.Scale(quad->filters_scale.x(), quad->filters_scale.y());

  if (filters) {
    kv_sp<KvImageFilter> filter = lamc::RenderSurfaceFilters::BuildImageFilter(
        *filters, gfx::SizeF(quad->rect.size()), gfx::Vector2dF());
    if (filter) {
      // The bounds grow before they are clipped, so that output which the filter spreads or moves
      // into the clip is still counted.
      rpdq_params.filter_bounds = filters->MapRect(rpdq_params.filter_bounds, local_transform);
      gfx::Rect clip_rect = quad->shared_quad_state->clip_rect ? *quad->shared_quad_state->clip_rect
                                                               : current_draw_rect();
      gfx::Transform transform = quad->shared_quad_state->quad_to_target_transform;
      transform.FlattenTo2d();
      if (!IsInvertibleForFilters(transform))
        return rpdq_params;
      // The clip is in target space and the bounds are in quad space, so the clip goes back
      // through the inverse that the check above ensures. Under perspective this step is skipped
      // and the bounds stay larger than strictly needed.
      if (!transform.HasPerspective()) {
        gfx::Transform inverse = transform.GetCheckedInverse();
        gfx::QuadF local_clip = inverse.MapQuad(gfx::QuadF(gfx::RectF(clip_rect)));
        rpdq_params.filter_bounds.Intersect(gfx::ToEnclosingRect(local_clip.BoundingBox()));
      }
      // Nothing of the filtered quad would show. Returning here also skips the backdrop filter, as
      // the caller drops the whole quad on empty bounds.
      if (rpdq_params.filter_bounds.IsEmpty())
        return rpdq_params;
      rpdq_params.image_filter = WithLocalMatrix(std::move(filter), local_matrix);
      // A filter that amounts to a colour filter is kept in both forms. The prepare methods look
      // at color_filter first, since it can go into a paint or a plain colour without a layer. The
      // raw pointer's reference is taken over here, not added to.
      KvColorFilter* color_filter = nullptr;
      if (rpdq_params.image_filter->asAColorFilter(&color_filter))
        rpdq_params.color_filter = kv_sp<KvColorFilter>(color_filter);
    }
  }

  if (backdrop_filters) {
    gfx::Rect device_rect = gfx::ToEnclosingRect(
        lamc::MathUtil::MapClippedRect(params->device_transform, gfx::RectF(quad->rect)));
    gfx::Rect window_rect =
        MoveFromDrawToWindowSpace(current_frame()->current_render_pass->output_rect);
    window_rect.Intersect(device_rect);
    // Edges of far-off quads saturate: sum them in 64 bits.
    auto sum = [](int64_t a, int64_t b, int64_t c, int64_t d) {
      return static_cast<float>(a - b + c - d);
    };
    // Sums, per axis, how far the two edges of the quad stick out of the visible window part. A
    // quad spanning x -10 to 30 with 0 to 30 visible gives 0 + (-10) = -10; one spanning y 0 to 60
    // with 0 to 48 visible gives 0 + 12 = 12. A quad wholly inside the window gives zero.
    gfx::Vector2dF offset(
        sum(device_rect.right(), window_rect.right(), device_rect.x(), window_rect.x()),
        sum(device_rect.y(), window_rect.y(), device_rect.bottom(), window_rect.bottom()));
    kv_sp<KvImageFilter> backdrop = lamc::RenderSurfaceFilters::BuildImageFilter(
        *backdrop_filters, gfx::SizeF(window_rect.size()), offset);
    if (backdrop)
      rpdq_params.backdrop_filter = WithLocalMatrix(std::move(backdrop), local_matrix);
  }

  if (rpdq_params.backdrop_filter) {
    std::optional<gfx::RRectF> bounds = BackdropFilterBoundsForPass(quad->render_pass_id);
    if (!bounds)
      return rpdq_params;
    // No bounds at all means an unbounded backdrop filter, but empty bounds leave it no area to
    // act on. Only the backdrop filter is dropped then; the image filter and mask stay.
    if (bounds->IsEmpty()) {
      rpdq_params.backdrop_filter = nullptr;
      return rpdq_params;
    }
    bounds->Scale(quad->filters_scale.x(), quad->filters_scale.y());
    rpdq_params.backdrop_filter_bounds = *bounds;
    // The filtered backdrop goes through the image filter as well, so the bounds must take in
    // where that filter puts it. PrepareCanvasForRPDQ clips to these bounds and would otherwise
    // cut it off.
    if (rpdq_params.image_filter && filters) {
      rpdq_params.filter_bounds.Union(
          filters->MapRect(gfx::ToEnclosingRect(bounds->rect()), local_transform));
    }
  }
  return rpdq_params;
}

// Draws a pass quad by one of three routes: the single quad that stands in for the pass, the
// pass's texture drawn alone with its filters and mask, or the texture added to the batch. The
// parameters are worked out first because all three depend on the filter bounds.
void KelvarRenderer::DrawRenderPassQuad(const AggregatedRenderPassDrawQuad* quad,
                                        DrawQuadParams* params) {
  TRACE_EVENT0("zell", "KelvarRenderer::DrawRenderPassQuad");
  DrawRPDQParams rpdq_params = CalculateRPDQParams(quad, params);
  if (rpdq_params.filter_bounds.IsEmpty())
    return;

  auto bypass = render_pass_bypass_quads_.find(quad->render_pass_id);
  if (bypass != render_pass_bypass_quads_.end()) {
    const DrawQuad* bypass_quad = bypass->second;
    switch (CalculateBypassParams(bypass_quad, &rpdq_params, params)) {
      case BypassMode::kDrawBypassQuad:
        DrawQuadInternal(bypass_quad, &rpdq_params, params);
        return;
      case BypassMode::kDrawTransparentQuad:
        // This draws at once, so quads still waiting in the batch must go out first to keep the
        // painting order.
        if (!batch_entries_.empty())
          FlushBatchedQuads();
        DrawColoredQuad(KvColors::kTransparent, &rpdq_params, params);
        return;
      case BypassMode::kSkip:
        return;
    }
  }

  // A pass the base did not give a backing (not drawn this frame) shows
  // nothing, rather than ending the process over a client's frame; nor does
  // the pass being drawn, whose backing is the target.
  if (quad->render_pass_id == current_frame()->current_render_pass->id)
    return;
  auto it = pass_backings_.find(quad->render_pass_id);
  if (it == pass_backings_.end())
    return;
  const PassBacking& backing = it->second;
  kv_sp<KvImage> image = kelvar_output_surface_->MakePromiseKvImageFromRenderPass(
      quad->render_pass_id, backing.size, backing.format, backing.mipmapped,
      PassKvColorSpace(backing.color_space), backing.mailbox);
  if (!image)
    return;
  // The smaller levels are used only if the sampling asks for them, so a mipmapped backing
  // overrides the quad's own sampling.
  if (backing.mipmapped)
    params->sampling = KvSamplingOptions(KvFilterMode::kLinear, KvMipmapMode::kLinear);
  params->visible_src_rect =
      KelvarProportionalSubRect(quad->tex_coord_rect, params->rect, params->visible_rect);
  gfx::RectF valid_texels(static_cast<float>(image->width()), static_cast<float>(image->height()));
  // The colour filter needs no test of its own: it is set only together with the image filter.
  if (rpdq_params.image_filter || rpdq_params.backdrop_filter || rpdq_params.mask_shader) {
    if (!batch_entries_.empty())
      FlushBatchedQuads();
    KvPaint paint = params->BuildPaint(GetContentColorFilter());
    DrawSingleImage(image.get(), valid_texels, &rpdq_params, &paint, params);
    return;
  }
  AddQuadToBatch(image.get(), valid_texels, params);
}

// Opens a layer that carries the pass quad's opacity, blending and filters, and leaves it open for
// the content drawn next. It changes `params` to what that content still has to apply, so callers
// must reread opacity and blend mode afterwards.
void KelvarRenderer::PrepareCanvasForRPDQ(const DrawRPDQParams& rpdq_params,
                                          DrawQuadParams* params) {
  const bool aa = params->edge_aa_flags != KvCanvas::kNone_QuadAAFlags;
  active_canvas_->clipRect(RectToKvRect(rpdq_params.filter_bounds), KvClipOp::kIntersect, aa);

  // The layer's paint is built before the opacity is reset. Left in both places, an opacity of 0.5
  // would be applied twice and come out as 0.25.
  KvPaint layer_paint = params->BuildPaint();
  params->opacity = 1.0f;
  // With a backdrop filter, the content blends with the filtered backdrop inside the layer by the
  // quad's own mode, and the layer goes down as source-over. Without one the roles swap: the layer
  // takes the mode and the content is source-over.
  if (rpdq_params.backdrop_filter)
    layer_paint.setBlendMode(KvBlendMode::kSrcOver);
  else
    params->blend_mode = KvBlendMode::kSrcOver;
  if (rpdq_params.color_filter)
    layer_paint.setColorFilter(rpdq_params.color_filter);
  else if (rpdq_params.image_filter)
    layer_paint.setImageFilter(rpdq_params.image_filter);

  bool needs_clear = params->clip_polygon.has_value();
  kv_sp<KvImageFilter> backdrop_filter = rpdq_params.backdrop_filter;
  if (backdrop_filter && rpdq_params.backdrop_filter_bounds &&
      !rpdq_params.backdrop_filter_bounds->IsEmpty()) {
    // After a bypass, the visible rect in `params` belongs to the inner quad, while the backdrop
    // bounds are in the pass quad's space. The rect saved in bypass_geometry is therefore the one
    // to intersect with.
    gfx::RectF crop_f = rpdq_params.backdrop_filter_bounds->rect();
    crop_f.Intersect(rpdq_params.bypass_geometry ? rpdq_params.bypass_geometry->rect
                                                 : params->rect);
    const KvIRect crop = RectToKvIRect(gfx::ToEnclosingRect(crop_f));
    // Asks which input pixels the filter reads to fill the crop. If that is the crop itself, as
    // for a filter that works pixel by pixel, nothing can bleed in and clearing the outside
    // afterwards is enough.
    const KvIRect needed = backdrop_filter->filterBounds(
        crop, KvMatrix::I(), KvImageFilter::kReverse_MapDirection, &crop);
    if (needed == crop) {
      needs_clear = true;
    } else {
      const KvRect crop_rect = KvRect::Make(crop);
      // An offset of zero with a crop rect serves as a pure crop. It is applied on both sides of
      // the filter: the inner one keeps colours outside the bounds from bleeding in, the outer one
      // keeps the result from spreading out.
      kv_sp<KvImageFilter> cropped = KvImageFilters::Offset(0, 0, nullptr, &crop_rect);
      backdrop_filter = KvImageFilters::Compose(
          cropped, KvImageFilters::Compose(std::move(backdrop_filter), cropped));
      // The crop already gives the final shape when the bounds are a plain rectangle that the quad
      // did not cut. Rounded corners, for example, still need the clearing step below.
      if (!(rpdq_params.backdrop_filter_bounds->GetType() == gfx::RRectF::Type::kRect &&
            crop_f == rpdq_params.backdrop_filter_bounds->rect())) {
        needs_clear = true;
      }
    }
  }

  const KvRect layer_bounds =
      RectFToKvRect(rpdq_params.bypass_geometry ? rpdq_params.bypass_geometry->visible_rect
                                                : params->visible_rect);
  active_canvas_->saveLayer(
      KvCanvas::SaveLayerRec(&layer_bounds, &layer_paint, backdrop_filter.get(), 1.0f, 0));

  // The layer starts out filled with the filtered backdrop, so the part outside the allowed shape
  // is wiped before the content is drawn. The difference clips leave just the outside open, and
  // the source mode replaces pixels where source-over with a transparent colour would change
  // nothing. Restoring the canvas keeps these clips off the content.
  if (needs_clear && backdrop_filter) {
    const int save_count = active_canvas_->save();
    if (rpdq_params.backdrop_filter_bounds) {
      active_canvas_->clipRRect(RRectFToKvRRect(*rpdq_params.backdrop_filter_bounds),
                                KvClipOp::kDifference, true);
    }
    if (params->clip_polygon) {
      KvPath polygon;
      polygon.addPoly(params->clip_polygon->data(), 4, /*close=*/true);
      // CalculateBypassParams moved the polygon into the inner quad's space; the forward transform
      // brings it back to the space the layer is in.
      if (rpdq_params.bypass_geometry)
        polygon.transform(rpdq_params.bypass_geometry->transform);
      active_canvas_->clipPath(polygon, KvClipOp::kDifference, true);
    }
    active_canvas_->drawColor(KvColors::kTransparent, KvBlendMode::kSrc);
    active_canvas_->restoreToCount(save_count);
  }
}

// Applies the pass quad's effects to a draw that has a paint. Where possible they go into the
// paint itself; a layer is opened only for a backdrop filter, or for an image filter whose input
// has to be clipped first.
void KelvarRenderer::PreparePaintOrCanvasForRPDQ(const DrawRPDQParams& rpdq_params,
                                                 DrawQuadParams* params,
                                                 KvPaint* paint) {
  bool bypass_clip = false;
  if (rpdq_params.bypass_geometry) {
    // Checks whether the inner quad reaches beyond what the pass would have shown. An inner
    // visible rect 30 wide under a pass visible rect 20 wide must be clipped, because the pass
    // texture that would have cut it off is not there.
    KvRect mapped =
        rpdq_params.bypass_geometry->transform.mapRect(RectFToKvRect(params->visible_rect));
    bypass_clip = !rpdq_params.bypass_geometry->visible_rect.Contains(KvRectToRectF(mapped));
  }
  // With the filter on the paint, the clip at the end would cut the filter's output, such as the
  // soft edge of a blur. In a layer the clip cuts the content and the filter runs on the result.
  const bool use_layer = rpdq_params.backdrop_filter ||
                         (!rpdq_params.color_filter && rpdq_params.image_filter && bypass_clip);
  if (rpdq_params.mask_shader)
    active_canvas_->clipShader(rpdq_params.mask_shader);
  if (use_layer) {
    PrepareCanvasForRPDQ(rpdq_params, params);
    // The layer took over opacity and perhaps the blend mode, so the paint built earlier has to be
    // brought in line with the changed `params`.
    paint->setAlphaf(params->opacity);
    paint->setBlendMode(params->blend_mode);
  } else if (rpdq_params.color_filter) {
    kv_sp<KvColorFilter> existing = paint->refColorFilter();
    // The paint's own colour filter belongs to the content and runs first; the pass's filter then
    // works on its result.
    paint->setColorFilter(existing ? KvColorFilters::Compose(rpdq_params.color_filter, existing)
                                   : rpdq_params.color_filter);
  } else if (rpdq_params.image_filter) {
    // Opacity has to act on the filter's output, while the paint's alpha would act on its input.
    // The destination-in blend multiplies the filtered result by the opacity, and both alpha
    // values are then set to 1 so that it counts once.
    if (params->opacity != 1.0f) {
      kv_sp<KvColorFilter> alpha =
          KvColorFilters::Blend(KvColor4f{1, 1, 1, params->opacity}, KvBlendMode::kDstIn);
      paint->setImageFilter(
          KvImageFilters::ColorFilter(std::move(alpha), rpdq_params.image_filter));
      paint->setAlphaf(1.0f);
      params->opacity = 1.0f;
    } else {
      paint->setImageFilter(rpdq_params.image_filter);
    }
  }
  // This comes after the layer is opened, so that it limits the content and not the layer's
  // filtered result.
  if (bypass_clip) {
    active_canvas_->clipRect(RectFToKvRect(rpdq_params.bypass_geometry->visible_rect),
                             KvClipOp::kIntersect, params->edge_aa_flags != 0);
  }
}

// Counterpart of PreparePaintOrCanvasForRPDQ for draws that pass a bare colour. With no paint to
// hold an image filter, one that is not a colour filter needs a layer even without a bypass clip.
// A colour filter is worked into the colour, unless a layer was opened, whose paint then carries
// it.
void KelvarRenderer::PrepareColorOrCanvasForRPDQ(const DrawRPDQParams& rpdq_params,
                                                 DrawQuadParams* params,
                                                 KvColor4f* color) {
  const bool use_layer =
      (rpdq_params.image_filter && !rpdq_params.color_filter) || rpdq_params.backdrop_filter;
  if (rpdq_params.mask_shader)
    active_canvas_->clipShader(rpdq_params.mask_shader);
  if (use_layer)
    PrepareCanvasForRPDQ(rpdq_params, params);
  else if (rpdq_params.color_filter)
    *color = rpdq_params.color_filter->filterColor4f(*color);
  if (rpdq_params.bypass_geometry) {
    KvRect mapped =
        rpdq_params.bypass_geometry->transform.mapRect(RectFToKvRect(params->visible_rect));
    if (!rpdq_params.bypass_geometry->visible_rect.Contains(KvRectToRectF(mapped))) {
      active_canvas_->clipRect(RectFToKvRect(rpdq_params.bypass_geometry->visible_rect),
                               KvClipOp::kIntersect, params->edge_aa_flags != 0);
    }
  }
}

// Turns the pass quad's parameters into ones for drawing the inner quad in its place. If the blend
// decision is anything else than drawing that quad, `params` and `rpdq_params` are left as they
// were.
KelvarRenderer::BypassMode KelvarRenderer::CalculateBypassParams(const DrawQuad* bypass_quad,
                                                                 DrawRPDQParams* rpdq_params,
                                                                 DrawQuadParams* params) const {
  BypassMode blend =
      KelvarBypassBlendDecision(bypass_quad->shared_quad_state->blend_mode, params->blend_mode);
  if (blend != BypassMode::kDrawBypassQuad)
    return blend;

  gfx::Transform bypass_transform = bypass_quad->shared_quad_state->quad_to_target_transform;
  bypass_transform.FlattenTo2d();
  const KvMatrix forward = TransformToFlattenedKvMatrix(bypass_transform);
  // The polygon is in the pass quad's space and must follow the content into the inner quad's:
  // under a scale of 2, a corner at 40 moves to 20. The points are overwritten in place.
  if (params->clip_polygon && !bypass_transform.IsIdentity()) {
    KvMatrix inverse;
    if (forward.invert(&inverse))
      inverse.mapPoints(params->clip_polygon->data(), params->clip_polygon->data(), 4);
  }
  KelvarRendererDrawContext identity_context;
  identity_context.allow_antialiasing = settings_->allow_antialiasing;
  identity_context.force_antialiasing = settings_->force_antialiasing;
  DrawQuadParams own =
      CalculateKelvarDrawQuadParams(identity_context, std::nullopt, bypass_quad, nullptr);
  // Keeps the pass quad's rects for the later clipping and layer bounds. This has to happen before
  // the next line replaces visible_rect.
  rpdq_params->bypass_geometry =
      DrawRPDQParams::BypassGeometry{forward, params->rect, params->visible_rect};
  params->visible_rect = own.visible_rect;
  params->visible_src_rect = own.visible_src_rect;
  // An edge keeps its antialiasing only if both quads ask for it, and opacities multiply: 0.5 on
  // each gives 0.25.
  params->edge_aa_flags &= own.edge_aa_flags;
  params->opacity *= own.opacity;
  // One draw now replaces two sampling steps, so the higher ranked of the two is used; on a tie
  // the pass quad's stays.
  if (SamplingRank(own.sampling) > SamplingRank(params->sampling))
    params->sampling = own.sampling;
  return BypassMode::kDrawBypassQuad;
}

// Returns the pass's only quad if drawing it can replace drawing the pass, or null if the pass
// needs its own texture. The tests rule out quads whose effect could not be carried over into a
// single draw with the pass quad's parameters.
const DrawQuad* KelvarRenderer::CanPassBeDrawnDirectlyInternal(const AggregatedRenderPass* pass,
                                                               bool* is_directly_drawable_rpdq) {
  *is_directly_drawable_rpdq = false;
  if (settings_->disable_render_pass_bypassing)
    return nullptr;
  if (pass->quad_list.size() != 1)
    return nullptr;
  // Mipmaps are made from the pass's texture, which a bypass would never fill.
  if (pass->generate_mipmap)
    return nullptr;
  const DrawQuad* quad = *pass->quad_list.begin();
  if (quad->material == DrawQuad::Material::kDebugBorder ||
      quad->material == DrawQuad::Material::kPictureContent) {
    return nullptr;
  }
  if (raw_draw_enabled_ && quad->material == DrawQuad::Material::kTiledContent)
    return nullptr;
  if ((quad->material == DrawQuad::Material::kTiledContent &&
       static_cast<const ContentDrawQuadBase*>(quad)->nearest_neighbor) ||
      (quad->material == DrawQuad::Material::kTextureContent &&
       TextureDrawQuad::MaterialCast(quad)->nearest_neighbor)) {
    return nullptr;
  }
  if (quad->material == DrawQuad::Material::kTextureContent) {
    for (float opacity : TextureDrawQuad::MaterialCast(quad)->vertex_opacity) {
      if (opacity < 1.0f)
        return nullptr;
    }
  }
  gfx::Transform transform = quad->shared_quad_state->quad_to_target_transform;
  transform.FlattenTo2d();
  // CalculateBypassParams inverts this transform to move the clip polygon.
  if (!transform.IsInvertible())
    return nullptr;
  if (static_cast<int>(quad->shared_quad_state->blend_mode) >
      static_cast<int>(KvBlendMode::kLastCoeffMode)) {
    return nullptr;
  }
  if (ShouldApplyRoundedCorner(quad) || ShouldApplyGradientMask(quad))
    return nullptr;
  if (quad->material != DrawQuad::Material::kAggregatedRenderPass)
    return quad;

  // A pass quad is not returned for bypassing in any case. The rest only finds out, for the
  // histogram, whether it has no mask and refers to a pass of this frame without filters; an id
  // not found leaves the flag false.
  const auto* rpdq = AggregatedRenderPassDrawQuad::MaterialCast(quad);
  if (rpdq->mask_resource_id() == kInvalidResourceId) {
    for (const auto& candidate : *current_frame()->render_passes_in_draw_order) {
      if (candidate->id != rpdq->render_pass_id)
        continue;
      *is_directly_drawable_rpdq =
          candidate->filters.IsEmpty() && candidate->backdrop_filters.IsEmpty();
      break;
    }
  }
  return nullptr;
}

// Wraps the decision so that every return path of the internal method is counted in the histogram,
// early refusals included.
const DrawQuad* KelvarRenderer::CanPassBeDrawnDirectly(const AggregatedRenderPass* pass) {
  bool is_directly_drawable_rpdq = false;
  const DrawQuad* result = CanPassBeDrawnDirectlyInternal(pass, &is_directly_drawable_rpdq);
  base::UmaHistogramBoolean("Compositing.KelvarRenderer.DirectlyDrawableRenderPassWithRPDQ",
                            is_directly_drawable_rpdq);
  return result;
}

}  // namespace zell
