/*
 * Lets a software renderer read clients' shared bitmaps as images without mapping or wrapping them
 * again for each read. A scoped lock raises the resource's read count, fetches the bitmap on first
 * use and takes the image from a cache ordered by resource id, or builds and caches it. When the
 * lock ends, the count drops and the resource may go back to its child, which also removes its
 * cached image.
 */
#include "components/zell/service/display/display_resource_provider_software.h"

#include <algorithm>

#include "base/check.h"
#include "base/check_op.h"
#include "kelvar/core/kv_image_info.h"
#include "zell_common/resources/resource_format_utils.h"

namespace zell {

namespace {

using ImageCache = std::vector<std::pair<ResourceId, kv_sp<KvImage>>>;

// Binary search, so the cache must stay sorted by id. The result is the first entry not below
// `id`, which may be another resource's: with ids 3 and 7 cached, a search for 5 gives the entry
// of 7. Callers compare the id, or insert at that position to keep the order.
ImageCache::iterator FindImage(ImageCache& cache, ResourceId id) {
  return std::lower_bound(cache.begin(), cache.end(), id,
                          [](const auto& entry, ResourceId key) { return entry.first < key; });
}

}  // namespace

DisplayResourceProviderSoftware::DisplayResourceProviderSoftware(
    SharedBitmapManager* shared_bitmap_manager)
    : DisplayResourceProvider(kSoftwareResources), shared_bitmap_manager_(shared_bitmap_manager) {}

DisplayResourceProviderSoftware::~DisplayResourceProviderSoftware() {
  Destroy();
  resource_kv_images_.clear();
}

std::vector<ReturnedResource>
DisplayResourceProviderSoftware::DeleteAndReturnUnusedResourcesToChildImpl(
    Child& child_info,
    DeleteStyle style,
    const std::vector<ResourceId>& unused) {
  std::vector<ReturnedResource> to_return;
  to_return.reserve(unused.size());
  for (ResourceId local_id : unused) {
    auto it = resources_.find(local_id);
    CHECK(it != resources_.end());
    ChildResource& resource = it->second;

    // The cached image refers to the bitmap's pixels, so it goes before the resource that owns the
    // bitmap. A kept resource loses its entry too, while current lock holders have their own
    // reference to the image.
    auto image_it = FindImage(resource_kv_images_, local_id);
    if (image_it != resource_kv_images_.end() && image_it->first == local_id)
      resource_kv_images_.erase(image_it);

    const CanDeleteNowResult can_delete = CanDeleteNow(child_info, resource, style);
    if (can_delete == kKeep) {
      resource.marked_for_deletion = true;
      continue;
    }

    to_return.push_back(TakeReturnedResource(child_info, it, can_delete == kDeleteAsLost));
  }
  return to_return;
}

const DisplayResourceProvider::ChildResource* DisplayResourceProviderSoftware::LockForRead(
    ResourceId id) {
  ChildResource* resource = GetResource(id);
  // The pixels are read as 32-bit N32 whatever the format says, so a
  // narrower format would let the image read past the client's memory: such
  // resources get no bitmap. Nor does a bitmap that another frame sink than
  // the one whose frame brought the resource registered.
  if (!resource->shared_bitmap &&
      BitsPerPixel(resource->transferable.format.resource_format()) == 32) {
    const TransferableResource& transferable = resource->transferable;
    std::unique_ptr<SharedBitmap> bitmap = shared_bitmap_manager_->GetSharedBitmapFromId(
        transferable.size, transferable.format.resource_format(), transferable.mailbox(),
        GetSurfaceId(id).frame_sink_id());
    if (bitmap) {
      resource->shared_bitmap = std::move(bitmap);
      resource->shared_bitmap_tracing_guid =
          shared_bitmap_manager_->GetSharedBitmapTracingGUIDFromId(transferable.mailbox());
    }
  }
  // Counted even when no bitmap was found, so each LockForRead needs one UnlockForRead.
  resource->lock_for_read_count++;
  return resource;
}

void DisplayResourceProviderSoftware::UnlockForRead(ResourceId id) {
  auto it = resources_.find(id);
  // The lock keeps the resource in the map.
  CHECK(it != resources_.end());
  ChildResource* resource = &it->second;
  DCHECK_GT(resource->lock_for_read_count, 0);
  resource->lock_for_read_count--;
  // May erase the resource once the count reaches 0, so the pointer must not be used afterwards.
  TryReleaseResource(id, resource);
}

void DisplayResourceProviderSoftware::PopulateKvBitmapWithResource(KvBitmap* kv_bitmap,
                                                                   const ChildResource* resource,
                                                                   KvAlphaType alpha_type) {
  // The caller must have checked that `shared_bitmap` is set. Rows are packed at 4 bytes a pixel:
  // a 100 x 50 resource has 400-byte rows and 20,000 bytes in all. If the pixels cannot be
  // installed, the bitmap is reset, which the caller sees as isNull().
  const KvImageInfo info = KvImageInfo::MakeN32(resource->transferable.size.width(),
                                                resource->transferable.size.height(), alpha_type);
  if (!kv_bitmap->installPixels(info, resource->shared_bitmap->pixels(), info.minRowBytes()))
    kv_bitmap->reset();
}

DisplayResourceProviderSoftware::ScopedReadLockKvImage::ScopedReadLockKvImage(
    DisplayResourceProviderSoftware* resource_provider,
    ResourceId resource_id,
    KvAlphaType alpha_type)
    : resource_provider_(resource_provider), resource_id_(resource_id) {
  const ChildResource* resource = resource_provider_->LockForRead(resource_id_);
  ImageCache& cache = resource_provider_->resource_kv_images_;
  auto it = FindImage(cache, resource_id_);
  if (it != cache.end() && it->first == resource_id_) {
    kv_image_ = it->second;
    return;
  }
  // The image stays null here and on the failures below, but the read lock is held all the same
  // and the destructor gives it back.
  if (!resource->shared_bitmap)
    return;
  KvBitmap kv_bitmap;
  resource_provider_->PopulateKvBitmapWithResource(&kv_bitmap, resource, alpha_type);
  if (kv_bitmap.isNull())
    return;
  kv_bitmap.setImmutable();
  kv_image_ = KvImage::MakeFromBitmap(kv_bitmap);
  // Only a real image is cached, so a failed attempt is repeated at the next lock. `it` is still
  // the right place, as the cache has not changed since the search.
  if (kv_image_)
    cache.emplace(it, resource_id_, kv_image_);
}

DisplayResourceProviderSoftware::ScopedReadLockKvImage::~ScopedReadLockKvImage() {
  // The image is dropped before the unlock, which may return the resource and free the bitmap
  // whose pixels the image reads.
  kv_image_.reset();
  resource_provider_->UnlockForRead(resource_id_);
}

}  // namespace zell
