/*
 * Turns a mailbox into a representation that holds its image's backing, and hands out scope
 * objects that keep one read or write of that backing open. The Produce methods look the backing
 * up in the manager; a Begin method then asks the backing for the access and builds a scope only
 * if that succeeds. Each scope's destructor ends its access, so every successful begin is paired
 * with one end. Representations and scopes share ownership of the backing, so they may be
 * destroyed in either order.
 */
#include "gpu/shared_image_representation_factory.h"

#include <utility>

#include "base/check.h"
#include "base/memory/ptr_util.h"
#include "gpu/raster_image_representation.h"
#include "gpu/shared_image_usage.h"

namespace gpu {

KelvarImageRepresentation::ScopedWriteAccess::ScopedWriteAccess(
    std::shared_ptr<SharedImageBacking> backing)
    : backing_(std::move(backing)) {}

KelvarImageRepresentation::ScopedWriteAccess::~ScopedWriteAccess() {
  backing_->EndWrite();
}

namespace {

// The queue family of a Vulkan image's owner outside this process
// (VK_QUEUE_FAMILY_EXTERNAL) and a layout left as it is
// (VK_IMAGE_LAYOUT_UNDEFINED).
constexpr uint32_t kQueueFamilyExternal = ~0u - 1;
constexpr uint32_t kImageLayoutKept = 0;

}  // namespace

KelvarImageRepresentation::ScopedReadAccess::ScopedReadAccess(
    std::shared_ptr<SharedImageBacking> backing)
    : backing_(std::move(backing)) {
  // Both vectors get one entry per plane, even when registration yields id 0, so a plane number
  // indexes them directly. A 5x3 YUV_420_BIPLANAR image gives entry 0 at 5x3 and entry 1 at 3x2.
  for (int plane = 0; plane < backing_->plane_count(); ++plane) {
    const KvBitmap& store = *backing_->plane(plane);
    const uint32_t id = ZkxTextureRegistry::Register(store);
    ZkxBackendTexture texture;
    if (id) {
      texture = ZkxBackendTexture(
          store.width(), store.height(), ZkxMipmapped::kNo,
          ZkxGLTextureInfo{kZkxGL_TEXTURE_2D, id, ZkxColorTypeToGLFormat(store.colorType())});
    }
    textures_.push_back(texture);
    promise_textures_.push_back(id ? KvPromiseImageTexture::Make(texture) : nullptr);
  }
  if (backing_->is_external()) {
    end_state_ =
        std::make_unique<kvgpu::MutableTextureState>(kImageLayoutKept, kQueueFamilyExternal);
  }
}

// Texture ids are withdrawn before EndRead, while the read still keeps the plane stores in use. A
// plane that got no id has a default texture without GL info and is skipped.
KelvarImageRepresentation::ScopedReadAccess::~ScopedReadAccess() {
  for (const ZkxBackendTexture& texture : textures_) {
    ZkxGLTextureInfo info;
    if (texture.getGLTextureInfo(&info))
      ZkxTextureRegistry::Unregister(info.fID);
  }
  backing_->EndRead();
}

const ZkxBackendTexture& KelvarImageRepresentation::ScopedReadAccess::backend_texture(
    int plane) const {
  // With two planes, 0 and 1 pass, while -1 and 2 end the process.
  CHECK(plane >= 0 && static_cast<size_t>(plane) < textures_.size()) << "no plane " << plane;
  return textures_[static_cast<size_t>(plane)];
}

KvPromiseImageTexture* KelvarImageRepresentation::ScopedReadAccess::promise_texture(
    int plane) const {
  CHECK(plane >= 0 && static_cast<size_t>(plane) < promise_textures_.size()) << "no plane " << plane;
  return promise_textures_[static_cast<size_t>(plane)].get();
}

std::unique_ptr<kvgpu::MutableTextureState>
KelvarImageRepresentation::ScopedReadAccess::TakeEndState() {
  // The move leaves the member null, so a second call returns null, as does the first for an image
  // that is not external.
  return std::move(end_state_);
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
  // The scope's constructor is private to this friend class, which std::make_unique could not
  // call.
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
  // Checked once here, since the lookups below dereference the pointer untested. The manager is
  // not owned and must outlive the factory.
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

std::unique_ptr<RasterImageRepresentation> SharedImageRepresentationFactory::ProduceRaster(
    const Mailbox& mailbox) const {
  std::shared_ptr<SharedImageBacking> backing = manager_->GetBacking(mailbox);
  // The usage is a bit mask, so other usages may be set beside raster.
  if (!backing || !(backing->info().usage & kSharedImageUsageRaster))
    return nullptr;
  return std::make_unique<RasterImageRepresentation>(mailbox, std::move(backing));
}

}  // namespace gpu
