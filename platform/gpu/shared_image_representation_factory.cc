#include "gpu/shared_image_representation_factory.h"

#include <utility>

#include "base/check.h"
#include "base/memory/ptr_util.h"

namespace gpu {

KelvarImageRepresentation::ScopedWriteAccess::ScopedWriteAccess(
    std::shared_ptr<SharedImageBacking> backing)
    : backing_(std::move(backing)) {}

KelvarImageRepresentation::ScopedWriteAccess::~ScopedWriteAccess() {
  backing_->EndWrite();
}

KelvarImageRepresentation::ScopedReadAccess::ScopedReadAccess(
    std::shared_ptr<SharedImageBacking> backing)
    : backing_(std::move(backing)) {}

KelvarImageRepresentation::ScopedReadAccess::~ScopedReadAccess() {
  backing_->EndRead();
}

KelvarImageRepresentation::KelvarImageRepresentation(const Mailbox& mailbox,
                                                     std::shared_ptr<SharedImageBacking> backing)
    : mailbox_(mailbox), backing_(std::move(backing)) {
  CHECK(backing_);
}

KelvarImageRepresentation::~KelvarImageRepresentation() = default;

std::unique_ptr<KelvarImageRepresentation::ScopedWriteAccess>
KelvarImageRepresentation::BeginScopedWriteAccess() {
  if (!backing_->BeginWrite())
    return nullptr;
  return base::WrapUnique(new ScopedWriteAccess(backing_));
}

std::unique_ptr<KelvarImageRepresentation::ScopedReadAccess>
KelvarImageRepresentation::BeginScopedReadAccess() {
  if (!backing_->BeginRead())
    return nullptr;
  return base::WrapUnique(new ScopedReadAccess(backing_));
}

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

std::unique_ptr<KelvarImageRepresentation> SharedImageRepresentationFactory::ProduceKelvar(
    const Mailbox& mailbox) const {
  std::shared_ptr<SharedImageBacking> backing = manager_->GetBacking(mailbox);
  if (!backing)
    return nullptr;
  return std::make_unique<KelvarImageRepresentation>(mailbox, std::move(backing));
}

}  // namespace gpu
