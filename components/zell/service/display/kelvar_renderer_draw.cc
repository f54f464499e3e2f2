// KelvarRenderer: draw parameters, the quad batch, canvas preparation and
// the draws of every quad kind but render pass quads.

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/check.h"
#include "base/check_op.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/display/kelvar_output_surface.h"
#include "components/zell/service/display/kelvar_renderer.h"
#include "components/zell/service/display/renderer_utils.h"
#include "kelvar/core/kv_color_filter.h"
#include "kelvar/core/kv_mask_filter.h"
#include "kelvar/core/kv_path.h"
#include "kelvar/core/kv_shader.h"
#include "kelvar/ext/opacity_filter_canvas.h"
#include "lamc/base/scoped_subnormal_float_disabler.h"
#include "lamc/debug/debug_colors.h"
#include "lamc/paint/display_item_list.h"
#include "lamc/paint/paint_op_buffer.h"
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"
#include "zell_common/quads/debug_border_draw_quad.h"
#include "zell_common/quads/picture_draw_quad.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/tile_draw_quad.h"
#include "zell_common/quads/yuv_video_draw_quad.h"

namespace zell {

namespace {

// Turns quads into canvas calls, one quad at a time: DoDrawQuad computes the draw parameters, and
// DrawQuadInternal flushes a batch the quad cannot join and then picks the draw by material. Plain
// tile and texture quads collect in the batch vectors until FlushBatchedQuads paints them with one
// image-set call. The other draws here go to the canvas at once, so a pending batch has to be
// flushed before them to keep the paint order. They save the canvas, let PrepareCanvas set clips
// and transform, and restore it at the end. Colour filters are chained by this helper, which runs
// inner first and takes null as no filter.
kv_sp<KvColorFilter> ComposeAfter(kv_sp<KvColorFilter> inner, kv_sp<KvColorFilter> outer) {
  if (!inner)
    return outer;
  if (!outer)
    return inner;
  return KvColorFilters::Compose(std::move(outer), std::move(inner));
}

}  // namespace

// Leaves image, paint operations and clear colour empty for the invalid id and for an id the
// provider does not hold, so callers have to test what they got. The lock is taken in the
// renderer's external_use_locks_, which must hold a value by now; it belongs to that set and not
// to this object, so the image can be drawn after this object is gone, as batched quads do.
KelvarRenderer::ScopedImageForResource::ScopedImageForResource(
    KelvarRenderer* renderer,
    ResourceId resource_id,
    bool maybe_concurrent_reads,
    KvAlphaType alpha_type,
    ZkxSurfaceOrigin origin,
    kv_sp<KvColorSpace> override_color_space,
    bool raw_draw_if_possible) {
  if (resource_id == kInvalidResourceId)
    return;
  // Ids come through the aggregator, which refuses frames with ids it does
  // not know; one the provider does not hold gives no image here either.
  if (!renderer->resource_provider_kelvar_->TryGetResource(resource_id)) {
    LOG(ERROR) << "Failed to create the promise kv image or get paint ops.";
    return;
  }
  ExternalUseClient::ImageContext* context = renderer->external_use_locks_->LockResource(
      resource_id, maybe_concurrent_reads, /*is_video_plane=*/false,
      std::move(override_color_space), raw_draw_if_possible);
  // Alpha type and origin have to be in the context before MakePromiseKvImage makes the image. A
  // context that already has an image keeps the values it was given earlier, whatever this caller
  // passes.
  if (!context->image()) {
    context->set_alpha_type(alpha_type);
    context->set_origin(origin);
  }
  renderer->kelvar_output_surface_->MakePromiseKvImage(
      context, renderer->resource_provider_kelvar_->GetOverlayColorSpace(resource_id));
  image_ = context->image();
  paint_ops_ = context->raster_source();
  clear_color_ = context->raster_clear_color();
  // Either result is a success: a raw-draw tile may come back as paint operations without an
  // image. Only the lack of both is logged.
  if (!image_ && !paint_ops_)
    LOG(ERROR) << "Failed to create the promise kv image or get paint ops.";
}

// Collects the renderer state that the parameter calculation depends on into a plain context, so
// the calculation itself needs no access to the renderer. The filter lookup is made for render
// pass quads alone, as it needs the id of the pass they draw.
KelvarRenderer::DrawQuadParams KelvarRenderer::CalculateDrawQuadParams(
    const gfx::AxisTransform2d& target_to_device,
    const std::optional<gfx::Rect>& scissor_rect,
    const DrawQuad* quad,
    const gfx::QuadF* draw_region) const {
  KelvarRendererDrawContext context;
  context.allow_antialiasing = settings_->allow_antialiasing;
  context.force_antialiasing = settings_->force_antialiasing;
  context.target_to_device = target_to_device;
  if (quad->material == DrawQuad::Material::kAggregatedRenderPass) {
    AggregatedRenderPassId id = AggregatedRenderPassDrawQuad::MaterialCast(quad)->render_pass_id;
    context.render_pass_has_filters = FiltersForPass(id) || BackdropFiltersForPass(id);
  }
  context.mask_applies = ShouldApplyRoundedCorner(quad) || ShouldApplyGradientMask(quad);
  return CalculateKelvarDrawQuadParams(context, scissor_rect, quad, draw_region);
}

// Without an active canvas the quad is dropped. The scissor is handed over only while the test is
// enabled, so a stale scissor_rect_ has no effect. Null rpdq_params mark a quad drawn for itself
// and not with the parameters of a render pass quad.
void KelvarRenderer::DoDrawQuad(const DrawQuad* quad, const gfx::QuadF* draw_region) {
  if (!active_canvas_)
    return;
  TRACE_EVENT0("zell", "KelvarRenderer::DoDrawQuad");
  std::optional<gfx::Rect> scissor;
  if (scissor_enabled_)
    scissor = scissor_rect_;
  DrawQuadParams params = CalculateDrawQuadParams(current_frame()->target_to_device_transform,
                                                  scissor, quad, draw_region);
  DrawQuadInternal(quad, /*rpdq_params=*/nullptr, &params);
}

void KelvarRenderer::DrawQuadInternal(const DrawQuad* quad,
                                      const DrawRPDQParams* rpdq_params,
                                      DrawQuadParams* params) {
  // This has to come before the dispatch: the batched quads are earlier in paint order, and most
  // draws below go straight to the canvas.
  if (MustFlushBatchedQuads(quad, rpdq_params, *params))
    FlushBatchedQuads();
  switch (quad->material) {
    case DrawQuad::Material::kDebugBorder:
      DrawDebugBorderQuad(DebugBorderDrawQuad::MaterialCast(quad), params);
      break;
    case DrawQuad::Material::kPictureContent:
      DrawPictureQuad(PictureDrawQuad::MaterialCast(quad), params);
      break;
    case DrawQuad::Material::kAggregatedRenderPass:
      DrawRenderPassQuad(AggregatedRenderPassDrawQuad::MaterialCast(quad), params);
      break;
    case DrawQuad::Material::kSolidColor:
      DrawSolidColorQuad(SolidColorDrawQuad::MaterialCast(quad), rpdq_params, params);
      break;
    case DrawQuad::Material::kTextureContent:
      DrawTextureQuad(TextureDrawQuad::MaterialCast(quad), rpdq_params, params);
      break;
    case DrawQuad::Material::kTiledContent:
      DrawTileDrawQuad(TileDrawQuad::MaterialCast(quad), rpdq_params, params);
      break;
    case DrawQuad::Material::kYuvVideoContent:
      DrawYUVVideoQuad(YUVVideoDrawQuad::MaterialCast(quad), rpdq_params, params);
      break;
    // A material without a case of its own still covers its area, as an opaque white quad under
    // the usual opacity, clip and blend mode.
    default:
      DrawUnsupportedQuad(quad, rpdq_params, params);
      break;
  }
}

// Compares the quad with the state the batch was started with. The source rect constraint cannot
// be part of this test, since it is known only once the image has been obtained; AddQuadToBatch
// compares it later.
bool KelvarRenderer::MustFlushBatchedQuads(const DrawQuad* new_quad,
                                           const DrawRPDQParams* rpdq_params,
                                           const DrawQuadParams& params) const {
  return KelvarMustFlushBatch(batch_entries_.empty(), batch_state_,
                              static_cast<int>(new_quad->material), rpdq_params != nullptr, params);
}

// The parameters are passed writable, so this has to run before they are copied into the batch
// state or into an entry. Both AddQuadToBatch and DrawSingleImage keep that order.
KvCanvas::SrcRectConstraint KelvarRenderer::ResolveTextureConstraints(
    const KvImage* image,
    const gfx::RectF& valid_texel_bounds,
    DrawQuadParams* params) const {
  return ResolveKelvarTextureConstraints(image->dimensions(), valid_texel_bounds, params);
}

// The entry takes its own reference to the image, which keeps it alive until the batch is flushed.
// A matrix index of -1 means that the entry uses no matrix of the array. The last argument tells
// the library that four clip points belong to this entry.
KvCanvas::ImageSetEntry KelvarRenderer::MakeEntry(const KvImage* image,
                                                  int matrix_index,
                                                  const DrawQuadParams& params) const {
  return KvCanvas::ImageSetEntry(kv_ref_sp(image), RectFToKvRect(params.visible_src_rect),
                                 RectFToKvRect(params.visible_rect), matrix_index, params.opacity,
                                 params.edge_aa_flags, params.clip_polygon.has_value());
}

// Adds one image quad to the pending batch, starting a new batch when there is none or when the
// constraint differs. The caller must have set visible_src_rect, and DrawQuadInternal must have
// made its flush test for this quad.
void KelvarRenderer::AddQuadToBatch(const KvImage* image,
                                    const gfx::RectF& valid_texel_bounds,
                                    DrawQuadParams* params) {
  KvCanvas::SrcRectConstraint constraint =
      ResolveTextureConstraints(image, valid_texel_bounds, params);
  // Scissor, mask, blend mode and sampling are recorded only when a batch starts. Later quads are
  // not compared with them here: they count on MustFlushBatchedQuads having ended a batch they do
  // not fit.
  if (batch_entries_.empty() || batch_state_.constraint != constraint) {
    if (!batch_entries_.empty())
      FlushBatchedQuads();
    batch_state_.scissor_rect = params->pending_scissor;
    batch_state_.mask_filter_info = params->mask_filter_info;
    batch_state_.blend_mode = params->blend_mode;
    batch_state_.sampling = params->sampling;
    batch_state_.constraint = constraint;
  }
  // The points of all entries lie in one array, in entry order, and an entry without a polygon
  // adds none. If the first and third of three entries are clipped, the first owns points 0 to 3
  // and the third points 4 to 7, so points and entries must be appended together.
  if (params->clip_polygon) {
    batch_clip_points_.insert(batch_clip_points_.end(), params->clip_polygon->begin(),
                              params->clip_polygon->end());
  }
  KvMatrix matrix = TransformToFlattenedKvMatrix(params->device_transform);
  // Only the last matrix is compared, which is enough for runs of quads under one transform. Three
  // tiles with the same transform share index 0; transforms A, B, A store three matrices, with
  // indices 0, 1 and 2.
  if (batch_matrices_.empty() || !(batch_matrices_.back() == matrix))
    batch_matrices_.push_back(matrix);
  batch_entries_.push_back(MakeEntry(image, static_cast<int>(batch_matrices_.size()) - 1, *params));
}

// Draws the batch with one image-set call and empties it, so the next quad added records a new
// batch state. It needs an active canvas and is meant for a batch that is not empty, which the
// callers here test first.
void KelvarRenderer::FlushBatchedQuads() {
  TRACE_EVENT0("zell", "KelvarRenderer::FlushBatchedQuads");
  const int save_count = active_canvas_->save();
  // No transform goes to the canvas, because each entry already refers to a matrix with its full
  // device transform. Setting one here as well would apply it twice.
  PrepareCanvas(batch_state_.scissor_rect, batch_state_.mask_filter_info, nullptr);
  KvPaint paint;
  paint.setColorFilter(GetContentColorFilter());
  paint.setBlendMode(batch_state_.blend_mode);
  active_canvas_->experimental_DrawEdgeAAImageSet(
      batch_entries_.data(), static_cast<int>(batch_entries_.size()),
      batch_clip_points_.empty() ? nullptr : batch_clip_points_.data(), batch_matrices_.data(),
      batch_state_.sampling, &paint, batch_state_.constraint);
  ++image_set_draw_count_;
  // The sizes are kept for the tests and must be read before the vectors are cleared.
  last_batch_entry_count_ = batch_entries_.size();
  last_batch_matrix_count_ = batch_matrices_.size();
  batch_entries_.clear();
  batch_clip_points_.clear();
  batch_matrices_.clear();
  active_canvas_->restoreToCount(save_count);
}

// Narrows the canvas to the scissor and the mask, then applies the transform. The order matters:
// scissor and mask bounds are in device space, so a transform set first would move them. Clips can
// only shrink until a restore, so the caller must have saved the canvas. The scissor clip has hard
// edges, while the rounded one is antialiased.
void KelvarRenderer::PrepareCanvas(const std::optional<gfx::Rect>& scissor_rect,
                                   const std::optional<gfx::MaskFilterInfo>& mask_filter_info,
                                   const gfx::Transform* cdt) {
  if (scissor_rect)
    active_canvas_->clipRect(RectToKvRect(*scissor_rect), KvClipOp::kIntersect, false);
  if (mask_filter_info) {
    active_canvas_->clipRRect(RRectFToKvRRect(mask_filter_info->rounded_corner_bounds()),
                              KvClipOp::kIntersect, true);
    // A gradient needs a non-empty area and at least one step; otherwise the rounded clip alone
    // applies.
    if (!mask_filter_info->rounded_corner_bounds().IsEmpty() && mask_filter_info->gradient_mask() &&
        mask_filter_info->gradient_mask()->step_count() > 0) {
      PrepareGradient(mask_filter_info);
    }
  }
  if (cdt)
    active_canvas_->concat(TransformToFlattenedKvMatrix(*cdt));
}

// Multiplies the later drawing by the alpha of a linear gradient, set as a clip shader.
// PrepareCanvas has checked that mask and gradient exist. A step with alpha 51 becomes 51 / 255 =
// 0.2 in all four channels, which is white premultiplied by that alpha. Beyond the end points the
// clamp mode keeps the alpha of the nearest step.
void KelvarRenderer::PrepareGradient(const std::optional<gfx::MaskFilterInfo>& mask_filter_info) {
  const gfx::LinearGradient& gradient = *mask_filter_info->gradient_mask();
  const size_t count = gradient.step_count();
  // The two arrays below have a fixed size of eight, so more steps would write past their end.
  CHECK_LE(count, 8u);
  std::array<KvPoint, 2> points =
      KelvarGradientEndPoints(mask_filter_info->bounds(), gradient.angle());
  KvColor4f colors[8];
  float positions[8];
  for (size_t i = 0; i < count; ++i) {
    const float alpha = gradient.steps()[i].alpha / 255.0f;
    colors[i] = KvColor4f{alpha, alpha, alpha, alpha};
    positions[i] = gradient.steps()[i].fraction;
  }
  active_canvas_->clipShader(
      KvGradientShader::MakeLinear(points.data(), colors, positions, static_cast<int>(count),
                                   KvTileMode::kClamp),
      KvClipOp::kIntersect);
}

// Returns the filter for the output's colour matrix and the debug tint, or null when neither
// applies. Other passes get none, because their content reaches the output through the root pass
// and would be filtered a second time there.
kv_sp<KvColorFilter> KelvarRenderer::GetContentColorFilter() {
  if (!IsRootPass())
    return nullptr;
  kv_sp<KvColorFilter> output_filter;
  const KvM44& color_matrix = output_surface_->color_matrix();
  if (!(color_matrix == KvM44())) {
    // The filter takes four rows of five values, the fifth being an offset that stays zero here.
    // The element at row 1, column 2 goes to index 1 * 5 + 2 = 7.
    float rows[20] = {};
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c)
        rows[r * 5 + c] = color_matrix.rc(r, c);
    }
    output_filter = KvColorFilters::Matrix(rows);
  }
  kv_sp<KvColorFilter> tint_filter;
  if (debug_settings_->tint_composited_content) {
    if (debug_settings_->tint_composited_content_modulate) {
      tint_filter = KvColorFilters::Matrix(KelvarModulateTintMatrix(frame_count_).data());
    } else {
      std::array<float, 16> m = lamc::DebugColors::TintCompositedContentColorTransformMatrix();
      float rows[20] = {};
      // The tint matrix is stored by columns and has to be transposed into rows: the element at
      // row 1, column 2 is read from index 2 * 4 + 1 = 9 and written to index 7.
      for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
          rows[r * 5 + c] = m[c * 4 + r];
      }
      tint_filter = KvColorFilters::Matrix(rows);
    }
  }
  // The tint works on the content's colours, and the output matrix is applied to the tinted
  // result.
  return ComposeAfter(std::move(tint_filter), std::move(output_filter));
}

