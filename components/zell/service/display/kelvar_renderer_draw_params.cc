/*
 * Turns a draw quad and its shared state into the values a canvas draw needs: device transform,
 * rectangles, paint inputs, edge anti-aliasing flags, scissor and mask.
 * CalculateKelvarDrawQuadParams settles the geometry first, then edge flags, blending and finally
 * the scissor, which may rewrite the earlier results. KelvarMustFlushBatch compares such params
 * with the state of a pending batch, and ResolveKelvarTextureConstraints can widen them for strict
 * texture sampling. The remaining helpers work out gradient, tint, plane layout and blend choices
 * from their arguments alone.
 */
#include "components/zell/service/display/kelvar_renderer_draw_params.h"

#include <algorithm>
#include <cmath>

#include "base/check.h"
#include "gfx/geometry/rect_conversions.h"
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"
#include "zell_common/quads/content_draw_quad_base.h"
#include "zell_common/quads/draw_quad.h"
#include "zell_common/quads/shared_quad_state.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"

namespace zell {

namespace {

using Material = DrawQuad::Material;

bool IsNearestSampled(const DrawQuad* quad) {
  switch (quad->material) {
    case Material::kPictureContent:
    case Material::kTiledContent:
      return static_cast<const ContentDrawQuadBase*>(quad)->nearest_neighbor;
    case Material::kTextureContent:
      return TextureDrawQuad::MaterialCast(quad)->nearest_neighbor;
    default:
      return false;
  }
}

// Whether the quad's own flag turns anti-aliasing off (only the materials
// that carry the flag).
bool ForcesAntiAliasingOff(const DrawQuad* quad) {
  switch (quad->material) {
    case Material::kPictureContent:
    case Material::kTiledContent:
      return static_cast<const ContentDrawQuadBase*>(quad)->force_anti_aliasing_off;
    case Material::kCompositorRenderPass:
    case Material::kAggregatedRenderPass:
      return static_cast<const RenderPassDrawQuadInternal*>(quad)->force_anti_aliasing_off;
    case Material::kSolidColor:
      return SolidColorDrawQuad::MaterialCast(quad)->force_anti_aliasing_off;
    default:
      return false;
  }
}

// An edge is flagged only where the quad touches the layer's border and the visible rect is not
// cut back from it. Edges between neighbouring tiles stay hard, so they do not blend into a seam.
// In a 200x100 layer at the origin, a fully visible 100x100 tile at (0,0) gets left, top and
// bottom, but not right.
unsigned RectilinearEdgeFlags(const DrawQuad* quad) {
  const gfx::Rect& r = quad->rect;
  const gfx::Rect& layer = quad->shared_quad_state->quad_layer_rect;
  const gfx::Rect& visible = quad->visible_rect;
  unsigned flags = 0;
  if (r.x() == layer.x() && r.x() == visible.x())
    flags |= KvCanvas::kLeft_QuadAAFlag;
  if (r.y() == layer.y() && r.y() == visible.y())
    flags |= KvCanvas::kTop_QuadAAFlag;
  if (r.right() == layer.right() && r.right() == visible.right())
    flags |= KvCanvas::kRight_QuadAAFlag;
  if (r.bottom() == layer.bottom() && r.bottom() == visible.bottom())
    flags |= KvCanvas::kBottom_QuadAAFlag;
  return flags;
}

// Only the diagonal scales, the translation and a final 1 are non-zero,
// and no scale is negative.
bool IsPositiveScaleAndTranslation(const gfx::Transform& t) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // The diagonal and the first three entries of the last column may hold any value here; the
      // diagonal gets its own checks after the loop.
      if (r == c || (c == 3 && r < 3))
        continue;
      if (t.rc(r, c) != 0)
        return false;
    }
  }
  if (t.rc(3, 3) != 1)
    return false;
  return t.rc(0, 0) >= 0 && t.rc(1, 1) >= 0 && t.rc(2, 2) >= 0;
}

