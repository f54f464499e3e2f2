#ifndef ZELL_COMMON_QUADS_TEXTURE_DRAW_QUAD_H_
#define ZELL_COMMON_QUADS_TEXTURE_DRAW_QUAD_H_

#include <stdint.h>

#include <array>
#include <optional>

#include "gfx/geometry/point_f.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "gfx/hdr_metadata.h"
#include "kelvar/core/kv_color.h"
#include "zell_common/quads/draw_quad.h"
#include "gfx/video_types.h"

namespace zell {

// How much a quad asks to be shown as an overlay plane.
enum class OverlayPriority : uint32_t {
  kLow = 0,
  kRegular = 1,
  kRequired = 2,
  kMaxValue = kRequired,
};

// Draws (a part of) one texture resource over the quad's rect.
class TextureDrawQuad : public DrawQuad {
 public:
  static constexpr Material kMaterial = Material::kTextureContent;

  TextureDrawQuad();
  TextureDrawQuad(const TextureDrawQuad&);
  TextureDrawQuad& operator=(const TextureDrawQuad&);
  ~TextureDrawQuad() override;

  void SetNew(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              bool needs_blending,
              ResourceId resource_id,
              bool premultiplied,
              const gfx::PointF& top_left,
              const gfx::PointF& bottom_right,
              KvColor4f background,
              const std::array<float, 4>& opacity,
              bool flipped,
              bool nearest,
              bool secure_output,
              gfx::ProtectedVideoType video_type);
  // SetNew, with the resource's size in pixels.
  void SetAll(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              bool needs_blending,
              ResourceId resource_id,
              const gfx::Size& resource_size,
              bool premultiplied,
              const gfx::PointF& top_left,
              const gfx::PointF& bottom_right,
              KvColor4f background,
              const std::array<float, 4>& opacity,
              bool flipped,
              bool nearest,
              bool secure_output,
              gfx::ProtectedVideoType video_type);

  ResourceId resource_id() const { return resources.ids[kResourceIdIndex]; }

  static const TextureDrawQuad* MaterialCast(const DrawQuad* quad) {
    return CastByMaterial<const TextureDrawQuad>(quad);
  }
  static TextureDrawQuad* MaterialCast(DrawQuad* quad) {
    return CastByMaterial<TextureDrawQuad>(quad);
  }

  static constexpr size_t kResourceIdIndex = 0;

  gfx::Size resource_size_in_pixels;
  bool premultiplied_alpha = false;
  // The texture coordinates of the rect's corners.
  gfx::PointF uv_top_left;
  gfx::PointF uv_bottom_right{1.0f, 1.0f};
  // Drawn under the texture.
  KvColor4f background_color = KvColors::kTransparent;
  // Opacity at the corners: bottom left, top left, top right, bottom right.
  std::array<float, 4> vertex_opacity = {0.0f, 0.0f, 0.0f, 0.0f};
  bool y_flipped = false;
  bool nearest_neighbor = false;
  bool secure_output_only = false;
  bool is_stream_video = false;
  bool is_video_frame = false;
  gfx::ProtectedVideoType protected_video_type = gfx::ProtectedVideoType::kClear;
  gfx::HDRMode hdr_mode = gfx::HDRMode::kDefault;
  std::optional<gfx::HDRMetadata> hdr_metadata;
  OverlayPriority overlay_priority_hint = OverlayPriority::kRegular;
  // The part of the rect that changed since the last frame, when the client
  // tracks damage per quad.
  std::optional<gfx::Rect> damage_rect;
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_TEXTURE_DRAW_QUAD_H_
