#include "gpu/egl/image_transport_surface.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"

namespace gpu {
namespace {

class WindowPresenter : public gl::Presenter {
 public:
  explicit WindowPresenter(SurfaceHandle window) : window_(window) {}
  SurfaceHandle GetSurfaceHandle() const override { return window_; }
  bool Resize(const gfx::Size& size) override {
    size_ = size;
    return !size.IsEmpty();
  }
  void Present(PresentationCallback callback) override {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(callback), !size_.IsEmpty()));
  }

 private:
  ~WindowPresenter() override = default;
  const SurfaceHandle window_;
  gfx::Size size_;
};

class WindowSurface : public gl::GLSurface {
 public:
  WindowSurface(gl::GLDisplay* display, SurfaceHandle window, const gl::GLSurfaceFormat& format)
      : display_(display), window_(window), format_(format) {}
  gl::GLDisplay* GetGLDisplay() const override { return display_; }
  void* GetHandle() const override { return nullptr; }
  gfx::Size GetSize() const override { return size_; }
  bool IsOffscreen() const override { return false; }
  const gl::GLSurfaceFormat& GetFormat() const override { return format_; }
  SurfaceHandle GetSurfaceHandle() const override { return window_; }
  bool Resize(const gfx::Size& size) override {
    size_ = size;
    return true;
  }

 private:
  ~WindowSurface() override = default;
  gl::GLDisplay* const display_;
  const SurfaceHandle window_;
  const gl::GLSurfaceFormat format_;
  gfx::Size size_;
};

}  // namespace

scoped_refptr<gl::Presenter> ImageTransportSurface::CreatePresenter(
    gl::GLDisplay* display,
    base::WeakPtr<ImageTransportSurfaceDelegate> delegate,
    SurfaceHandle surface_handle,
    const gl::GLSurfaceFormat& format) {
  if (!display || surface_handle == kNullSurfaceHandle)
    return nullptr;
  return base::MakeRefCounted<WindowPresenter>(surface_handle);
}

scoped_refptr<gl::GLSurface> ImageTransportSurface::CreateNativeGLSurface(
    gl::GLDisplay* display,
    base::WeakPtr<ImageTransportSurfaceDelegate> delegate,
    SurfaceHandle surface_handle,
    const gl::GLSurfaceFormat& format) {
  if (!display || surface_handle == kNullSurfaceHandle)
    return nullptr;
  return base::MakeRefCounted<WindowSurface>(display, surface_handle, format);
}

}  // namespace gpu