// Tries to replace the scissor by a smaller visible rect, so that the draw needs no clip. Needs
// pending_scissor set and edge_aa_flags already final for the unclipped quad, because edges that
// the scissor cuts away lose their flag here. Every early return leaves p untouched with the
// scissor still pending.
void FoldScissor(const DrawQuad* quad,
                 const KelvarRendererDrawContext& context,
                 bool has_region,
                 KelvarRendererDrawQuadParams& p) {
  if (quad->material == Material::kDebugBorder || quad->material == Material::kPictureContent ||
      has_region || !IsPositiveScaleAndTranslation(p.device_transform) ||
      (quad->material == Material::kAggregatedRenderPass && context.render_pass_has_filters)) {
    return;
  }
  const gfx::Rect& scissor = *p.pending_scissor;
  gfx::RectF device_visible = p.device_transform.MapRect(p.visible_rect);
  device_visible.Intersect(gfx::RectF(scissor));
  // Apart from leaving tiny remainders to the real scissor, this stops a zero scale, which the
  // transform test lets through, before the divisions by sx and sy below.
  if (device_visible.width() < 1.0f || device_visible.height() < 1.0f)
    return;
  std::optional<gfx::RectF> local = p.device_transform.InverseMapRect(gfx::RectF(scissor));
  if (!local)
    return;
  // The scissor is in whole device pixels, so folding is allowed only if its local counterpart
  // maps back to exactly the same pixels after rounding.
  if (gfx::ToRoundedRect(p.device_transform.MapRect(*local)) != scissor)
    return;

  const float sx = static_cast<float>(p.device_transform.rc(0, 0));
  const float sy = static_cast<float>(p.device_transform.rc(1, 1));
  const gfx::RectF& v = p.visible_rect;
  // The gap is in local units, so the device-space epsilon is divided by the scale. With scale 2,
  // no translation, a visible rect of (0,0) 100x100 and a scissor of (50,0) 150x200, the local
  // scissor is (25,0) 75x100: the left edge moves in by 25 and turns hard, while the other three
  // keep their flags.
  if (local->x() - v.x() >= kAAEpsilon / sx)
    p.edge_aa_flags &= ~KvCanvas::kLeft_QuadAAFlag;
  if (local->y() - v.y() >= kAAEpsilon / sy)
    p.edge_aa_flags &= ~KvCanvas::kTop_QuadAAFlag;
  if (v.right() - local->right() >= kAAEpsilon / sx)
    p.edge_aa_flags &= ~KvCanvas::kRight_QuadAAFlag;
  if (v.bottom() - local->bottom() >= kAAEpsilon / sy)
    p.edge_aa_flags &= ~KvCanvas::kBottom_QuadAAFlag;
  // Must follow the four comparisons above, since v refers to this same rect and they need its
  // size before the cut.
  p.visible_rect.Intersect(*local);
  p.visible_src_rect = p.visible_rect;
  p.pending_scissor.reset();
}

// Compares floats exactly; a tiny difference in one step only costs an extra flush in the batch
// test that relies on this.
bool GradientsEqual(const gfx::LinearGradient& a, const gfx::LinearGradient& b) {
  if (a.angle() != b.angle() || a.step_count() != b.step_count())
    return false;
  for (size_t i = 0; i < a.steps().size(); ++i) {
    if (a.steps()[i].fraction != b.steps()[i].fraction || a.steps()[i].alpha != b.steps()[i].alpha)
      return false;
  }
  return true;
}

}  // namespace

KelvarRendererDrawQuadParams::KelvarRendererDrawQuadParams() = default;
KelvarRendererDrawQuadParams::KelvarRendererDrawQuadParams(const KelvarRendererDrawQuadParams&) =
    default;
KelvarRendererDrawQuadParams& KelvarRendererDrawQuadParams::operator=(
    const KelvarRendererDrawQuadParams&) = default;
KelvarRendererDrawQuadParams::~KelvarRendererDrawQuadParams() = default;

