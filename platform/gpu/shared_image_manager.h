#ifndef GPU_SHARED_IMAGE_MANAGER_H_
#define GPU_SHARED_IMAGE_MANAGER_H_

#include <stddef.h>
#include <stdint.h>

#include <optional>

#include "base/containers/flat_map.h"
#include "base/synchronization/lock.h"
#include "gfx/buffer_types.h"
#include "gfx/color_space.h"
#include "gfx/geometry/size.h"
#include "gpu/mailbox.h"
#include "gpu/shared_image_usage.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_color_type.h"

namespace gpu {

// What the GPU side knows of one shared image (there is no pixel storage).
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
  // or already registered.
  bool Register(const Mailbox& mailbox, const SharedImageInfo& info);
  // False for an unknown mailbox.
  bool Unregister(const Mailbox& mailbox);
  std::optional<SharedImageInfo> GetInfo(const Mailbox& mailbox) const;
  // The contents an in-process client wrote into a registered image; the
  // manager keeps its own copy. False for an unknown mailbox or pixels of
  // another size.
  bool SetPixels(const Mailbox& mailbox, const KvBitmap& pixels);
  // A copy of the contents; an empty bitmap when none were written.
  KvBitmap GetPixels(const Mailbox& mailbox) const;
  bool IsRegistered(const Mailbox& mailbox) const;
  size_t image_count() const;

  bool is_thread_safe() const { return thread_safe_; }
  bool display_context_on_another_thread() const { return display_context_on_another_thread_; }

 private:
  const bool thread_safe_;
  const bool display_context_on_another_thread_;
  mutable base::Lock lock_;
  base::flat_map<Mailbox, SharedImageInfo> images_;
  base::flat_map<Mailbox, KvBitmap> pixels_;
};

}  // namespace gpu

#endif  // GPU_SHARED_IMAGE_MANAGER_H_