// Draws one image with a paint of its own, as an image set with a single entry. Unlike a batched
// quad, it has its device transform set on the canvas. It does not flush the batch, so that must
// have happened before the call.
void KelvarRenderer::DrawSingleImage(const KvImage* image,
                                     const gfx::RectF& valid_texel_bounds,
                                     const DrawRPDQParams* rpdq_params,
                                     KvPaint* paint,
                                     DrawQuadParams* params) {
  TRACE_EVENT0("zell", "KelvarRenderer::DrawSingleImage");
  const int save_count = active_canvas_->save();
  PrepareCanvas(params->pending_scissor, params->mask_filter_info, &params->device_transform);
  std::optional<KvMatrix> bypass_matrix;
  if (rpdq_params) {
    // This may change both the parameters and the paint, so it has to precede the constraint and
    // the entry, which are built from them.
    PreparePaintOrCanvasForRPDQ(*rpdq_params, params, paint);
    if (rpdq_params->bypass_geometry)
      bypass_matrix = rpdq_params->bypass_geometry->transform;
  }
  // The entry must not apply opacity again: whatever opacity the quad has must be in the paint or
  // on the canvas by now.
  params->opacity = 1.0f;
  KvCanvas::SrcRectConstraint constraint =
      ResolveTextureConstraints(image, valid_texel_bounds, params);
  // A bypassed pass adds a second transform between the quad and the canvas. It is passed as a
  // matrix array of one, hence index 0; without it the array is null and the index is -1.
  KvCanvas::ImageSetEntry entry = MakeEntry(image, bypass_matrix ? 0 : -1, *params);
  active_canvas_->experimental_DrawEdgeAAImageSet(&entry, 1, params->clip_points(),
                                                  bypass_matrix ? &*bypass_matrix : nullptr,
                                                  params->sampling, paint, constraint);
  active_canvas_->restoreToCount(save_count);
}