KvPaint KelvarRendererDrawQuadParams::BuildPaint(kv_sp<KvColorFilter> color_filter) const {
  KvPaint paint;
  paint.setColorFilter(std::move(color_filter));
  paint.setBlendMode(blend_mode);
  paint.setAlphaf(opacity);
  // The paint is anti-aliased as soon as one edge is; which edges are is held only in
  // edge_aa_flags.
  paint.setAntiAlias(edge_aa_flags != KvCanvas::kNone_QuadAAFlags);
  return paint;
}

// Narrows layer edge flags to the edges of a clip polygon and returns them by polygon edge, not by
// layer side. Corners are compared with 0 and with the layer's width and height. May move a corner
// of p, so the caller has to draw with the updated polygon.
unsigned GetRegionEdgeAAFlags(unsigned flags,
                              const gfx::Size& layer_size,
                              std::array<KvPoint, 4>& p) {
  const float w = static_cast<float>(layer_size.width());
  const float h = static_cast<float>(layer_size.height());
  unsigned on_edge[4];
  for (int i = 0; i < 4; ++i) {
    unsigned e = 0;
    if (std::fabs(p[i].x()) < kAAEpsilon)
      e |= KvCanvas::kLeft_QuadAAFlag;
    if (std::fabs(p[i].y()) < kAAEpsilon)
      e |= KvCanvas::kTop_QuadAAFlag;
    if (std::fabs(p[i].x() - w) < kAAEpsilon)
      e |= KvCanvas::kRight_QuadAAFlag;
    if (std::fabs(p[i].y() - h) < kAAEpsilon)
      e |= KvCanvas::kBottom_QuadAAFlag;
    // Layer sides that were not flagged on entry are masked out, so the polygon can never gain
    // anti-aliasing along an inner tile edge.
    on_edge[i] = e & flags;
  }
  // Polygon edge i -> i+1 (p3 -> p0 is the left one).
  auto edge = [&](int a, int b) { return (on_edge[a] & on_edge[b]) != 0; };
  // A polygon edge lies on the layer border only if both its ends share a layer side; two ends on
  // different sides mean that it crosses the interior.
  const bool left = edge(3, 0), top = edge(0, 1), right = edge(1, 2), bottom = edge(2, 3);
  unsigned result =
      (left ? KvCanvas::kLeft_QuadAAFlag : 0u) | (top ? KvCanvas::kTop_QuadAAFlag : 0u) |
      (right ? KvCanvas::kRight_QuadAAFlag : 0u) | (bottom ? KvCanvas::kBottom_QuadAAFlag : 0u);
  // A triangle arrives as a quad with p2 and p3 equal. If it touches the border with p0 or p1
  // alone, no full edge qualifies, so the spare corner is moved there to make a zero-length edge
  // that can carry the flag. In a 100x100 layer with all flags, (0,50), (60,20), (60,80), (60,80)
  // gets p3 = (0,50) and only the left flag.
  if (p[2] == p[3]) {
    if (on_edge[0] && !left && !top) {
      p[3] = p[0];
      // Bottom is dropped because edge p2 to p3 is now the real interior side that used to be the
      // left edge.
      result = (right ? KvCanvas::kRight_QuadAAFlag : 0u) | KvCanvas::kLeft_QuadAAFlag;
    } else if (on_edge[1] && !top && !right) {
      p[2] = p[1];
      result = (left ? KvCanvas::kLeft_QuadAAFlag : 0u) | KvCanvas::kRight_QuadAAFlag;
    }
  }
  return result;
}

