#ifndef GPU_SHARED_IMAGE_REPRESENTATION_FACTORY_H_
#define GPU_SHARED_IMAGE_REPRESENTATION_FACTORY_H_

#include <memory>
#include <optional>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "gpu/mailbox.h"
#include "gpu/memory_tracking.h"
#include "gpu/shared_image_manager.h"
#include "kelvar/core/kv_promise_image_texture.h"
#include "kelvar/gpu/zkx_backend_semaphore.h"
#include "kelvar/gpu/zkx_backend_surface.h"

namespace gpu {

class OverlayImageRepresentation;
class RasterImageRepresentation;

// A client's view of one shared image's contents. Accesses are scoped: the
// access ends with the scope object, which may outlive the representation.
// Any number of reads may be open at once, or one write and no read.
class KelvarImageRepresentation {
 public:
  class ScopedWriteAccess {
   public:
    ScopedWriteAccess(const ScopedWriteAccess&) = delete;
    ScopedWriteAccess& operator=(const ScopedWriteAccess&) = delete;
    ~ScopedWriteAccess();
    // The pixels of plane `plane` (0: the only plane of an RGB image, the
    // luma plane of a YUV one) at its size, in its layout
    // (SharedImagePlaneLayouts). CHECKs the index against plane_count().
    KvBitmap* bitmap(int plane = 0) { return backing_->plane(plane); }
    int plane_count() const { return backing_->plane_count(); }

   private:
    friend class KelvarImageRepresentation;
    // Made only for an access the backing has begun.
    explicit ScopedWriteAccess(std::shared_ptr<SharedImageBacking> backing);
    const std::shared_ptr<SharedImageBacking> backing_;
  };

  class ScopedReadAccess {
   public:
    ScopedReadAccess(const ScopedReadAccess&) = delete;
    ScopedReadAccess& operator=(const ScopedReadAccess&) = delete;
    ~ScopedReadAccess();
    // As ScopedWriteAccess::bitmap.
    const KvBitmap& bitmap(int plane = 0) const { return *backing_->plane(plane); }
    int plane_count() const { return backing_->plane_count(); }
    // Plane `plane` as a texture of the 2D library's GPU side, live while
    // the access is open, and its promise texture (null when the plane
    // has no pixels). CHECKs the index.
    const ZkxBackendTexture& backend_texture(int plane) const;
    KvPromiseImageTexture* promise_texture(int plane) const;
    // The state the image must be left in once the reads of this access
    // are done: an external image goes back to the queue family outside
    // this process, its layout kept; none for the others. Taken once.
    std::unique_ptr<kvgpu::MutableTextureState> TakeEndState();

   private:
    friend class KelvarImageRepresentation;
    // Made only for an access the backing has begun.
    explicit ScopedReadAccess(std::shared_ptr<SharedImageBacking> backing);
    const std::shared_ptr<SharedImageBacking> backing_;
    std::vector<ZkxBackendTexture> textures_;
    std::vector<kv_sp<KvPromiseImageTexture>> promise_textures_;
    std::unique_ptr<kvgpu::MutableTextureState> end_state_;
  };

  KelvarImageRepresentation(const Mailbox& mailbox, std::shared_ptr<SharedImageBacking> backing);
  KelvarImageRepresentation(const KelvarImageRepresentation&) = delete;
  KelvarImageRepresentation& operator=(const KelvarImageRepresentation&) = delete;
  ~KelvarImageRepresentation();

  // None while another access of the image is open, or when the image's
  // format has no pixel store.
  std::unique_ptr<ScopedWriteAccess> BeginScopedWriteAccess();
  // None while the image is written, or before any write ended (the
  // contents are undefined until then).
  std::unique_ptr<ScopedReadAccess> BeginScopedReadAccess();

  // Reads of the image may stay open while its maker writes it.
  bool SupportsMultipleConcurrentReadAccess() const {
    return backing_->allows_concurrent_read_write();
  }

  const Mailbox& mailbox() const { return mailbox_; }
  const SharedImageInfo& info() const { return backing_->info(); }
  // The client that made the image; none for the GPU process's own.
  const std::optional<uint32_t>& client_id() const { return backing_->client_id(); }

 private:
  const Mailbox mailbox_;
  const std::shared_ptr<SharedImageBacking> backing_;
};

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
  // None for an unknown mailbox.
  std::unique_ptr<KelvarImageRepresentation> ProduceKelvar(const Mailbox& mailbox) const;
  // None for an unknown mailbox or an image without raster usage
  // (gpu/raster_image_representation.h).
  std::unique_ptr<RasterImageRepresentation> ProduceRaster(const Mailbox& mailbox) const;
  // None for an unknown mailbox or an image without scanout usage
  // (gpu/overlay_image_representation.h).
  std::unique_ptr<OverlayImageRepresentation> ProduceOverlay(const Mailbox& mailbox) const;

  SharedImageManager* manager() const { return manager_; }
  MemoryTracker* memory_tracker() const { return memory_tracker_.get(); }

 private:
  SharedImageManager* const manager_;
  const scoped_refptr<MemoryTracker> memory_tracker_;
};

}  // namespace gpu

#endif  // GPU_SHARED_IMAGE_REPRESENTATION_FACTORY_H_