// Fills the visible rect, or the clip polygon within it, with one colour. The library call takes a
// colour and no paint, so the colour filter and the opacity have to be worked into the colour
// beforehand.
void KelvarRenderer::DrawColoredQuad(const KvColor4f& input_color,
                                     const DrawRPDQParams* rpdq_params,
                                     DrawQuadParams* params) {
  TRACE_EVENT0("zell", "KelvarRenderer::DrawColoredQuad");
  KvColor4f color = input_color;
  const int save_count = active_canvas_->save();
  PrepareCanvas(params->pending_scissor, params->mask_filter_info, &params->device_transform);
  if (rpdq_params) {
    // Runs before the filter and the opacity step, since it may change the colour and the
    // parameters they use.
    PrepareColorOrCanvasForRPDQ(*rpdq_params, params, &color);
    if (rpdq_params->bypass_geometry)
      active_canvas_->concat(rpdq_params->bypass_geometry->transform);
  }
  // Colours are drawn as sRGB by this library, so filtering the colour in
  // sRGB needs no conversion back.
  if (kv_sp<KvColorFilter> filter = GetContentColorFilter())
    color = filter->filterColor4f(color);
  // Alpha is rounded down to a whole step of 1/255. An opaque colour at opacity 0.5 gives
  // floor(127.5) / 255 = 127 / 255, about 0.498, while full opacity stays exactly 1.
  color.fA = std::floor(params->opacity * color.fA * 255.0f) / 255.0f;
  active_canvas_->experimental_DrawEdgeAAQuad(
      RectFToKvRect(params->visible_rect), params->clip_points(),
      static_cast<KvCanvas::QuadAAFlags>(params->edge_aa_flags), color, params->blend_mode);
  active_canvas_->restoreToCount(save_count);
}

