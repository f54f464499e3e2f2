#ifndef GPU_GL_GL_OBJECTS_H_
#define GPU_GL_GL_OBJECTS_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "gfx/delegated_ink_metadata.h"
#include "gfx/delegated_ink_point.h"
#include "gfx/color_space.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "gfx/presentation_feedback.h"
#include "gfx/swap_result.h"
#include "gpu/shared_image_usage.h"
#include "gpu/surface_handle.h"
#include "kelvar/core/kv_pixmap.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/gpu/gl/zkx_gl_interface.h"

namespace gl {

// The GL layer's objects, as the GPU service and the output surface see
// them. The EGL layer (gpu/egl/gl_init.h) makes the real ones.

// One display per process; never destroyed.
class GLDisplay {
 public:
  virtual ~GLDisplay() = default;
  virtual void* GetHandle() const = 0;
};

// Colour and depth layout of a surface.
struct GLSurfaceFormat {
  int red_bits = 8;
  int green_bits = 8;
  int blue_bits = 8;
  int alpha_bits = 8;
  int depth_bits = 0;
  int stencil_bits = 0;
};

class GLContext;

// What a swap carries of its frame for the surface.
struct FrameData {
  int64_t seq = -1;
};

class GLSurface : public base::RefCountedThreadSafe<GLSurface> {
 public:
  using SwapCompletionCallback = base::OnceCallback<void(gfx::SwapCompletionResult)>;
  using PresentationCallback = base::OnceCallback<void(const gfx::PresentationFeedback&)>;

  virtual GLDisplay* GetGLDisplay() const = 0;
  // The EGL surface, or null for a surfaceless one (drawn into framebuffer
  // objects).
  virtual void* GetHandle() const = 0;
  virtual gfx::Size GetSize() const = 0;
  virtual bool IsOffscreen() const = 0;
  virtual const GLSurfaceFormat& GetFormat() const = 0;
  // The window the surface stands for; null for offscreen surfaces.
  virtual gpu::SurfaceHandle GetSurfaceHandle() const = 0;
  virtual bool Resize(const gfx::Size& size) = 0;

  // Presenting. The defaults are those of a surface that shows nothing: a
  // window's surface (gpu/egl/image_transport_surface.h) overrides them.
  virtual bool Resize(const gfx::Size& size,
                      float scale_factor,
                      const gfx::ColorSpace& color_space,
                      bool has_alpha) {
    return Resize(size);
  }
  // Drawn into framebuffer objects only: framebuffer 0 is not this surface.
  virtual bool IsSurfaceless() const { return GetHandle() == nullptr; }
  virtual gpu::SurfaceOrigin GetOrigin() const { return gpu::SurfaceOrigin::kBottomLeft; }
  virtual int GetBufferCount() const { return 2; }
  virtual bool SupportsAsyncSwap() { return false; }
  virtual bool SupportsPostSubBuffer() { return false; }
  virtual bool SupportsCommitOverlayPlanes() { return false; }
  virtual bool SupportsGpuVSync() const { return false; }
  virtual bool SupportsDCLayers() const { return false; }
  // The optional feature the GL device switches on when offered: swap time
  // stamps.
  virtual bool SupportsSwapTimestamps() const { return false; }
  virtual void SetEnableSwapTimestamps() {}
  virtual gfx::SwapResult SwapBuffers(PresentationCallback callback, FrameData data) {
    return gfx::SwapResult::FAILED;
  }
  virtual gfx::SwapResult PostSubBuffer(int x,
                                        int y,
                                        int width,
                                        int height,
                                        PresentationCallback callback,
                                        FrameData data) {
    return gfx::SwapResult::FAILED;
  }
  virtual gfx::SwapResult CommitOverlayPlanes(PresentationCallback callback, FrameData data) {
    return gfx::SwapResult::FAILED;
  }
  // The asynchronous forms complete through `completion` later, on the
  // calling thread; only surfaces that support them are asked.
  virtual void SwapBuffersAsync(SwapCompletionCallback completion,
                                PresentationCallback callback,
                                FrameData data) {
    std::move(completion).Run(gfx::SwapCompletionResult(SwapBuffers(std::move(callback), data)));
  }
  virtual void PostSubBufferAsync(int x,
                                  int y,
                                  int width,
                                  int height,
                                  SwapCompletionCallback completion,
                                  PresentationCallback callback,
                                  FrameData data) {
    std::move(completion).Run(gfx::SwapCompletionResult(
        PostSubBuffer(x, y, width, height, std::move(callback), data)));
  }
  virtual void CommitOverlayPlanesAsync(SwapCompletionCallback completion,
                                        PresentationCallback callback,
                                        FrameData data) {
    std::move(completion).Run(
        gfx::SwapCompletionResult(CommitOverlayPlanes(std::move(callback), data)));
  }
  virtual bool SetBackbufferAllocation(bool allocated) { return true; }
  // The framebuffer object that draws into this surface now.
  virtual unsigned GetBackingFramebufferObject() { return 0; }
  virtual bool SetDrawRectangle(const gfx::Rect& rect) { return false; }
  virtual bool SetEnableDCLayers(bool enable) { return false; }
  virtual void SetFrameRate(float frame_rate) {}
  virtual void PreserveChildSurfaceControls() {}
  // `context` was made current on this surface or without one.
  virtual void OnMakeCurrent(GLContext* context) {}
  // Delegated ink: where the trail of the next presented frame starts, and
  // the points the browser predicts after it. A surface that draws ink
  // draws the trail over the frame it presents; others drop both.
  virtual void SetDelegatedInkTrailStartPoint(std::unique_ptr<gfx::DelegatedInkMetadata> metadata) {}
  virtual void StoreDelegatedInkPoint(const gfx::DelegatedInkPoint& point) {}
  virtual void ResetDelegatedInkPrediction() {}
  // The data of the frame about to be presented, before its swap (which
  // carries it too).
  virtual void SetFrameData(FrameData data) {}

