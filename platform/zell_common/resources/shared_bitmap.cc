/*
 * Keeps a bitmap's pixel pointer and id without freeing the pixels; ids are generated mailboxes.
 */
#include "zell_common/resources/shared_bitmap.h"

namespace zell {

SharedBitmap::SharedBitmap(uint8_t* pixels, const SharedBitmapId& id) : pixels_(pixels), id_(id) {}

SharedBitmap::~SharedBitmap() = default;

SharedBitmapId SharedBitmap::GenerateId() {
  return gpu::Mailbox::Generate();
}

}  // namespace zell
