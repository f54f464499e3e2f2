#ifndef ZELL_COMMON_RESOURCES_SHARED_BITMAP_H_
#define ZELL_COMMON_RESOURCES_SHARED_BITMAP_H_

#include "gpu/mailbox.h"

namespace zell {

// Names a bitmap in shared memory that a client lends as a software
// resource; it travels where a texture resource's mailbox would.
using SharedBitmapId = gpu::Mailbox;

class SharedBitmap {
 public:
  SharedBitmap() = delete;
  // A new random id; never zero, never a shared-image name.
  static SharedBitmapId GenerateId();
};

}  // namespace zell

#endif  // ZELL_COMMON_RESOURCES_SHARED_BITMAP_H_
