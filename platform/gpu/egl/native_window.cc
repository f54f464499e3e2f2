/*
 * Keeps a process-wide table from handles to windows, and in each window a CPU copy of the pixels
 * last presented. One lock guards the table and another each window's pixels, size and counters;
 * no method here holds both. Lookups hand out references, so a window taken from the table stays
 * usable by whoever still holds it.
 */
#include "gpu/egl/native_window.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "base/check.h"
#include "base/no_destructor.h"

namespace gpu {
namespace {

struct Windows {
  base::Lock lock;
  // Handles start high, so that no small value a caller makes up names one.
  SurfaceHandle next = 0x5700'0000;
  std::map<SurfaceHandle, scoped_refptr<NativeWindow>> by_handle;
};

Windows& GetWindows() {
  // Never destroyed, so late callers during process exit still find the table.
  static base::NoDestructor<Windows> windows;
  return *windows;
}

}  // namespace

// static
SurfaceHandle NativeWindow::Create() {
  Windows& windows = GetWindows();
  base::AutoLock hold(windows.lock);
  const SurfaceHandle handle = windows.next++;
  // The constructor is private, so the object is made here in a member and then wrapped.
  windows.by_handle.emplace(handle, base::WrapRefCounted(new NativeWindow()));
  return handle;
}

// static
scoped_refptr<NativeWindow> NativeWindow::FromHandle(SurfaceHandle handle) {
  Windows& windows = GetWindows();
  base::AutoLock hold(windows.lock);
  auto it = windows.by_handle.find(handle);
  return it == windows.by_handle.end() ? nullptr : it->second;
}

// static
void NativeWindow::Destroy(SurfaceHandle handle) {
  // Declared before the lock so that it is released after it: if this is the last reference, the
  // window is deleted with the table unlocked.
  scoped_refptr<NativeWindow> window;
  Windows& windows = GetWindows();
  base::AutoLock hold(windows.lock);
  auto it = windows.by_handle.find(handle);
  if (it == windows.by_handle.end())
    return;
  window = std::move(it->second);
  windows.by_handle.erase(it);
}

std::vector<uint8_t> NativeWindow::ReadPixels(gfx::Size* size) const {
  base::AutoLock hold(lock_);
  *size = size_;
  return pixels_;
}

uint32_t NativeWindow::GetPixel(int x, int y) const {
  base::AutoLock hold(lock_);
  if (x < 0 || y < 0 || x >= size_.width() || y >= size_.height())
    return 0;
  // Four bytes a pixel, rows without padding: in a window 8 wide, (2, 1) starts at byte (1 * 8 +
  // 2) * 4 = 40.
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * size_.width() + x) * 4];
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

int NativeWindow::presentation_count() const {
  base::AutoLock hold(lock_);
  return presentation_count_;
}

gfx::Rect NativeWindow::last_presented_rect() const {
  base::AutoLock hold(lock_);
  return last_presented_rect_;
}

void NativeWindow::Present(const gfx::Size& size,
                           const gfx::Rect& rect,
                           const uint8_t* rows,
                           ptrdiff_t stride) {
  CHECK(gfx::Rect(size).Contains(rect));
  base::AutoLock hold(lock_);
  if (size != size_) {
    // Starts zeroed, which is transparent black. Rows are copied one by one because their length
    // changes: from 8x6 to 5x4, four rows of 20 bytes move from offsets 32 apart to offsets 20
    // apart.
    std::vector<uint8_t> resized(static_cast<size_t>(size.GetArea()) * 4);
    const int width = std::min(size.width(), size_.width());
    for (int y = 0; y < std::min(size.height(), size_.height()); ++y) {
      std::memcpy(&resized[static_cast<size_t>(y) * size.width() * 4],
                  &pixels_[static_cast<size_t>(y) * size_.width() * 4],
                  static_cast<size_t>(width) * 4);
    }
    pixels_ = std::move(resized);
    size_ = size;
  }
  for (int y = 0; y < rect.height(); ++y) {
    // For rect (2, 4, 4, 2) in an 8x6 window the first row lands at byte (4 * 8 + 2) * 4 = 136 and
    // is 16 bytes long. With a negative stride, rows must point at the top row, which is last in
    // memory.
    std::memcpy(&pixels_[(static_cast<size_t>(rect.y() + y) * size.width() + rect.x()) * 4],
                rows + static_cast<ptrdiff_t>(y) * stride, static_cast<size_t>(rect.width()) * 4);
  }
  ++presentation_count_;
  last_presented_rect_ = rect;
}

}  // namespace gpu
