#ifndef GPU_SHARED_IMAGE_MANAGER_H_
#define GPU_SHARED_IMAGE_MANAGER_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/memory/shared_memory_mapping.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/synchronization/lock.h"
#include "gfx/buffer_types.h"
#include "gfx/color_space.h"
#include "gfx/geometry/size.h"
#include "gpu/mailbox.h"
#include "gpu/shared_image_usage.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_color_type.h"

namespace lamc {
class PaintOpBuffer;
}

namespace gpu {

// What the GPU side knows of one shared image.
struct SharedImageInfo {
  friend bool operator==(const SharedImageInfo&, const SharedImageInfo&) = default;
  gfx::BufferFormat format = gfx::BufferFormat::RGBA_8888;
  gfx::Size size;
  gfx::ColorSpace color_space;
  SurfaceOrigin surface_origin = SurfaceOrigin::kTopLeft;
  KvAlphaType alpha_type = kPremul_KvAlphaType;
  uint32_t usage = 0;
  // Made over a GPU memory buffer.
  bool from_buffer = false;
};

// One plane's pixel store of an image: its layout and size.
struct SharedImagePlaneLayout {
  friend bool operator==(const SharedImagePlaneLayout&, const SharedImagePlaneLayout&) = default;
  KvColorType color_type = kUnknown_KvColorType;
  gfx::Size size;
};

// The planes an image of `format` and `size` is stored in, in memory order:
// one for an RGB or single-channel format; for the YUV formats the luma
// plane at `size`, then the chroma planes at half size rounded up (YVU_420:
// V then U, one channel each; YUV_420_BIPLANAR and P010: interleaved UV),
// then YUVA_420_TRIPLANAR's alpha plane at `size`. P010's samples are 16-bit
// (10 significant bits, high-aligned). Empty for a format without a CPU
// store here, or an empty size.
std::vector<SharedImagePlaneLayout> SharedImagePlaneLayouts(gfx::BufferFormat format,
                                                            const gfx::Size& size);

// One image's description and contents (a CPU pixel store per plane) with
// its access state: any number of readers, or one writer. Shared by the
// manager and the representations, so an open access outlives the image's
// unregistration.
class SharedImageBacking {
 public:
  // `client_id`: the GPU client that registered the image (the client id of
  // its frame sinks); none for the GPU process's own images.
  explicit SharedImageBacking(const SharedImageInfo& info,
                              std::optional<uint32_t> client_id = std::nullopt);
  // An image whose pixel store is `stride`-byte rows of shared memory at
  // `offset` of `region`, which this maps for its own lifetime: writes reach
  // every other mapping of the memory (a GPU memory buffer's plane). Its
  // contents count as written. has_pixels() is false when the memory cannot
  // be mapped or is too small for the image.
  SharedImageBacking(const SharedImageInfo& info,
                     std::optional<uint32_t> client_id,
                     base::UnsafeSharedMemoryRegion region,
                     size_t offset,
                     size_t stride);
  SharedImageBacking(const SharedImageBacking&) = delete;
  SharedImageBacking& operator=(const SharedImageBacking&) = delete;
  ~SharedImageBacking();

  const SharedImageInfo& info() const { return info_; }
  const std::optional<uint32_t>& client_id() const { return client_id_; }

  // False while the image is written, while it is read (unless it has
  // concurrent read-write usage, when the write goes into the pixels the
  // readers hold), or when its format has no pixel store here. The first
  // write allocates transparent pixels (zero samples in every plane).
  bool BeginWrite();
  void EndWrite();
  // False while the image is written or before a write ended.
  bool BeginRead();
  void EndRead();
  // The store of plane 0; used only between a Begin and its End.
  KvBitmap* pixels() { return &planes_[0]; }
  // The planes of the image's format (SharedImagePlaneLayouts); 1 for a
  // format without a store here.
  int plane_count() const { return static_cast<int>(planes_.size()); }
  // CHECKs `index` against plane_count(); used only between a Begin and
  // its End.
  KvBitmap* plane(int index);

  // The paint operations a raster client recorded as the image's contents
  // (raw draw), and the colour the image is cleared to before them. Set
  // only between BeginWrite and EndWrite; read only between BeginRead and
  // EndRead. None until recorded.
  void SetPaintOps(std::shared_ptr<const lamc::PaintOpBuffer> paint_ops,
                   std::optional<KvColor4f> clear_color);
  std::shared_ptr<const lamc::PaintOpBuffer> paint_ops() const;
  std::optional<KvColor4f> clear_color() const;

  bool cleared() const;
  // Readers may stay open across the maker's writes
  // (kSharedImageUsageConcurrentReadWrite).
  bool allows_concurrent_read_write() const;
  // Memory others map too (an image over shared memory or a GPU memory
  // buffer): a reader leaves it in the external owner's state.
  bool is_external() const { return info_.from_buffer || mapping_.IsValid(); }
  // Whether an image over shared memory holds its memory.
  bool has_pixels() const { return !planes_[0].drawsNothing(); }

 private:
  // Gives every plane of the format its store; false when it has none here.
  bool AllocatePlanes();

  const SharedImageInfo info_;
  const std::optional<uint32_t> client_id_;
  mutable base::Lock lock_;
  int readers_ = 0;
  bool writing_ = false;
  bool cleared_ = false;
  // One store per plane; never empty.
  std::vector<KvBitmap> planes_;
  std::shared_ptr<const lamc::PaintOpBuffer> paint_ops_;
  std::optional<KvColor4f> clear_color_;
  // The memory of an image over shared memory.
  base::WritableSharedMemoryMapping mapping_;
};

// The process's registry of shared images by mailbox, which the in-process
// shared image interfaces fill and the representation factories read.
// Always thread-safe; the flags say how its owner means to use it.
class SharedImageManager {
 public:
  explicit SharedImageManager(bool thread_safe = false,
                              bool display_context_on_another_thread = false);
  SharedImageManager(const SharedImageManager&) = delete;
  SharedImageManager& operator=(const SharedImageManager&) = delete;
  ~SharedImageManager();

  // False (and no change) when |mailbox| is zero, not a shared-image name,
  // or already registered. |client_id| names the client that made the image
  // (none: the GPU process itself); readers check it before they open it.
  bool Register(const Mailbox& mailbox,
                const SharedImageInfo& info,
                std::optional<uint32_t> client_id = std::nullopt);
  // The same for an image whose pixels are shared memory (see
  // SharedImageBacking); also false when that memory does not hold it.
  bool RegisterOverMemory(const Mailbox& mailbox,
                          const SharedImageInfo& info,
                          std::optional<uint32_t> client_id,
                          base::UnsafeSharedMemoryRegion region,
                          size_t offset,
                          size_t stride);
  // False for an unknown mailbox. Open accesses keep the contents until
  // they end.
  bool Unregister(const Mailbox& mailbox);
  std::optional<SharedImageInfo> GetInfo(const Mailbox& mailbox) const;
  // Null for an unknown mailbox.
  std::shared_ptr<SharedImageBacking> GetBacking(const Mailbox& mailbox) const;
  bool IsRegistered(const Mailbox& mailbox) const;
  size_t image_count() const;

  bool is_thread_safe() const { return thread_safe_; }
  bool display_context_on_another_thread() const { return display_context_on_another_thread_; }

 private:
  const bool thread_safe_;
  const bool display_context_on_another_thread_;
  mutable base::Lock lock_;
  base::flat_map<Mailbox, std::shared_ptr<SharedImageBacking>> images_;
};

}  // namespace gpu

#endif  // GPU_SHARED_IMAGE_MANAGER_H_