// Strokes the outline of the clip polygon if there is one, else of the visible rect.
void KelvarRenderer::DrawDebugBorderQuad(const DebugBorderDrawQuad* quad, DrawQuadParams* params) {
  TRACE_EVENT0("zell", "KelvarRenderer::DrawDebugBorderQuad");
  const int save_count = active_canvas_->save();
  PrepareCanvas(params->pending_scissor, params->mask_filter_info, nullptr);
  KvPath path;
  if (params->clip_polygon)
    path.addPoly(params->clip_polygon->data(), 4, /*close=*/true);
  else
    path.addRect(RectFToKvRect(params->visible_rect));
  // The path is transformed here instead of the canvas, which keeps the stroke width in device
  // pixels: a border of width 2 under a scale of 3 is still 2 pixels wide.
  path.transform(TransformToFlattenedKvMatrix(params->device_transform));
  KvPaint paint = params->BuildPaint();
  paint.setColor(quad->color);
  // setColor has just replaced the paint's alpha with that of the colour, so the quad's opacity
  // has to be multiplied in again.
  paint.setAlphaf(params->opacity * quad->color.fA);
  paint.setStyle(KvPaint::kStroke_Style);
  paint.setStrokeJoin(KvPaint::kMiter_Join);
  paint.setStrokeWidth(static_cast<float>(quad->width));
  active_canvas_->drawPath(path, paint);
  active_canvas_->restoreToCount(save_count);
}

