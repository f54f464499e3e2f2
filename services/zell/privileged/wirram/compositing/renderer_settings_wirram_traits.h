/*
 * Carries two groups of renderer settings, the regular and the debug ones, between their C++
 * structs and their message form. On the sending side the accessors are called to fill the message
 * from a const struct; on the receiving side Read copies the values from the data view into the
 * caller's struct. The two directions have to name the same fields, since a setting missing from
 * Read would keep whatever the output already held.
 */
#ifndef SERVICES_ZELL_PRIVILEGED_WIRRAM_COMPOSITING_RENDERER_SETTINGS_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PRIVILEGED_WIRRAM_COMPOSITING_RENDERER_SETTINGS_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "services/zell/privileged/wirram/compositing/renderer_settings.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "zell_common/display/renderer_settings.h"

namespace wirra {

// Field by field; nothing is refused.
template <>
struct StructTraits<zell::wirram::RendererSettingsDataView, zell::RendererSettings> {
  using S = zell::RendererSettings;
  static bool apply_simple_frame_rate_throttling(const S& s) {
    return s.apply_simple_frame_rate_throttling;
  }
  static bool allow_antialiasing(const S& s) { return s.allow_antialiasing; }
  static bool force_antialiasing(const S& s) { return s.force_antialiasing; }
  static bool force_blending_with_shaders(const S& s) { return s.force_blending_with_shaders; }
  // Sent as a signed 32-bit number without a range check, so the receiver gets exactly what the
  // sender had.
  static int32_t highp_threshold_min(const S& s) { return s.highp_threshold_min; }
  static bool partial_swap_enabled(const S& s) { return s.partial_swap_enabled; }
  static bool release_overlay_resources_after_gpu_query(const S& s) {
    return s.release_overlay_resources_after_gpu_query;
  }
  static bool should_clear_root_render_pass(const S& s) {
    return s.should_clear_root_render_pass;
  }
  static int32_t slow_down_compositing_scale_factor(const S& s) {
    return s.slow_down_compositing_scale_factor;
  }
  static bool auto_resize_output_surface(const S& s) { return s.auto_resize_output_surface; }
  static bool requires_alpha_channel(const S& s) { return s.requires_alpha_channel; }

  // Assigns the eleven fields that the accessors above send, so none of them keeps an earlier
  // value of the output. A field added to the struct needs a line here too; leaving it out causes
  // no failure, because the result doesn't depend on it.
  static bool Read(zell::wirram::RendererSettingsDataView data, S* out) {
    out->apply_simple_frame_rate_throttling = data.apply_simple_frame_rate_throttling();
    out->allow_antialiasing = data.allow_antialiasing();
    out->force_antialiasing = data.force_antialiasing();
    out->force_blending_with_shaders = data.force_blending_with_shaders();
    out->highp_threshold_min = data.highp_threshold_min();
    out->partial_swap_enabled = data.partial_swap_enabled();
    out->release_overlay_resources_after_gpu_query =
        data.release_overlay_resources_after_gpu_query();
    out->should_clear_root_render_pass = data.should_clear_root_render_pass();
    // Copied as it stands: zero or a negative number is passed on to the code that uses the
    // setting.
    out->slow_down_compositing_scale_factor = data.slow_down_compositing_scale_factor();
    out->auto_resize_output_surface = data.auto_resize_output_surface();
    out->requires_alpha_channel = data.requires_alpha_channel();
    // Returning false would make the whole message be refused; with plain booleans and integers
    // there is no value to turn down.
    return true;
  }
};

// Works the same way for the debug switches, which are five booleans in a struct of their own.
template <>
struct StructTraits<zell::wirram::DebugRendererSettingsDataView, zell::DebugRendererSettings> {
  using S = zell::DebugRendererSettings;
  static bool tint_composited_content(const S& s) { return s.tint_composited_content; }
  static bool tint_composited_content_modulate(const S& s) {
    return s.tint_composited_content_modulate;
  }
  static bool show_overdraw_feedback(const S& s) { return s.show_overdraw_feedback; }
  static bool show_dc_layer_debug_borders(const S& s) { return s.show_dc_layer_debug_borders; }
  static bool show_aggregated_damage(const S& s) { return s.show_aggregated_damage; }

  // Overwrites the five switches and succeeds for any combination of them; no switch is checked
  // against another.
  static bool Read(zell::wirram::DebugRendererSettingsDataView data, S* out) {
    out->tint_composited_content = data.tint_composited_content();
    out->tint_composited_content_modulate = data.tint_composited_content_modulate();
    out->show_overdraw_feedback = data.show_overdraw_feedback();
    out->show_dc_layer_debug_borders = data.show_dc_layer_debug_borders();
    out->show_aggregated_damage = data.show_aggregated_damage();
    return true;
  }
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PRIVILEGED_WIRRAM_COMPOSITING_RENDERER_SETTINGS_WIRRAM_TRAITS_H_
