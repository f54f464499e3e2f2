#ifndef COMPONENTS_ZELL_CLIENT_SHARED_BITMAP_REPORTER_H_
#define COMPONENTS_ZELL_CLIENT_SHARED_BITMAP_REPORTER_H_

#include "base/memory/read_only_shared_memory_region.h"
#include "components/zell/client/client_export.h"
#include "zell_common/resources/shared_bitmap.h"

namespace zell {

// Tells the parent compositor about bitmaps in shared memory that software
// resources name: each is reported once allocated, before a frame uses its
// id, and again when it is deleted. Implemented by compositor frame sinks;
// not destroyed through this interface.
class CLIENT_EXPORT SharedBitmapReporter {
 public:
  virtual void DidAllocateSharedBitmap(base::ReadOnlySharedMemoryRegion region,
                                       const SharedBitmapId& id) = 0;
  virtual void DidDeleteSharedBitmap(const SharedBitmapId& id) = 0;

 protected:
  virtual ~SharedBitmapReporter();
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_CLIENT_SHARED_BITMAP_REPORTER_H_
