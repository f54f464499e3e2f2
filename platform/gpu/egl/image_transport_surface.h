#ifndef GPU_EGL_IMAGE_TRANSPORT_SURFACE_H_
#define GPU_EGL_IMAGE_TRANSPORT_SURFACE_H_

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "gpu/gl/gl_objects.h"
#include "gpu/surface_handle.h"

namespace gpu {

// What a window's GL surface or presenter reports to.
class ImageTransportSurfaceDelegate {
 public:
  virtual void AddChildWindowToBrowser(SurfaceHandle child_window) = 0;
  virtual base::TimeDelta GetGpuBlockedTimeSinceLastSwap() = 0;

 protected:
  virtual ~ImageTransportSurfaceDelegate() = default;
};

// Surfaces and presenters for a window. There is no window system here: a
// surface handle names a NativeWindow (gpu/egl/native_window.h), and its GL
// surface draws into a pbuffer of the window's size that presenting copies
// into the window (all of it, or a sub-buffer). A presenter completes each
// presentation on the thread that asks for it.
class ImageTransportSurface {
 public:
  // Null for a null window or display; the GL surface also for a handle
  // that names no window.
  static scoped_refptr<gl::Presenter> CreatePresenter(
      gl::GLDisplay* display,
      base::WeakPtr<ImageTransportSurfaceDelegate> delegate,
      SurfaceHandle surface_handle,
      const gl::GLSurfaceFormat& format);
  static scoped_refptr<gl::GLSurface> CreateNativeGLSurface(
      gl::GLDisplay* display,
      base::WeakPtr<ImageTransportSurfaceDelegate> delegate,
      SurfaceHandle surface_handle,
      const gl::GLSurfaceFormat& format);
};

}  // namespace gpu

#endif  // GPU_EGL_IMAGE_TRANSPORT_SURFACE_H_