 protected:
  friend class base::RefCountedThreadSafe<GLSurface>;
  virtual ~GLSurface() = default;
};

// Contexts made in one share group share their objects.
class GLShareGroup : public base::RefCountedThreadSafe<GLShareGroup> {
 public:
  GLShareGroup() = default;
  // A context of the group to share with; set by the first context made in it.
  GLContext* shared_context() const { return shared_context_; }
  void set_shared_context(GLContext* context) { shared_context_ = context; }

 private:
  friend class base::RefCountedThreadSafe<GLShareGroup>;
  ~GLShareGroup() = default;
  GLContext* shared_context_ = nullptr;
};

enum class ContextPriority { kLow, kMedium, kHigh };

struct GLContextAttribs {
  int client_major_es_version = 3;
  int client_minor_es_version = 0;
  bool bind_generates_resource = true;
  bool webgl_compatibility_context = false;
  bool global_texture_share_group = true;
  bool global_semaphore_share_group = true;
  bool can_skip_validation = false;
  bool lose_context_on_out_of_memory = false;
  int angle_context_virtualization_group_number = 0;
  ContextPriority context_priority = ContextPriority::kMedium;
};

class GLContext : public base::RefCountedThreadSafe<GLContext> {
 public:
  // Makes the context current on this thread with `surface`; false when it
  // cannot be.
  virtual bool MakeCurrent(GLSurface* surface) = 0;
  virtual void ReleaseCurrent(GLSurface* surface) = 0;
  virtual bool IsCurrent(GLSurface* surface) const = 0;
  virtual void* GetHandle() const = 0;
  // The driver's strings; empty unless the context is current.
  virtual std::string GetGLVendor() const = 0;
  virtual std::string GetGLRenderer() const = 0;
  virtual std::string GetGLVersion() const = 0;
  virtual std::string GetGLExtensions() const = 0;
  // The 2D library's interface to this context's GL functions (for the
  // callers that draw GL themselves); null when there are none. Call with
  // the context current.
  virtual kv_sp<ZkxGLInterface> CreateZkxGLInterface() const { return nullptr; }
  GLShareGroup* share_group() const { return share_group_.get(); }

 protected:
  explicit GLContext(scoped_refptr<GLShareGroup> share_group)
      : share_group_(std::move(share_group)) {}
  friend class base::RefCountedThreadSafe<GLContext>;
  virtual ~GLContext() {
    if (share_group_ && share_group_->shared_context() == this)
      share_group_->set_shared_context(nullptr);
  }

 private:
  const scoped_refptr<GLShareGroup> share_group_;
};

// Presents images scheduled as overlay planes of a window.
class Presenter : public base::RefCountedThreadSafe<Presenter> {
 public:
  using PresentationCallback = base::OnceCallback<void(bool success)>;
  virtual gpu::SurfaceHandle GetSurfaceHandle() const = 0;
  virtual bool Resize(const gfx::Size& size) = 0;
  // The image the next Present shows as the window's primary plane (its
  // pixels, premultiplied, are copied now); false when the presenter
  // cannot show it.
  virtual bool SchedulePrimaryPlane(const KvPixmap& pixels) { return false; }
  // Shows what was scheduled; the callback runs when the frame is on screen.
  virtual void Present(PresentationCallback callback) = 0;
  virtual void SetFrameRate(float frame_rate) {}
  virtual void PreserveChildSurfaceControls() {}
  virtual void OnMakeCurrent(GLContext* context) {}
  // Delegated ink, as for GLSurface.
  virtual void SetDelegatedInkTrailStartPoint(std::unique_ptr<gfx::DelegatedInkMetadata> metadata) {}
  virtual void StoreDelegatedInkPoint(const gfx::DelegatedInkPoint& point) {}
  virtual void ResetDelegatedInkPrediction() {}
  // The data of the frame the next Present shows.
  virtual void SetFrameData(FrameData data) {}

 protected:
  friend class base::RefCountedThreadSafe<Presenter>;
  virtual ~Presenter() = default;
};

}  // namespace gl

#endif  // GPU_GL_GL_OBJECTS_H_
