#include "zell_common/resources/shared_bitmap.h"

namespace zell {

SharedBitmapId SharedBitmap::GenerateId() {
  return gpu::Mailbox::Generate();
}

}  // namespace zell