// Rasters the quad's display list straight into the current canvas, with no tile texture in
// between. The canvas is set up in steps: device clips and transform, clip to the visible shape,
// an optional layer, and last the mapping from content to quad space.
void KelvarRenderer::DrawPictureQuad(const PictureDrawQuad* quad, DrawQuadParams* params) {
  TRACE_EVENT0("zell", "KelvarRenderer::DrawPictureQuad");
  const bool needs_transparency =
      params->opacity < 1.0f || params->blend_mode != KvBlendMode::kSrcOver;
  const bool disable_image_filtering =
      params->sampling == KvSamplingOptions(KvFilterMode::kNearest);
  const int save_count = active_canvas_->save();
  PrepareCanvas(params->pending_scissor, params->mask_filter_info, &params->device_transform);
  KvPaint paint = params->BuildPaint(GetContentColorFilter());
  if (params->clip_polygon) {
    KvPath clip;
    clip.addPoly(params->clip_polygon->data(), 4, /*close=*/true);
    active_canvas_->clipPath(clip, KvClipOp::kIntersect, paint.isAntiAlias());
  } else {
    active_canvas_->clipRect(RectFToKvRect(params->visible_rect), KvClipOp::kIntersect,
                             paint.isAntiAlias());
  }
  // Opacity and blend mode must act on the finished picture, not on each operation. Two
  // overlapping opaque shapes drawn one by one at opacity 0.5 would cover 0.75 where they overlap;
  // drawn into a layer, they cover 0.5 throughout.
  if (needs_transparency) {
    KvRect bounds = RectFToKvRect(params->visible_rect);
    active_canvas_->saveLayer(&bounds, &paint);
  }
  std::optional<kelvar::OpacityFilterCanvas> filter_canvas;
  KvCanvas* raster_canvas = active_canvas_;
  // Nearest sampling has to reach the images inside the display list as well, so the operations go
  // through a wrapper that turns their filtering off. Its opacity is 1 because the layer above
  // takes care of the quad's.
  if (disable_image_filtering) {
    filter_canvas.emplace(active_canvas_, 1.0f, /*disable_image_filtering=*/true);
    raster_canvas = &*filter_canvas;
  }
  {
    lamc::ScopedSubnormalFloatDisabler disabler;
    // The operations meet these transforms in reverse order: contents scale, shift by the content
    // origin, then texture rect to quad rect. With scale 2, content origin 100 and equal texture
    // and quad rects at 0, an operation at x = 60 goes to 120 and then to 20. The clip is set
    // before the scale because content_rect is in scaled units.
    raster_canvas->concat(
        KvMatrix::RectToRect(RectFToKvRect(quad->tex_coord_rect), RectToKvRect(quad->rect)));
    raster_canvas->translate(static_cast<float>(-quad->content_rect.x()),
                             static_cast<float>(-quad->content_rect.y()));
    raster_canvas->clipRect(RectToKvRect(quad->content_rect), KvClipOp::kIntersect, false);
    raster_canvas->scale(quad->contents_scale, quad->contents_scale);
    quad->display_item_list->Raster(raster_canvas, nullptr);
  }
  filter_canvas.reset();
  // Also ends the layer, if one was opened, and so blends it into the canvas. The wrapper is
  // dropped first, as it draws into this canvas.
  active_canvas_->restoreToCount(save_count);
}

void KelvarRenderer::DrawSolidColorQuad(const SolidColorDrawQuad* quad,
                                        const DrawRPDQParams* rpdq_params,
                                        DrawQuadParams* params) {
  DrawColoredQuad(quad->color, rpdq_params, params);
}

void KelvarRenderer::DrawUnsupportedQuad(const DrawQuad* quad,
                                         const DrawRPDQParams* rpdq_params,
                                         DrawQuadParams* params) {
  DrawColoredQuad(KvColors::kWhite, rpdq_params, params);
}

