#ifndef GPU_GL_DC_RENDERER_LAYER_PARAMS_H_
#define GPU_GL_DC_RENDERER_LAYER_PARAMS_H_

#include <optional>

#include "base/memory/scoped_refptr.h"
#include "gfx/color_space.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/transform.h"
#include "gfx/hdr_metadata.h"
#include "gpu/gl/gl_image.h"

namespace ui {

// One DirectComposition layer of a frame, as the GL layer shows it: its
// content (up to two image planes, or a DirectComposition surface) and
// placement.
struct DCRendererLayerParams {
  static constexpr int kNumImages = 2;

  DCRendererLayerParams() = default;
  DCRendererLayerParams(const DCRendererLayerParams&) = default;
  DCRendererLayerParams& operator=(const DCRendererLayerParams&) = default;
  ~DCRendererLayerParams() = default;

  scoped_refptr<gl::GLImage> images[kNumImages];
  scoped_refptr<gl::DCOMPSurfaceProxy> dcomp_surface_proxy;
  int z_order = 1;
  gfx::Rect content_rect;
  gfx::Rect quad_rect;
  gfx::Transform transform;
  std::optional<gfx::Rect> clip_rect;
  gfx::HDRMetadata hdr_metadata;
  bool is_video_fullscreen_letterboxing = false;
};

}  // namespace ui

#endif  // GPU_GL_DC_RENDERER_LAYER_PARAMS_H_
