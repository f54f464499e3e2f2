#ifndef GPU_GL_DIRECT_COMPOSITION_SURFACE_H_
#define GPU_GL_DIRECT_COMPOSITION_SURFACE_H_

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "base/synchronization/lock.h"
#include "gfx/geometry/rect.h"
#include "gfx/presentation_feedback.h"
#include "gfx/swap_result.h"
#include "gpu/gl/dc_renderer_layer_params.h"
#include "gpu/gl/gl_objects.h"
#include "kelvar/core/kv_bitmap.h"

namespace gl {

// Buffers of a DirectComposition root surface.
int DirectCompositionRootSurfaceBufferCount();

// A window surface that DirectComposition composes: a root surface the 2D
// library draws into, and layers scheduled in front of or behind it for
// each frame. Windows only; the stand-in below keeps everything in memory.
class DCLayerSurface : public GLSurface {
 public:
  // Besides GLSurface's SupportsDCLayers, GetBufferCount,
  // GetBackingFramebufferObject (the framebuffer the root surface is drawn
  // through; in process the texture store of the root's pixels, 0 before
  // the first Resize), SetDrawRectangle, SetEnableDCLayers and
  // PostSubBuffer (shows a rectangle of the root with the scheduled layers).
  virtual bool SupportsDelegatedInk() const = 0;
  virtual void SetGpuVSyncEnabled(bool enable) = 0;
  // A layer of the next frame.
  virtual bool ScheduleDCLayer(std::unique_ptr<ui::DCRendererLayerParams> params) = 0;
};

// The surface as a DirectComposition one; null for other surfaces.
DCLayerSurface* AsDCLayerSurface(GLSurface* surface);

// The in-memory DirectComposition surface: the root is an RGBA pixel store
// registered as a texture of the 2D library (its id is the framebuffer
// object), and a present copies the posted rectangle of the root into
// what the window shows and keeps the frame's layers in schedule order.
// Scripted answers for tests; thread-safe.
class DirectCompositionSurface : public DCLayerSurface {
 public:
  explicit DirectCompositionSurface(gpu::SurfaceHandle window);

  // GLSurface:
  GLDisplay* GetGLDisplay() const override;
  void* GetHandle() const override;
  gfx::Size GetSize() const override;
  bool IsOffscreen() const override;
  const GLSurfaceFormat& GetFormat() const override;
  gpu::SurfaceHandle GetSurfaceHandle() const override;
  // Makes a new, transparent root of `size` (empty sizes and sides above
  // 16384 fail, as does a scripted failure); a failure keeps the old root.
  bool Resize(const gfx::Size& size) override;

  // DCLayerSurface:
  bool SupportsDCLayers() const override;
  bool SupportsDelegatedInk() const override;
  int GetBufferCount() const override;
  unsigned GetBackingFramebufferObject() override;
  bool SetDrawRectangle(const gfx::Rect& rect) override;
  bool SetEnableDCLayers(bool enable) override;
  void SetGpuVSyncEnabled(bool enable) override;
  // False (and nothing kept) when layers are not supported.
  bool ScheduleDCLayer(std::unique_ptr<ui::DCRendererLayerParams> params) override;
  gfx::SwapResult PostSubBuffer(int x, int y, int width, int height,
                                PresentationCallback callback, FrameData data) override;
  // The trail is drawn over the next presented frame only: from the
  // metadata's point through the stored points that came after it, as wide
  // as its diameter, in its colour, inside its presentation area.
  void SetDelegatedInkTrailStartPoint(std::unique_ptr<gfx::DelegatedInkMetadata> metadata) override;
  // The newest points are kept, at most kMaxInkPoints.
  void StoreDelegatedInkPoint(const gfx::DelegatedInkPoint& point) override;
  void ResetDelegatedInkPrediction() override {}

  static constexpr size_t kMaxInkPoints = 128;

  // Scripting.
  void set_resize_fails(bool fails);
  void set_present_result(gfx::SwapResult result);
  void set_supports_dc_layers(bool supports);
  void set_supports_delegated_ink(bool supports);

  // What the window shows: the root's pixels as presented, and the layers
  // of the last present.
  KvBitmap presented_root() const;
  std::vector<ui::DCRendererLayerParams> presented_layers() const;
  int present_count() const;
  gfx::Rect last_draw_rectangle() const;
  bool dc_layers_enabled() const;

 private:
  ~DirectCompositionSurface() override;
  // Shows what was presented, with the frame's ink trail drawn over it.
  void ShowWithInkTrailLocked();

  const gpu::SurfaceHandle window_;
  const GLSurfaceFormat format_;
  mutable base::Lock lock_;
  KvBitmap root_;
  uint32_t root_id_ = 0;
  // What the presents copied of the root; what the window shows is that
  // with the frame's ink trail over it.
  KvBitmap presented_;
  KvBitmap shown_;
  std::unique_ptr<gfx::DelegatedInkMetadata> ink_metadata_;
  std::map<base::TimeTicks, gfx::PointF> ink_points_;
  bool supports_delegated_ink_ = false;
  std::vector<std::unique_ptr<ui::DCRendererLayerParams>> pending_layers_;
  std::vector<ui::DCRendererLayerParams> presented_layers_;
  int present_count_ = 0;
  gfx::Rect draw_rectangle_;
  bool dc_layers_enabled_ = false;
  bool supports_dc_layers_ = true;
  bool resize_fails_ = false;
  gfx::SwapResult present_result_ = gfx::SwapResult::ACK;
};

}  // namespace gl

#endif  // GPU_GL_DIRECT_COMPOSITION_SURFACE_H_
