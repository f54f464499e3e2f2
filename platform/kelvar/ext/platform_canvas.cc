#include "kelvar/ext/platform_canvas.h"

#include <cstddef>

#include "base/check.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_image_info.h"

namespace kelvar {
namespace {

struct SectionMapping {
  void* base;
  size_t length;
};

void UnmapSection(void* /*pixels*/, void* context) {
  auto* mapping = static_cast<SectionMapping*>(context);
  base::subtle::PlatformSharedMemoryRegion::Unmap(mapping->base, mapping->length);
  delete mapping;
}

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
  if (row_bytes == 0 || byte_size == SIZE_MAX || byte_size > section.GetSize())
    return nullptr;
  void* pixels = nullptr;
  auto mapping = std::make_unique<SectionMapping>();
  if (!section.MapAt(0, byte_size, &pixels, &mapping->base, &mapping->length))
    return nullptr;
  KvBitmap bitmap;
  // The pixel store unmaps the section when its last user goes.
  if (!bitmap.installPixels(info, pixels, row_bytes, &UnmapSection, mapping.get())) {
    base::subtle::PlatformSharedMemoryRegion::Unmap(mapping->base, mapping->length);
    return nullptr;
  }
  mapping.release();
  return std::make_unique<KvCanvas>(bitmap);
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

}  // namespace kelvar
