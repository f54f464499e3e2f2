/*
 * Declares the map-backed implementation of SharedBitmapManager. Client mappings and service
 * bitmaps go through different entry points but land in one map under one id space, so an id taken
 * by either kind is taken for both. Deletion and tracing lookups work on that same map.
 */
#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_SERVER_SHARED_BITMAP_MANAGER_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_SERVER_SHARED_BITMAP_MANAGER_H_

#include <map>
#include <memory>

#include "components/zell/service/frame_sinks/shared_bitmap_manager.h"
#include "components/zell/service/service_export.h"

namespace zell {

// The in-process shared bitmap registry: client mappings and service
// bitmaps, each reference counted and with its own tracing identity.
class ZELL_SERVICE_EXPORT ServerSharedBitmapManager : public SharedBitmapManager {
 public:
  ServerSharedBitmapManager();
  ServerSharedBitmapManager(const ServerSharedBitmapManager&) = delete;
  ServerSharedBitmapManager& operator=(const ServerSharedBitmapManager&) = delete;
  ~ServerSharedBitmapManager() override;

  base::UnguessableToken GetSharedBitmapTracingGUIDFromId(const SharedBitmapId& id) override;
  bool LocalAllocatedSharedBitmap(KvBitmap bitmap, const SharedBitmapId& id) override;
  bool ChildAllocatedSharedBitmap(base::ReadOnlySharedMemoryMapping mapping,
                                  const SharedBitmapId& id) override;
  void ChildDeletedSharedBitmap(const SharedBitmapId& id) override;

  // Counts the ids registered now; a record that was erased but is still held elsewhere is not
  // included.
  size_t AllocatedBitmapCount() const { return handle_map_.size(); }
  bool HasBitmapForTesting(const SharedBitmapId& id) const { return handle_map_.contains(id); }

 private:
  struct BitmapData;
  // The map holds one reference to each record, so erasing an entry frees its memory only when no
  // other shared_ptr to it is left.
  std::map<SharedBitmapId, std::shared_ptr<BitmapData>> handle_map_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_SERVER_SHARED_BITMAP_MANAGER_H_
