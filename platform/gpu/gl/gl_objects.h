#ifndef GPU_GL_GL_OBJECTS_H_
#define GPU_GL_GL_OBJECTS_H_

#include <string>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "gfx/geometry/size.h"
#include "gpu/surface_handle.h"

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

class GLSurface : public base::RefCountedThreadSafe<GLSurface> {
 public:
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

 protected:
  friend class base::RefCountedThreadSafe<GLSurface>;
  virtual ~GLSurface() = default;
};

class GLContext;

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
  // Shows what was scheduled; the callback runs when the frame is on screen.
  virtual void Present(PresentationCallback callback) = 0;

 protected:
  friend class base::RefCountedThreadSafe<Presenter>;
  virtual ~Presenter() = default;
};

}  // namespace gl

#endif  // GPU_GL_GL_OBJECTS_H_
