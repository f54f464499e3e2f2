// 4-lane executor: baseline 128-bit vectors.

#include <stddef.h>
#include <stdint.h>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "colormgmt/kvcms/kvcms.h"

namespace kvcms {
namespace lanes4 {

// Builds the shared executor for four pixels at a time inside its own namespace, then exposes it
// through plain-pointer entry points that hide the vector type from callers.
#define KVCMS_LANES 4
#include "colormgmt/kvcms/executor_impl.h"
#undef KVCMS_LANES

}  // namespace lanes4

void RunProgram4(const ConvOp* ops, const void* const* args, const void* src, void* dst,
                 int count, int src_bpp, int dst_bpp) {
  lanes4::Run(ops, args, src, dst, count, src_bpp, dst_bpp);
}

void ExecuteProgram4(const ConvOp* ops, const void* const* args, const void* src_base,
                     void* dst_base, size_t index, int src_bpp, int dst_bpp) {
  // The bases go in without an offset; `index` counts pixels, not bytes.
  lanes4::Execute(ops, args, nullptr, static_cast<const uint8_t*>(src_base),
                   static_cast<uint8_t*>(dst_base), index, static_cast<size_t>(src_bpp),
                   static_cast<size_t>(dst_bpp));
}

void SampleClut4(uint32_t inputs, uint32_t outputs, const uint8_t* points, const uint8_t* grid8,
                 const uint8_t* grid16, float* r, float* g, float* b, float* a) {
  lanes4::F v[4];
  float* lanes[4] = {r, g, b, a};
  for (int c = 0; c < 4; ++c) {
    // Copying bytes lets the caller's float arrays have less alignment than a vector. All four
    // channels are read whatever `inputs` is, so `b` and `a` must be valid even for a one-input
    // grid.
    __builtin_memcpy(&v[c], lanes[c], sizeof(v[c]));
  }
  lanes4::SampleClutImpl(inputs, outputs, points, grid8, grid16, &v[0], &v[1], &v[2], &v[3]);
  for (int c = 0; c < 4; ++c) {
    // `a` is written back even when `outputs` is 3, with whatever the lookup left in `v[3]`.
    __builtin_memcpy(lanes[c], &v[c], sizeof(v[c]));
  }
}

}  // namespace kvcms
