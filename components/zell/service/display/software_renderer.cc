/*
 * Draws the quads of render passes on the CPU, either through the output device's canvas or into
 * bitmaps kept by pass id. Binding a target picks the canvas that later clears, quads and copies
 * use; while it is null they do nothing. DoDrawQuad puts clip, matrix, paint and sampling in
 * place, and the method for each kind of quad draws with them in a unit square centred on the
 * origin. A pass's bitmap has to be allocated before it is bound, and painted before a quad shows
 * it in another pass.
 */
#include "components/zell/service/display/software_renderer.h"

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "base/check.h"
#include "base/logging.h"
#include "base/numerics/checked_math.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/debugger/zell_debugger.h"
#include "components/zell/service/display/display_resource_provider_software.h"
#include "components/zell/service/display/output_surface.h"
#include "components/zell/service/display/output_surface_frame.h"
#include "components/zell/service/display/renderer_utils.h"
#include "components/zell/service/display/software_output_device.h"
#include "gfx/geometry/rect_conversions.h"
#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_mask_filter.h"
#include "kelvar/core/kv_path.h"
#include "kelvar/core/kv_pixmap.h"
#include "kelvar/core/kv_point.h"
#include "kelvar/ext/image_operations.h"
#include "kelvar/ext/legacy_display_globals.h"
#include "kelvar/ext/opacity_filter_canvas.h"
#include "lamc/base/math_util.h"
#include "lamc/base/scoped_subnormal_float_disabler.h"
#include "lamc/paint/display_item_list.h"
#include "lamc/paint/image_provider.h"
#include "lamc/paint/render_surface_filters.h"
#include "zell_common/frame_sinks/copy_output_result.h"
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"
#include "zell_common/quads/debug_border_draw_quad.h"
#include "zell_common/quads/picture_draw_quad.h"
#include "zell_common/quads/shared_quad_state.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/tile_draw_quad.h"

namespace zell {

namespace {

// `rect` scaled by the proportion of `visible` within `full`.
KvRect ScaleRectProportional(const KvRect& rect, const gfx::Rect& full, const gfx::Rect& visible) {
  // Guards the divisions below. With the unit square (-0.5, -0.5, 1, 1), a full rect of 100x50 at
  // the origin and a visible rect of 50x50 at (25, 0), the scales are 0.01 and 0.02 and the result
  // is (-0.25, -0.5, 0.5, 1).
  if (full.IsEmpty())
    return KvRect::MakeEmpty();
  const float sx = rect.width() / static_cast<float>(full.width());
  const float sy = rect.height() / static_cast<float>(full.height());
  // A filter's result rect may lie far from the quad: the offsets are taken
  // in 64 bits.
  const float left = rect.left() + static_cast<float>(int64_t{visible.x()} - full.x()) * sx;
  const float top = rect.top() + static_cast<float>(int64_t{visible.y()} - full.y()) * sy;
  return KvRect::MakeXYWH(left, top, visible.width() * sx, visible.height() * sy);
}

KvRect ScaleRectProportional(const KvRect& rect, const gfx::Rect& full, const KvIRect& visible) {
  return ScaleRectProportional(rect, full, KvIRectToRect(visible));
}

// The matrix that maps `src` onto `dst` (fill scaling).
KvMatrix RectToRect(const KvRect& src, const KvRect& dst) {
  // An empty source has no scale to compute, so the identity is returned. A 200x100 source at (20,
  // 0) mapped onto the unit square gets the scales 0.005 and 0.01 and the offsets -0.5 - 20 *
  // 0.005 = -0.6 and -0.5.
  if (src.isEmpty())
    return KvMatrix::I();
  const float sx = dst.width() / src.width();
  const float sy = dst.height() / src.height();
  return KvMatrix::MakeAll(sx, 0, dst.left() - src.left() * sx, 0, sy, dst.top() - src.top() * sy,
                           0, 0, 1);
}

// What of a source the canvas can show, when `source_to_canvas` maps the
// source into the canvas's current space: the device clip mapped back,
// grown by two pixels for what sampling and anti-aliasing read around it.
// The 2D library draws by the affine part of a matrix (a perspective row is
// ignored), so that part is mapped back. None when it has no inverse.
std::optional<KvIRect> VisibleSourceRect(const KvCanvas& canvas, const KvMatrix& source_to_canvas) {
  // preConcat makes source_to_canvas act first and the canvas's matrix second, so the product
  // leads from the source straight to the device.
  KvMatrix source_to_device = canvas.getTotalMatrix();
  source_to_device.preConcat(source_to_canvas);
  source_to_device.setPerspX(0).setPerspY(0).set(KvMatrix::kMPersp2, 1);
  KvMatrix device_to_source;
  if (!source_to_device.invert(&device_to_source))
    return std::nullopt;
  KvRect visible = device_to_source.mapRect(KvRect::Make(canvas.getDeviceClipBounds()));
  // The inverse of a nearly singular matrix can hold huge values, and a rect that is not finite
  // cannot be rounded to integers.
  if (!visible.isFinite())
    return std::nullopt;
  visible.outset(2.f, 2.f);
  return visible.roundOut();
}

// The same for the space of `layer_rect`, when the canvas's matrix maps the
// unit square centred on the origin onto it.
std::optional<KvIRect> VisibleLayerRect(const KvCanvas& canvas, const gfx::Rect& layer_rect) {
  if (layer_rect.IsEmpty())
    return std::nullopt;
  // The layer rect goes to the unit square first and from there through the canvas's matrix, so
  // the clip mapped back comes out in layer coordinates.
  return VisibleSourceRect(
      canvas, RectToRect(KvRect::MakeXYWH(static_cast<float>(layer_rect.x()),
                                          static_cast<float>(layer_rect.y()),
                                          static_cast<float>(layer_rect.width()),
                                          static_cast<float>(layer_rect.height())),
                         KvRect::MakeXYWH(-0.5f, -0.5f, 1.f, 1.f)));
}

// Picks the frame of each image that the quad's animation map names.
class AnimationImageProvider : public lamc::ImageProvider {
 public:
  // Keeps only the pointer, so the map has to outlive the provider. DrawPictureQuad builds one on
  // the stack for a single Raster call.
  explicit AnimationImageProvider(const PictureDrawQuad::ImageAnimationMap* map) : map_(map) {}

  lamc::DecodedDrawImage GetRasterContent(const lamc::DrawImage& draw_image) override {
    // Images that the map does not name are drawn with this frame.
    size_t frame_index = lamc::PaintImage::kDefaultFrameIndex;
    auto it = map_->find(draw_image.paint_image.stable_id());
    if (it != map_->end())
      frame_index = it->second;
    lamc::DecodedDrawImage decoded;
    decoded.image = draw_image.paint_image.GetKvImageForFrame(frame_index);
    decoded.sampling = draw_image.sampling;
    return decoded;
  }

