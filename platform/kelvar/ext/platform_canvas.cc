/*
 * Builds a raster canvas whose pixels live in shared memory. MakeCanvas checks the size against
 * the section, maps the pixels, and installs them in a bitmap together with a release callback, so
 * that the mapping lasts as long as the pixel store and not the local bitmap. Windows reaches the
 * pixels through a DIB section in a memory device context, which GetNativeDrawingContext hands
 * out; other platforms map the section directly. CreatePlatformCanvasWithSharedSection turns a
 * null result into a crash when asked.
 */
#include "kelvar/ext/platform_canvas.h"

#include <cstddef>

#include "base/check.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_image_info.h"

namespace kelvar {
namespace {

#if defined(_WIN32)

// The DIB section over the shared section, selected into its memory device
// context; both go with the pixel store's last user.
struct SectionBitmap {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ previous;
};

void ReleaseSectionBitmap(void* /*pixels*/, void* context) {
  auto* section_bitmap = static_cast<SectionBitmap*>(context);
  // GDI does not delete a bitmap that is still selected into a device context, so the old object
  // goes back in before anything is deleted.
  SelectObject(section_bitmap->dc, section_bitmap->previous);
  DeleteDC(section_bitmap->dc);
  DeleteObject(section_bitmap->bitmap);
  delete section_bitmap;
}

// A canvas that knows the device context of its pixels.
class SectionCanvas : public KvCanvas {
 public:
  SectionCanvas(const KvBitmap& bitmap, HDC dc) : KvCanvas(bitmap), dc_(dc) {}
  HDC dc() const { return dc_; }

 private:
  // Borrowed: ReleaseSectionBitmap deletes it with the pixel store, so it must not be used after
  // the pixels are gone.
  const HDC dc_;
};

// Installs the section's first `byte_size` bytes as a top-down 32-bit DIB
// section (BGRA, the N32 order) in `bitmap`; the device context holding it
// comes back in `dc`.
bool InstallSectionPixels(const KvImageInfo& info,
                          size_t row_bytes,
                          const base::subtle::PlatformSharedMemoryRegion& section,
                          KvBitmap* bitmap,
                          HDC* dc) {
  BITMAPINFO bitmap_info = {};
  bitmap_info.bmiHeader.biSize = sizeof(bitmap_info.bmiHeader);
  bitmap_info.bmiHeader.biWidth = info.width();
  // A negative height makes the DIB top-down, so that row 0 is at the start of the section.
  bitmap_info.bmiHeader.biHeight = -info.height();
  bitmap_info.bmiHeader.biPlanes = 1;
  bitmap_info.bmiHeader.biBitCount = 32;
  bitmap_info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bitmap_info, DIB_RGB_COLORS, &pixels,
                                 section.GetPlatformHandle(), 0);
  if (!dib || !pixels) {
    if (dib)
      DeleteObject(dib);
    return false;
  }
  HDC memory_dc = CreateCompatibleDC(nullptr);
  if (!memory_dc) {
    DeleteObject(dib);
    return false;
  }
  auto section_bitmap = std::make_unique<SectionBitmap>();
  section_bitmap->dc = memory_dc;
  section_bitmap->bitmap = dib;
  section_bitmap->previous = SelectObject(memory_dc, dib);
  if (!bitmap->installPixels(info, pixels, row_bytes, &ReleaseSectionBitmap,
                             section_bitmap.get())) {
    ReleaseSectionBitmap(pixels, section_bitmap.release());
    return false;
  }
  // The pixel store now owns the struct and frees it through ReleaseSectionBitmap.
  section_bitmap.release();
  *dc = memory_dc;
  return true;
}

#else

struct SectionMapping {
  void* base;
  size_t length;
};

void UnmapSection(void* /*pixels*/, void* context) {
  auto* mapping = static_cast<SectionMapping*>(context);
  // Unmapping needs the base and length MapAt reported, which is why they are kept and the pixel
  // pointer is ignored.
  base::subtle::PlatformSharedMemoryRegion::Unmap(mapping->base, mapping->length);
  delete mapping;
}

#endif  // defined(_WIN32)

std::unique_ptr<KvCanvas> MakeCanvas(int width,
                                     int height,
                                     bool is_opaque,
                                     const base::subtle::PlatformSharedMemoryRegion& section) {
  if (width <= 0 || height <= 0 || !section.IsValid())
    return nullptr;
  const KvImageInfo info = KvImageInfo::MakeN32(
      width, height, is_opaque ? kOpaque_KvAlphaType : kPremul_KvAlphaType);
  const size_t row_bytes = info.minRowBytes();
  const size_t byte_size = info.computeByteSize(row_bytes);
  // An overflowing size shows up as zero row bytes or SIZE_MAX; a 5x4 canvas needs 5 * 4 * 4 = 80
  // bytes, so a 64-byte section is refused.
  if (row_bytes == 0 || byte_size == SIZE_MAX || byte_size > section.GetSize())
    return nullptr;
  KvBitmap bitmap;
#if defined(_WIN32)
  HDC dc = nullptr;
  if (!InstallSectionPixels(info, row_bytes, section, &bitmap, &dc))
    return nullptr;
  return std::make_unique<SectionCanvas>(bitmap, dc);
#else
  void* pixels = nullptr;
  auto mapping = std::make_unique<SectionMapping>();
  if (!section.MapAt(0, byte_size, &pixels, &mapping->base, &mapping->length))
    return nullptr;
  // The pixel store unmaps the section when its last user goes.
  if (!bitmap.installPixels(info, pixels, row_bytes, &UnmapSection, mapping.get())) {
    base::subtle::PlatformSharedMemoryRegion::Unmap(mapping->base, mapping->length);
    return nullptr;
  }
  mapping.release();
  return std::make_unique<KvCanvas>(bitmap);
#endif
}

}  // namespace

std::unique_ptr<KvCanvas> CreatePlatformCanvasWithSharedSection(
    int width,
    int height,
    bool is_opaque,
    const base::subtle::PlatformSharedMemoryRegion& section,
    RasterCanvasFailureMode failure_mode) {
  std::unique_ptr<KvCanvas> canvas = MakeCanvas(width, height, is_opaque, section);
  if (!canvas && failure_mode == CRASH_ON_FAILURE)
    CHECK(false) << "no canvas of " << width << "x" << height << " over the shared section";
  return canvas;
}

#if defined(_WIN32)
HDC GetNativeDrawingContext(KvCanvas* canvas) {
  // The cast gives null both for a null canvas and for one that is not a SectionCanvas.
  auto* section_canvas = dynamic_cast<SectionCanvas*>(canvas);
  return section_canvas ? section_canvas->dc() : nullptr;
}
#endif

}  // namespace kelvar
