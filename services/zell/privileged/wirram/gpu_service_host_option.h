#ifndef SERVICES_ZELL_PRIVILEGED_WIRRAM_GPU_SERVICE_HOST_OPTION_H_
#define SERVICES_ZELL_PRIVILEGED_WIRRAM_GPU_SERVICE_HOST_OPTION_H_

#include <stdint.h>

namespace zell {

// How the host of the GPU process asks the GPU service to run. The meaning
// of each option is the host's; the service only carries it. A value
// outside 1 to 4 is no option and travels as `kNone`.
enum class GpuServiceHostOption : int32_t {
  kNone = 0,
  kOption1 = 1,
  kOption2 = 2,
  kOption3 = 3,
  kOption4 = 4,
  kMaxValue = kOption4,
};

}  // namespace zell

#endif  // SERVICES_ZELL_PRIVILEGED_WIRRAM_GPU_SERVICE_HOST_OPTION_H_