// Draws a texture either through the batch or alone. The batch has one paint for all its quads, so
// a quad that needs vertex opacity, a background colour, tone mapping or render pass parameters
// gets its own paint and goes to DrawSingleImage.
void KelvarRenderer::DrawTextureQuad(const TextureDrawQuad* quad,
                                     const DrawRPDQParams* rpdq_params,
                                     DrawQuadParams* params) {
  TRACE_EVENT0("zell", "KelvarRenderer::DrawTextureQuad");
  // No image for an id the provider does not hold (see ScopedImageForResource).
  if (!resource_provider_kelvar_->TryGetResource(quad->resource_id()))
    return;
  const gfx::ColorSpace src_color_space =
      resource_provider_kelvar_->GetSamplerColorSpace(quad->resource_id());
  // Tone mapping is for HDR video frames and for colour spaces that ask for it by default; stream
  // video is left out in both cases.
  const bool needs_tone_map = ((quad->is_video_frame && src_color_space.IsHDR()) ||
                               src_color_space.IsToneMappedByDefault()) &&
                              !quad->is_stream_video;
  // For tone mapping the image is tagged with the colour space of the pass, so the library sees
  // nothing to convert and the conversion filter added below does the whole work. Stream video is
  // read as sRGB, and other images keep the colour space the output surface finds for them.
  kv_sp<KvColorSpace> override_color_space;
  if (quad->is_stream_video)
    override_color_space = KvColorSpace::MakeSRGB();
  else if (needs_tone_map)
    override_color_space = PassKvColorSpace(CurrentRenderPassColorSpace());

  ScopedImageForResource locked(
      this, quad->resource_id(), /*maybe_concurrent_reads=*/true,
      quad->premultiplied_alpha ? kPremul_KvAlphaType : kUnpremul_KvAlphaType,
      quad->y_flipped ? kBottomLeft_ZkxSurfaceOrigin : kTopLeft_ZkxSurfaceOrigin,
      override_color_space, /*raw_draw_if_possible=*/false);
  const KvImage* image = locked.image();
  if (!image)
    return;

  gfx::RectF tex_rect = gfx::BoundingRect(quad->uv_top_left, quad->uv_bottom_right);
  // The texture coordinates are fractions of the image: 0.25 to 0.75 across an image 200 wide
  // becomes texels 50 to 150.
  tex_rect.Scale(static_cast<float>(image->width()), static_cast<float>(image->height()));
  params->visible_src_rect =
      KelvarProportionalSubRect(tex_rect, params->rect, params->visible_rect);
  // The image may be larger than its content, so a given resource size limits the valid texels; an
  // empty size means that the whole image is valid.
  gfx::RectF valid_texels =
      !quad->resource_size_in_pixels.IsEmpty()
          ? gfx::RectF(gfx::SizeF(quad->resource_size_in_pixels))
          : gfx::RectF(static_cast<float>(image->width()), static_cast<float>(image->height()));

  const KvColor4f& bg = quad->background_color;
  // An opaque image hides any background, and one with all four channels at zero adds nothing, so
  // both cases can still be batched.
  const bool needs_background =
      (bg.fR != 0 || bg.fG != 0 || bg.fB != 0 || bg.fA != 0) && !image->isOpaque();
  const auto& vo = quad->vertex_opacity;
  const bool opaque_vertices = vo[0] >= 1 && vo[1] >= 1 && vo[2] >= 1 && vo[3] >= 1;
  if (opaque_vertices && !rpdq_params && !needs_background && !needs_tone_map) {
    AddQuadToBatch(image, valid_texels, params);
    return;
  }

  // The flush test in DrawQuadInternal knows nothing of background, vertex opacity or tone
  // mapping, so a batch may still be pending here. It has to be drawn before this quad to keep the
  // paint order.
  if (!batch_entries_.empty())
    FlushBatchedQuads();
  KvPaint paint = params->BuildPaint(GetContentColorFilter());
  float alpha = 1.0f;
  // The opacity moves into the local alpha, where vertex opacity can be multiplied in. With render
  // pass parameters it stays in params, which DrawSingleImage hands on to the render pass
  // preparation.
  if (!rpdq_params) {
    alpha = params->opacity;
    params->opacity = 1.0f;
  }
  // Equal corner values are a plain factor. Values 1, 1, 0, 0 give a gradient from opaque at the
  // left to clear at the right, and 1, 0, 0, 1 from opaque at the top to clear at the bottom. Any
  // other mix does not fit a two-point gradient, and the quad is not drawn.
  if (!opaque_vertices) {
    if (vo[0] == vo[1] && vo[1] == vo[2] && vo[2] == vo[3]) {
      alpha *= vo[0];
    } else {
      const gfx::RectF& v = params->visible_rect;
      KvPoint points[2];
      if (vo[0] == vo[1] && vo[2] == vo[3]) {
        points[0] = KvPoint::Make(v.x(), v.y() + v.height() / 2);
        points[1] = KvPoint::Make(v.right(), v.y() + v.height() / 2);
      } else if (vo[0] == vo[3] && vo[1] == vo[2]) {
        points[0] = KvPoint::Make(v.x() + v.width() / 2, v.y());
        points[1] = KvPoint::Make(v.x() + v.width() / 2, v.bottom());
      } else {
        return;
      }
      // The gradient ends include the alpha gathered so far: opacity 0.5 with corners 1, 1, 0, 0
      // runs from 0.5 to 0. The alpha is therefore set back to 1 afterwards, or it would count
      // twice.
      const float a0 = alpha * vo[0], a1 = alpha * vo[2];
      KvColor4f colors[2] = {{a0, a0, a0, a0}, {a1, a1, a1, a1}};
      paint.setMaskFilter(KvShaderMaskFilter::Make(
          KvGradientShader::MakeLinear(points, colors, nullptr, 2, KvTileMode::kClamp)));
      alpha = 1.0f;
    }
  }
  if (needs_tone_map) {
    const gfx::DisplayColorSpaces& display = current_frame()->display_color_spaces;
    paint.setColorFilter(
        ComposeAfter(paint.refColorFilter(),
                     conversion_filter_cache_.Get(src_color_space, CurrentRenderPassColorSpace(),
                                                  0.0f, 1.0f, std::nullopt, quad->hdr_metadata,
                                                  display.GetSDRMaxLuminanceNits(),
                                                  display.GetHDRMaxLuminanceRelative())));
  }
  if (needs_background) {
    // The background is laid under the image first and alpha is applied to the result. With an
    // opaque background and alpha 0.5 the quad comes out at 0.5 everywhere; fading the image first
    // would let the background fill it up to 1 again. The alpha is then spent and set back to 1.
    kv_sp<KvColorFilter> background = KvColorFilters::Blend(bg, KvBlendMode::kDstOver);
    if (alpha < 1.0f) {
      background = KvColorFilters::Compose(
          KvColorFilters::Blend(KvColor4f{1, 1, 1, alpha}, KvBlendMode::kDstIn),
          std::move(background));
      alpha = 1.0f;
    }
    paint.setColorFilter(ComposeAfter(paint.refColorFilter(), std::move(background)));
  }
  if (!rpdq_params && !quad->is_stream_video)
    paint.setAlphaf(alpha);
  DrawSingleImage(image, valid_texels, rpdq_params, &paint, params);
}

