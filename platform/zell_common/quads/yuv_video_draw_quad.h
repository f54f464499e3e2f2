#ifndef ZELL_COMMON_QUADS_YUV_VIDEO_DRAW_QUAD_H_
#define ZELL_COMMON_QUADS_YUV_VIDEO_DRAW_QUAD_H_

#include <stdint.h>

#include <optional>

#include "gfx/color_space.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "gfx/hdr_metadata.h"
#include "zell_common/quads/draw_quad.h"
#include "gfx/video_types.h"

namespace zell {

// A video frame of separate Y, U, V (and optionally A) plane resources,
// converted to RGB with |video_color_space| as it is drawn.
class YUVVideoDrawQuad : public DrawQuad {
 public:
  static constexpr Material kMaterial = Material::kYuvVideoContent;

  static constexpr size_t kYPlaneResourceIdIndex = 0;
  static constexpr size_t kUPlaneResourceIdIndex = 1;
  static constexpr size_t kVPlaneResourceIdIndex = 2;
  static constexpr size_t kAPlaneResourceIdIndex = 3;

  // The sample depths a quad may carry.
  static constexpr uint32_t kMinBitsPerChannel = 8;
  static constexpr uint32_t kMaxBitsPerChannel = 24;

  YUVVideoDrawQuad();
  YUVVideoDrawQuad(const YUVVideoDrawQuad&);
  YUVVideoDrawQuad& operator=(const YUVVideoDrawQuad&);
  ~YUVVideoDrawQuad() override;

  // Four resources when |a_plane| is not 0, else three. CHECKs
  // |bits_per_channel| within [kMinBitsPerChannel, kMaxBitsPerChannel].
  void SetNew(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              bool needs_blending,
              const gfx::Size& coded_size,
              const gfx::Rect& video_visible_rect,
              uint8_t u_scale,
              uint8_t v_scale,
              ResourceId y_plane,
              ResourceId u_plane,
              ResourceId v_plane,
              ResourceId a_plane,
              const gfx::ColorSpace& color_space,
              float offset,
              float multiplier,
              uint32_t bits_per_channel,
              gfx::ProtectedVideoType video_type,
              const std::optional<gfx::HDRMetadata>& metadata);
  // The same fields as SetNew.
  void SetAll(const SharedQuadState* shared_quad_state,
              const gfx::Rect& rect,
              const gfx::Rect& visible_rect,
              bool needs_blending,
              const gfx::Size& coded_size,
              const gfx::Rect& video_visible_rect,
              uint8_t u_scale,
              uint8_t v_scale,
              ResourceId y_plane,
              ResourceId u_plane,
              ResourceId v_plane,
              ResourceId a_plane,
              const gfx::ColorSpace& color_space,
              float offset,
              float multiplier,
              uint32_t bits_per_channel,
              gfx::ProtectedVideoType video_type,
              const std::optional<gfx::HDRMetadata>& metadata);

  ResourceId y_plane_resource_id() const { return resources.ids[kYPlaneResourceIdIndex]; }
  ResourceId u_plane_resource_id() const { return resources.ids[kUPlaneResourceIdIndex]; }
  ResourceId v_plane_resource_id() const { return resources.ids[kVPlaneResourceIdIndex]; }
  // kInvalidResourceId when the frame has no alpha plane.
  ResourceId a_plane_resource_id() const {
    return resources.count > kAPlaneResourceIdIndex ? resources.ids[kAPlaneResourceIdIndex]
                                                    : kInvalidResourceId;
  }

  static const YUVVideoDrawQuad* MaterialCast(const DrawQuad* quad) {
    return CastByMaterial<const YUVVideoDrawQuad>(quad);
  }
  static YUVVideoDrawQuad* MaterialCast(DrawQuad* quad) {
    return CastByMaterial<YUVVideoDrawQuad>(quad);
  }

  // The size of the decoded frame, and the part of it that is shown.
  gfx::Size coded_size;
  gfx::Rect video_visible_rect;
  // Chroma subsampling of the U and V planes (low two bits used).
  uint8_t u_scale = 1;
  uint8_t v_scale = 1;
  // Sample value = (stored value - offset) * multiplier.
  float resource_offset = 0.0f;
  float resource_multiplier = 1.0f;
  uint32_t bits_per_channel = kMinBitsPerChannel;
  gfx::ColorSpace video_color_space;
  gfx::ProtectedVideoType protected_video_type = gfx::ProtectedVideoType::kClear;
  std::optional<gfx::HDRMetadata> hdr_metadata;
  // The part of the rect that changed since the last frame, when the client
  // tracks damage per quad.
  std::optional<gfx::Rect> damage_rect;
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_YUV_VIDEO_DRAW_QUAD_H_
