#ifndef KELVAR_CORE_KV_PIXEL_REF_H_
#define KELVAR_CORE_KV_PIXEL_REF_H_

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_ref_cnt.h"

// Called once with the pixel address and the context when the pixel store
// goes away.
using KvReleaseProc = void (*)(void* addr, void* context);

// A block of pixel memory shared by bitmaps (and raster images). The
// generation id names the current contents: it changes when the pixels are
// reported changed, and never once the store is immutable.
class KvPixelRef : public KvRefCnt {
 public:
  // Wraps memory owned elsewhere; release (may be null) runs on destruction.
  KvPixelRef(int width, int height, void* addr, size_t row_bytes, KvReleaseProc release = nullptr,
             void* context = nullptr);
  ~KvPixelRef() override;

  // Zero-filled memory for info at row_bytes; null when the size overflows
  // or the allocation fails.
  static kv_sp<KvPixelRef> MakeAllocate(const KvImageInfo& info, size_t row_bytes);

  int width() const { return fWidth; }
  int height() const { return fHeight; }
  KvISize dimensions() const { return {fWidth, fHeight}; }
  void* pixels() const { return fPixels; }
  size_t rowBytes() const { return fRowBytes; }

  uint32_t getGenerationID() const;
  void notifyPixelsChanged();
  bool isImmutable() const { return fImmutable.load(std::memory_order_acquire); }
  void setImmutable() { fImmutable.store(true, std::memory_order_release); }

 private:
  int fWidth;
  int fHeight;
  void* fPixels;
  size_t fRowBytes;
  KvReleaseProc fRelease;
  void* fReleaseContext;
  mutable std::atomic<uint32_t> fGenerationID{0};
  std::atomic<bool> fImmutable{false};
};

// Process-wide unique non-zero ids (shared by pixel generations and images).
uint32_t KvNextUniqueID();

#endif  // KELVAR_CORE_KV_PIXEL_REF_H_
