/*
 * Fills in a quad that draws a video frame from three or four plane resources. SetNew passes its
 * arguments on unchanged, and SetAll checks the bit depth, sets the base fields, sizes the
 * resource list by whether there is an alpha plane, and stores the rest. The header's plane
 * accessors read the ids back by the same index constants.
 */
#include "zell_common/quads/yuv_video_draw_quad.h"

#include "base/check_op.h"

namespace zell {

YUVVideoDrawQuad::YUVVideoDrawQuad() = default;
YUVVideoDrawQuad::YUVVideoDrawQuad(const YUVVideoDrawQuad&) = default;
YUVVideoDrawQuad& YUVVideoDrawQuad::operator=(const YUVVideoDrawQuad&) = default;
YUVVideoDrawQuad::~YUVVideoDrawQuad() = default;

void YUVVideoDrawQuad::SetNew(const SharedQuadState* shared_quad_state,
                              const gfx::Rect& rect,
                              const gfx::Rect& visible_rect,
                              bool needs_blending,
                              const gfx::Size& coded,
                              const gfx::Rect& video_visible,
                              uint8_t u_scale_in,
                              uint8_t v_scale_in,
                              ResourceId y_plane,
                              ResourceId u_plane,
                              ResourceId v_plane,
                              ResourceId a_plane,
                              const gfx::ColorSpace& color_space,
                              float offset,
                              float multiplier,
                              uint32_t bits,
                              gfx::ProtectedVideoType video_type,
                              const std::optional<gfx::HDRMetadata>& metadata) {
  SetAll(shared_quad_state, rect, visible_rect, needs_blending, coded, video_visible, u_scale_in,
         v_scale_in, y_plane, u_plane, v_plane, a_plane, color_space, offset, multiplier, bits,
         video_type, metadata);
}

void YUVVideoDrawQuad::SetAll(const SharedQuadState* shared_quad_state,
                              const gfx::Rect& rect,
                              const gfx::Rect& visible_rect,
                              bool needs_blending,
                              const gfx::Size& coded,
                              const gfx::Rect& video_visible,
                              uint8_t u_scale_in,
                              uint8_t v_scale_in,
                              ResourceId y_plane,
                              ResourceId u_plane,
                              ResourceId v_plane,
                              ResourceId a_plane,
                              const gfx::ColorSpace& color_space,
                              float offset,
                              float multiplier,
                              uint32_t bits,
                              gfx::ProtectedVideoType video_type,
                              const std::optional<gfx::HDRMetadata>& metadata) {
  // Both bounds are inclusive: 8 and 24 pass, while 7 and 25 stop the process. The checks come
  // first, so no field has changed when one fails.
  CHECK_GE(bits, kMinBitsPerChannel);
  CHECK_LE(bits, kMaxBitsPerChannel);
  DrawQuad::SetAll(shared_quad_state, kMaterial, rect, visible_rect, needs_blending);
  // The header's declaration names some parameters like the fields, such as coded_size. The
  // definition uses other names, so these assignments reach the fields instead of a parameter
  // hiding them.
  coded_size = coded;
  video_visible_rect = video_visible;
  u_scale = u_scale_in;
  v_scale = v_scale_in;
  // The count is how readers learn whether the frame has alpha. It must be set before the ids,
  // because the assignment replaces the whole list.
  resources = Resources(a_plane ? 4 : 3);
  resources.ids[kYPlaneResourceIdIndex] = y_plane;
  resources.ids[kUPlaneResourceIdIndex] = u_plane;
  resources.ids[kVPlaneResourceIdIndex] = v_plane;
  // Written even when there is no alpha plane. With a count of 3, a_plane_resource_id() finds 3 >
  // 3 false and returns kInvalidResourceId without reading this slot; with a count of 4 it returns
  // the id stored here.
  resources.ids[kAPlaneResourceIdIndex] = a_plane;
  video_color_space = color_space;
  resource_offset = offset;
  resource_multiplier = multiplier;
  bits_per_channel = bits;
  protected_video_type = video_type;
  // The damage rect is not assigned, so a reused quad keeps its earlier one unless the caller
  // resets it.
  hdr_metadata = metadata;
}

}  // namespace zell
