// 4-lane executor: baseline 128-bit vectors.

#include <stddef.h>
#include <stdint.h>

#include "colormgmt/kvcms/kvcms.h"

namespace kvcms {
namespace lanes4 {

#define KVCMS_LANES 4
#include "colormgmt/kvcms/executor_impl.h"
#undef KVCMS_LANES

}  // namespace lanes4

void RunProgram4(const ConvOp* ops, const void* const* args, const void* src, void* dst,
                 int count, int src_bpp, int dst_bpp) {
  lanes4::Run(ops, args, src, dst, count, src_bpp, dst_bpp);
}

}  // namespace kvcms