KelvarRendererDrawQuadParams CalculateKelvarDrawQuadParams(const KelvarRendererDrawContext& context,
                                                           const std::optional<gfx::Rect>& scissor,
                                                           const DrawQuad* quad,
                                                           const gfx::QuadF* draw_region) {
  const SharedQuadState* sqs = quad->shared_quad_state;
  KelvarRendererDrawQuadParams p;
  p.device_transform = sqs->quad_to_target_transform;
  // The device mapping is applied after the quad's own transform; flattening comes last so that it
  // acts on the combined matrix.
  p.device_transform.PostConcat(context.target_to_device);
  p.device_transform.FlattenTo2d();
  p.rect = gfx::RectF(quad->rect);
  p.visible_rect = gfx::RectF(quad->visible_rect);
  p.visible_src_rect = p.visible_rect;
  p.blend_mode = sqs->blend_mode;
  // Opacity comes from clients: outside 0..1 (NaN included) it is clamped.
  p.opacity = sqs->opacity >= 0.0f ? std::min(sqs->opacity, 1.0f) : 0.0f;
  p.sampling =
      KvSamplingOptions(IsNearestSampled(quad) ? KvFilterMode::kNearest : KvFilterMode::kLinear);
  if (draw_region) {
    p.clip_polygon =
        std::array<KvPoint, 4>{KvPoint::Make(draw_region->p1().x(), draw_region->p1().y()),
                               KvPoint::Make(draw_region->p2().x(), draw_region->p2().y()),
                               KvPoint::Make(draw_region->p3().x(), draw_region->p3().y()),
                               KvPoint::Make(draw_region->p4().x(), draw_region->p4().y())};
  }

  // Anti-aliasing.
  const bool never_aa = quad->material == Material::kTextureContent ||
                        quad->material == Material::kYuvVideoContent || ForcesAntiAliasingOff(quad);
  // The exclusions outrank force_antialiasing: texture and video quads, and those with the opt-out
  // flag, keep the initial edge flags even when it is set.
  if (!never_aa) {
    if (context.force_antialiasing) {
      // Forcing covers all four edges, inner tile edges included, and skips the narrowing to the
      // clip polygon.
      p.edge_aa_flags = KvCanvas::kAll_QuadAAFlags;
    } else if (context.allow_antialiasing) {
      p.edge_aa_flags = RectilinearEdgeFlags(quad);
      if (p.clip_polygon && p.edge_aa_flags) {
        p.edge_aa_flags =
            GetRegionEdgeAAFlags(p.edge_aa_flags, sqs->quad_layer_rect.size(), *p.clip_polygon);
      }
    }
  }

  // Blending.
  if (!quad->ShouldDrawWithBlending()) {
    // Overrides the blend mode and clamped opacity set earlier. For opaque contents at full
    // opacity, source-over gives the same colour as a plain copy, and it lets the quad share a
    // batch with ordinary source-over quads. Contents that may be translucent need kSrc to replace
    // what lies beneath.
    p.blend_mode = sqs->are_contents_opaque ? KvBlendMode::kSrcOver : KvBlendMode::kSrc;
    p.opacity = 1.0f;
  }

  if (scissor) {
    // Runs after the edge flags are settled, because folding may clear some of them. If folding is
    // refused, pending_scissor stays set and still has to be applied when drawing.
    p.pending_scissor = *scissor;
    FoldScissor(quad, context, draw_region != nullptr, p);
  }

  if (context.mask_applies) {
    gfx::MaskFilterInfo info = sqs->mask_filter_info;
    // Only the target-to-device step is applied, as the mask is given in target space rather than
    // in the quad's own space.
    info.ApplyTransform(context.target_to_device);
    p.mask_filter_info = info;
  }
  return p;
}

// Two absent masks are equal, but an absent one never equals a present one, even if that has no
// visible effect. Bounds, all four corner radii and the gradient must match exactly.
bool BatchMaskFilterInfoEqual(const std::optional<gfx::MaskFilterInfo>& a,
                              const std::optional<gfx::MaskFilterInfo>& b) {
  if (a.has_value() != b.has_value())
    return false;
  if (!a)
    return true;
  const gfx::RRectF& ra = a->rounded_corner_bounds();
  const gfx::RRectF& rb = b->rounded_corner_bounds();
  if (ra.rect() != rb.rect())
    return false;
  for (int c = 0; c < 4; ++c) {
    auto corner = static_cast<gfx::RRectF::Corner>(c);
    if (ra.GetCornerRadii(corner) != rb.GetCornerRadii(corner))
      return false;
  }
  const auto& ga = a->gradient_mask();
  const auto& gb = b->gradient_mask();
  if (ga.has_value() != gb.has_value())
    return false;
  return !ga || GradientsEqual(*ga, *gb);
}