// Draws a tile from its paint operations when raw draw provides them, else from its image. Images
// go into the batch unless render pass parameters call for a paint of their own. Raw draw is asked
// for only if the tile needs no blending.
void KelvarRenderer::DrawTileDrawQuad(const TileDrawQuad* quad,
                                      const DrawRPDQParams* rpdq_params,
                                      DrawQuadParams* params) {
  TRACE_EVENT0("zell", "KelvarRenderer::DrawTileDrawQuad");
  const bool raw_draw_if_possible = raw_draw_enabled_ && !quad->ShouldDrawWithBlending();
  ScopedImageForResource locked(
      this, quad->resource_id(), /*maybe_concurrent_reads=*/false,
      quad->is_premultiplied ? kPremul_KvAlphaType : kUnpremul_KvAlphaType,
      kTopLeft_ZkxSurfaceOrigin, nullptr, raw_draw_if_possible);
  params->visible_src_rect =
      KelvarProportionalSubRect(quad->tex_coord_rect, params->rect, params->visible_rect);
  if (raw_draw_enabled_) {
    base::UmaHistogramBoolean("Compositing.KelvarRenderer.DrawTileDrawQuad.UsingRawDraw",
                              locked.paint_ops() != nullptr);
  }
  if (locked.paint_ops()) {
    DrawPaintOpBuffer(locked.paint_ops(), locked.clear_color(), quad, params);
    return;
  }
  const KvImage* image = locked.image();
  if (!image)
    return;
  // Texels past the layer's right or bottom edge are not valid.
  gfx::RectF valid_texels(gfx::SizeF(quad->texture_size));
  const gfx::Rect& layer = quad->shared_quad_state->quad_layer_rect;
  // A texture 256 wide whose tile ends the layer at texel 180 has a valid width of 180. A tile
  // further inside keeps 256, so filtering may read up to the texture's edge.
  if (quad->rect.right() == layer.right())
    valid_texels.set_width(quad->tex_coord_rect.right());
  if (quad->rect.bottom() == layer.bottom())
    valid_texels.set_height(quad->tex_coord_rect.bottom());
  // There is no flush here, because DrawQuadInternal has already given rpdq_params to the flush
  // test.
  if (rpdq_params) {
    KvPaint paint = params->BuildPaint(GetContentColorFilter());
    DrawSingleImage(image, valid_texels, rpdq_params, &paint, params);
    return;
  }
  AddQuadToBatch(image, valid_texels, params);
}

void KelvarRenderer::DrawPaintOpBuffer(const lamc::PaintOpBuffer* paint_ops,
                                       const std::optional<KvColor4f>& clear_color,
                                       const TileDrawQuad* quad,
                                       const DrawQuadParams* params) {
  TRACE_EVENT0("zell", "KelvarRenderer::DrawPaintOpBuffer");
  // A tile whose texture rect has no area maps its content nowhere (the
  // scale to the quad would be infinite).
  if (quad->tex_coord_rect.IsEmpty())
    return;
  // Tiles normally join the batch, so earlier ones may still be waiting; they have to be painted
  // before the operations are played.
  if (!batch_entries_.empty())
    FlushBatchedQuads();
  const int save_count = active_canvas_->save();
  PrepareCanvas(params->pending_scissor, params->mask_filter_info, &params->device_transform);
  const KvRect visible = RectFToKvRect(params->visible_rect);
  active_canvas_->clipRect(visible, KvClipOp::kIntersect, false);
  if (params->clip_polygon) {
    KvPath clip;
    clip.addPoly(params->clip_polygon->data(), 4, /*close=*/true);
    active_canvas_->clipPath(clip, KvClipOp::kIntersect, params->edge_aa_flags != 0);
  }
  if (quad->ShouldDrawWithBlending()) {
    KvPaint layer_paint = params->BuildPaint(nullptr);
    active_canvas_->saveLayer(&visible, &layer_paint);
  }
  if (clear_color)
    active_canvas_->drawColor(*clear_color, KvBlendMode::kSrcOver);
  // Maps texels to the quad so that the first visible texel lands on the visible rect's corner.
  // With a scale of 0.5, visible x 40 and source x 60 the shift is 40 - 60 * 0.5 = 10, and texel
  // 60 goes to 60 * 0.5 + 10 = 40. This relies on visible_src_rect, which DrawTileDrawQuad sets
  // beforehand.
  const float sx = quad->rect.width() / quad->tex_coord_rect.width();
  const float sy = quad->rect.height() / quad->tex_coord_rect.height();
  active_canvas_->translate(params->visible_rect.x() - params->visible_src_rect.x() * sx,
                            params->visible_rect.y() - params->visible_src_rect.y() * sy);
  active_canvas_->scale(sx, sy);
  paint_ops->Playback(active_canvas_, lamc::PlaybackParams());
  active_canvas_->restoreToCount(save_count);
}

