#ifndef ZELL_COMMON_RESOURCES_SHARED_BITMAP_H_
#define ZELL_COMMON_RESOURCES_SHARED_BITMAP_H_

#include <stdint.h>

#include "gpu/mailbox.h"

namespace zell {

// Names a bitmap in shared memory that a client lends as a software
// resource; it travels where a texture resource's mailbox would.
using SharedBitmapId = gpu::Mailbox;

// The pixels of a shared bitmap as a registry hands them out; subclasses
// keep the memory alive while the object lives.
class SharedBitmap {
 public:
  SharedBitmap(uint8_t* pixels, const SharedBitmapId& id);
  SharedBitmap(const SharedBitmap&) = delete;
  SharedBitmap& operator=(const SharedBitmap&) = delete;
  virtual ~SharedBitmap();

  // A new random id; never zero, never a shared-image name.
  static SharedBitmapId GenerateId();

  uint8_t* pixels() const { return pixels_; }
  const SharedBitmapId& id() const { return id_; }

 private:
  uint8_t* const pixels_;
  const SharedBitmapId id_;
};

}  // namespace zell

#endif  // ZELL_COMMON_RESOURCES_SHARED_BITMAP_H_
