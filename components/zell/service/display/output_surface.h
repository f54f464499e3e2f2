#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_OUTPUT_SURFACE_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_OUTPUT_SURFACE_H_

#include <stdint.h>

#include <memory>

#include "base/functional/callback.h"
#include "base/functional/callback_helpers.h"
#include "base/time/time.h"
#include "components/zell/service/display/pending_swap_params.h"
#include "components/zell/service/service_export.h"
#include "gfx/buffer_types.h"
#include "gfx/color_space.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "gfx/overlay_transform.h"
#include "gfx/swap_result.h"
#include "gpu/mailbox.h"
#include "gpu/shared_image_usage.h"
#include "gpu/surface_handle.h"
#include "kelvar/core/kv_color_type.h"
#include "kelvar/core/kv_m44.h"
#include "ui/gfx/wirram/delegated_ink.wirram.h"
#include "ui/latency/latency_info.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"

namespace zell {

class KelvarOutputSurface;
class OutputSurfaceClient;
class OutputSurfaceFrame;
class SoftwareOutputDevice;

// The destination of a display's frames: the renderer draws into it,
// reshapes it and swaps it; the display reads its capabilities. Concrete
// surfaces (the GPU output surface, the software output surface) derive from
// it and fill `capabilities_` while they are built. Display compositor
// thread only.
class ZELL_SERVICE_EXPORT OutputSurface {
 public:
  enum Type : uint8_t {
    kSoftware = 0,
    kOpenGL = 1,
    kVulkan = 2,
  };

  struct ZELL_SERVICE_EXPORT Capabilities {
    Capabilities();
    Capabilities(const Capabilities&);
    Capabilities& operator=(const Capabilities&);
    ~Capabilities();

    PendingSwapParams pending_swap_params{1};
    // How many buffers the surface presents from; the GPU output surface
    // tracks the damage of that many buffers.
    int32_t buffer_count = 2;
    // The root pass draws into the surface's default framebuffer.
    bool draws_to_default_framebuffer = true;
    gpu::SurfaceOrigin surface_origin = gpu::SurfaceOrigin::kBottomLeft;
    // The surface can present a sub-rectangle of its buffer.
    bool supports_partial_present = false;
    // The surface can be presented again without new content, so the
    // renderer may skip the root pass of an undamaged frame.
    bool supports_empty_swap = false;
    // The surface can show a viewport smaller than its buffers, so the
    // renderer may keep them larger while the window is resized.
    bool supports_oversized_surface = false;
    // The surface reports v-sync from the GPU.
    bool gpu_vsync_capable = false;
    bool supports_commit_overlay_planes = false;
    bool applies_display_transform = false;
    bool supports_surfaceless = false;
    bool supports_viewporter = false;
    // Presents through DirectComposition: layer overlays are possible, the
    // renderer sets the draw rectangle and scissors the root pass.
    bool dcomp_layers_capable = false;
    // Drawing and swapping are skipped (the display uses the null renderer).
    bool draw_skipped = false;
    // A swap changes only the damaged part of the buffer.
    bool swap_damage_only = true;
    // The renderer's target damage bounding rect is meaningful.
    bool target_damage_capable = false;
    bool buffer_content_preserved = false;
    bool device_reports_damage_area = false;
    // With `supports_partial_present`, the GPU output surface tracks the
    // damage of its own buffers.
    bool output_surface_tracks_damage = false;
    bool vulkan_secondary_command_buffer = false;
    // Largest render target (0 when unknown); given to the aggregator.
    int32_t max_render_target_size = 0;
    // The aggregator adds an extra pass for readback.
    bool needs_extra_readback_pass = false;
    // Two YUV hardware overlays can be used at once.
    bool two_yuv_overlays_capable = false;
    // The platform can draw delegated ink.
    bool platform_ink_capable = false;
    // The surface size follows the root sink's frames instead of the window.
    bool supports_override_platform_size = false;
    // The number of buffers can grow (EnsureMinNumberOfBuffers).
    bool supports_dynamic_buffer_count = false;
    // The renderer draws the root pass into a backing it allocates.
    bool renderer_allocates_root_backing = false;
    // The buffer queue then starts without buffers.
    bool buffers_allocated_on_demand = false;
    int32_t max_texture_size = 0;
    // The 2D library's colour type of each buffer format (unknown when the
    // surface cannot draw it).
    KvColorType color_type_by_format[static_cast<size_t>(gfx::BufferFormat::LAST) + 1] = {};
    // Largest width and height the renderer may enlarge the surface to;
    // only meaningful with `supports_oversized_surface`.
    int32_t max_surface_dimension = 0;
  };

