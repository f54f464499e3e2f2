#ifndef KELVAR_CORE_KV_IMAGE_H_
#define KELVAR_CORE_KV_IMAGE_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_promise_image_texture.h"
#include "kelvar/core/kv_rect.h"
#include "kelvar/core/kv_ref_cnt.h"

class ZkxBackendTexture;
class ZkxDirectContext;
enum ZkxSurfaceOrigin : int;
class KvBitmap;
class KvPixmap;
class KvYUVAInfo;
class ZkxBackendFormat;
class ZkxContextThreadSafeProxy;
enum class ZkxMipmapped : bool;
enum ZkxSurfaceOrigin : int;

// An immutable, shared picture: its pixels never change once made. Every
// image has a process-unique id, so caches can key on it.
//
// Kinds of image, each a subclass behind the factories below:
// - raster (kv_image_raster.h): CPU pixels held by an immutable bitmap;
// - promise images (kv_image_promise.cc): texture-backed, their pixels
//   come from a store that a fulfil callback supplies when the image is
//   first drawn (typically while a display list is replayed) or read. They
//   answer isTextureBacked() true and have no pixels to peek.
class KvImage : public KvRefCnt {
 public:
  enum CachingHint : int {
    kAllow_CachingHint = 0,
    kDisallow_CachingHint = 1,
  };

  // Asynchronous rescaled reads (KvSurface::asyncRescaleAndReadPixels):
  // whether rescaling works on the encoded or the linear values (the
  // stand-in rescales encoded values either way) and how it filters.
  enum class RescaleGamma : bool { kSrc = false, kLinear = true };
  enum class RescaleMode : int {
    kNearest = 0,
    kLinear = 1,
    kRepeatedLinear = 2,
    kRepeatedCubic = 3,
  };
  // The planes of a finished read: one for RGBA reads, three (Y, U, V) for
  // YUV 4:2:0 reads.
  class AsyncReadResult {
   public:
    virtual ~AsyncReadResult() = default;
    virtual int count() const = 0;
    virtual const void* data(int i) const = 0;
    virtual size_t rowBytes(int i) const = 0;
  };
  using ReadPixelsContext = void*;
  // Gets null when the read failed.
  using ReadPixelsCallback = void(ReadPixelsContext, std::unique_ptr<const AsyncReadResult>);

  // A copy of the pixels. Null for a pixmap without pixels, with an empty
  // size, an unknown colour type or an invalid alpha type.
  static kv_sp<KvImage> MakeRasterCopy(const KvPixmap& pixmap);
  // Shares the pixels of an immutable bitmap; copies those of a mutable one.
  // Null when the bitmap draws nothing or its colour type is unknown.
  static kv_sp<KvImage> MakeFromBitmap(const KvBitmap& bitmap);