// Tells whether the pending batch has to be drawn before this quad can be added. An empty batch
// has no state to clash with, so it never needs a flush. Transform, opacity and edge flags are not
// compared.
bool KelvarMustFlushBatch(bool batch_empty,
                          const KelvarRendererBatchState& batch,
                          int material,
                          bool has_rpdq_params,
                          const KelvarRendererDrawQuadParams& params) {
  if (batch_empty)
    return false;
  if (has_rpdq_params)
    return true;
  if (material != static_cast<int>(Material::kAggregatedRenderPass) &&
      material != static_cast<int>(Material::kTextureContent) &&
      material != static_cast<int>(Material::kTiledContent)) {
    return true;
  }
  if (params.blend_mode != batch.blend_mode)
    return true;
  if (!(params.sampling == batch.sampling))
    return true;
  // Quads whose scissors were folded away have none pending, so they can share a batch even if
  // their original scissors differed.
  if (params.pending_scissor != batch.scissor_rect)
    return true;
  return !BatchMaskFilterInfoEqual(batch.mask_filter_info, params.mask_filter_info);
}

// Picks whether sampling must be held strictly inside v, the valid part of the image, and may
// rewrite params to suit. Fast is returned when filtering cannot reach texels outside v, or when
// there are none because v covers the whole image.
KvCanvas::SrcRectConstraint ResolveKelvarTextureConstraints(const KvISize& image_size,
                                                            const gfx::RectF& v,
                                                            KelvarRendererDrawQuadParams* params) {
  if (params->edge_aa_flags == KvCanvas::kNone_QuadAAFlags &&
      params->sampling == KvSamplingOptions(KvFilterMode::kNearest)) {
    return KvCanvas::kFast_SrcRectConstraint;
  }
  const float iw = static_cast<float>(image_size.width());
  const float ih = static_cast<float>(image_size.height());
  if (v.x() <= 0 && v.y() <= 0 && v.right() >= iw && v.bottom() >= ih)
    return KvCanvas::kFast_SrcRectConstraint;

  // Linear filtering reads up to half a texel beyond a sample point, so the source must stay that
  // far inside v, except on sides where v reaches the image border. With a 256x256 image and v of
  // (0,0) 100x256, a source ending at x = 99 is fast, while one ending at 100 is strict.
  gfx::RectF inset = v;
  inset.Inset(0.5f);
  const gfx::RectF& t = params->visible_src_rect;
  const bool left_ok = v.x() <= 0 || t.x() >= inset.x();
  const bool right_ok = v.right() >= iw || t.right() <= inset.right();
  const bool top_ok = v.y() <= 0 || t.y() >= inset.y();
  const bool bottom_ok = v.bottom() >= ih || t.bottom() <= inset.bottom();
  if (left_ok && right_ok && top_ok && bottom_ok)
    return KvCanvas::kFast_SrcRectConstraint;

  if (t == v)
    return KvCanvas::kStrict_SrcRectConstraint;
  const gfx::RectF& vis = params->visible_rect;
  // The rect is about to grow, so the original visible area is kept as a clip polygon to leave the
  // covered pixels unchanged. A polygon that is already set is kept.
  if (!params->clip_polygon) {
    params->clip_polygon = std::array<KvPoint, 4>{
        KvPoint::Make(vis.x(), vis.y()), KvPoint::Make(vis.right(), vis.y()),
        KvPoint::Make(vis.right(), vis.bottom()), KvPoint::Make(vis.x(), vis.bottom())};
  }
  // Strict sampling clamps to the source rect, so that rect is widened to v to let the filter use
  // valid texels just outside t. A t of (0,0) 50x100 shown at (0,0) 100x200, with v of (0,0)
  // 100x100, grows the drawn rect to 200x200. As t and vis refer into params, the mapping has to
  // be finished before the writes below.
  KvMatrix to_visible =
      KvMatrix::RectToRect(KvRect::MakeXYWH(t.x(), t.y(), t.width(), t.height()),
                           KvRect::MakeXYWH(vis.x(), vis.y(), vis.width(), vis.height()));
  KvRect mapped = to_visible.mapRect(KvRect::MakeXYWH(v.x(), v.y(), v.width(), v.height()));
  params->visible_rect = gfx::RectF(mapped.x(), mapped.y(), mapped.width(), mapped.height());
  params->visible_src_rect = v;
  return KvCanvas::kStrict_SrcRectConstraint;
}

