#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_RESOURCE_PROVIDER_SOFTWARE_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_RESOURCE_PROVIDER_SOFTWARE_H_

#include <utility>
#include <vector>

#include "components/zell/service/display/display_resource_provider.h"
#include "components/zell/service/service_export.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_color_type.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "zell_common/resources/shared_bitmap_manager.h"

namespace zell {

// The resource provider of the software renderer: its resources are shared
// bitmaps, found through the shared bitmap manager and read as 2D-library
// images cached per resource.
class ZELL_SERVICE_EXPORT DisplayResourceProviderSoftware : public DisplayResourceProvider {
 public:
  // `shared_bitmap_manager` is not owned and outlives the provider.
  explicit DisplayResourceProviderSoftware(SharedBitmapManager* shared_bitmap_manager);
  ~DisplayResourceProviderSoftware() override;

  // A read lock of a software resource for the life of the object; `image()`
  // is an N32 image of the resource's size with `alpha_type` over its pixels,
  // or null when the resource has no shared bitmap. The image is cached per
  // resource id (a later lock with another alpha type gets the cached one).
  class ZELL_SERVICE_EXPORT ScopedReadLockKvImage {
   public:
    ScopedReadLockKvImage(DisplayResourceProviderSoftware* resource_provider,
                          ResourceId resource_id,
                          KvAlphaType alpha_type = kPremul_KvAlphaType);
    ScopedReadLockKvImage(const ScopedReadLockKvImage&) = delete;
    ScopedReadLockKvImage& operator=(const ScopedReadLockKvImage&) = delete;
    ~ScopedReadLockKvImage();

    const KvImage* kv_image() const { return kv_image_.get(); }
    kv_sp<KvImage> TakeKvImage() { return std::move(kv_image_); }
    bool valid() const { return !!kv_image_; }

   private:
    DisplayResourceProviderSoftware* const resource_provider_;
    const ResourceId resource_id_;
    kv_sp<KvImage> kv_image_;
  };

  size_t image_cache_size_for_testing() const { return resource_kv_images_.size(); }

 private:
  // DisplayResourceProvider:
  std::vector<ReturnedResource> DeleteAndReturnUnusedResourcesToChildImpl(
      Child& child_info,
      DeleteStyle style,
      const std::vector<ResourceId>& unused) override;

  const ChildResource* LockForRead(ResourceId id);
  void UnlockForRead(ResourceId id);
  void PopulateKvBitmapWithResource(KvBitmap* kv_bitmap,
                                    const ChildResource* resource,
                                    KvAlphaType alpha_type);

  SharedBitmapManager* const shared_bitmap_manager_;
  // Images by resource id, sorted by id.
  std::vector<std::pair<ResourceId, kv_sp<KvImage>>> resource_kv_images_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_RESOURCE_PROVIDER_SOFTWARE_H_
