#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_SERVER_SHARED_BITMAP_MANAGER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_SERVER_SHARED_BITMAP_MANAGER_H_

#include <map>
#include <memory>

#include "base/memory/scoped_refptr.h"
#include "base/trace_event/memory_dump_provider.h"
#include "components/zell/service/service_export.h"
#include "zell_common/resources/shared_bitmap_manager.h"

namespace zell {

// The service's registry of shared bitmaps: client memory lent for software
// compositing and bitmaps the service allocates, by id. Ids are chosen by
// clients, so the table is ordered by the id's bytes (no hash that chosen
// ids could make collide). A bitmap handed out keeps its pixels alive after
// its id is deleted. A client's bitmap is handed out only for frames of the
// frame sink that registered it; the service's own bitmaps, whose ids no
// client is told, for any. Display compositor thread only.
class ZELL_SERVICE_EXPORT ServerSharedBitmapManager : public SharedBitmapManager,
                                                      public base::trace_event::MemoryDumpProvider {
 public:
  ServerSharedBitmapManager();
  ~ServerSharedBitmapManager() override;

  // SharedBitmapManager:
  // Null when `id` is unknown or a bitmap of another frame sink than
  // `frame_sink_id`, `size` is empty, the byte size of a `format` bitmap of
  // `size` overflows or exceeds the memory, or there is no memory.
  std::unique_ptr<SharedBitmap> GetSharedBitmapFromId(const gfx::Size& size,
                                                      ResourceFormat format,
                                                      const SharedBitmapId& id,
                                                      const FrameSinkId& frame_sink_id) override;
  base::UnguessableToken GetSharedBitmapTracingGUIDFromId(const SharedBitmapId& id) override;
  bool LocalAllocatedSharedBitmap(KvBitmap bitmap, const SharedBitmapId& id) override;
  bool ChildAllocatedSharedBitmap(base::ReadOnlySharedMemoryMapping mapping,
                                  const SharedBitmapId& id,
                                  const FrameSinkId& owner) override;
  void ChildDeletedSharedBitmap(const SharedBitmapId& id) override;

  // base::trace_event::MemoryDumpProvider:
  bool OnMemoryDump(const base::trace_event::MemoryDumpArgs& args,
                    base::trace_event::ProcessMemoryDump* pmd) override;

  size_t AllocatedBitmapCount() const { return handle_map_.size(); }

 private:
  class SharedBitmapRecord;

  std::map<SharedBitmapId, scoped_refptr<SharedBitmapRecord>> handle_map_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_SERVER_SHARED_BITMAP_MANAGER_H_
