// 8-lane executor, built for AVX2 and F16C (no FMA).
#include <immintrin.h>
#include <stddef.h>
#include <stdint.h>

#include "colormgmt/kvcms/kvcms.h"

namespace kvcms {
namespace lanes8 {

#define KVCMS_LANES 8
#include "colormgmt/kvcms/executor_impl.h"
#undef KVCMS_LANES

}  // namespace lanes8

void RunProgram8(const ConvOp* ops, const void* const* args, const void* src, void* dst,
                 int count, int src_bpp, int dst_bpp) {
  lanes8::Run(ops, args, src, dst, count, src_bpp, dst_bpp);
}

}  // namespace kvcms
