/*
 * Makes images whose pixels a client callback supplies later, one store for each plane. The first
 * request for pixels runs the fulfil callback on the planes in turn, under a lock, and the
 * textures are kept for later requests. A single-plane image hands out its store as it is, while a
 * YUVA image converts its planes to RGB on each request. Either result can be smaller than the
 * image, so reads, copies and subsets share one routine that repeats the last column and row.
 * Contexts are released when the image is destroyed or a factory refuses its arguments.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "base/check.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_image_raster.h"
#include "kelvar/core/kv_pixel_ref.h"
#include "kelvar/core/kv_promise_image_texture.h"
#include "kelvar/core/kv_raster_device.h"
#include "kelvar/core/kv_yuva_info.h"

KvPromiseImageTexture::KvPromiseImageTexture(const KvBitmap& store)
    : fStore(store), fUniqueID(KvNextUniqueID()) {}

kv_sp<KvPromiseImageTexture> KvPromiseImageTexture::Make(const KvBitmap& store) {
  if (store.drawsNothing() || store.colorType() == kUnknown_KvColorType) return nullptr;
  return kv_sp<KvPromiseImageTexture>(new KvPromiseImageTexture(store));
}

namespace {

using PC = KvYUVAInfo::PlaneConfig;

// Y'CbCr to R'G'B' coefficients for one encoding, on values in [0, 1].
struct YUVMatrix {
  // Weights of red and blue in luma. Green has the rest, 1 - kr - kb: 0.587 for 0.299 and 0.114.
  float kr = 0, kb = 0;
  // A sample is decoded as (value - offset) / range, which puts luma in about [0, 1] and chroma in
  // about [-0.5, 0.5].
  float y_off = 0, y_range = 1, c_off = 0.5f, c_range = 1;
  bool identity = false;
};

YUVMatrix MatrixFor(KvYUVColorSpace cs) {
  YUVMatrix m;
  int bits = 8;
  bool limited = false;
  switch (cs) {
    case kJPEG_Full_KvYUVColorSpace: m.kr = 0.299f; m.kb = 0.114f; break;
    case kRec601_Limited_KvYUVColorSpace: m.kr = 0.299f; m.kb = 0.114f; limited = true; break;
    case kRec709_Full_KvYUVColorSpace: m.kr = 0.2126f; m.kb = 0.0722f; break;
    case kRec709_Limited_KvYUVColorSpace: m.kr = 0.2126f; m.kb = 0.0722f; limited = true; break;
    case kBT2020_8bit_Full_KvYUVColorSpace: m.kr = 0.2627f; m.kb = 0.0593f; break;
    case kBT2020_8bit_Limited_KvYUVColorSpace: m.kr = 0.2627f; m.kb = 0.0593f; limited = true; break;
    case kBT2020_10bit_Full_KvYUVColorSpace: m.kr = 0.2627f; m.kb = 0.0593f; bits = 10; break;
    case kBT2020_10bit_Limited_KvYUVColorSpace:
      m.kr = 0.2627f; m.kb = 0.0593f; bits = 10; limited = true; break;
    case kBT2020_12bit_Full_KvYUVColorSpace: m.kr = 0.2627f; m.kb = 0.0593f; bits = 12; break;
    case kBT2020_12bit_Limited_KvYUVColorSpace:
      m.kr = 0.2627f; m.kb = 0.0593f; bits = 12; limited = true; break;
    case kRec601_10bit_Full_KvYUVColorSpace: m.kr = 0.299f; m.kb = 0.114f; bits = 10; break;
    case kRec601_10bit_Limited_KvYUVColorSpace:
      m.kr = 0.299f; m.kb = 0.114f; bits = 10; limited = true; break;
    case kRec709_10bit_Full_KvYUVColorSpace: m.kr = 0.2126f; m.kb = 0.0722f; bits = 10; break;
    case kRec709_10bit_Limited_KvYUVColorSpace:
      m.kr = 0.2126f; m.kb = 0.0722f; bits = 10; limited = true; break;
    case kIdentity_KvYUVColorSpace:
      // The planes already hold R, G and B, so the offsets and ranges keep their defaults and go
      // unread.
      m.identity = true;
      return m;
  }
  // Samples of more than 8 bits sit high in 16-bit stores: their levels
  // are those of the full 16 bits.
  const int store_bits = bits > 8 ? 16 : 8;
  const float max = static_cast<float>((1 << store_bits) - 1);
  // Scales an 8-bit level to the store: 1 for 8 bits, 256 for 16, where black at level 16 becomes
  // 4096 of 65535.
  const float unit = static_cast<float>(1 << (store_bits - 8));
  if (limited) {
    m.y_off = 16 * unit / max;
    // In 8 bits white is level 235: (235 - 16) / 219 = 1.
    m.y_range = 219 * unit / max;
    m.c_off = 128 * unit / max;
    m.c_range = 224 * unit / max;
  } else {
    // The middle level of the store, 128 / 255 or 32768 / 65535, is slightly above one half.
    m.c_off = static_cast<float>(1 << (store_bits - 1)) / max;
    // Full range spans the sample's own levels: 1023 of 1024 for 10 bits.
    m.y_range = static_cast<float>(((1 << bits) - 1) << (store_bits - bits)) / max;
    m.c_range = m.y_range;
  }
  return m;
}

// Channel c of a plane store at (x, y): alpha-only stores give alpha.
float Channel(const KvBitmap& store, int x, int y, int c) {
  // The clamp needs a store of at least one pixel on each axis; with a width of 0 the upper bound
  // would fall below the lower.
  x = std::clamp(x, 0, store.width() - 1);
  y = std::clamp(y, 0, store.height() - 1);
  KvColor4f p = store.getColor4f(x, y);
  const uint32_t flags = KvColorTypeChannelFlags(store.colorType());
  if (flags == kAlpha_KvColorChannelFlag) return p.fA;
  if (flags == kGray_KvColorChannelFlag) return p.fR;
  return p[c];
}

class KvImage_Promise final : public KvImage {
 public:
  KvImage_Promise(const KvImageInfo& info, KvPromiseImageTextureFulfillProc fulfil,
                  KvPromiseImageTextureReleaseProc release,
                  std::vector<KvPromiseImageTextureContext> contexts,
                  std::optional<KvYUVAInfo> yuva)
      : KvImage(info), fFulfil(fulfil), fRelease(release), fYUVA(std::move(yuva)) {
    // Planes keep the order of the contexts; convertYUVA finds them by that index.
    for (void* c : contexts) fPlanes.push_back({c, nullptr, false});
  }

  // Releases each context once, even if its plane was never fulfilled. The textures are still held
  // while the callbacks run, since members are destroyed after this body.
  ~KvImage_Promise() override {
    if (fRelease) {
      for (const Plane& p : fPlanes) fRelease(p.context);
    }
  }

  bool isTextureBacked() const override { return true; }

  // The pixels to draw: fulfils every plane on first use.
  bool pixels(KvBitmap* out) const {
    // Held through the callbacks and the conversion, so concurrent first uses fulfil a plane once.
    // The mutex is not recursive: a fulfil callback must not ask this same image for pixels.
    std::lock_guard<std::mutex> lock(fLock);
    for (Plane& p : fPlanes) {
      if (!p.asked) {
        // Set whatever the callback returns, so a plane that gave null is not asked again and the
        // image keeps failing.
        p.asked = true;
        p.texture = fFulfil(p.context);
      }
      // Stops at the first plane without a texture; the planes after it are not asked.
      if (!p.texture) return false;
    }
    if (!fYUVA) {
      *out = fPlanes[0].texture->store();
      return true;
    }
    return convertYUVA(out);
  }

 private:
  struct Plane {
    KvPromiseImageTextureContext context;
    kv_sp<KvPromiseImageTexture> texture;
    // Kept apart from texture, because a null texture can mean either not yet asked or asked and
    // refused.
    bool asked;
  };

  bool convertYUVA(KvBitmap* out) const {
    const KvYUVAInfo& info = *fYUVA;
    // Where Y, U, V, A live: (plane, channel).
    int yp = 0, yc = 0, up = 1, uc = 0, vp = 2, vc = 0, ap = -1, ac = 0;
    // Each case changes just what differs from three separate planes in Y, U, V order. For kY_VU,
    // V stays in channel 0 but moves to plane 1, and U takes channel 1 there.
    switch (info.planeConfig()) {
      case PC::kY_U_V: break;
      case PC::kY_V_U: up = 2; vp = 1; break;
      case PC::kY_UV: vp = 1; vc = 1; break;
      case PC::kY_VU: vp = 1; uc = 1; break;
      case PC::kYUV: up = vp = 0; uc = 1; vc = 2; break;
      case PC::kUYV: up = vp = 0; yc = 1; uc = 0; vc = 2; break;
      case PC::kY_U_V_A: ap = 3; break;
      case PC::kY_V_U_A: up = 2; vp = 1; ap = 3; break;
      case PC::kY_UV_A: vp = 1; vc = 1; ap = 2; break;
      case PC::kY_VU_A: vp = 1; uc = 1; ap = 2; break;
      case PC::kYUVA: up = vp = ap = 0; uc = 1; vc = 2; ac = 3; break;
      case PC::kUYVA: up = vp = ap = 0; yc = 1; uc = 0; vc = 2; ac = 3; break;
      case PC::kUnknown: return false;
    }
    const YUVMatrix m = MatrixFor(info.yuvColorSpace());
    const float kg = 1 - m.kr - m.kb;
    auto store = [&](int plane) -> const KvBitmap& { return fPlanes[static_cast<size_t>(plane)].texture->store(); };
    // An interleaved layout such as kYUV gets its factors from the one plane that U and V share.
    auto [ufx, ufy] = info.planeSubsamplingFactors(up);
    auto [vfx, vfy] = info.planeSubsamplingFactors(vp);
    // Each plane's reads clamp to its store's edge, so past the extent the
    // stores cover every pixel repeats the last column or row inside it.
    // Only that extent is converted (a stand-in of one texel a plane costs a
    // few bytes whatever size the image declares); the image's own reads
    // and draws clamp at its edge the same way.
    int64_t cover_w = 0, cover_h = 0;
    // Multiplies in 64 bits, as a store's width times its factor may exceed int before it is cut
    // to the image's size.
    auto cover = [&](int plane, int fx, int fy) {
      cover_w = std::max(cover_w, int64_t{store(plane).width()} * fx);
      cover_h = std::max(cover_h, int64_t{store(plane).height()} * fy);
    };
    cover(yp, 1, 1);
    cover(up, ufx, ufy);
    cover(vp, vfx, vfy);
    if (ap >= 0) cover(ap, 1, 1);
    const KvISize extent = {static_cast<int>(std::min<int64_t>(cover_w, imageInfo().width())),
                            static_cast<int>(std::min<int64_t>(cover_h, imageInfo().height()))};
    KvBitmap rgba;
    // Unpremultiplied at first, since the matrix yields colours that have not been scaled by
    // alpha.
    if (!rgba.tryAllocPixels(imageInfo()
                                 .makeDimensions(extent)
                                 .makeColorType(kN32_KvColorType)
                                 .makeAlphaType(info.hasAlpha() ? kUnpremul_KvAlphaType
                                                                : kOpaque_KvAlphaType))) {
      return false;
    }
    for (int y = 0; y < rgba.height(); ++y) {
      uint32_t* row = rgba.getAddr32(0, y);
      for (int x = 0; x < rgba.width(); ++x) {
        float Y = Channel(store(yp), x, y, yc);
        // Integer division picks the nearest chroma sample without blending: with a factor of 2,
        // columns 4 and 5 both read chroma column 2.
        float U = Channel(store(up), x / ufx, y / ufy, uc);
        float V = Channel(store(vp), x / vfx, y / vfy, vc);
        float A = ap >= 0 ? Channel(store(ap), x, y, ac) : 1.0f;
        float r, g, b;
        if (m.identity) {
          r = Y;
          g = U;
          b = V;
        } else {
          float yy = (Y - m.y_off) / m.y_range;
          float cb = (U - m.c_off) / m.c_range, cr = (V - m.c_off) / m.c_range;
          r = yy + 2 * (1 - m.kr) * cr;
          b = yy + 2 * (1 - m.kb) * cb;
          // Solves luma = kr * r + kg * g + kb * b for green, so r and b must be computed first.
          // With no chroma all three equal yy.
          g = (yy - m.kr * r - m.kb * b) / kg;
        }
        // Packs alpha in the top byte and blue in the lowest, the layout of kN32.
        row[x] = (KvUnitToByte(A) << 24) | (KvUnitToByte(r) << 16) | (KvUnitToByte(g) << 8) |
                 KvUnitToByte(b);
      }
    }
    // Drawing wants premultiplied pixels.
    KvBitmap premul;
    if (!premul.tryAllocPixels(rgba.info().makeAlphaType(info.hasAlpha() ? kPremul_KvAlphaType
                                                                         : kOpaque_KvAlphaType)) ||
        !rgba.readPixels(premul.pixmap(), 0, 0)) {
      return false;
    }
    *out = std::move(premul);
    return true;
  }

  // Reads the image's pixels at (src_x, src_y) from `bm`, its pixels to
  // draw, which may stop short of the image: past their edge the image
  // repeats their last column and row.
  bool readImagePixels(const KvBitmap& bm, const KvImageInfo& dst_info, void* dst_pixels,
                       size_t dst_row_bytes, int src_x, int src_y) const {
    // A store that covers the whole image needs no edge repeat, so the bitmap's own read does the
    // work.
    if (bm.width() >= width() && bm.height() >= height()) {
      return bm.readPixels(dst_info, dst_pixels, dst_row_bytes, src_x, src_y);
    }
    // Below, rows are written straight into dst_pixels, so the pointer and stride must be checked
    // before the first write.
    if (!dst_pixels || dst_info.isEmpty() || !dst_info.validRowBytes(dst_row_bytes)) return false;
    KvIRect area = KvIRect::MakeXYWH(src_x, src_y, dst_info.width(), dst_info.height());
    // The part of the destination outside the image is left untouched; a request wholly outside
    // fails.
    if (!area.intersect(bounds())) return false;
    const size_t bpp = dst_info.bytesPerPixel();
    const size_t span = bpp * static_cast<size_t>(area.width());
    // Columns before this come from the bitmap, those from here on repeat its last column. It can
    // lie left of the area, and then the whole row is repeats.
    const int inner_right = std::min(area.fRight, bm.width());
    const uint8_t* edge_row = nullptr;  // the last row of `bm`, once read
    for (int y = area.fTop; y < area.fBottom; ++y) {
      // A negative src_x shifts the writing right: with src_x -3 the area starts at 0, so the
      // first pixel goes to column 3.
      uint8_t* row = static_cast<uint8_t*>(dst_pixels) +
                     dst_info.computeOffset(static_cast<int>(int64_t{area.fLeft} - src_x),
                                            static_cast<int>(int64_t{y} - src_y), dst_row_bytes);
      if (edge_row) {
        memcpy(row, edge_row, span);
        continue;
      }
      const int sy = std::min(y, bm.height() - 1);
      if (area.fLeft < inner_right &&
          !bm.readPixels(dst_info.makeWH(inner_right - area.fLeft, 1), row, dst_row_bytes,
                         area.fLeft, sy)) {
        return false;
      }
      if (inner_right < area.fRight) {
        uint8_t* first =
            row + bpp * static_cast<size_t>(std::max(inner_right, area.fLeft) - area.fLeft);
        // Reads the edge pixel once, converted to the destination format, then copies its bytes
        // along the row.
        if (!bm.readPixels(dst_info.makeWH(1, 1), first, dst_row_bytes, bm.width() - 1, sy)) {
          return false;
        }
        for (uint8_t* p = first + bpp; p < row + span; p += bpp) memcpy(p, first, bpp);
      }
      // Later rows repeat this one, already converted and widened. With a 2-row bitmap and a read
      // of rows 0 to 4, rows 0 and 1 are read and 2 to 4 are copied.
      if (sy == bm.height() - 1) edge_row = row;
    }
    return true;
  }

  bool onReadPixels(const KvImageInfo& dst_info, void* dst_pixels, size_t dst_row_bytes, int src_x,
                    int src_y, CachingHint) const override {
    KvBitmap bm;
    return pixels(&bm) && readImagePixels(bm, dst_info, dst_pixels, dst_row_bytes, src_x, src_y);
  }
  bool onPeekPixels(KvPixmap*) const override { return false; }
  bool onAsLegacyBitmap(KvBitmap* bitmap) const override {
    KvBitmap bm, copy;
    // Allocated at the image's declared size, unlike the result of pixels(), so the caller gets
    // the repeated edges written out. The output is assigned only on success.
    if (!pixels(&bm) || !copy.tryAllocPixels(imageInfo()) ||
        !readImagePixels(bm, copy.info(), copy.getPixels(), copy.rowBytes(), 0, 0)) {
      return false;
    }
    copy.setImmutable();
    *bitmap = copy;
    return true;
  }
  kv_sp<KvImage> onMakeSubset(const KvIRect& subset) const override {
    KvBitmap bm, part;
    if (!pixels(&bm) || !part.tryAllocPixels(imageInfo().makeDimensions(subset.size())) ||
        !readImagePixels(bm, part.info(), part.getPixels(), part.rowBytes(), subset.x(),
                         subset.y())) {
      return nullptr;
    }
    part.setImmutable();
    // The subset owns copied pixels and takes no context, so it does not depend on this image or
    // its callbacks.
    return kv_make_sp<KvImage_Raster>(part);
  }

  const KvPromiseImageTextureFulfillProc fFulfil;
  const KvPromiseImageTextureReleaseProc fRelease;
  const std::optional<KvYUVAInfo> fYUVA;
  mutable std::mutex fLock;
  // Mutable because const reads fulfil the planes; entries are changed only with fLock held.
  mutable std::vector<Plane> fPlanes;
};

}  // namespace

kv_sp<KvImage> KvImage::MakePromiseTexture(KvISize dimensions, KvColorType color_type,
                                           KvAlphaType alpha_type, kv_sp<KvColorSpace> color_space,
                                           KvPromiseImageTextureFulfillProc fulfil,
                                           KvPromiseImageTextureReleaseProc release,
                                           KvPromiseImageTextureContext context) {
  KvAlphaType canonical;
  if (dimensions.isEmpty() || color_type == kUnknown_KvColorType || !fulfil ||
      !KvColorTypeValidateAlphaType(color_type, alpha_type, &canonical)) {
    // The context is released on refusal too, so the caller must not release it again after a null
    // result.
    if (release) release(context);
    return nullptr;
  }
  KvImageInfo info = KvImageInfo::Make(dimensions, color_type, canonical, std::move(color_space));
  // Without YUVA info, pixels() returns the store of plane 0 unconverted.
  return kv_make_sp<KvImage_Promise>(info, fulfil, release,
                                     std::vector<KvPromiseImageTextureContext>{context}, std::nullopt);
}

kv_sp<KvImage> KvImage::MakePromiseYUVATexture(const KvYUVAInfo& info, kv_sp<KvColorSpace> color_space,
                                               KvPromiseImageTextureFulfillProc fulfil,
                                               KvPromiseImageTextureReleaseProc release,
                                               const KvPromiseImageTextureContext contexts[]) {
  const int n = info.numPlanes();
  if (!info.isValid() || !fulfil || !contexts) {
    // Without a contexts array there is nothing to pass to the release callback, so it is not
    // called.
    if (release && contexts) {
      for (int i = 0; i < n; ++i) release(contexts[i]);
    }
    return nullptr;
  }
  KvImageInfo image_info = KvImageInfo::Make(
      info.dimensions(), kN32_KvColorType,
      info.hasAlpha() ? kPremul_KvAlphaType : kOpaque_KvAlphaType, std::move(color_space));
  // Copies the n contexts, so the caller's array need not outlive this call.
  return kv_make_sp<KvImage_Promise>(image_info, fulfil, release,
                                     std::vector<KvPromiseImageTextureContext>(contexts, contexts + n),
                                     info);
}

bool KvImageBitmapForDrawing(const KvImage* image, KvBitmap* bitmap) {
  if (!image) return false;
  // Tested before asLegacyBitmap, which would allocate the full declared size. The bitmap returned
  // here may be smaller than the image, and the drawing code must clamp at its edge.
  if (auto* promise = dynamic_cast<const KvImage_Promise*>(image)) return promise->pixels(bitmap);
  if (image->asLegacyBitmap(bitmap) && !bitmap->drawsNothing()) return true;
  KvBitmap copy;
  // Last resort for an image that gives no usable legacy bitmap: read it into fresh pixels of its
  // own format.
  if (!copy.tryAllocPixels(image->imageInfo()) || !image->readPixels(copy.pixmap(), 0, 0)) {
    return false;
  }
  *bitmap = copy;
  return true;
}