  // What the renderer reshapes the surface to.
  struct ZELL_SERVICE_EXPORT ReshapeParams {
    friend bool operator==(const ReshapeParams&, const ReshapeParams&) = default;

    gfx::Size size;
    float device_scale_factor = 1.f;
    gfx::ColorSpace color_space;
    float sdr_white_level = 0.f;
    gfx::BufferFormat format = gfx::BufferFormat::RGBA_8888;
    KvAlphaType alpha_type = kPremul_KvAlphaType;
  };

  using UpdateVSyncParametersCallback =
      base::RepeatingCallback<void(base::TimeTicks timebase, base::TimeDelta interval)>;
  using GpuVSyncCallback =
      base::RepeatingCallback<void(base::TimeTicks timestamp, base::TimeDelta interval)>;

  // A GPU surface of `type`, with default capabilities.
  explicit OutputSurface(Type type);
  // A software surface owning `software_device` (type kSoftware).
  explicit OutputSurface(std::unique_ptr<SoftwareOutputDevice> software_device);
  OutputSurface(const OutputSurface&) = delete;
  OutputSurface& operator=(const OutputSurface&) = delete;
  virtual ~OutputSurface();

  // Stamps every record of `latency_info` with the response's swap start
  // (INPUT_EVENT_GPU_SWAP_BUFFER_COMPONENT) and swap end
  // (INPUT_EVENT_LATENCY_FRAME_SWAP_COMPONENT), for surfaces that report
  // completed swaps.
  static void UpdateLatencyInfoOnSwap(const gfx::SwapResponse& response,
                                      std::vector<ui::LatencyInfo>* latency_info);

  const Capabilities& capabilities() const { return capabilities_; }
  Type type() const { return type_; }
  // The owned device of a software surface; null for GPU surfaces.
  SoftwareOutputDevice* software_device() const { return software_device_.get(); }

  const KvM44& color_matrix() const { return color_matrix_; }
  void set_color_matrix(const KvM44& color_matrix) { color_matrix_ = color_matrix; }

  virtual KelvarOutputSurface* AsKelvarOutputSurface();
  virtual gpu::SurfaceHandle GetSurfaceHandle() const;
  virtual void BindToClient(OutputSurfaceClient* client) = 0;
  virtual void EnsureBackbuffer() = 0;
  virtual void DiscardBackbuffer() = 0;
  virtual void SetDrawRectangle(const gfx::Rect& draw_rectangle);
  virtual void SetEnableDCLayers(bool enabled);
  virtual bool IsDisplayedAsOverlayPlane() const = 0;
  virtual gpu::Mailbox GetOverlayMailbox() const;
  virtual void Reshape(const ReshapeParams& params) = 0;
  virtual void SwapBuffers(OutputSurfaceFrame frame) = 0;
  // What the buffer about to be drawn lacks from earlier frames.
  virtual gfx::Rect GetCurrentFramebufferDamage() const;
  virtual void SetUpdateVSyncParametersCallback(UpdateVSyncParametersCallback callback) = 0;
  virtual void SetGpuVSyncCallback(GpuVSyncCallback callback);
  virtual void SetGpuVSyncEnabled(bool enabled);
  virtual void SetDisplayTransformHint(gfx::OverlayTransform transform) = 0;
  virtual gfx::OverlayTransform GetDisplayTransform() = 0;
  virtual base::ScopedClosureRunner GetCacheBackBufferCb();
  virtual void SetNeedsSwapSizeNotifications(bool needs_swap_size_notifications);
  virtual void SetNeedsMeasureNextDrawLatency();
  virtual void SetFrameRate(float frame_rate);
  virtual void InitDelegatedInkPointRendererReceiver(
      wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer> pending_receiver);

 protected:
  Capabilities capabilities_;

 private:
  const Type type_;
  std::unique_ptr<SoftwareOutputDevice> software_device_;
  KvM44 color_matrix_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_OUTPUT_SURFACE_H_