 private:
  const PictureDrawQuad::ImageAnimationMap* const map_;
};

// The quad's opacity within [0, 1] (clients may send anything, NaN
// included).
float QuadOpacity(const DrawQuad* quad) {
  const float opacity = quad->shared_quad_state->opacity;
  // Written as a negated comparison because NaN compares false with everything and so ends up as 0
  // too.
  if (!(opacity > 0.f))
    return 0.f;
  return opacity < 1.f ? opacity : 1.f;
}

// Reports a refused size or allocation by returning false, so that callers can give up a single
// pass, filter result or backdrop. Each caller has to test the result before it touches the
// pixels.
bool TryAllocN32Premul(KvBitmap* bitmap, int width, int height) {
  return bitmap->tryAllocPixels(KvImageInfo::MakeN32Premul(width, height));
}

// Hands the tile image and where it was drawn to the compositing debugger;
// `uv_rect` is the drawn part of the image, in pixels.
void DebugCaptureTile(const TileDrawQuad* quad, const KvImage& image, const KvRect& uv_rect) {
  static ZellDebugger::StaticSource toggle("software.toggle.capture",
                                           "components/zell/service/display/software_renderer",
                                           __LINE__, "software_toggle_capture");
  static ZellDebugger::StaticSource tile_buffer("software.tile.buffer",
                                                "components/zell/service/display/software_renderer",
                                                __LINE__, "DrawTileQuad");
  KvPixmap pixmap;
  // An image without readable pixels has nothing to show, and a zero width or height would divide
  // by zero in the fractions below.
  if (!toggle.enabled || !image.peekPixels(&pixmap) || image.width() <= 0 || image.height() <= 0)
    return;
  // A buffer is only submitted for a draw call that names it: id 0 may
  // belong to another capture of the frame.
  if (!tile_buffer.active)
    return;
  const gfx::RectF target =
      quad->shared_quad_state->quad_to_target_transform.MapRect(gfx::RectF(quad->visible_rect));
  const float width = static_cast<float>(image.width());
  const float height = static_cast<float>(image.height());
  // Pixels become fractions of the image: a drawn part 64 pixels wide in an image of 256 has the
  // width 0.25.
  const gfx::RectF uv(uv_rect.x() / width, uv_rect.y() / height, uv_rect.width() / width,
                      uv_rect.height() / height);
  int buffer_id = 0;
  ZellDebugger* debugger = ZellDebugger::GetInstance();
  // This call fills in buffer_id, which ties the buffer submitted at the end to this draw call, so
  // it has to come first.
  debugger->Draw(target.size(), target.OffsetFromOrigin(), &tile_buffer, ZellDebugger::DrawOption(),
                 &buffer_id, uv);
  // The buffer gets its own copy of the pixels and can therefore outlive the resource lock that
  // the caller holds on the image.
  ZellDebugger::BufferInfo buffer;
  if (!buffer.bitmap.tryAllocPixels(KvImageInfo::Make(
          image.width(), image.height(), kBGRA_8888_KvColorType, kPremul_KvAlphaType)) ||
      !pixmap.readPixels(buffer.bitmap.pixmap())) {
    return;
  }
  debugger->SubmitBuffer(buffer_id, std::move(buffer));
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(const RendererSettings* settings,
                                   const DebugRendererSettings* debug_settings,
                                   OutputSurface* output_surface,
                                   DisplayResourceProviderSoftware* resource_provider,
                                   OverlayProcessorInterface* overlay_processor)
    : DirectRenderer(settings,
                     debug_settings,
                     output_surface,
                     resource_provider,
                     overlay_processor),
      output_device_(output_surface->software_device()) {
  // The frame methods use the device without a null test, so an output surface without a software
  // device has to stop here.
  CHECK(output_device_);
}

SoftwareRenderer::~SoftwareRenderer() = default;

bool SoftwareRenderer::CanPartialSwap() {
  return true;
}

bool SoftwareRenderer::FlippedFramebuffer() const {
  return false;
}

void SoftwareRenderer::GenerateMipmap() {}

void SoftwareRenderer::EnsureScissorTestEnabled() {
  is_scissor_enabled_ = true;
}

void SoftwareRenderer::EnsureScissorTestDisabled() {
  is_scissor_enabled_ = false;
}

// Turns the scissor on as well. EnsureScissorTestEnabled without a new rect goes back to the last
// one set here.
void SoftwareRenderer::SetScissorTestRect(const gfx::Rect& scissor_rect) {
  is_scissor_enabled_ = true;
  scissor_rect_ = scissor_rect;
}

void SoftwareRenderer::DidChangeVisibility() {
  if (visible())
    output_surface_->EnsureBackbuffer();
  else
    output_surface_->DiscardBackbuffer();
}

void SoftwareRenderer::BeginDrawingFrame() {
  TRACE_EVENT0("zell", "SoftwareRenderer::BeginDrawingFrame");
}

void SoftwareRenderer::FinishDrawingFrame() {
  TRACE_EVENT0("zell", "SoftwareRenderer::FinishDrawingFrame");
  current_canvas_ = nullptr;
  current_framebuffer_canvas_.reset();
  // Ends only a paint that gave a canvas: a failed one has been ended where it was begun, and a
  // frame that never bound the output surface has none open.
  if (root_canvas_)
    output_device_->EndPaint();
  root_canvas_ = nullptr;
}

void SoftwareRenderer::SwapBuffers(SwapFrameData swap_frame_data) {
  TRACE_EVENT0("zell", "SoftwareRenderer::SwapBuffers");
  OutputSurfaceFrame output_frame;
  output_frame.latency_info = std::move(swap_frame_data.latency_info);
  output_frame.top_controls_visible_height_changed =
      swap_frame_data.top_controls_visible_height_changed;
  output_surface_->SwapBuffers(std::move(output_frame));
}

void SoftwareRenderer::BindFramebufferToOutputSurface() {
  // The canvas of the previous pass is dropped before the target changes, so only one pass bitmap
  // at a time has a canvas of this renderer on it.
  current_framebuffer_canvas_.reset();
  root_canvas_ = output_device_->BeginPaint(current_frame()->root_damage_rect);
  // FinishDrawingFrame goes by root_canvas_ and would not end this paint. The current canvas
  // becomes null too, so the clears and quads that follow return at once.
  if (!root_canvas_)
    output_device_->EndPaint();
  current_canvas_ = root_canvas_;
}

void SoftwareRenderer::BindFramebufferToTexture(const AggregatedRenderPassId render_pass_id) {
  // The list is sorted by pass id. This search and the others like it depend on that order.
  auto it = std::lower_bound(
      render_pass_bitmaps_.begin(), render_pass_bitmaps_.end(), render_pass_id,
      [](const auto& entry, AggregatedRenderPassId id) { return entry.first < id; });
  // Binding a pass whose backing was refused ends the process, so the caller has to ask
  // IsRenderPassResourceAllocated beforehand.
  CHECK(it != render_pass_bitmaps_.end() && it->first == render_pass_id);
  // The canvas works on the stored bitmap, so what is painted lands in the pixels that
  // DrawRenderPassQuad samples later. Being new, it starts with the identity matrix and no clip
  // from an earlier pass.
  current_framebuffer_canvas_ =
      std::make_unique<KvCanvas>(it->second, kelvar::LegacyDisplayGlobals::GetKvSurfaceProps());
  current_canvas_ = current_framebuffer_canvas_.get();
}

// Can only shrink the clip. Callers save the canvas before this and restore it afterwards to get
// the wider clip back.
void SoftwareRenderer::SetClipRect(const gfx::Rect& rect) {
  if (!current_canvas_)
    return;
  // Scissor rects are in device space of the current target.
  const KvMatrix matrix = current_canvas_->getTotalMatrix();
  current_canvas_->resetMatrix();
  current_canvas_->clipRect(RectToKvRect(rect), KvClipOp::kIntersect, false);
  current_canvas_->setMatrix(matrix);
}

void SoftwareRenderer::ClearCanvas(KvColor color) {
  if (!current_canvas_)
    return;
  if (is_scissor_enabled_) {
    const int count = current_canvas_->save();
    SetClipRect(scissor_rect_);
    // kSrc replaces the pixels, alpha included. Blending a transparent colour over them would
    // leave the old contents in place.
    current_canvas_->drawColor(color, KvBlendMode::kSrc);
    current_canvas_->restoreToCount(count);
    return;
  }
  current_canvas_->drawColor(color, KvBlendMode::kSrc);
}

void SoftwareRenderer::ClearFramebuffer() {
  // A pass with an opaque background is not cleared and keeps its earlier pixels until quads cover
  // them.
  if (current_frame()->current_render_pass->has_transparent_background)
    ClearCanvas(KvColorSetARGB(0, 0, 0, 0));
}

void SoftwareRenderer::PrepareSurfaceForPass(SurfaceInitializationMode initialization_mode,
                                             const gfx::Rect& render_pass_scissor) {
  switch (initialization_mode) {
    case kPreserve:
      EnsureScissorTestDisabled();
      return;
    case kScissoredClear:
      // The scissor stays on after the clear, so the quads that follow are clipped to the same
      // rect until someone changes it.
      SetScissorTestRect(render_pass_scissor);
      ClearFramebuffer();
      return;
    case kFullSurfaceClear:
      // A scissor left on by an earlier pass would limit the clear to its rect, so it is turned
      // off first.
      EnsureScissorTestDisabled();
      ClearFramebuffer();
      return;
  }
  NOTREACHED();
}

void SoftwareRenderer::DoDrawQuad(const DrawQuad* quad, const gfx::QuadF* draw_region) {
  if (!current_canvas_)
    return;
  TRACE_EVENT0("zell", "SoftwareRenderer::DoDrawQuad");
  const SharedQuadState* state = quad->shared_quad_state;
  const bool apply_rounded_corner = ShouldApplyRoundedCorner(quad);
  // Going back to this count at the end removes the clips set below. The count is taken before the
  // save, which is made only when there is something to clip.
  const int save_count = current_canvas_->getSaveCount();
  if (draw_region || is_scissor_enabled_ || apply_rounded_corner)
    current_canvas_->save();

  if (is_scissor_enabled_)
    SetClipRect(scissor_rect_);

  const gfx::AxisTransform2d& target_to_device = current_frame()->target_to_device_transform;
  // The corner bounds are in target space, so they take only the target-to-device step and not the
  // quad's own transform. Like the scissor, the clip is set under the identity matrix, but with
  // antialiasing to keep the curve smooth.
  if (apply_rounded_corner) {
    gfx::RRectF bounds = state->mask_filter_info.rounded_corner_bounds();
    gfx::Transform to_device(target_to_device);
    KvRRect device_rrect;
    if (RRectFToKvRRect(bounds).transform(TransformToFlattenedKvMatrix(to_device), &device_rrect)) {
      const KvMatrix matrix = current_canvas_->getTotalMatrix();
      current_canvas_->resetMatrix();
      current_canvas_->clipRRect(device_rrect, KvClipOp::kIntersect, true);
      current_canvas_->setMatrix(matrix);
    }
  }

  // The unit square goes to the quad's rect in target space and then to the device. With identity
  // transforms and a 100x50 quad at the origin, the corner (0.5, 0.5) lands on (100, 50).
  gfx::Transform quad_rect_matrix;
  QuadRectTransform(&quad_rect_matrix, state->quad_to_target_transform, gfx::RectF(quad->rect));
  gfx::Transform contents_device_transform(target_to_device);
  contents_device_transform.PreConcat(quad_rect_matrix);
  const KvMatrix kv_device_matrix = TransformToFlattenedKvMatrix(contents_device_transform);
  current_canvas_->setMatrix(kv_device_matrix);

  // The paint is a member that all quads share, so the shader, mask filter and alpha of the
  // previous quad have to go.
  current_paint_.reset();
  // Each quad samples by its own matrix: a quad drawn earlier must not leave
  // linear filtering on for later pass contents and masks.
  current_sampling_ = KvSamplingOptions();
  if (settings_->force_antialiasing || !IsScaleWithIntegerTranslation(kv_device_matrix)) {
    // Unless it is forced, antialiasing is kept to quads that fill their whole layer. At an edge
    // shared by two quads, both would cover the pixels only partly, and what lies below would show
    // through as a seam. Linear sampling does not depend on this test.
    const bool all_four_edges_are_exterior = quad->rect == state->quad_layer_rect;
    if (settings_->allow_antialiasing &&
        (settings_->force_antialiasing || all_four_edges_are_exterior)) {
      current_paint_.setAntiAlias(true);
    }
    current_sampling_ = KvSamplingOptions(KvFilterMode::kLinear);
  }

  if (quad->ShouldDrawWithBlending() ||
      !state->mask_filter_info.rounded_corner_bounds().IsEmpty()) {
    // The product is truncated, so an opacity of 0.5 gives 127. Texture, tile, render pass and
    // unsupported quads use this alpha; solid colours and borders set their own, and pictures get
    // their opacity from a wrapping canvas.
    current_paint_.setAlpha(static_cast<unsigned>(QuadOpacity(quad) * 255));
    current_paint_.setBlendMode(state->blend_mode);
  } else {
    // Pixels are replaced without blending here, and the alpha keeps the opaque value that reset()
    // gave it.
    current_paint_.setBlendMode(KvBlendMode::kSrc);
  }

  if (draw_region) {
    // Expresses the region in the unit square of the visible rect. With a visible rect of 100x50
    // at (10, 20), the corner (110, 20) becomes (100, 0), then (1, 0) and at last (0.5, -0.5).
    // Unlike the clips above, this one is applied under the quad's matrix.
    gfx::QuadF local_draw_region(*draw_region);
    local_draw_region -= gfx::Vector2dF(quad->visible_rect.x(), quad->visible_rect.y());
    local_draw_region.Scale(1.0f / quad->visible_rect.width(), 1.0f / quad->visible_rect.height());
    local_draw_region -= gfx::Vector2dF(0.5f, 0.5f);
    KvPath path;
    path.moveTo(local_draw_region.p1().x(), local_draw_region.p1().y());
    path.lineTo(local_draw_region.p2().x(), local_draw_region.p2().y());
    path.lineTo(local_draw_region.p3().x(), local_draw_region.p3().y());
    path.lineTo(local_draw_region.p4().x(), local_draw_region.p4().y());
    path.close();
    current_canvas_->clipPath(path, KvClipOp::kIntersect, false);
  }

  switch (quad->material) {
    case DrawQuad::Material::kDebugBorder:
      DrawDebugBorderQuad(static_cast<const DebugBorderDrawQuad*>(quad));
      break;
    case DrawQuad::Material::kPictureContent:
      DrawPictureQuad(static_cast<const PictureDrawQuad*>(quad));
      break;
    case DrawQuad::Material::kAggregatedRenderPass:
      DrawRenderPassQuad(AggregatedRenderPassDrawQuad::MaterialCast(quad));
      break;
    case DrawQuad::Material::kSolidColor:
      DrawSolidColorQuad(static_cast<const SolidColorDrawQuad*>(quad));
      break;
    case DrawQuad::Material::kTextureContent:
      DrawTextureQuad(static_cast<const TextureDrawQuad*>(quad));
      break;
    case DrawQuad::Material::kTiledContent:
      DrawTileQuad(static_cast<const TileDrawQuad*>(quad));
      break;
    case DrawQuad::Material::kInvalid:
    case DrawQuad::Material::kSharedElement:
    case DrawQuad::Material::kYuvVideoContent:
    case DrawQuad::Material::kVideoHole:
      DrawUnsupportedQuad(quad);
      break;
    // These kinds draw nothing, not even the white rectangle that the group above gets.
    case DrawQuad::Material::kCompositorRenderPass:
    case DrawQuad::Material::kStreamVideoContent:
    case DrawQuad::Material::kSurfaceContent:
      break;
  }

  // Picture and texture quads change the matrix without saving it. When no clip was needed there
  // is no save to go back to, and this call alone keeps their matrix from reaching the next
  // drawing.
  current_canvas_->resetMatrix();
  current_canvas_->restoreToCount(save_count);
}

void SoftwareRenderer::DrawDebugBorderQuad(const DebugBorderDrawQuad* quad) {
  // The stroke width is in device pixels: map the path, not the canvas.
  const KvMatrix matrix = current_canvas_->getTotalMatrix();
  current_canvas_->resetMatrix();
  KvPath path;
  path.addRect(RectFToKvRect(QuadVertexRect()));
  path.transform(matrix);
  current_paint_.setColor4f(quad->color);
  // setColor4f brings in the colour's own alpha, so the product has to be set after it: an opacity
  // of 0.5 and a colour alpha of 0.5 give 0.25.
  current_paint_.setAlphaf(QuadOpacity(quad) * quad->color.fA);
  current_paint_.setStyle(KvPaint::kStroke_Style);
  current_paint_.setStrokeJoin(KvPaint::kMiter_Join);
  current_paint_.setStrokeWidth(static_cast<float>(quad->width));
  current_canvas_->drawPath(path, current_paint_);
}

void SoftwareRenderer::DrawPictureQuad(const PictureDrawQuad* quad) {
  // From here on one unit is one texture coordinate, and the texture rect fills the unit square.
  // DoDrawQuad undoes this when it resets the matrix, so the early return below needs no cleanup.
  current_canvas_->concat(
      RectToRect(RectFToKvRect(quad->tex_coord_rect), RectFToKvRect(QuadVertexRect())));
  // Judged as a rounded 8-bit alpha: 0.999 gives 254.7, which rounds to 255 and needs no wrapping
  // canvas, while 0.99 gives 252 and does.
  const bool needs_transparency = std::lround(QuadOpacity(quad) * 255.f) < 255;
  const bool disable_image_filtering =
      disable_picture_quad_image_filtering_ || quad->nearest_neighbor;
  TRACE_EVENT0("zell", "SoftwareRenderer::DrawPictureQuad");
  if (!quad->display_item_list)
    return;

  std::unique_ptr<kelvar::OpacityFilterCanvas> opacity_canvas;
  KvCanvas* raster_canvas = current_canvas_;
  if (needs_transparency || disable_image_filtering) {
    // The display list draws with its own paints and never sees current_paint_. Opacity and the
    // filtering choice are therefore applied by a canvas that stands between the list and the real
    // one.
    opacity_canvas = std::make_unique<kelvar::OpacityFilterCanvas>(
        current_canvas_, QuadOpacity(quad), disable_image_filtering);
    raster_canvas = opacity_canvas.get();
  }

  lamc::ScopedSubnormalFloatDisabler disabler;
  AnimationImageProvider image_provider(&quad->image_animation_map);
  raster_canvas->save();
  // The last call acts on a point first: the scale gives content pixels, the clip is checked in
  // those, and the translation moves the corner of the content rect to 0. With a scale of 2 and a
  // content rect at (256, 0), the point (128, 0) goes to (256, 0) and then to (0, 0).
  raster_canvas->translate(-static_cast<float>(quad->content_rect.x()),
                           -static_cast<float>(quad->content_rect.y()));
  raster_canvas->clipRect(RectToKvRect(quad->content_rect), KvClipOp::kIntersect, false);
  raster_canvas->scale(quad->contents_scale, quad->contents_scale);
  quad->display_item_list->Raster(raster_canvas, &image_provider);
  raster_canvas->restore();
}

void SoftwareRenderer::DrawSolidColorQuad(const SolidColorDrawQuad* quad) {
  const KvRect visible_quad_vertex_rect =
      ScaleRectProportional(RectFToKvRect(QuadVertexRect()), quad->rect, quad->visible_rect);
  current_paint_.setColor4f(quad->color);
  // Replaces the alpha from DoDrawQuad, which does not include the alpha of the colour itself.
  current_paint_.setAlphaf(QuadOpacity(quad) * quad->color.fA);
  current_canvas_->drawRect(visible_quad_vertex_rect, current_paint_);
}

void SoftwareRenderer::DrawTextureQuad(const TextureDrawQuad* quad) {
  // A quad naming no resource of the frame draws nothing.
  if (!resource_provider_->TryGetResource(quad->resource_id()))
    return;
  // Resources without software-backed pixels and stream video get the white rectangle. This is
  // decided before the lock, which is taken only for resources that can be read as an image.
  if (!resource_provider_->IsResourceSoftwareBacked(quad->resource_id()) || quad->is_stream_video) {
    DrawUnsupportedQuad(quad);
    return;
  }

  // The lock is held to the end of the method because the image is used until the last draw call.
  // The quad, not the resource, says how the alpha is to be read.
  DisplayResourceProviderSoftware::ScopedReadLockKvImage lock(
      static_cast<DisplayResourceProviderSoftware*>(resource_provider_), quad->resource_id(),
      quad->premultiplied_alpha ? kPremul_KvAlphaType : kUnpremul_KvAlphaType);
  if (!lock.valid())
    return;
  const KvImage* image = lock.kv_image();

  // The uv corners are fractions of the image and become pixels here. When a 100x50 quad shows a
  // whole 200x100 image and only its right half is visible, the source rect is (100, 0, 100, 100)
  // and the destination is (0, -0.5, 0.5, 1).
  gfx::RectF uv_rect = gfx::BoundingRect(quad->uv_top_left, quad->uv_bottom_right);
  uv_rect.Scale(static_cast<float>(image->width()), static_cast<float>(image->height()));
  const KvRect kv_uv_rect =
      ScaleRectProportional(RectFToKvRect(uv_rect), quad->rect, quad->visible_rect);
  const KvRect quad_rect =
      ScaleRectProportional(RectFToKvRect(QuadVertexRect()), quad->rect, quad->visible_rect);

  // The unit square is centred on the origin, so this mirrors about the quad's centre and needs no
  // translation.
  if (quad->y_flipped)
    current_canvas_->scale(1, -1);

  // An opaque image would hide the background, and a colour of all zeros adds nothing, so both
  // cases skip the extra drawing.
  const KvColor4f& background = quad->background_color;
  const bool blend_background =
      (background.fR != 0 || background.fG != 0 || background.fB != 0 || background.fA != 0) &&
      !image->isOpaque();
  const bool needs_layer = blend_background && current_paint_.getAlpha() != 0xFF;
  // Background and image have to fade as one. Drawn separately at half alpha, they would cover 0.5
  // + 0.5 * 0.5 = 0.75 of what lies below. The layer combines them at full strength and is blended
  // once, and the paint's alpha is raised to 0xFF so that the image does not fade twice.
  if (needs_layer) {
    current_canvas_->saveLayerAlpha(&quad_rect, current_paint_.getAlpha());
    current_paint_.setAlpha(0xFF);
  }
  if (blend_background) {
    KvPaint background_paint;
    background_paint.setColor4f(background);
    current_canvas_->drawRect(quad_rect, background_paint);
  }
  const KvSamplingOptions sampling(quad->nearest_neighbor ? KvFilterMode::kNearest
                                                          : KvFilterMode::kLinear);
  // The strict constraint keeps linear filtering from reading texels outside the source rect,
  // which would bleed into the quad's edges. The quad's nearest_neighbor flag picks the sampling
  // here, not current_sampling_.
  current_canvas_->drawImageRect(image, kv_uv_rect, quad_rect, sampling, &current_paint_,
                                 KvCanvas::kStrict_SrcRectConstraint);
  if (needs_layer)
    current_canvas_->restore();
}

void SoftwareRenderer::DrawTileQuad(const TileDrawQuad* quad) {
  if (!resource_provider_->TryGetResource(quad->resource_id()))
    return;
  DisplayResourceProviderSoftware::ScopedReadLockKvImage lock(
      static_cast<DisplayResourceProviderSoftware*>(resource_provider_), quad->resource_id(),
      quad->is_premultiplied ? kPremul_KvAlphaType : kUnpremul_KvAlphaType);
  if (!lock.valid())
    return;
  // Unlike the uv corners of a texture quad, tex_coord_rect is used as pixels directly, so it is
  // not multiplied by the image size.
  const KvRect uv_rect =
      ScaleRectProportional(RectFToKvRect(quad->tex_coord_rect), quad->rect, quad->visible_rect);
  const KvRect quad_rect =
      ScaleRectProportional(RectFToKvRect(QuadVertexRect()), quad->rect, quad->visible_rect);
  const KvSamplingOptions sampling(quad->nearest_neighbor ? KvFilterMode::kNearest
                                                          : KvFilterMode::kLinear);
  current_canvas_->drawImageRect(lock.kv_image(), uv_rect, quad_rect, sampling, &current_paint_,
                                 KvCanvas::kStrict_SrcRectConstraint);
  // The capture reads the image's pixels and so has to happen while the lock is still held.
  if (ZellDebugger::IsEnabled())
    DebugCaptureTile(quad, *lock.kv_image(), uv_rect);
}

void SoftwareRenderer::DrawUnsupportedQuad(const DrawQuad* quad) {
  // setColor would replace the alpha with that of opaque white, so the quad's opacity is kept
  // aside and put back.
  const unsigned alpha = current_paint_.getAlpha();
  current_paint_.setColor(KvColorSetARGB(0xFF, 0xFF, 0xFF, 0xFF));
  current_paint_.setAlpha(alpha);
  current_canvas_->drawRect(RectFToKvRect(QuadVertexRect()), current_paint_);
}

void SoftwareRenderer::DrawRenderPassQuad(const AggregatedRenderPassDrawQuad* quad) {
  auto it = std::lower_bound(
      render_pass_bitmaps_.begin(), render_pass_bitmaps_.end(), quad->render_pass_id,
      [](const auto& entry, AggregatedRenderPassId id) { return entry.first < id; });
  // A pass has no bitmap when its allocation was refused or its backing was dropped. The quad is
  // then left out.
  if (it == render_pass_bitmaps_.end() || it->first != quad->render_pass_id)
    return;
  const KvBitmap& source_bitmap = it->second;

  // dest_rect is where the whole pass goes and dest_visible_rect the part that is painted. The
  // shader's matrix is built from the whole rects, so painting only a part does not stretch the
  // image.
  KvRect dest_rect = RectFToKvRect(QuadVertexRect());
  KvRect dest_visible_rect = ScaleRectProportional(dest_rect, quad->rect, quad->visible_rect);
  KvRect content_rect = RectFToKvRect(quad->tex_coord_rect);

  kv_sp<KvImage> filter_image;
  if (const lamc::FilterOperations* filters = FiltersForPass(quad->render_pass_id)) {
    kv_sp<KvImageFilter> image_filter = lamc::RenderSurfaceFilters::BuildImageFilter(
        *filters, gfx::SizeF(source_bitmap.width(), source_bitmap.height()));
    if (image_filter) {
      KvIRect result_rect;
      // Only what the canvas can show is filtered: a wide blur of a large
      // pass would otherwise fill an image of its whole result bounds.
      const std::optional<KvIRect> visible = VisibleLayerRect(*current_canvas_, quad->rect);
      // A null last argument means that the clip could not be mapped back. The filter's output is
      // then limited only by the size check in ApplyImageFilter.
      filter_image =
          ApplyImageFilter(image_filter.get(), quad, source_bitmap,
                           /*offset_expanded_bounds=*/true, &result_rect,
                           visible ? &*visible : nullptr);
      // Empty bounds mean that nothing of the output can be seen. With bounds but no image, the
      // code goes on and draws the pass unfiltered.
      if (result_rect.isEmpty())
        return;
      if (filter_image) {
        // The output can reach past the quad. Ten pixels of blur around a 100x100 quad at the
        // origin give (-10, -10, 120, 120), and the destination becomes (-0.6, -0.6, 1.2, 1.2).
        // The image begins at the corner of the result, so the content rect starts at 0.
        dest_rect = dest_visible_rect = ScaleRectProportional(dest_rect, quad->rect, result_rect);
        content_rect = KvRect::MakeWH(static_cast<float>(result_rect.width()),
                                      static_cast<float>(result_rect.height()));
      }
    }
  }

  // Leads from image pixels to the unit square and serves the shader as its local matrix.
  const KvMatrix content_matrix = RectToRect(content_rect, dest_rect);
  kv_sp<KvShader> shader;
  if (filter_image) {
    shader = KvShaders::Image(filter_image, KvTileMode::kClamp, KvTileMode::kClamp,
                              current_sampling_, &content_matrix);
  } else {
    // The image takes only the part of the pass that the canvas can show
    // (clamping at the cut lies outside what is sampled).
    KvBitmap source = source_bitmap;
    KvMatrix source_matrix = content_matrix;
    if (const std::optional<KvIRect> visible = VisibleSourceRect(*current_canvas_, content_matrix)) {
      KvIRect subset = *visible;
      KvBitmap part;
      if (subset.intersect(source_bitmap.bounds()) && subset != source_bitmap.bounds() &&
          source_bitmap.extractSubset(&part, subset)) {
        source = part;
        // Pixel 0 of the cut part is pixel subset.x() of the pass. The shift acts before
        // content_matrix, so a part starting at (64, 0) has its first column drawn where column 64
        // belongs.
        source_matrix.preTranslate(static_cast<float>(subset.x()), static_cast<float>(subset.y()));
      }
    }
    // Nothing writes the pass's pixels while the quad draws, so the image
    // shares them, and holds them for as long as the paint keeps it; a quad
    // drawing its own pass gets a copy.
    if (quad->render_pass_id != current_frame()->current_render_pass->id && source.getPixels()) {
      // Copies the bitmap object and not its pixels. The copy keeps the pixel memory alive until
      // the release callback deletes it, even if the pass's backing is dropped earlier.
      auto owner = std::make_unique<KvBitmap>(source);
      KvBitmap shared;
      if (shared.installPixels(
              source.info(), source.getPixels(), source.rowBytes(),
              [](void*, void* context) { delete static_cast<KvBitmap*>(context); }, owner.get())) {
        // From here on the callback deletes the object; leaving it in the unique_ptr too would
        // delete it twice.
        owner.release();
        // The image can share pixels that are marked as unchanging instead of copying them. The
        // mark is put on this wrapper, so the stored bitmap can still be painted in a later frame.
        shared.setImmutable();
        source = shared;
      }
    }
    shader = KvShaders::Image(KvImage::MakeFromBitmap(source), KvTileMode::kClamp,
                              KvTileMode::kClamp, current_sampling_, &source_matrix);
  }

  // Declared outside the block so that the lock lasts until the last drawRect below.
  std::unique_ptr<DisplayResourceProviderSoftware::ScopedReadLockKvImage> mask_lock;
  if (quad->mask_resource_id()) {
    // A quad whose mask is missing or cannot be read is left out altogether and not shown
    // unmasked.
    if (!resource_provider_->TryGetResource(quad->mask_resource_id()))
      return;
    mask_lock = std::make_unique<DisplayResourceProviderSoftware::ScopedReadLockKvImage>(
        static_cast<DisplayResourceProviderSoftware*>(resource_provider_), quad->mask_resource_id(),
        kPremul_KvAlphaType);
    if (!mask_lock->valid())
      return;
    // Fractions of the mask texture become pixels, and the mask is stretched over dest_rect. When
    // the pass was filtered, that is the rect of the filter's result and not the quad's own.
    gfx::RectF mask_rect = quad->mask_uv_rect;
    mask_rect.Scale(quad->mask_texture_size.width(), quad->mask_texture_size.height());
    const KvMatrix mask_matrix = RectToRect(RectFToKvRect(mask_rect), dest_rect);
    kv_sp<KvImage> mask_image = mask_lock->TakeKvImage();
    current_paint_.setMaskFilter(KvShaderMaskFilter::Make(
        KvShaders::Image(std::move(mask_image), KvTileMode::kClamp, KvTileMode::kClamp,
                         current_sampling_, &mask_matrix)));
  }

  // The backdrop lies under the content, so the canvas is read and painted over before the content
  // is drawn. Its paint shares the mask, which is why the mask is set up first. It has no alpha of
  // its own because GetBackdropFilterShader has already applied the quad's opacity.
  if (kv_sp<KvShader> backdrop_shader = GetBackdropFilterShader(quad, KvTileMode::kClamp)) {
    KvPaint backdrop_paint;
    backdrop_paint.setShader(std::move(backdrop_shader));
    backdrop_paint.setMaskFilter(current_paint_.refMaskFilter());
    current_canvas_->drawRect(dest_visible_rect, backdrop_paint);
  }

  current_paint_.setShader(std::move(shader));
  current_canvas_->drawRect(dest_visible_rect, current_paint_);
}

// Runs the filter on the bitmap and returns the output as an image, or null. The bounds are
// written whenever there is a filter, even if no image comes back, so a caller can tell output
// that is out of sight from output that was not made.
kv_sp<KvImage> SoftwareRenderer::ApplyImageFilter(KvImageFilter* filter,
                                                  const AggregatedRenderPassDrawQuad* quad,
                                                  const KvBitmap& source_bitmap,
                                                  bool offset_expanded_bounds,
                                                  KvIRect* auto_bounding_box,
                                                  const KvIRect* visible) const {
  if (!filter)
    return nullptr;
  // A point is moved by the origin first and scaled afterwards: with an origin of 10 and a scale
  // of 2, x = 5 goes to 30.
  KvMatrix local_matrix = KvMatrix::Translate(quad->filters_origin.x(), quad->filters_origin.y());
  local_matrix.postScale(quad->filters_scale.x(), quad->filters_scale.y());
  KvIRect dst_rect = filter->filterBounds(RectToKvIRect(quad->rect), local_matrix,
                                          KvImageFilter::kForward_MapDirection, nullptr);
  if (visible && !dst_rect.intersect(*visible))
    dst_rect.setEmpty();
  *auto_bounding_box = dst_rect;
  if (dst_rect.isEmpty())
    return nullptr;
  // A client's filters can map the quad arbitrarily far: an output of more
  // than 2^26 pixels (256 MiB) is not made, and the quad draws unfiltered.
  constexpr int64_t kMaxFilterOutputPixels = int64_t{1} << 26;
  // The 64-bit sides keep the product from overflowing. An output of 8192x8192 is exactly 2^26
  // pixels and is still made.
  if (dst_rect.width64() * dst_rect.height64() > kMaxFilterOutputPixels)
    return nullptr;

  // The filter runs on the source in place, for the output it has inside
  // the image only: the image's top-left is the result rect's, or the
  // quad's origin when the result is not moved there. It is transparent
  // where the filter makes nothing.
  const KvIRect window =
      offset_expanded_bounds
          ? dst_rect
          : KvIRect::MakeXYWH(quad->rect.x(), quad->rect.y(), dst_rect.width(), dst_rect.height());
  lamc::ScopedSubnormalFloatDisabler disabler;
  KvBitmap filtered;
  KvIPoint filtered_origin;
  // The source is placed at the quad's origin, so the window and the returned origin are in the
  // same space as the quad's rect. For a quad at (0, 0) and a result of (-10, -10, 120, 120), the
  // window is that rect for pass content but (0, 0, 120, 120) for a backdrop, which leaves out
  // what spills over to the left and the top.
  const bool made = filter->filterImage(source_bitmap, KvIPoint{quad->rect.x(), quad->rect.y()},
                                        local_matrix, &filtered, &filtered_origin, &window);
  // A result that fills the window in pixels of its own is the image.
  if (made && filtered_origin == window.topLeft() && filtered.dimensions() == window.size() &&
      filtered.colorType() == kN32_KvColorType && filtered.alphaType() == kPremul_KvAlphaType &&
      !filtered.colorSpace() &&
      filtered.pixelRef() && filtered.pixelRef() != source_bitmap.pixelRef()) {
    // Only pixels that belong to the filter's output may be frozen. If the filter handed back the
    // source's pixel ref, this call would freeze the source bitmap, hence the last test in the
    // condition.
    filtered.setImmutable();
    return KvImage::MakeFromBitmap(filtered);
  }
  // Allocated zeroed: transparent where the filter made nothing.
  KvBitmap result;
  if (!TryAllocN32Premul(&result, window.width(), window.height()))
    return nullptr;
  KvPixmap pixels;
  // The output can be smaller than the window. With its origin at (-8, -8) and the window at (-10,
  // -10) it is copied to (2, 2), and the border around it stays transparent.
  if (made && filtered.peekPixels(&pixels))
    result.writePixels(pixels, filtered_origin.fX - window.x(), filtered_origin.fY - window.y());
  result.setImmutable();
  return KvImage::MakeFromBitmap(result);
}

gfx::Rect SoftwareRenderer::GetBackdropBoundingBoxForRenderPassQuad(
    const AggregatedRenderPassDrawQuad* quad,
    const gfx::Transform& contents_device_transform,
    const lamc::FilterOperations* backdrop_filters,
    gfx::Rect* unclipped_rect) const {
  // The device pixels that the quad touches, rounded outwards. The rect is handed back before it
  // is cut to the pass's output, because GetBackdropFilterShader derives from the difference how
  // much was cut off.
  const gfx::Rect backdrop_rect = gfx::ToEnclosingRect(
      lamc::MathUtil::MapClippedRect(contents_device_transform, QuadVertexRect()));
  *unclipped_rect = backdrop_rect;
  gfx::Rect clipped = backdrop_rect;
  clipped.Intersect(MoveFromDrawToWindowSpace(current_frame()->current_render_pass->output_rect));
  return clipped;
}

// Copies what has been painted on the current target so far. An empty rect, a refused allocation
// and a failed read all give a null bitmap, which the caller has to check for.
KvBitmap SoftwareRenderer::GetBackdropBitmap(const gfx::Rect& bounding_rect) const {
  KvBitmap bitmap;
  if (bounding_rect.IsEmpty() ||
      !TryAllocN32Premul(&bitmap, bounding_rect.width(), bounding_rect.height())) {
    return KvBitmap();
  }
  if (!current_canvas_->readPixels(bitmap, bounding_rect.x(), bounding_rect.y()))
    bitmap.reset();
  return bitmap;
}

kv_sp<KvShader> SoftwareRenderer::GetBackdropFilterShader(const AggregatedRenderPassDrawQuad* quad,
                                                          KvTileMode content_tile_mode) const {
  const lamc::FilterOperations* backdrop_filters = BackdropFiltersForPass(quad->render_pass_id);
  // A null shader, here and further down, makes DrawRenderPassQuad leave out the backdrop and draw
  // only the content. At zero opacity the costly read and filter are skipped.
  if (!backdrop_filters || QuadOpacity(quad) == 0.f)
    return nullptr;

  std::optional<gfx::RRectF> backdrop_filter_bounds_input =
      BackdropFilterBoundsForPass(quad->render_pass_id);
  // Brings the bounds to the scale of quad->rect, whose origin and size they are combined with
  // below.
  if (backdrop_filter_bounds_input)
    backdrop_filter_bounds_input->Scale(quad->filters_scale.x(), quad->filters_scale.y());

  gfx::Transform quad_rect_matrix;
  QuadRectTransform(&quad_rect_matrix, quad->shared_quad_state->quad_to_target_transform,
                    gfx::RectF(quad->rect));
  // Rebuilds the matrix that DoDrawQuad gave to the canvas, in a form that can be inverted and
  // mapped back.
  gfx::Transform contents_device_transform(current_frame()->target_to_device_transform);
  contents_device_transform.PreConcat(quad_rect_matrix);
  contents_device_transform.FlattenTo2d();

  gfx::Rect unclipped_rect;
  const gfx::Rect backdrop_rect = GetBackdropBoundingBoxForRenderPassQuad(
      quad, contents_device_transform, backdrop_filters, &unclipped_rect);
  if (backdrop_rect.IsEmpty())
    return nullptr;

  // The bounds, relative to the quad's rect, in device space of the backdrop.
  std::optional<KvRRect> backdrop_bounds;
  // Leads from the unit square to pixels of the backdrop bitmap, whose (0, 0) is the corner of
  // backdrop_rect.
  gfx::Transform bounds_transform = contents_device_transform;
  bounds_transform.PostTranslate(-backdrop_rect.x(), -backdrop_rect.y());
  if (backdrop_filter_bounds_input && !quad->rect.IsEmpty()) {
    // The same steps that turn the quad's rect into the unit square. For a 200x100 quad at the
    // origin, an edge of the bounds at x = 50 becomes 0.25 and then -0.25.
    gfx::RRectF relative = *backdrop_filter_bounds_input;
    relative.Offset(gfx::Vector2dF(-quad->rect.x(), -quad->rect.y()));
    relative.Scale(1.f / quad->rect.width(), 1.f / quad->rect.height());
    relative.Offset(gfx::Vector2dF(-0.5f, -0.5f));
    backdrop_bounds = RRectFToKvRRect(relative);
  }

  // A quad squeezed to a line, for example, has no inverse, and its backdrop could not be mapped
  // back to the unit square.
  if (!contents_device_transform.IsInvertible())
    return nullptr;
  // Takes a backdrop pixel to its device position and from there back to the unit square. Drawing
  // applies the canvas's matrix forwards again, so the pixel ends up where it was read. That is
  // why the final shader gets by with default sampling.
  KvMatrix filter_backdrop_transform =
      TransformToFlattenedKvMatrix(contents_device_transform.GetCheckedInverse());
  filter_backdrop_transform.preTranslate(static_cast<float>(backdrop_rect.x()),
                                         static_cast<float>(backdrop_rect.y()));

  KvBitmap backdrop_bitmap = GetBackdropBitmap(backdrop_rect);
  if (backdrop_bitmap.isNull())
    return nullptr;

  gfx::Vector2d bitmap_offset;
  // The filter sees only the box around the bounds, so colours from outside that box cannot bleed
  // in. The offset remembers where the box lies in the backdrop, for putting the result back
  // later.
  if (backdrop_bounds) {
    KvRect mapped = TransformToFlattenedKvMatrix(bounds_transform).mapRect(backdrop_bounds->rect());
    gfx::Rect clip = gfx::ToEnclosingRect(KvRectToRectF(mapped));
    clip.Intersect(gfx::Rect(backdrop_bitmap.width(), backdrop_bitmap.height()));
    if (clip.IsEmpty())
      return nullptr;
    KvBitmap cropped;
    if (!backdrop_bitmap.extractSubset(&cropped, RectToKvIRect(clip)))
      return nullptr;
    backdrop_bitmap = cropped;
    bitmap_offset = clip.OffsetFromOrigin();
  }

  // Adds up what was cut from the quad's device rect, left and right in x, top and bottom in y
  // with a negative sign. An uncut rect of (0, 0, 100, 100) clipped to (30, 0, 70, 80) gives (0 +
  // 30, 0 - 20) = (30, -20).
  const gfx::Vector2dF clipping_offset(
      static_cast<float>((unclipped_rect.right() - backdrop_rect.right()) +
                         (backdrop_rect.x() - unclipped_rect.x())),
      static_cast<float>((unclipped_rect.y() - backdrop_rect.y()) +
                         (backdrop_rect.bottom() - unclipped_rect.bottom())));
  kv_sp<KvImageFilter> filter = lamc::RenderSurfaceFilters::BuildImageFilter(
      *backdrop_filters, gfx::SizeF(backdrop_bitmap.width(), backdrop_bitmap.height()),
      clipping_offset);
  if (!filter)
    return nullptr;
  KvIRect result_rect;
  // The returned bounds are not needed. Without the offset, the image's corner stands for the
  // corner of the backdrop bitmap, whatever the filter adds around it.
  kv_sp<KvImage> filtered = ApplyImageFilter(filter.get(), quad, backdrop_bitmap,
                                             /*offset_expanded_bounds=*/false, &result_rect);
  if (!filtered)
    return nullptr;

  KvBitmap bitmap;
  // Has the size of the whole backdrop_rect even after a crop, because filter_backdrop_transform
  // counts from that rect's corner. What the clip keeps out stays transparent.
  if (!TryAllocN32Premul(&bitmap, backdrop_rect.width(), backdrop_rect.height()))
    return nullptr;
  KvCanvas canvas(bitmap, kelvar::LegacyDisplayGlobals::GetKvSurfaceProps());
  if (backdrop_bounds) {
    // The rounded bounds are given in the unit square but the image is drawn in bitmap pixels, so
    // the matrix is set for the clip only.
    canvas.setMatrix(TransformToFlattenedKvMatrix(bounds_transform));
    canvas.clipRRect(*backdrop_bounds, KvClipOp::kIntersect, true);
    canvas.resetMatrix();
  }
  KvPaint paint;
  if (QuadOpacity(quad) < 1.f) {
    paint.setAlphaf(QuadOpacity(quad));
  }
  const KvRect src = KvRect::MakeWH(static_cast<float>(backdrop_bitmap.width()),
                                    static_cast<float>(backdrop_bitmap.height()));
  // Puts a cropped result back at its place in the backdrop.
  const KvRect dst =
      KvRect::MakeXYWH(static_cast<float>(bitmap_offset.x()), static_cast<float>(bitmap_offset.y()),
                       src.width(), src.height());
  canvas.drawImageRect(filtered, src, dst, KvSamplingOptions(), &paint,
                       KvCanvas::kStrict_SrcRectConstraint);
  bitmap.setImmutable();
  return KvShaders::Image(KvImage::MakeFromBitmap(bitmap), content_tile_mode, content_tile_mode,
                          KvSamplingOptions(), &filter_backdrop_transform);
}

void SoftwareRenderer::CopyDrawnRenderPass(const copy_output::RenderPassGeometry& geometry,
                                           std::unique_ptr<CopyOutputRequest> request) {
  if (!current_canvas_)
    return;
  kv_sp<KvColorSpace> color_space =
      CurrentRenderPassColorSpace().ToKvColorSpace(CurrentFrameSDRWhiteLevel());

  KvBitmap bitmap;
  // An unscaled copy reads the selected pixels straight into its own bitmap. A scaled one lets
  // Resize sample the canvas's memory, which saves a copy in between.
  if (!request->is_scaled()) {
    const KvImageInfo info = KvImageInfo::MakeN32Premul(
        geometry.result_selection.width(), geometry.result_selection.height(), color_space);
    if (!bitmap.tryAllocPixels(info))
      return;
    if (!current_canvas_->readPixels(bitmap, geometry.readback_offset.x(),
                                     geometry.readback_offset.y())) {
      return;
    }
  } else {
    KvPixmap pixmap;
    if (!current_canvas_->peekPixels(&pixmap))
      return;
    KvPixmap sampled;
    if (!pixmap.extractSubset(&sampled, RectToKvIRect(geometry.sampling_bounds)))
      return;
    KvBitmap source;
    // Borrows the canvas's memory and labels it with the pass's colour space. The borrowed bitmap
    // must not outlive this call, as later drawing changes the pixels.
    if (!source.installPixels(sampled.info().makeColorSpace(color_space), sampled.writable_addr(),
                              sampled.rowBytes())) {
      return;
    }
    // Both axes have to shrink: going from (2, 2) to (1, 1) takes RESIZE_BETTER, while (2, 2) to
    // (1, 2) leaves one axis as it is and takes RESIZE_BEST.
    const bool scale_down = request->scale_to().x() < request->scale_from().x() &&
                            request->scale_to().y() < request->scale_from().y();
    // result_bounds gives the size of the whole scaled copy and result_selection the part of it
    // that is wanted.
    bitmap = kelvar::ImageOperations::Resize(
        source,
        scale_down ? kelvar::ImageOperations::RESIZE_BETTER : kelvar::ImageOperations::RESIZE_BEST,
        geometry.result_bounds.width(), geometry.result_bounds.height(),
        RectToKvIRect(geometry.result_selection));
    if (bitmap.isNull())
      return;
  }
  request->SendResult(std::make_unique<CopyOutputKvBitmapResult>(
      request->result_format(), geometry.result_selection, std::move(bitmap)));
}

void SoftwareRenderer::UpdateRenderPassTextures(
    const AggregatedRenderPassList& render_passes_in_draw_order,
    const base::flat_map<AggregatedRenderPassId, RenderPassRequirements>& render_passes_in_frame) {
  // Drops the backings of passes that the frame lacks or that have outgrown them. A larger one is
  // kept: 300x200 serves a pass of 256x200, while 200x300 is too narrow. The byte total falls with
  // each, so the budget covers only what is still held.
  std::erase_if(render_pass_bitmaps_, [&](const auto& entry) {
    auto it = render_passes_in_frame.find(entry.first);
    const bool unused = it == render_passes_in_frame.end() ||
                        entry.second.width() < it->second.size.width() ||
                        entry.second.height() < it->second.size.height();
    if (unused)
      render_pass_backing_bytes_ -= entry.second.computeByteSize();
    return unused;
  });
}

void SoftwareRenderer::AllocateRenderPassResourceIfNeeded(
    const AggregatedRenderPassId& render_pass_id,
    const RenderPassRequirements& requirements) {
  auto it = std::lower_bound(
      render_pass_bitmaps_.begin(), render_pass_bitmaps_.end(), render_pass_id,
      [](const auto& entry, AggregatedRenderPassId id) { return entry.first < id; });
  // An existing backing is taken without comparing sizes. UpdateRenderPassTextures has to run for
  // the frame first, since it removes those that are too small.
  if (it != render_pass_bitmaps_.end() && it->first == render_pass_id)
    return;
  // Pass sizes come from clients: a backing past the budget or one that
  // cannot be allocated leaves the pass without one (it is not drawn)
  // instead of holding the memory or ending the process. Nothing may then
  // draw into or copy from the previous pass's target.
  current_framebuffer_canvas_.reset();
  current_canvas_ = nullptr;
  // Checked arithmetic turns an overflow into an invalid value, which is refused like a size over
  // the budget. A 1920x1080 pass asks for 1920 * 1080 * 4 = 8294400 bytes on top of what is held.
  const base::CheckedNumeric<size_t> bytes =
      base::CheckedNumeric<size_t>(requirements.size.width()) * requirements.size.height() * 4 +
      render_pass_backing_bytes_;
  if (!bytes.IsValid() || bytes.ValueOrDie() > max_render_pass_backing_bytes_)
    return;
  KvBitmap bitmap;
  if (!TryAllocN32Premul(&bitmap, requirements.size.width(), requirements.size.height())) {
    LOG(ERROR) << "Could not allocate a " << requirements.size.ToString() << " render pass backing";
    return;
  }
  // Uses the same measure that UpdateRenderPassTextures subtracts, so the total falls back to zero
  // once all backings are gone.
  render_pass_backing_bytes_ += bitmap.computeByteSize();
  // Nothing was inserted since the search, so the iterator still marks the place that keeps the
  // ids sorted.
  render_pass_bitmaps_.emplace(it, render_pass_id, std::move(bitmap));
}

// The pointer leads into the list, so it should be used before backings are added or dropped.
const KvBitmap* SoftwareRenderer::FindRenderPassBitmap(
    AggregatedRenderPassId render_pass_id) const {
  auto it = std::lower_bound(
      render_pass_bitmaps_.begin(), render_pass_bitmaps_.end(), render_pass_id,
      [](const auto& entry, AggregatedRenderPassId id) { return entry.first < id; });
  if (it == render_pass_bitmaps_.end() || it->first != render_pass_id)
    return nullptr;
  return &it->second;
}

// Allocation reports no failure itself; a false result here is how a caller learns that a pass was
// refused.
bool SoftwareRenderer::IsRenderPassResourceAllocated(
    const AggregatedRenderPassId& render_pass_id) const {
  return FindRenderPassBitmap(render_pass_id) != nullptr;
}

// The size can exceed what the pass needs, because a larger backing is reused. A pass without a
// backing fails the check.
gfx::Size SoftwareRenderer::GetRenderPassBackingPixelSize(
    const AggregatedRenderPassId& render_pass_id) {
  const KvBitmap* bitmap = FindRenderPassBitmap(render_pass_id);
  CHECK(bitmap);
  return gfx::Size(bitmap->width(), bitmap->height());
}

}  // namespace zell
