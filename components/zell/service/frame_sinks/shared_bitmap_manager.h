#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_SHARED_BITMAP_MANAGER_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_SHARED_BITMAP_MANAGER_H_

#include "base/memory/shared_memory_mapping.h"
#include "base/unguessable_token.h"
#include "kelvar/core/kv_bitmap.h"
#include "zell_common/resources/shared_bitmap.h"

namespace zell {

// The service's registry of shared bitmaps, keyed by mailbox: what clients
// allocate in shared memory and what the service allocates itself.
class SharedBitmapManager {
 public:
  virtual ~SharedBitmapManager() = default;
  // The tracing id of the memory registered under `id`; empty when unknown.
  virtual base::UnguessableToken GetSharedBitmapTracingGUIDFromId(const SharedBitmapId& id) = 0;
  // False, registering nothing, when `id` is already registered.
  virtual bool LocalAllocatedSharedBitmap(KvBitmap bitmap, const SharedBitmapId& id) = 0;
  // False, registering nothing, when `id` is already registered or the
  // mapping is invalid.
  virtual bool ChildAllocatedSharedBitmap(base::ReadOnlySharedMemoryMapping mapping,
                                          const SharedBitmapId& id) = 0;
  // Unknown ids do nothing.
  virtual void ChildDeletedSharedBitmap(const SharedBitmapId& id) = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_SHARED_BITMAP_MANAGER_H_
