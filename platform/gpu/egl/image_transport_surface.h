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
  // Always null: a window of this platform presents through its GL surface
  // (CreateNativeGLSurface), so a display is never given a presenter here.
  static scoped_refptr<gl::Presenter> CreatePresenter(
      gl::GLDisplay* display,
      base::WeakPtr<ImageTransportSurfaceDelegate> delegate,
      SurfaceHandle surface_handle,
      const gl::GLSurfaceFormat& format);
  // A presenter for the window, for a dependency that hands one out: each
  // present replaces what the window shows by the image scheduled as its
  // primary plane. Null for a handle that names no window.
  static scoped_refptr<gl::Presenter> CreateWindowPresenter(SurfaceHandle surface_handle);
  // Null for a null window or display, or a handle that names no window.
  static scoped_refptr<gl::GLSurface> CreateNativeGLSurface(
      gl::GLDisplay* display,
      base::WeakPtr<ImageTransportSurfaceDelegate> delegate,
      SurfaceHandle surface_handle,
      const gl::GLSurfaceFormat& format);
};

}  // namespace gpu

#endif  // GPU_EGL_IMAGE_TRANSPORT_SURFACE_H_
