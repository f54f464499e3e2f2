#ifndef SERVICES_ZELL_PRIVILEGED_WIRRAM_GPU_SERVICE_HOST_OPTION_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PRIVILEGED_WIRRAM_GPU_SERVICE_HOST_OPTION_WIRRAM_TRAITS_H_

#include "services/zell/privileged/wirram/gpu_service_host_option.h"
#include "services/zell/privileged/wirram/zell_main.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Options 1 to 4 travel as their numbers, any other value as 0 (none); the
// reader takes 0 to 4, the wire's whole range.
template <>
struct EnumTraits<zell::wirram::GpuServiceHostOption, zell::GpuServiceHostOption> {
  static zell::wirram::GpuServiceHostOption ToWirram(zell::GpuServiceHostOption option) {
    const int v = static_cast<int>(option);
    if (v < 1 || v > static_cast<int>(zell::GpuServiceHostOption::kMaxValue))
      return zell::wirram::GpuServiceHostOption::kNone;
    return static_cast<zell::wirram::GpuServiceHostOption>(v);
  }
  static bool FromWirram(zell::wirram::GpuServiceHostOption input,
                         zell::GpuServiceHostOption* out) {
    const int v = static_cast<int>(input);
    if (v < 0 || v > static_cast<int>(zell::GpuServiceHostOption::kMaxValue))
      return false;
    *out = static_cast<zell::GpuServiceHostOption>(v);
    return true;
  }
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PRIVILEGED_WIRRAM_GPU_SERVICE_HOST_OPTION_WIRRAM_TRAITS_H_
