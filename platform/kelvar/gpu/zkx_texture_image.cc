/*
 * Makes images that read a texture's store in place, without copying it. The factory checks
 * context, origin and colour type once, and the image then relies on those checks for every read.
 * Reads go through onReadPixels, which turns bottom-left rows the right way up; legacy bitmaps and
 * subsets are copies filled by that same path, so they come out top-down and no longer follow the
 * texture.
 */
#include <algorithm>
#include <cstdint>
#include <utility>

#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_image_raster.h"
#include "kelvar/core/kv_pixmap.h"
#include "kelvar/gpu/zkx_backend_surface.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace {

// An image over a texture store. The store stays shared with the texture,
// so the image shows its pixels as they are when read; with a bottom-left
// origin image row y is store row height - 1 - y.
class KvImage_Texture final : public KvImage {
 public:
  KvImage_Texture(const KvImageInfo& info, KvBitmap store, ZkxSurfaceOrigin origin)
      : KvImage(info), fStore(std::move(store)), fOrigin(origin) {}

  bool isTextureBacked() const override { return true; }

 private:
  // The store's rows as pixels of this image's description.
  KvPixmap view() const {
    // Lays the image's description over the store's raw bytes, which is valid only because
    // MakeFromTexture demands equal colour types.
    return KvPixmap(imageInfo(), fStore.getPixels(), fStore.rowBytes());
  }

  bool onReadPixels(const KvImageInfo& dst_info, void* dst_pixels, size_t dst_row_bytes,
                    int src_x, int src_y, CachingHint) const override {
    const KvPixmap src = view();
    if (fOrigin == kTopLeft_ZkxSurfaceOrigin)
      return src.readPixels(dst_info, dst_pixels, dst_row_bytes, src_x, src_y);
    if (!dst_pixels || !dst_info.validRowBytes(dst_row_bytes) || dst_info.isEmpty()) return false;
    // Row by row from the bottom, each clipped like a whole read.
    const int64_t first = std::max<int64_t>(src_y, 0);
    // The sum is taken in 64 bits so that a large src_y cannot overflow. For an image 10 high,
    // src_y -2 and 5 destination rows give rows 0 to 2.
    const int64_t last = std::min<int64_t>(int64_t{src_y} + dst_info.height(), height());
    if (first >= last) return false;
    const KvImageInfo row_info = dst_info.makeWH(dst_info.width(), 1);
    for (int64_t y = first; y < last; ++y) {
      KvPixmap row;
      if (!src.extractSubset(&row, KvIRect::MakeXYWH(0, static_cast<int>(height() - 1 - y),
                                                      width(), 1)))
        return false;
      // Clipped rows keep their place: with src_y -2, image row 0 goes to destination row 2, and
      // rows 0 and 1 stay untouched.
      auto* out = static_cast<uint8_t*>(dst_pixels) + (y - src_y) * dst_row_bytes;
      if (!row.readPixels(row_info, out, dst_row_bytes, src_x, 0)) return false;
    }
    return true;
  }

  // Refused for both origins, so callers have to copy through onReadPixels, where the flip
  // happens.
  bool onPeekPixels(KvPixmap*) const override { return false; }

  bool onAsLegacyBitmap(KvBitmap* bitmap) const override {
    KvBitmap copy;
    if (!copy.tryAllocPixels(imageInfo()) || !readPixels(copy.pixmap(), 0, 0)) return false;
    copy.setImmutable();
    *bitmap = copy;
    return true;
  }

  kv_sp<KvImage> onMakeSubset(const KvIRect& subset) const override {
    KvBitmap copy;
    if (!copy.tryAllocPixels(imageInfo().makeWH(subset.width(), subset.height())) ||
        !readPixels(copy.pixmap(), subset.x(), subset.y()))
      return nullptr;
    copy.setImmutable();
    return kv_make_sp<KvImage_Raster>(copy);
  }

  const KvBitmap fStore;
  const ZkxSurfaceOrigin fOrigin;
};

}  // namespace

kv_sp<KvImage> KvImage::MakeFromTexture(ZkxDirectContext* context,
                                        const ZkxBackendTexture& texture,
                                        ZkxSurfaceOrigin origin, KvColorType color_type,
                                        KvAlphaType alpha_type, kv_sp<KvColorSpace> color_space) {
  if (!context || context->abandoned()) return nullptr;
  // onReadPixels treats whatever is not top-left as bottom-left, so other values must stop here.
  if (origin != kTopLeft_ZkxSurfaceOrigin && origin != kBottomLeft_ZkxSurfaceOrigin)
    return nullptr;
  KvBitmap store = texture.store();
  if (store.drawsNothing() || store.colorType() != color_type) return nullptr;
  // A texture described with a GL format must be described with its own.
  const ZkxBackendFormat format = texture.getBackendFormat();
  // A GL format of 0 means there is none to compare.
  if (format.asGLFormat() != 0 && format.colorType() != color_type) return nullptr;
  KvAlphaType canonical;
  if (!KvColorTypeValidateAlphaType(color_type, alpha_type, &canonical) ||
      canonical == kUnknown_KvAlphaType)
    return nullptr;
  const KvImageInfo info = KvImageInfo::Make(texture.width(), texture.height(), color_type,
                                             canonical, std::move(color_space));
  // The context is not passed on, so the image stays readable after it is abandoned.
  return kv_make_sp<KvImage_Texture>(info, std::move(store), origin);
}
