#ifndef LAMC_BASE_SCOPED_SUBNORMAL_FLOAT_DISABLER_H_
#define LAMC_BASE_SCOPED_SUBNORMAL_FLOAT_DISABLER_H_

#include <cstdint>

namespace lamc {

// For its lifetime, the calling thread's SSE arithmetic flushes subnormal
// results to zero and treats subnormal inputs as zero (MXCSR FTZ and DAZ);
// the previous mode comes back on destruction. Does nothing on processors
// without SSE control state. Scopes nest.
class ScopedSubnormalFloatDisabler {
 public:
  ScopedSubnormalFloatDisabler();
  ScopedSubnormalFloatDisabler(const ScopedSubnormalFloatDisabler&) = delete;
  ScopedSubnormalFloatDisabler& operator=(const ScopedSubnormalFloatDisabler&) = delete;
  ~ScopedSubnormalFloatDisabler();

  // Whether this build can switch the mode.
  static bool IsSupported();

 private:
  uint32_t saved_control_ = 0;
};

}  // namespace lamc

#endif  // LAMC_BASE_SCOPED_SUBNORMAL_FLOAT_DISABLER_H_
