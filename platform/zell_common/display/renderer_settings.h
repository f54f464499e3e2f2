#ifndef ZELL_COMMON_DISPLAY_RENDERER_SETTINGS_H_
#define ZELL_COMMON_DISPLAY_RENDERER_SETTINGS_H_

#include <stdint.h>

namespace zell {

// How a display draws, fixed when the display is made.
struct RendererSettings {
  friend bool operator==(const RendererSettings&, const RendererSettings&) = default;

  // Throttle the display to the frame interval its clients ask for.
  bool apply_simple_frame_rate_throttling = false;
  // Quads may be drawn anti-aliased; |force_antialiasing| draws every quad
  // so, not only those at layer edges.
  bool allow_antialiasing = true;
  bool force_antialiasing = false;
  bool force_blending_with_shaders = false;
  // Textures at least this large (in either dimension) are sampled with
  // high precision; 0 for the renderer's own choice.
  int32_t highp_threshold_min = 0;
  // Swap only the damaged part of the frame.
  bool partial_swap_enabled = false;
  bool release_overlay_resources_after_gpu_query = false;
  // Clear the root pass's backing before drawing into it.
  bool should_clear_root_render_pass = true;
  // Draw each frame this many times, to slow compositing down (debugging).
  int32_t slow_down_compositing_scale_factor = 1;
  // Resize the root pass to the display size when a frame of another size
  // damages all of it.
  bool auto_resize_output_surface = true;
  // The output needs an alpha channel (transparent windows).
  bool requires_alpha_channel = false;

  // Pixel tests: no rounding of render-pass texture sizes.
  bool dont_round_texture_sizes_for_pixel_tests = false;
  // Draw every render pass into its own backing, never bypassing one whose
  // only quad could be drawn directly.
  bool disable_render_pass_bypassing = false;

  // Overdraw removal: at most this many rectangles in the occluding region;
  // a quad is split into at most |quad_fragment_limit| visible fragments,
  // and only when splitting saves more than |min_saved_split_area| pixels.
  int32_t occluder_complexity_limit = 10;
  int32_t quad_fragment_limit = 4;
  int32_t min_saved_split_area = 128 * 128;
};

// Debugging aids that the host can change while displays run; displays,
// output surfaces and overlay processors read them through a pointer.
struct DebugRendererSettings {
  friend bool operator==(const DebugRendererSettings&,
                         const DebugRendererSettings&) = default;

  bool tint_composited_content = false;
  bool tint_composited_content_modulate = false;
  bool show_overdraw_feedback = false;
  bool show_dc_layer_debug_borders = false;
  bool show_aggregated_damage = false;
};

}  // namespace zell

#endif  // ZELL_COMMON_DISPLAY_RENDERER_SETTINGS_H_
