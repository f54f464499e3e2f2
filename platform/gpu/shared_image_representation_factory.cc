#include "gpu/shared_image_representation_factory.h"

#include "base/check.h"

namespace gpu {

SharedImageRepresentationFactory::SharedImageRepresentationFactory(SharedImageManager* manager,
                                                                   MemoryTracker* memory_tracker)
    : manager_(manager), memory_tracker_(memory_tracker) {
  CHECK(manager_) << "a representation factory needs a shared image manager";
}

SharedImageRepresentationFactory::~SharedImageRepresentationFactory() = default;

std::optional<SharedImageInfo> SharedImageRepresentationFactory::GetSharedImageInfo(
    const Mailbox& mailbox) const {
  return manager_->GetInfo(mailbox);
}

}  // namespace gpu
