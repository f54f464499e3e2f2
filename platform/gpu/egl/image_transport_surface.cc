/*
 * Copies CPU-readable images into a window without going through GL. The caller sets a size,
 * schedules a pixmap, which is read into a byte buffer at once, and then presents, which copies
 * that buffer into the window if the two sizes agree. The buffer stays after a present, so
 * presenting again shows the same image.
 */
#include "gpu/egl/image_transport_surface.h"

#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "gpu/egl/native_window.h"
#include "kelvar/core/kv_image_info.h"

namespace gpu {
namespace {

// A window's presenter: the image scheduled as the primary plane, at the
// presenter's size, replaces what the window shows at each present.
class WindowPresenter : public gl::Presenter {
 public:
  explicit WindowPresenter(SurfaceHandle window) : window_(window) {}
  SurfaceHandle GetSurfaceHandle() const override { return window_; }
  bool Resize(const gfx::Size& size) override {
    // The size is kept even when it is empty and the answer is false; presents then show nothing
    // until a non-empty size is set.
    size_ = size;
    return !size.IsEmpty();
  }
  bool SchedulePrimaryPlane(const KvPixmap& pixels) override {
    const gfx::Size size(pixels.width(), pixels.height());
    if (size.IsEmpty())
      return false;
    // The window's rows: RGBA, premultiplied, top-down.
    const KvImageInfo info =
        KvImageInfo::Make(size.width(), size.height(), kRGBA_8888_KvColorType, kPremul_KvAlphaType);
    // Rows are tightly packed at four bytes a pixel: a 3x2 image takes 12 bytes a row and 24 in
    // all. Present relies on this when it passes width * 4 as the stride.
    std::vector<uint8_t> rows(info.minRowBytes() * static_cast<size_t>(size.height()));
    if (!pixels.readPixels(info, rows.data(), info.minRowBytes(), 0, 0))
      return false;
    // Replaced only after the read succeeded, so a failed schedule leaves the earlier plane and
    // its size in place.
    plane_ = std::move(rows);
    plane_size_ = size;
    return true;
  }
  void Present(PresentationCallback callback) override {
    // Nothing is shown without a plane of the presenter's size.
    const bool shown = !size_.IsEmpty() && plane_size_ == size_;
    if (shown) {
      if (scoped_refptr<NativeWindow> window = NativeWindow::FromHandle(window_))
        window->Present(size_, gfx::Rect(size_), plane_.data(), size_.width() * 4);
    }
    // Posted, so the callback runs after Present has returned and cannot re-enter it. The calling
    // thread needs a default task runner.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(callback), shown));
  }

 private:
  ~WindowPresenter() override = default;
  const SurfaceHandle window_;
  gfx::Size size_;
  std::vector<uint8_t> plane_;
  gfx::Size plane_size_;
};

}  // namespace

scoped_refptr<gl::Presenter> ImageTransportSurface::CreatePresenter(
    gl::GLDisplay* display,
    base::WeakPtr<ImageTransportSurfaceDelegate> delegate,
    SurfaceHandle surface_handle,
    const gl::GLSurfaceFormat& format) {
  return nullptr;
}

// static
scoped_refptr<gl::Presenter> ImageTransportSurface::CreateWindowPresenter(
    SurfaceHandle surface_handle) {
  if (surface_handle == kNullSurfaceHandle || !NativeWindow::FromHandle(surface_handle))
    return nullptr;
  return base::MakeRefCounted<WindowPresenter>(surface_handle);
}

}  // namespace gpu
