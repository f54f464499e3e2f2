#ifndef KELVAR_CORE_KV_IMAGE_RASTER_H_
#define KELVAR_CORE_KV_IMAGE_RASTER_H_

#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_image.h"

// Image over CPU pixels: holds an immutable bitmap (sharing its store).
class KvImage_Raster final : public KvImage {
 public:
  // bitmap must be immutable and have pixels.
  explicit KvImage_Raster(const KvBitmap& bitmap);
  ~KvImage_Raster() override;

  bool isTextureBacked() const override { return false; }
  const KvBitmap& bitmap() const { return fBitmap; }

 private:
  bool onReadPixels(const KvImageInfo& dst_info, void* dst_pixels, size_t dst_row_bytes,
                    int src_x, int src_y, CachingHint hint) const override;
  bool onPeekPixels(KvPixmap* pixmap) const override;
  bool onAsLegacyBitmap(KvBitmap* bitmap) const override;
  kv_sp<KvImage> onMakeSubset(const KvIRect& subset) const override;

  KvBitmap fBitmap;
};

#endif  // KELVAR_CORE_KV_IMAGE_RASTER_H_
