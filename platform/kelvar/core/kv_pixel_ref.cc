/*
 * Makes and frees shared pixel memory and gives its contents lazily assigned ids. A change stores
 * 0 in fGenerationID, and the next getGenerationID call draws a fresh number from the process-wide
 * counter, so several changes between two reads cost one id.
 */
#include "kelvar/core/kv_pixel_ref.h"

#include "base/check.h"
#include "base/process/memory.h"

namespace {

void FreeAllocated(void* addr, void*) {
  base::UncheckedFree(addr);
}

}  // namespace

uint32_t KvNextUniqueID() {
  static std::atomic<uint32_t> next{1};
  uint32_t id;
  // The counter may wrap past its last 32-bit value; 0 is skipped because fGenerationID uses it
  // for no id yet.
  do {
    id = next.fetch_add(1, std::memory_order_relaxed);
  } while (id == 0);
  return id;
}

KvPixelRef::KvPixelRef(int width, int height, void* addr, size_t row_bytes, KvReleaseProc release,
                       void* context)
    : fWidth(width),
      fHeight(height),
      fPixels(addr),
      fRowBytes(row_bytes),
      fRelease(release),
      fReleaseContext(context) {}

KvPixelRef::~KvPixelRef() {
  if (fRelease) fRelease(fPixels, fReleaseContext);
}

kv_sp<KvPixelRef> KvPixelRef::MakeAllocate(const KvImageInfo& info, size_t row_bytes) {
  if (info.width() < 0 || info.height() < 0 || !info.validRowBytes(row_bytes)) return nullptr;
  size_t size = info.computeByteSize(row_bytes);
  if (KvImageInfo::ByteSizeOverflowed(size)) return nullptr;
  void* memory = nullptr;
  if (!base::UncheckedCalloc(1, size, &memory)) return nullptr;
  return kv_make_sp<KvPixelRef>(info.width(), info.height(), memory, row_bytes, &FreeAllocated,
                                nullptr);
}

uint32_t KvPixelRef::getGenerationID() const {
  uint32_t id = fGenerationID.load(std::memory_order_acquire);
  if (id == 0) {
    uint32_t fresh = KvNextUniqueID();
    // When two readers race, one exchange wins; the loser's id is overwritten with the winner's
    // value, so both return the same id.
    if (fGenerationID.compare_exchange_strong(id, fresh, std::memory_order_acq_rel)) id = fresh;
  }
  return id;
}

void KvPixelRef::notifyPixelsChanged() {
  DCHECK(!isImmutable()) << "pixels of an immutable store changed";
  fGenerationID.store(0, std::memory_order_release);
}
