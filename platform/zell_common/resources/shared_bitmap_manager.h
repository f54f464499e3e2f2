#ifndef ZELL_COMMON_RESOURCES_SHARED_BITMAP_MANAGER_H_
#define ZELL_COMMON_RESOURCES_SHARED_BITMAP_MANAGER_H_

#include <memory>

#include "base/memory/shared_memory_mapping.h"
#include "base/unguessable_token.h"
#include "gfx/geometry/size.h"
#include "kelvar/core/kv_bitmap.h"
#include "zell_common/resources/resource_format.h"
#include "zell_common/resources/shared_bitmap.h"
#include "zell_common/surfaces/frame_sink_id.h"

namespace zell {

// A registry of shared bitmaps by id: client memory lent for software
// compositing, and bitmaps the service allocates itself. A client's bitmap
// is handed out only for frames of the frame sink that registered it, so no
// client can draw another's memory by naming its id.
class SharedBitmapManager {
 public:
  SharedBitmapManager() = default;
  SharedBitmapManager(const SharedBitmapManager&) = delete;
  SharedBitmapManager& operator=(const SharedBitmapManager&) = delete;
  virtual ~SharedBitmapManager() = default;

  // The pixels registered under `id` when they hold a `size` bitmap of
  // `format` and may be drawn in frames of `frame_sink_id` (a client's
  // bitmap only in its owner's, the service's own in any); null otherwise.
  virtual std::unique_ptr<SharedBitmap> GetSharedBitmapFromId(const gfx::Size& size,
                                                              ResourceFormat format,
                                                              const SharedBitmapId& id,
                                                              const FrameSinkId& frame_sink_id) = 0;
  // The tracing id of the memory under `id`; empty when none is registered.
  virtual base::UnguessableToken GetSharedBitmapTracingGUIDFromId(const SharedBitmapId& id) = 0;
  // Registers `bitmap` under `id`; false (and nothing kept) when `id` is
  // taken.
  virtual bool LocalAllocatedSharedBitmap(KvBitmap bitmap, const SharedBitmapId& id) = 0;
  // Registers the memory of the client of frame sink `owner` under `id`;
  // false (and nothing kept) when `id` is taken or the mapping is invalid.
  virtual bool ChildAllocatedSharedBitmap(base::ReadOnlySharedMemoryMapping mapping,
                                          const SharedBitmapId& id,
                                          const FrameSinkId& owner) = 0;
  // Forgets `id`; bitmaps handed out keep their pixels.
  virtual void ChildDeletedSharedBitmap(const SharedBitmapId& id) = 0;
};

}  // namespace zell

#endif  // ZELL_COMMON_RESOURCES_SHARED_BITMAP_MANAGER_H_