  // A promise image of the given description. fulfil runs at most once,
  // on first use; release runs exactly once with context, when the image
  // is destroyed, or at once when no image is made (null for an empty size,
  // an unknown colour type, an alpha type that does not suit it, or null
  // callbacks; with a null release nothing is called).
  static kv_sp<KvImage> MakePromiseTexture(KvISize dimensions, KvColorType color_type,
                                           KvAlphaType alpha_type,
                                           kv_sp<KvColorSpace> color_space,
                                           KvPromiseImageTextureFulfillProc fulfil,
                                           KvPromiseImageTextureReleaseProc release,
                                           KvPromiseImageTextureContext context);
  // The same over a GPU context's description of the texture (kelvar/gpu/):
  // null, with release run at once, for a null proxy, an invalid format, a
  // format whose pixels are not color_type's size, or a bottom-left origin
  // (not supported); the mipmap flag is kept by the texture only.
  static kv_sp<KvImage> MakePromiseTexture(kv_sp<ZkxContextThreadSafeProxy> proxy,
                                           const ZkxBackendFormat& format, KvISize dimensions,
                                           ZkxMipmapped mipmapped, ZkxSurfaceOrigin origin,
                                           KvColorType color_type, KvAlphaType alpha_type,
                                           kv_sp<KvColorSpace> color_space,
                                           KvPromiseImageTextureFulfillProc fulfil,
                                           KvPromiseImageTextureReleaseProc release,
                                           KvPromiseImageTextureContext context);
  // A promise image over the planes of info, one context per plane
  // (contexts holds info.numPlanes() entries). Drawn as native 32-bit
  // pixels (premultiplied with alpha, opaque without), converted from the
  // planes with info's YUV matrix; chroma is upsampled from the nearest
  // sample. Each plane store holds its channels as the colour channels
  // (alpha-only stores give their alpha). Failure as MakePromiseTexture,
  // release running for every context.
  static kv_sp<KvImage> MakePromiseYUVATexture(const KvYUVAInfo& info,
                                               kv_sp<KvColorSpace> color_space,
                                               KvPromiseImageTextureFulfillProc fulfil,
                                               KvPromiseImageTextureReleaseProc release,
                                               const KvPromiseImageTextureContext contexts[]);
  // An image over a live texture of context (kelvar/gpu), sharing its
  // store: reads see the texture's pixels at the time of the read, with a
  // bottom-left origin read as rows flipped. color_type must be the
  // texture's; alpha_type says how to read its pixels. Null for a null or
  // abandoned context, an invalid or dead texture, another colour type or
  // an alpha type that does not suit it (defined in gpu/zkx_texture_image.cc).
  static kv_sp<KvImage> MakeFromTexture(ZkxDirectContext* context,
                                        const ZkxBackendTexture& texture,
                                        ZkxSurfaceOrigin origin, KvColorType color_type,
                                        KvAlphaType alpha_type, kv_sp<KvColorSpace> color_space);

  const KvImageInfo& imageInfo() const { return fInfo; }
  int width() const { return fInfo.width(); }
  int height() const { return fInfo.height(); }
  KvISize dimensions() const { return fInfo.dimensions(); }
  KvIRect bounds() const { return fInfo.bounds(); }
  KvColorType colorType() const { return fInfo.colorType(); }
  KvAlphaType alphaType() const { return fInfo.alphaType(); }
  KvColorSpace* colorSpace() const { return fInfo.colorSpace(); }
  kv_sp<KvColorSpace> refColorSpace() const { return fInfo.refColorSpace(); }
  bool isOpaque() const { return fInfo.isOpaque(); }
  uint32_t uniqueID() const { return fUniqueID; }

  virtual bool isTextureBacked() const = 0;
  // True for images whose pixels are produced on first use.
  virtual bool isLazyGenerated() const { return false; }

  // Copies a rectangle of dst_info's size at (src_x, src_y), clipped to the
  // image, converting pixels. False when nothing overlaps or the
  // conversion is not supported.
  bool readPixels(const KvImageInfo& dst_info, void* dst_pixels, size_t dst_row_bytes, int src_x,
                  int src_y, CachingHint hint = kAllow_CachingHint) const;
  bool readPixels(const KvPixmap& dst, int src_x, int src_y,
                  CachingHint hint = kAllow_CachingHint) const;

  // The pixels in place, when the image has CPU pixels.
  bool peekPixels(KvPixmap* pixmap) const;
  // An immutable bitmap over (or holding a copy of) the pixels.
  bool asLegacyBitmap(KvBitmap* bitmap) const;
  // This image when it already has CPU pixels, else a raster copy (null on
  // failure).
  kv_sp<KvImage> makeRasterImage() const;
  // The part inside subset, which must lie within the bounds (null
  // otherwise). The whole bounds give this image.
  kv_sp<KvImage> makeSubset(const KvIRect& subset) const;

 protected:
  explicit KvImage(const KvImageInfo& info);

  virtual bool onReadPixels(const KvImageInfo& dst_info, void* dst_pixels, size_t dst_row_bytes,
                            int src_x, int src_y, CachingHint hint) const = 0;
  virtual bool onPeekPixels(KvPixmap* pixmap) const = 0;
  virtual bool onAsLegacyBitmap(KvBitmap* bitmap) const = 0;
  virtual kv_sp<KvImage> onMakeSubset(const KvIRect& subset) const = 0;

 private:
  const KvImageInfo fInfo;
  const uint32_t fUniqueID;
};

#endif  // KELVAR_CORE_KV_IMAGE_H_
