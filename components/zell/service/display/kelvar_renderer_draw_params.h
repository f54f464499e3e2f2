#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_KELVAR_RENDERER_DRAW_PARAMS_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_KELVAR_RENDERER_DRAW_PARAMS_H_

// The draw parameters of the GPU renderer: what one quad draw needs, worked
// out from the quad, its shared quad state and the frame (device transform,
// rects, edge anti-aliasing, blending, sampling, clip polygon, scissor and
// mask), and the pure decisions taken over them (batch flushes, source-rect
// constraints, gradient end points, YUV plane layouts, bypass). None of
// these touch a canvas; KelvarRenderer applies them.

#include <array>
#include <cstdint>
#include <optional>

#include "components/zell/service/service_export.h"
#include "gfx/geometry/axis_transform2d.h"
#include "gfx/geometry/mask_filter_info.h"
#include "gfx/geometry/quad_f.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/rrect_f.h"
#include "gfx/geometry/transform.h"
#include "kelvar/core/kv_blend_mode.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_color_filter.h"
#include "kelvar/core/kv_image_filter.h"
#include "kelvar/core/kv_matrix.h"
#include "kelvar/core/kv_paint.h"
#include "kelvar/core/kv_point.h"
#include "kelvar/core/kv_sampling_options.h"
#include "kelvar/core/kv_shader.h"
#include "kelvar/core/kv_yuva_info.h"

namespace zell {

class DrawQuad;

// Edges within this distance count as equal for anti-aliasing.
inline constexpr float kAAEpsilon = 1.0f / 1024.0f;

struct ZELL_SERVICE_EXPORT KelvarRendererDrawQuadParams {
  KelvarRendererDrawQuadParams();
  KelvarRendererDrawQuadParams(const KelvarRendererDrawQuadParams&);
  KelvarRendererDrawQuadParams& operator=(const KelvarRendererDrawQuadParams&);
  ~KelvarRendererDrawQuadParams();

  // The quad's transform followed by the target-to-device transform,
  // flattened.
  gfx::Transform device_transform;
  gfx::RectF rect;
  gfx::RectF visible_rect;
  // The image-space source of visible_rect.
  gfx::RectF visible_src_rect;
  // KvCanvas::QuadAAFlags: 1 left, 2 top, 4 right, 8 bottom.
  unsigned edge_aa_flags = KvCanvas::kNone_QuadAAFlags;
  KvBlendMode blend_mode = KvBlendMode::kSrcOver;
  float opacity = 1.0f;
  KvSamplingOptions sampling{KvFilterMode::kLinear};
  // The draw region of a split quad, in quad space.
  std::optional<std::array<KvPoint, 4>> clip_polygon;
  std::optional<gfx::MaskFilterInfo> mask_filter_info;
  // The scissor still to apply as a canvas clip.
  std::optional<gfx::Rect> pending_scissor;

