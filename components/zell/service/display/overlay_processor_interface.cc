/*
 * Chooses the overlay processor for a display, describes the output surface as a plane, records
 * damage histograms and supplies the defaults and the stub's answers. The factory returns the
 * DirectComposition processor only if the surface and its capabilities allow it; otherwise callers
 * get a stub that they can drive through the same interface without testing for null. The plane
 * and histogram helpers are static and need no processor.
 */
#include "components/zell/service/display/overlay_processor_interface.h"

#include <algorithm>

#include "base/metrics/histogram.h"
#include "base/metrics/histogram_macros.h"
#include "components/zell/service/display/dc_layer_overlay_processor.h"
#include "components/zell/service/display/overlay_processor_windows.h"

namespace zell {

OverlayProcessorInterface::OutputSurfaceOverlayPlane::OutputSurfaceOverlayPlane() = default;
OverlayProcessorInterface::OutputSurfaceOverlayPlane::OutputSurfaceOverlayPlane(
    const OutputSurfaceOverlayPlane&) = default;
OverlayProcessorInterface::OutputSurfaceOverlayPlane&
OverlayProcessorInterface::OutputSurfaceOverlayPlane::operator=(const OutputSurfaceOverlayPlane&) =
    default;
OverlayProcessorInterface::OutputSurfaceOverlayPlane::~OutputSurfaceOverlayPlane() = default;

// static
std::unique_ptr<OverlayProcessorInterface> OverlayProcessorInterface::CreateOverlayProcessor(
    OutputSurface* output_surface,
    gpu::SurfaceHandle surface_handle,
    const OutputSurface::Capabilities& capabilities,
    DisplayCompositorMemoryAndTaskController* display_controller,
    gpu::SharedImageInterface* shared_image_interface,
    const RendererSettings& renderer_settings,
    const DebugRendererSettings* debug_settings) {
  // Both conditions are needed: without a surface handle the stub is used even if the device can
  // do layers. The new processor keeps output_surface as a raw pointer, so the surface has to
  // outlive it.
  if (surface_handle != gpu::kNullSurfaceHandle && capabilities.dcomp_layers_capable) {
    return std::make_unique<OverlayProcessorWin>(
        output_surface,
        std::make_unique<DCLayerOverlayProcessor>(
            debug_settings, capabilities.two_yuv_overlays_capable ? 2 : 1, false));
  }
  return std::make_unique<OverlayProcessorStub>();
}

// static
OverlayProcessorInterface::OutputSurfaceOverlayPlane
OverlayProcessorInterface::ProcessOutputSurfaceAsOverlay(const gfx::Size& viewport_size,
                                                         const gfx::Size& primary_plane_size,
                                                         gfx::BufferFormat buffer_format,
                                                         const gfx::ColorSpace& color_space,
                                                         bool has_alpha,
                                                         float opacity,
                                                         const gpu::Mailbox& mailbox) {
  OutputSurfaceOverlayPlane plane;
  plane.transform = gfx::OVERLAY_TRANSFORM_NONE;
  // Negative viewport extents are clamped to 0, so the rect is empty and never inverted.
  plane.display_rect = gfx::RectF(0, 0, std::max(0, viewport_size.width()),
                                  std::max(0, viewport_size.height()));
  // SizeF turns extents at or below 2^-20 (and NaN, for an empty plane)
  // into 0.
  const auto ratio = [](int viewport, int plane) {
    // Inside the lambda, plane is the integer extent and hides the struct of that name. A viewport
    // of 960 on a plane of 1024 gives 0.9375, the part of the buffer on show; a plane extent of 0
    // gives 0 where the division would give infinity or NaN.
    return plane > 0 ? static_cast<float>(viewport) / static_cast<float>(plane) : 0.0f;
  };
  plane.uv_rect = gfx::RectF(0, 0, ratio(viewport_size.width(), primary_plane_size.width()),
                             ratio(viewport_size.height(), primary_plane_size.height()));
  plane.resource_size = primary_plane_size;
  plane.format = buffer_format;
  plane.color_space = color_space;
  plane.enable_blending = has_alpha;
  plane.opacity = opacity;
  plane.mailbox = mailbox;
  // Replaces the struct's default of kNone. Rounded corners and damage_rect are not set here and
  // keep their defaults.
  plane.priority_hint = gfx::OverlayPriorityHint::kRegular;
  return plane;
}

// static
void OverlayProcessorInterface::RecordOverlayDamageRectHistograms(
    bool is_overlay,
    bool has_occluding_surface_damage,
    bool zero_damage_rect) {
  if (is_overlay) {
    // The flag is inverted, so the true bucket counts frames in which damage remains.
    UMA_HISTOGRAM_BOOLEAN("Zell.DisplayCompositor.RootDamageRect.Overlay", !zero_damage_rect);
    return;
  }
  // Gives 0 for no damage, 1 for damage without an occluding part and 3 for damage with one. With
  // no damage the occluding flag is ignored.
  const int sample = zero_damage_rect ? 0 : 1 + 2 * (has_occluding_surface_damage ? 1 : 0);
  // The histogram is looked up by name, so the range and bucket count must stay the same for this
  // name. The largest sample, 3, lies below the maximum of 4 and stays out of the overflow bucket.
  base::LinearHistogram::FactoryGet("Zell.DisplayCompositor.RootDamageRect.Underlay", 1, 4, 5,
                                    base::HistogramBase::kUmaTargetedHistogramFlag)
      ->Add(sample);
}

bool OverlayProcessorInterface::DisableSplittingQuads() const {
  return false;
}

gfx::CALayerResult OverlayProcessorInterface::GetCALayerErrorCode() const {
  return gfx::kCALayerSuccess;
}

bool OverlayProcessorStub::IsOverlaySupported() const {
  return false;
}

gfx::Rect OverlayProcessorStub::GetPreviousFrameOverlaysBoundingRect() const {
  return gfx::Rect();
}

gfx::Rect OverlayProcessorStub::GetAndResetOverlayDamage() {
  return gfx::Rect();
}

bool OverlayProcessorStub::NeedsSurfaceDamageRectList() const {
  return false;
}

gfx::CALayerResult OverlayProcessorStub::GetCALayerErrorCode() const {
  // Differs from the base class's success value, so a caller can tell that overlays are off from
  // an attempt that worked.
  return gfx::kCALayerFailedOverlayDisabled;
}

}  // namespace zell
