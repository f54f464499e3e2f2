/*
 * Gives overlay code read access to shared images. The factory yields a representation only for a
 * mailbox whose backing exists and has scanout usage. BeginScopedReadAccess opens a read on that
 * backing, and the returned object's destructor ends it; the object shares ownership of the
 * backing, so it may outlive the representation.
 */
#include "gpu/overlay_image_representation.h"

#include <utility>

#include "base/check.h"
#include "base/memory/ptr_util.h"
#include "gpu/shared_image_representation_factory.h"
#include "gpu/shared_image_usage.h"

namespace gpu {

OverlayImageRepresentation::ScopedReadAccess::ScopedReadAccess(
    std::shared_ptr<SharedImageBacking> backing)
    : backing_(std::move(backing)) {
  if (!backing_->pixels()->drawsNothing())
    gl_image_ = base::MakeRefCounted<gl::GLImage>(*backing_->pixels());
}

OverlayImageRepresentation::ScopedReadAccess::~ScopedReadAccess() {
  // Pairs with the successful BeginRead in BeginScopedReadAccess, the one place that constructs
  // this object.
  backing_->EndRead();
}

OverlayImageRepresentation::OverlayImageRepresentation(const Mailbox& mailbox,
                                                       std::shared_ptr<SharedImageBacking> backing)
    : mailbox_(mailbox), backing_(std::move(backing)) {
  CHECK(backing_);
}

OverlayImageRepresentation::~OverlayImageRepresentation() = default;

std::unique_ptr<OverlayImageRepresentation::ScopedReadAccess>
OverlayImageRepresentation::BeginScopedReadAccess() {
  if (!backing_->BeginRead())
    return nullptr;
  // The constructor is private, so std::make_unique could not call it.
  return base::WrapUnique(new ScopedReadAccess(backing_));
}

std::unique_ptr<OverlayImageRepresentation> SharedImageRepresentationFactory::ProduceOverlay(
    const Mailbox& mailbox) const {
  std::shared_ptr<SharedImageBacking> backing = manager_->GetBacking(mailbox);
  if (!backing || !(backing->info().usage & kSharedImageUsageScanout))
    return nullptr;
  return std::make_unique<OverlayImageRepresentation>(mailbox, std::move(backing));
}

}  // namespace gpu
