/*
 * Sets two MXCSR mode bits on construction and puts their former values back on destruction;
 * builds without SSE do neither. The register belongs to the thread, so a scope must end on the
 * thread that opened it.
 */
#include "lamc/base/scoped_subnormal_float_disabler.h"

#if defined(__SSE__) || defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#define LAMC_HAS_MXCSR 1
#else
#define LAMC_HAS_MXCSR 0
#endif

namespace lamc {

#if LAMC_HAS_MXCSR
namespace {
constexpr uint32_t kFlushToZero = 0x8000;
constexpr uint32_t kDenormalsAreZero = 0x0040;
}  // namespace

ScopedSubnormalFloatDisabler::ScopedSubnormalFloatDisabler() : saved_control_(_mm_getcsr()) {
  // The OR leaves the rounding mode and exception masks as they were.
  _mm_setcsr(saved_control_ | kFlushToZero | kDenormalsAreZero);
}

// Only the two mode bits go back, so exception flags raised inside the
// scope survive it.
ScopedSubnormalFloatDisabler::~ScopedSubnormalFloatDisabler() {
  constexpr uint32_t kModes = kFlushToZero | kDenormalsAreZero;
  _mm_setcsr((_mm_getcsr() & ~kModes) | (saved_control_ & kModes));
}

bool ScopedSubnormalFloatDisabler::IsSupported() {
  return true;
}
#else
ScopedSubnormalFloatDisabler::ScopedSubnormalFloatDisabler() = default;
ScopedSubnormalFloatDisabler::~ScopedSubnormalFloatDisabler() = default;

bool ScopedSubnormalFloatDisabler::IsSupported() {
  return false;
}
#endif

}  // namespace lamc
