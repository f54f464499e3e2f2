// The GL surface of a window: a pbuffer of the window's size whose
// presented part is read back into the window.
#include "gpu/egl/image_transport_surface.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "gpu/egl/gl_api.h"
#include "gpu/egl/gl_init.h"
#include "gpu/egl/native_window.h"

namespace gpu {
namespace {

// A window's surface: a pbuffer of the window's size is its back buffer
// (framebuffer 0 while it is current); presenting reads the presented part
// back into the window. Used on the GPU thread that makes it current.
class WindowSurface : public gl::GLSurface {
 public:
  WindowSurface(gl::GLDisplay* display,
                SurfaceHandle handle,
                scoped_refptr<NativeWindow> window,
                const gl::GLSurfaceFormat& format)
      : display_(display), handle_(handle), window_(std::move(window)), format_(format) {}

  // A 1x1 back buffer until the first resize, so framebuffer 0 always
  // exists.
  bool Initialize() { return Resize(gfx::Size(1, 1)); }

  gl::GLDisplay* GetGLDisplay() const override { return display_; }
  void* GetHandle() const override { return pbuffer_; }
  gfx::Size GetSize() const override { return size_; }
  bool IsOffscreen() const override { return false; }
  const gl::GLSurfaceFormat& GetFormat() const override { return format_; }
  SurfaceHandle GetSurfaceHandle() const override { return handle_; }
  bool IsSurfaceless() const override { return false; }
  gpu::SurfaceOrigin GetOrigin() const override { return gpu::SurfaceOrigin::kBottomLeft; }
  bool SupportsPostSubBuffer() override { return true; }

  // A new back buffer of `size`; the context current on the old one moves
  // to it. The old contents are not kept (as a resized window's buffers).
  bool Resize(const gfx::Size& size) override {
    if (size.IsEmpty())
      return false;
    if (size == size_ && pbuffer_)
      return true;
    void* pbuffer = gl::init::CreatePbuffer(display_, size, format_);
    if (!pbuffer)
      return false;
    if (gl::init::IsCurrentPbuffer(pbuffer_) &&
        !gl::init::MoveCurrentContextTo(display_, pbuffer)) {
      gl::init::DestroyPbuffer(display_, pbuffer);
      return false;
    }
    gl::init::DestroyPbuffer(display_, pbuffer_);
    pbuffer_ = pbuffer;
    size_ = size;
    return true;
  }
  bool Resize(const gfx::Size& size,
              float scale_factor,
              const gfx::ColorSpace& color_space,
              bool has_alpha) override {
    return Resize(size);
  }

  gfx::SwapResult SwapBuffers(PresentationCallback callback, gl::FrameData data) override {
    return Present(gfx::Rect(size_), std::move(callback));
  }
  // (x, y) is the lower left corner, in GL's coordinates.
  gfx::SwapResult PostSubBuffer(int x,
                                int y,
                                int width,
                                int height,
                                PresentationCallback callback,
                                gl::FrameData data) override {
    gfx::Rect rect(x, y, width, height);
    rect.Intersect(gfx::Rect(size_));
    return Present(rect, std::move(callback));
  }

 private:
  ~WindowSurface() override {
    gl::init::DestroyPbuffer(display_, pbuffer_);
  }

  // `rect` is in GL's coordinates (bottom-up). Fails unless this surface is
  // the one current.
  gfx::SwapResult Present(const gfx::Rect& rect, PresentationCallback callback) {
    gfx::SwapResult result = gfx::SwapResult::FAILED;
    // A pbuffer has no front buffer to swap to: what framebuffer 0 holds is
    // read as it is.
    if (gl::init::IsCurrentPbuffer(pbuffer_)) {
      // Not zeroed: glReadPixels writes all of it.
      const size_t bytes = static_cast<size_t>(rect.size().GetArea()) * 4;
      std::unique_ptr<uint8_t[]> rows(new uint8_t[bytes]);
      GLint read_binding = 0;
      glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_binding);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      glPixelStorei(GL_PACK_ALIGNMENT, 4);
      if (bytes) {
        glReadPixels(rect.x(), rect.y(), rect.width(), rect.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                     rows.get());
      }
      glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_binding));
      if (glGetError() == GL_NO_ERROR) {
        // GL's rows run bottom-up; the window's top-down.
        const size_t stride = static_cast<size_t>(rect.width()) * 4;
        const gfx::Rect window_rect(rect.x(), size_.height() - rect.bottom(), rect.width(),
                                    rect.height());
        const uint8_t* last_row =
            bytes ? rows.get() + stride * static_cast<size_t>(rect.height() - 1) : nullptr;
        window_->Present(size_, window_rect, last_row, -static_cast<ptrdiff_t>(stride));
        result = gfx::SwapResult::ACK;
      }
    }
    const uint32_t flags = result == gfx::SwapResult::ACK
                               ? 0u
                               : static_cast<uint32_t>(gfx::PresentationFeedback::kFailure);
    if (callback) {
      base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
          FROM_HERE, base::BindOnce(std::move(callback),
                                    gfx::PresentationFeedback(base::TimeTicks::Now(),
                                                              base::TimeDelta(), flags)));
    }
    return result;
  }

  gl::GLDisplay* const display_;
  const SurfaceHandle handle_;
  const scoped_refptr<NativeWindow> window_;
  const gl::GLSurfaceFormat format_;
  void* pbuffer_ = nullptr;
  gfx::Size size_;
};

}  // namespace

scoped_refptr<gl::GLSurface> ImageTransportSurface::CreateNativeGLSurface(
    gl::GLDisplay* display,
    base::WeakPtr<ImageTransportSurfaceDelegate> delegate,
    SurfaceHandle surface_handle,
    const gl::GLSurfaceFormat& format) {
  if (!display || surface_handle == kNullSurfaceHandle)
    return nullptr;
  scoped_refptr<NativeWindow> window = NativeWindow::FromHandle(surface_handle);
  if (!window) {
    LOG(ERROR) << "No window for surface handle " << surface_handle;
    return nullptr;
  }
  auto surface =
      base::MakeRefCounted<WindowSurface>(display, surface_handle, std::move(window), format);
  if (!surface->Initialize())
    return nullptr;
  return surface;
}

}  // namespace gpu
