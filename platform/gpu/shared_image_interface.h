#ifndef GPU_SHARED_IMAGE_INTERFACE_H_
#define GPU_SHARED_IMAGE_INTERFACE_H_

#include <stdint.h>

#include "gfx/buffer_types.h"
#include "gfx/color_space.h"
#include "gfx/geometry/size.h"
#include "gpu/mailbox.h"
#include "gpu/shared_image_usage.h"
#include "gpu/sync_token.h"
#include "kelvar/core/kv_color_type.h"

namespace gfx {
class GpuMemoryBuffer;
}

namespace gpu {

// Creates and destroys shared images, named by mailboxes, on behalf of one
// client. The sync tokens it hands out order later uses of an image after
// the work issued before them.
class SharedImageInterface {
 public:
  virtual ~SharedImageInterface() = default;

  // A new image of |format| and |size|; the zero mailbox when the image
  // cannot be made.
  virtual Mailbox CreateSharedImage(gfx::BufferFormat format,
                                    const gfx::Size& size,
                                    const gfx::ColorSpace& color_space,
                                    SurfaceOrigin surface_origin,
                                    KvAlphaType alpha_type,
                                    uint32_t usage) = 0;
  // A new image over the memory of |buffer| (its format and size); the zero
  // mailbox when |buffer| is null or the image cannot be made.
  virtual Mailbox CreateSharedImage(gfx::GpuMemoryBuffer* buffer,
                                    const gfx::ColorSpace& color_space,
                                    SurfaceOrigin surface_origin,
                                    KvAlphaType alpha_type,
                                    uint32_t usage) = 0;
  // Destroys the image once |sync_token| is released. Unknown mailboxes are
  // ignored.
  virtual void DestroySharedImage(const SyncToken& sync_token,
                                  const Mailbox& mailbox) = 0;

  // A token released once the work issued so far is done; the verified one
  // may be sent to another process at once.
  virtual SyncToken GenUnverifiedSyncToken() = 0;
  virtual SyncToken GenVerifiedSyncToken() = 0;
};

}  // namespace gpu

#endif  // GPU_SHARED_IMAGE_INTERFACE_H_
