#ifndef GPU_SHARED_IMAGE_REPRESENTATION_FACTORY_H_
#define GPU_SHARED_IMAGE_REPRESENTATION_FACTORY_H_

#include <optional>

#include "base/memory/scoped_refptr.h"
#include "gpu/mailbox.h"
#include "gpu/memory_tracking.h"
#include "gpu/shared_image_manager.h"

namespace gpu {

// Gives one client access to the shared images of a manager, with the
// client's memory accounted to |memory_tracker|.
class SharedImageRepresentationFactory {
 public:
  // CHECKs a manager; |memory_tracker| may be null.
  SharedImageRepresentationFactory(SharedImageManager* manager, MemoryTracker* memory_tracker);
  SharedImageRepresentationFactory(const SharedImageRepresentationFactory&) = delete;
  SharedImageRepresentationFactory& operator=(const SharedImageRepresentationFactory&) = delete;
  ~SharedImageRepresentationFactory();

  // The description of a live image; none for an unknown mailbox.
  std::optional<SharedImageInfo> GetSharedImageInfo(const Mailbox& mailbox) const;

  SharedImageManager* manager() const { return manager_; }
  MemoryTracker* memory_tracker() const { return memory_tracker_.get(); }

 private:
  SharedImageManager* const manager_;
  const scoped_refptr<MemoryTracker> memory_tracker_;
};

}  // namespace gpu

#endif  // GPU_SHARED_IMAGE_REPRESENTATION_FACTORY_H_