// Maps visible, a part of rect, to the matching part of tex_rect. Width and height of rect are
// divisors and must not be zero. For rect (0,0) 200x100, tex_rect (10,10) 100x50 and visible
// (100,0) 100x100, the result is (60,10) 50x50.
gfx::RectF KelvarProportionalSubRect(const gfx::RectF& tex_rect,
                                     const gfx::RectF& rect,
                                     const gfx::RectF& visible) {
  const float sx = tex_rect.width() / rect.width();
  const float sy = tex_rect.height() / rect.height();
  return gfx::RectF(tex_rect.x() + (visible.x() - rect.x()) * sx,
                    tex_rect.y() + (visible.y() - rect.y()) * sy, visible.width() * sx,
                    visible.height() * sy);
}

// Returns start and end points such that lines at right angles to the gradient through them touch
// opposite corners of r; the points themselves may lie outside r. Angles run counterclockwise from
// left-to-right: 0 goes from (x,y) to (x+w,y), 90 from (x,y+h) to (x,y), and -90 is first turned
// into 270.
std::array<KvPoint, 2> KelvarGradientEndPoints(const gfx::RectF& r, int angle_degrees) {
  int rotation = angle_degrees % 360;
  if (rotation < 0)
    rotation += 360;
  const double radians = rotation * M_PI / 180.0;
  const float s = static_cast<float>(std::sin(radians));
  const float c = static_cast<float>(std::cos(radians));
  const float w = r.width(), h = r.height();
  KvPoint start, end;
  if (rotation % 180 <= 90) {
    start = KvPoint::Make(r.x() - h * s * c, r.y() + h * s * s);
    end = KvPoint::Make(r.x() + w * c * c, r.y() - w * s * c);
  } else {
    start = KvPoint::Make(r.x() + w * c * c, r.y() + h - w * s * c);
    end = KvPoint::Make(r.x() + h * s * c, r.y() + h * c * c);
  }
  // The products of sine and cosine repeat every 180 degrees, so the upper half turn yields the
  // same two points and only their order is reversed.
  if (rotation >= 180)
    return {end, start};
  return {start, end};
}

// Builds a row-major 4x5 colour matrix whose diagonal scales red, green, blue and alpha. The three
// bits of n choose which colours are dimmed: frame 3 dims red and green, frame 4 only blue. Taking
// the remainder by 7 leaves out the case with all three dimmed.
std::array<float, 20> KelvarModulateTintMatrix(uint32_t frame_count) {
  const uint32_t n = frame_count % 7;
  std::array<float, 20> m{};
  m[0] = (n & 1) ? 0.7f : 1.0f;
  m[6] = (n & 2) ? 0.7f : 1.0f;
  m[12] = (n >= 4) ? 0.7f : 1.0f;
  m[18] = 1.0f;
  return m;
}

