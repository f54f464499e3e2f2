// 8-lane executor, built for AVX2 and F16C (no FMA).
#include <immintrin.h>
#include <stddef.h>
#include <stdint.h>

#include "colormgmt/kvcms/kvcms.h"

namespace kvcms {
namespace lanes8 {

// The macro sets the vector size and picks the AVX2 branches in the header; the enclosing
// namespace keeps its functions apart from those of the other widths.
#define KVCMS_LANES 8
#include "colormgmt/kvcms/executor_impl.h"
#undef KVCMS_LANES

}  // namespace lanes8

void RunProgram8(const ConvOp* ops, const void* const* args, const void* src, void* dst,
                 int count, int src_bpp, int dst_bpp) {
  lanes8::Run(ops, args, src, dst, count, src_bpp, dst_bpp);
}

// Converts the one block of eight pixels at `index`. No prelude tables are passed, so `ops` has to
// begin with its read.
void ExecuteProgram8(const ConvOp* ops, const void* const* args, const void* src_base,
                     void* dst_base, size_t index, int src_bpp, int dst_bpp) {
  lanes8::Execute(ops, args, nullptr, static_cast<const uint8_t*>(src_base),
                   static_cast<uint8_t*>(dst_base), index, static_cast<size_t>(src_bpp),
                   static_cast<size_t>(dst_bpp));
}

// Each pointer names eight floats that are read and then overwritten. With fewer than four
// outputs, `a` comes back unchanged.
void SampleClut8(uint32_t inputs, uint32_t outputs, const uint8_t* points, const uint8_t* grid8,
                 const uint8_t* grid16, float* r, float* g, float* b, float* a) {
  lanes8::F v[4];
  float* lanes[4] = {r, g, b, a};
  for (int c = 0; c < 4; ++c) {
    __builtin_memcpy(&v[c], lanes[c], sizeof(v[c]));
  }
  lanes8::SampleClutImpl(inputs, outputs, points, grid8, grid16, &v[0], &v[1], &v[2], &v[3]);
  for (int c = 0; c < 4; ++c) {
    __builtin_memcpy(lanes[c], &v[c], sizeof(v[c]));
  }
}

}  // namespace kvcms
