/*
 * Ties a bitmap to the canvas that draws into it and moves pixels in and out. The raster factories
 * prepare a bitmap and pass it to Wrap, which adds the canvas. Reads, snapshots and playback call
 * flush, which finishes the device's drawing and then updates the flipped store if there is one.
 * Code that reads fBitmap directly has to flush first in the same way.
 */
#include "kelvar/core/kv_surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "kelvar/core/kv_deferred_display_list.h"
#include "kelvar/core/kv_raster_device.h"
#include "kelvar/core/kv_surface_characterization.h"
#include "kelvar/gpu/zkx_direct_context.h"

KvSurface::KvSurface(const KvBitmap& bitmap, const KvSurfaceProps* props)
    : fBitmap(bitmap), fUniqueID(KvNextUniqueID()) {
  if (props) fProps = *props;
}

// Defined here because the header only forward-declares ZkxDirectContext, and releasing fContext
// needs the full type.
KvSurface::~KvSurface() = default;

kv_sp<KvSurface> KvSurface::Wrap(KvBitmap bitmap, const KvSurfaceProps* props) {
  kv_sp<KvSurface> surface(new KvSurface(bitmap, props));
  // The canvas is built on the surface's own bitmap and properties, so the surface has to exist
  // first. If no device comes out of it, returning null destroys the half-made surface.
  surface->fCanvas = std::make_unique<KvCanvas>(surface->fBitmap, surface->fProps);
  if (!surface->fCanvas->fDevice) return nullptr;
  surface->fCanvas->fSurface = surface.get();
  return surface;
}

kv_sp<KvSurface> KvSurface::MakeRaster(const KvImageInfo& info, size_t row_bytes,
                                       const KvSurfaceProps* props) {
  KvBitmap bitmap;
  if (info.isEmpty() || !bitmap.tryAllocPixels(info, row_bytes)) return nullptr;
  return Wrap(std::move(bitmap), props);
}

kv_sp<KvSurface> KvSurface::MakeRasterN32Premul(int width, int height, const KvSurfaceProps* props) {
  return MakeRaster(KvImageInfo::MakeN32Premul(width, height), 0, props);
}

kv_sp<KvSurface> KvSurface::MakeRasterDirect(const KvImageInfo& info, void* pixels, size_t row_bytes,
                                             const KvSurfaceProps* props) {
  return MakeRasterDirectReleaseProc(info, pixels, row_bytes, nullptr, nullptr, props);
}

kv_sp<KvSurface> KvSurface::MakeRasterDirectReleaseProc(const KvImageInfo& info, void* pixels,
                                                        size_t row_bytes, KvReleaseProc release,
                                                        void* context, const KvSurfaceProps* props) {
  KvBitmap bitmap;
  // installPixels comes last so that it is not tried on null pixels or an empty info. On failure
  // release gets the pixels value as passed in, even when that is null.
  if (!pixels || info.isEmpty() || !bitmap.installPixels(info, pixels, row_bytes, release, context)) {
    // The bitmap took nothing: release here, so it runs exactly once.
    if (release) release(pixels, context);
    return nullptr;
  }
  // From here the bitmap's store calls release when the last user goes.
  return Wrap(std::move(bitmap), props);
}

kv_sp<KvSurface> KvSurface::MakeRaster(const KvSurfaceCharacterization& characterization) {
  if (!characterization.isValid()) return nullptr;
  // The properties are passed by address but copied in the constructor, so the surface does not
  // depend on the characterization afterwards.
  return MakeRaster(characterization.imageInfo(), 0, &characterization.surfaceProps());
}

KvCanvas* KvSurface::getCanvas() {
  return fCanvas.get();
}

void KvSurface::flush() {
  // The device goes first; otherwise the copy below would store rows that still lack pending
  // drawing.
  if (fCanvas && fCanvas->fDevice) fCanvas->fDevice->flush();
  if (fFlippedStore.drawsNothing()) return;
  const int height = fBitmap.height();
  // The two stores may have different strides, and the smaller one keeps each copy inside both
  // rows.
  const size_t row = std::min(fBitmap.rowBytes(), fFlippedStore.rowBytes());
  for (int y = 0; y < height; ++y) {
    // Rows are mirrored: with height 4, row 0 goes to row 3 and row 1 to row 2. The flipped store
    // needs at least as many rows as fBitmap.
    memcpy(fFlippedStore.getAddr(0, height - 1 - y), fBitmap.getAddr(0, y), row);
  }
}

kv_sp<KvImage> KvSurface::makeImageSnapshot() {
  flush();
  return KvImage::MakeRasterCopy(fBitmap.pixmap());
}

kv_sp<KvImage> KvSurface::makeImageSnapshot(const KvIRect& bounds) {
  flush();
  KvPixmap part;
  if (!fBitmap.pixmap().extractSubset(&part, bounds)) return nullptr;
  return KvImage::MakeRasterCopy(part);
}

bool KvSurface::peekPixels(KvPixmap* pixmap) {
  flush();
  *pixmap = fBitmap.pixmap();
  return true;
}

bool KvSurface::readPixels(const KvPixmap& dst, int src_x, int src_y) {
  flush();
  return fBitmap.readPixels(dst, src_x, src_y);
}

bool KvSurface::readPixels(const KvImageInfo& dst_info, void* dst_pixels, size_t dst_row_bytes,
                           int src_x, int src_y) {
  flush();
  return fBitmap.readPixels(dst_info, dst_pixels, dst_row_bytes, src_x, src_y);
}

bool KvSurface::readPixels(const KvBitmap& dst, int src_x, int src_y) {
  // An immutable bitmap must not be written to, so it is refused before anything is flushed.
  if (dst.isImmutable()) return false;
  return readPixels(dst.pixmap(), src_x, src_y);
}

void KvSurface::writePixels(const KvPixmap& src, int dst_x, int dst_y) {
  fCanvas->writePixels(src.info(), src.addr(), src.rowBytes(), dst_x, dst_y);
}

void KvSurface::draw(KvCanvas* canvas, float x, float y, const KvSamplingOptions& sampling,
                     const KvPaint* paint) {
  if (!canvas) return;
  // The snapshot is a copy taken before drawing starts, so canvas may even be this surface's own.
  kv_sp<KvImage> snapshot = makeImageSnapshot();
  canvas->drawImage(snapshot.get(), x, y, sampling, paint);
}

bool KvSurface::characterize(KvSurfaceCharacterization* characterization) const {
  *characterization = KvSurfaceCharacterization(fBitmap.info(), fProps);
  return true;
}

bool KvSurface::isCompatible(const KvSurfaceCharacterization& c) const {
  // Only size and colour type have to match; a different alpha type, colour space or set of
  // properties is accepted.
  return c.isValid() && c.dimensions() == dimensions() && c.colorType() == fBitmap.colorType();
}

bool KvSurface::draw(const kv_sp<const KvDeferredDisplayList>& list, int x, int y) {
  if (!list || !isCompatible(list->characterization())) return false;
  list->playback(fCanvas.get(), x, y);
  // Flushed at once so that the recording also reaches a flipped store without a further call.
  flush();
  return true;
}