  const KvPoint* clip_points() const { return clip_polygon ? clip_polygon->data() : nullptr; }
  // A paint with the colour filter (may be none), blend_mode, alpha =
  // opacity, anti-aliased exactly when an edge flag is set.
  KvPaint BuildPaint(kv_sp<KvColorFilter> color_filter = nullptr) const;
};

// What CalculateDrawQuadParams asks of the renderer and its base.
struct KelvarRendererDrawContext {
  bool allow_antialiasing = true;
  bool force_antialiasing = false;
  gfx::AxisTransform2d target_to_device;
  // The quad is an aggregated render pass quad whose pass has filters or
  // backdrop filters.
  bool render_pass_has_filters = false;
  // The quad's rounded corner or gradient mask applies.
  bool mask_applies = false;
};

ZELL_SERVICE_EXPORT KelvarRendererDrawQuadParams
CalculateKelvarDrawQuadParams(const KelvarRendererDrawContext& context,
                              const std::optional<gfx::Rect>& scissor,
                              const DrawQuad* quad,
                              const gfx::QuadF* draw_region);

// The edge flags of a draw region (p[0..3], in the layer rect's own frame:
// 0 .. width, 0 .. height) given the rectilinear flags. May rewrite a point
// of a region with three distinct points.
ZELL_SERVICE_EXPORT unsigned GetRegionEdgeAAFlags(unsigned rectilinear_flags,
                                                  const gfx::Size& layer_size,
                                                  std::array<KvPoint, 4>& points);

// Equality of mask filter infos as the batch sees it: rect and the eight
// radii, and gradients both absent or equal in angle, step count and all
// step slots.
ZELL_SERVICE_EXPORT bool BatchMaskFilterInfoEqual(const std::optional<gfx::MaskFilterInfo>& a,
                                                  const std::optional<gfx::MaskFilterInfo>& b);

// State shared by every entry of a batch.
struct KelvarRendererBatchState {
  std::optional<gfx::Rect> scissor_rect;
  std::optional<gfx::MaskFilterInfo> mask_filter_info;
  KvBlendMode blend_mode = KvBlendMode::kSrcOver;
  KvSamplingOptions sampling;
  KvCanvas::SrcRectConstraint constraint = KvCanvas::kStrict_SrcRectConstraint;
};

// True when a non-empty batch must be drawn before a quad of the material
// with these parameters (has_rpdq_params: render pass quad parameters are
// present).
ZELL_SERVICE_EXPORT bool KelvarMustFlushBatch(bool batch_empty,
                                              const KelvarRendererBatchState& batch,
                                              int material,
                                              bool has_rpdq_params,
                                              const KelvarRendererDrawQuadParams& params);

// The source-rect constraint for drawing an image of image_size with valid
// texels valid_texels; a strict constraint moves the clip into a polygon
// and widens the rects (see the definition).
ZELL_SERVICE_EXPORT KvCanvas::SrcRectConstraint ResolveKelvarTextureConstraints(
    const KvISize& image_size,
    const gfx::RectF& valid_texels,
    KelvarRendererDrawQuadParams* params);

// The part of tex_rect that visible shows when rect shows all of tex_rect.
ZELL_SERVICE_EXPORT gfx::RectF KelvarProportionalSubRect(const gfx::RectF& tex_rect,
                                                         const gfx::RectF& rect,
                                                         const gfx::RectF& visible);

// The end points of a gradient mask over bounds rotated by angle degrees.
ZELL_SERVICE_EXPORT std::array<KvPoint, 2> KelvarGradientEndPoints(const gfx::RectF& bounds,
                                                                   int angle_degrees);

// The debug tint for frame_count with modulation (3x scale with an
// untouched alpha, row-major 4x5).
ZELL_SERVICE_EXPORT std::array<float, 20> KelvarModulateTintMatrix(uint32_t frame_count);

// YUV layout of a video quad.
ZELL_SERVICE_EXPORT KvYUVAInfo::PlaneConfig KelvarYUVPlaneConfig(bool separate_uv, bool has_alpha);
ZELL_SERVICE_EXPORT KvYUVAInfo::Subsampling KelvarYUVSubsampling(const gfx::Size& coded_size,
                                                                 int u_scale,
                                                                 int v_scale);

// The extra parameters of a render pass quad draw.
struct ZELL_SERVICE_EXPORT KelvarRendererDrawRPDQParams {
  struct BypassGeometry {
    KvMatrix transform;
    gfx::RectF rect;
    gfx::RectF visible_rect;
  };

  explicit KelvarRendererDrawRPDQParams(const gfx::RectF& visible_rect);
  KelvarRendererDrawRPDQParams(const KelvarRendererDrawRPDQParams&);
  KelvarRendererDrawRPDQParams& operator=(const KelvarRendererDrawRPDQParams&);
  ~KelvarRendererDrawRPDQParams();

  kv_sp<KvImageFilter> image_filter;
  kv_sp<KvColorFilter> color_filter;
  kv_sp<KvImageFilter> backdrop_filter;
  kv_sp<KvShader> mask_shader;
  std::optional<gfx::RRectF> backdrop_filter_bounds;
  gfx::Rect filter_bounds;
  std::optional<BypassGeometry> bypass_geometry;
};

enum class KelvarBypassMode : int {
  kSkip = 0,
  kDrawTransparentQuad = 1,
  kDrawBypassQuad = 2,
};

// Whether a bypassed quad of blend mode bypass_blend, drawn by a render
// pass quad of blend mode rpdq_blend, shows at all (kDrawBypassQuad) or
// must be skipped or drawn transparent.
ZELL_SERVICE_EXPORT KelvarBypassMode KelvarBypassBlendDecision(KvBlendMode bypass_blend,
                                                               KvBlendMode rpdq_blend);

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_KELVAR_RENDERER_DRAW_PARAMS_H_
