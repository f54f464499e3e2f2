#ifndef KELVAR_CORE_KV_PROMISE_IMAGE_TEXTURE_H_
#define KELVAR_CORE_KV_PROMISE_IMAGE_TEXTURE_H_

#include <cstdint>

#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_ref_cnt.h"

class ZkxBackendTexture;

// The texture a promise image's fulfil callback supplies: a pixel store
// that the image reads when it is drawn (so later writes to the store are
// seen by later draws).
class KvPromiseImageTexture : public KvNVRefCnt<KvPromiseImageTexture> {
 public:
  // Null when the store has no pixels.
  static kv_sp<KvPromiseImageTexture> Make(const KvBitmap& store);
  // The store of a backend texture (kelvar/gpu/); null when it has none.
  static kv_sp<KvPromiseImageTexture> Make(const ZkxBackendTexture& texture);

  const KvBitmap& store() const { return fStore; }
  uint32_t uniqueID() const { return fUniqueID; }

 private:
  explicit KvPromiseImageTexture(const KvBitmap& store);

  const KvBitmap fStore;
  const uint32_t fUniqueID;
};

using KvPromiseImageTextureContext = void*;
// Called (at most once per plane of an image) when the image is first
// drawn or read; null means the image draws nothing.
using KvPromiseImageTextureFulfillProc = kv_sp<KvPromiseImageTexture> (*)(KvPromiseImageTextureContext);
// Called exactly once per plane when the image is destroyed, whether or not
// fulfil ran.
using KvPromiseImageTextureReleaseProc = void (*)(KvPromiseImageTextureContext);

#endif  // KELVAR_CORE_KV_PROMISE_IMAGE_TEXTURE_H_