KvYUVAInfo::PlaneConfig KelvarYUVPlaneConfig(bool separate_uv, bool has_alpha) {
  using PC = KvYUVAInfo::PlaneConfig;
  if (separate_uv)
    return has_alpha ? PC::kY_U_V_A : PC::kY_U_V;
  return has_alpha ? PC::kY_UV_A : PC::kY_UV;
}

KvYUVAInfo::Subsampling KelvarYUVSubsampling(const gfx::Size& coded, int u_scale, int v_scale) {
  using SS = KvYUVAInfo::Subsampling;
  // Factors come from clients: 0 has no layout (and no division).
  if (u_scale <= 0 || v_scale <= 0)
    return SS::kUnknown;
  // Masking with -f rounds up to a multiple of f when f is a power of two: 1081 with f = 2 becomes
  // 1082.
  auto align_up = [](int n, int f) { return (n + f - 1) & -f; };
  const int w = coded.width(), h = coded.height();
  const int uv_h = std::max(0, align_up(h, v_scale) / v_scale);
  const int uv_w = align_up(w, u_scale) / u_scale;
  // The layout is chosen from the resulting plane sizes, not the factors. A 1921x1081 frame with
  // both factors 2 has 961x541 chroma and gives k420, while a 1x1 frame with the same factors
  // keeps one sample each way and gives k444.
  if (uv_h == h) {
    if (uv_w == w)
      return SS::k444;
    if (uv_w == (w + 1) / 2)
      return SS::k422;
    if (uv_w == (w + 3) / 4)
      return SS::k411;
  } else if (uv_h == (h + 1) / 2) {
    if (uv_w == w)
      return SS::k440;
    if (uv_w == (w + 1) / 2)
      return SS::k420;
    if (uv_w == (w + 3) / 4)
      return SS::k410;
  }
  return SS::kUnknown;
}

// Rounds outward so that a fractional visible rect is fully covered: (0.5,0.5) 10x10 gives (0,0)
// 11x11.
KelvarRendererDrawRPDQParams::KelvarRendererDrawRPDQParams(const gfx::RectF& visible_rect)
    : filter_bounds(gfx::ToEnclosingRect(visible_rect)) {}
KelvarRendererDrawRPDQParams::KelvarRendererDrawRPDQParams(const KelvarRendererDrawRPDQParams&) =
    default;
KelvarRendererDrawRPDQParams& KelvarRendererDrawRPDQParams::operator=(
    const KelvarRendererDrawRPDQParams&) = default;
KelvarRendererDrawRPDQParams::~KelvarRendererDrawRPDQParams() = default;

// Decides whether a bypassed render pass quad needs drawing, treating the pass's backdrop as
// transparent black. Modes without coefficients cannot be reasoned about this way, so the bypass
// quad is drawn.
KelvarBypassMode KelvarBypassBlendDecision(KvBlendMode bypass_blend, KvBlendMode rpdq_blend) {
  KvBlendModeCoeff src;
  if (!KvBlendMode_AsCoeff(bypass_blend, &src, nullptr))
    return KelvarBypassMode::kDrawBypassQuad;
  // On a transparent destination these three factors are all zero, so the source contributes
  // nothing and the pass would stay transparent. Any other factor may let it show.
  if (src != KvBlendModeCoeff::kZero && src != KvBlendModeCoeff::kDC &&
      src != KvBlendModeCoeff::kDA) {
    return KelvarBypassMode::kDrawBypassQuad;
  }
  KvBlendModeCoeff dst;
  // With a transparent source these destination factors all equal one, leaving the target
  // unchanged, so the draw can be skipped. Under kSrc the factor is zero and transparent pixels
  // would erase the target, so a transparent quad must still be drawn.
  if (KvBlendMode_AsCoeff(rpdq_blend, nullptr, &dst) &&
      (dst == KvBlendModeCoeff::kOne || dst == KvBlendModeCoeff::kISC ||
       dst == KvBlendModeCoeff::kISA)) {
    return KelvarBypassMode::kSkip;
  }
  return KelvarBypassMode::kDrawTransparentQuad;
}

}  // namespace zell
