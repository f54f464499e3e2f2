// 16-lane executor, built for AVX-512 F, DQ, CD, BW and VL.
#include <immintrin.h>
#include <stddef.h>
#include <stdint.h>

#include "colormgmt/kvcms/kvcms.h"

namespace kvcms {
namespace lanes16 {

#define KVCMS_LANES 16
#include "colormgmt/kvcms/executor_impl.h"
#undef KVCMS_LANES

}  // namespace lanes16

void RunProgram16(const ConvOp* ops, const void* const* args, const void* src, void* dst,
                 int count, int src_bpp, int dst_bpp) {
  lanes16::Run(ops, args, src, dst, count, src_bpp, dst_bpp);
}

}  // namespace kvcms