// The luminance values come from the current frame, so this can be called only while there is one.
// Mind the argument order: the cache takes offset and multiplier ahead of bit depth and metadata.
kv_sp<KvColorFilter> KelvarRenderer::GetColorSpaceConversionFilter(
    const gfx::ColorSpace& src,
    std::optional<uint32_t> src_bit_depth,
    std::optional<gfx::HDRMetadata> src_hdr_metadata,
    const gfx::ColorSpace& dst,
    float resource_offset,
    float resource_multiplier) {
  const gfx::DisplayColorSpaces& display = current_frame()->display_color_spaces;
  return conversion_filter_cache_.Get(src, dst, resource_offset, resource_multiplier, src_bit_depth,
                                      std::move(src_hdr_metadata), display.GetSDRMaxLuminanceNits(),
                                      display.GetHDRMaxLuminanceRelative());
}

// Builds one image from separate plane resources, or returns null when a plane is unknown or the
// output surface makes no image. Equal U and V ids mean that both share one plane, so there are
// two planes in that case, three with separate U and V, and one more with alpha.
kv_sp<KvImage> KelvarRenderer::MakeYUVImage(const YUVVideoDrawQuad* quad,
                                            kv_sp<KvColorSpace> image_color_space) {
  const bool separate_uv = quad->u_plane_resource_id() != quad->v_plane_resource_id();
  const bool has_alpha = quad->a_plane_resource_id() != kInvalidResourceId;
  KvYUVAInfo::PlaneConfig plane_config = KelvarYUVPlaneConfig(separate_uv, has_alpha);
  KvYUVAInfo::Subsampling subsampling =
      KelvarYUVSubsampling(quad->coded_size, quad->u_scale, quad->v_scale);
  // The order Y, U, V, A has to agree with the plane configuration, as the contexts are passed on
  // by position alone.
  std::vector<ResourceId> planes = {quad->y_plane_resource_id(), quad->u_plane_resource_id()};
  if (separate_uv)
    planes.push_back(quad->v_plane_resource_id());
  if (has_alpha)
    planes.push_back(quad->a_plane_resource_id());
  std::vector<ExternalUseClient::ImageContext*> contexts;
  // All ids are checked before the first lock, so a quad with a missing plane locks none of its
  // resources.
  for (ResourceId id : planes) {
    if (!resource_provider_kelvar_->TryGetResource(id)) {
      LOG(ERROR) << "Failed to create the promise kv yuva image.";
      return nullptr;
    }
  }
  for (ResourceId id : planes) {
    contexts.push_back(external_use_locks_->LockResource(id, /*maybe_concurrent_reads=*/true,
                                                         /*is_video_plane=*/true, nullptr,
                                                         /*raw_draw_if_possible=*/false));
  }
  kv_sp<KvImage> image = kelvar_output_surface_->MakePromiseKvImageFromYUV(
      contexts, std::move(image_color_space), plane_config, subsampling);
  if (!image)
    LOG(ERROR) << "Failed to create the promise kv yuva image.";
  return image;
}

// Draws a video frame from its planes, always alone and never in the batch, since its paint
// carries a colour conversion made for this quad. A video without a valid colour space is taken as
// REC709.
void KelvarRenderer::DrawYUVVideoQuad(const YUVVideoDrawQuad* quad,
                                      const DrawRPDQParams* rpdq_params,
                                      DrawQuadParams* params) {
  TRACE_EVENT0("zell", "KelvarRenderer::DrawYUVVideoQuad");
  gfx::ColorSpace src_color_space = quad->video_color_space;
  if (!src_color_space.IsValid())
    src_color_space = gfx::ColorSpace::CreateREC709();
  gfx::ColorSpace dst_color_space = CurrentRenderPassColorSpace();
  // An SDR video whose Y plane could become an overlay is converted to sRGB instead of the colour
  // space of the pass, where the output supports such layers.
  if (output_surface_->capabilities().dcomp_layers_capable && !src_color_space.IsHDR() &&
      resource_provider_kelvar_->IsOverlayCandidate(quad->y_plane_resource_id())) {
    dst_color_space = gfx::ColorSpace::CreateSRGB();
  }
  // The image carries the colour space of the pass it is drawn into, so the library adds no
  // conversion of its own and the filter below does all of it.
  kv_sp<KvImage> image = MakeYUVImage(quad, PassKvColorSpace(CurrentRenderPassColorSpace()));
  if (!image)
    return;
  params->visible_src_rect = KelvarProportionalSubRect(gfx::RectF(quad->video_visible_rect),
                                                       params->rect, params->visible_rect);
  const gfx::DisplayColorSpaces& display = current_frame()->display_color_spaces;
  kv_sp<KvColorFilter> filter = conversion_filter_cache_.Get(
      src_color_space, dst_color_space, quad->resource_offset, quad->resource_multiplier,
      quad->bits_per_channel, quad->hdr_metadata, display.GetSDRMaxLuminanceNits(),
      display.GetHDRMaxLuminanceRelative());
  // Conversion comes first, so the output matrix and the tint work on converted colours. Outside
  // the root pass the second filter is null and the conversion stands alone.
  filter = ComposeAfter(std::move(filter), GetContentColorFilter());
  KvPaint paint = params->BuildPaint(std::move(filter));
  // The visible rect is also the limit for sampling, which keeps padding of the coded frame from
  // bleeding in at the edges.
  DrawSingleImage(image.get(), gfx::RectF(quad->video_visible_rect), rpdq_params, &paint, params);
}

}  // namespace zell
