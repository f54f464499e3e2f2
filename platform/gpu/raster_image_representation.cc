/*
 * Records paint operations into a shared image and hands them out again through scoped accesses.
 * The backing decides whether a read or write may begin, and the access object's destructor ends
 * it. Each access shares ownership of the backing, so it does not depend on the representation
 * that opened it.
 */
#include "gpu/raster_image_representation.h"

#include <utility>

#include "base/check.h"
#include "base/memory/ptr_util.h"

namespace gpu {

RasterImageRepresentation::ScopedWriteAccess::ScopedWriteAccess(
    std::shared_ptr<SharedImageBacking> backing)
    : backing_(std::move(backing)) {}

RasterImageRepresentation::ScopedWriteAccess::~ScopedWriteAccess() {
  backing_->EndWrite();
}

void RasterImageRepresentation::ScopedWriteAccess::SetPaintOps(
    std::shared_ptr<const lamc::PaintOpBuffer> paint_ops,
    std::optional<KvColor4f> clear_color) {
  backing_->SetPaintOps(std::move(paint_ops), clear_color);
}

// backing_ must stay declared before the other two members: their initialisers read through it, as
// the parameter has already been moved from.
RasterImageRepresentation::ScopedReadAccess::ScopedReadAccess(
    std::shared_ptr<SharedImageBacking> backing)
    : backing_(std::move(backing)),
      paint_ops_(backing_->paint_ops()),
      clear_color_(backing_->clear_color()) {}

RasterImageRepresentation::ScopedReadAccess::~ScopedReadAccess() {
  backing_->EndRead();
}

RasterImageRepresentation::RasterImageRepresentation(const Mailbox& mailbox,
                                                     std::shared_ptr<SharedImageBacking> backing)
    : mailbox_(mailbox), backing_(std::move(backing)) {
  CHECK(backing_);
}

RasterImageRepresentation::~RasterImageRepresentation() = default;

std::unique_ptr<RasterImageRepresentation::ScopedWriteAccess>
RasterImageRepresentation::BeginScopedWriteAccess() {
  if (!backing_->BeginWrite())
    return nullptr;
  return base::WrapUnique(new ScopedWriteAccess(backing_));
}

std::unique_ptr<RasterImageRepresentation::ScopedReadAccess>
RasterImageRepresentation::BeginScopedReadAccess() {
  // The operations are tested first so that a refusal leaves no read open; after a successful
  // BeginRead, returning null would skip the matching EndRead.
  if (!backing_->paint_ops() || !backing_->BeginRead())
    return nullptr;
  return base::WrapUnique(new ScopedReadAccess(backing_));
}

}  // namespace gpu
