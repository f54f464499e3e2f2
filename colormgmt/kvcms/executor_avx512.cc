// 16-lane executor, built for AVX-512 F, DQ, CD, BW and VL.
#include <immintrin.h>
#include <stddef.h>
#include <stdint.h>

#include "colormgmt/kvcms/kvcms.h"

namespace kvcms {
namespace lanes16 {

// GCC 12's AVX-512 casts and conversions start from deliberately undefined
// registers, which its own uninitialised-use analysis then reports.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define KVCMS_LANES 16
#include "colormgmt/kvcms/executor_impl.h"
#undef KVCMS_LANES
#pragma GCC diagnostic pop

}  // namespace lanes16

void RunProgram16(const ConvOp* ops, const void* const* args, const void* src, void* dst,
                 int count, int src_bpp, int dst_bpp) {
  lanes16::Run(ops, args, src, dst, count, src_bpp, dst_bpp);
}

}  // namespace kvcms
