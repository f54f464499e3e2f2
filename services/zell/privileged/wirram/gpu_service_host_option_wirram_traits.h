#ifndef SERVICES_ZELL_PRIVILEGED_WIRRAM_GPU_SERVICE_HOST_OPTION_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PRIVILEGED_WIRRAM_GPU_SERVICE_HOST_OPTION_WIRRAM_TRAITS_H_

#include "services/zell/privileged/wirram/gpu_service_host_option.h"
#include "services/zell/privileged/wirram/zell_main.wirram-shared.h"
#include "ui/gfx/wirram/gfx_enum_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Options 1 to 4 travel as their numbers, any other value as 0 (none); the
// reader takes 0 to 4, the wire's whole range.
template <>
struct EnumTraits<zell::wirram::GpuServiceHostOption, zell::GpuServiceHostOption>
    : SameNumberEnumTraits<zell::wirram::GpuServiceHostOption,
                           zell::GpuServiceHostOption,
                           static_cast<int>(zell::GpuServiceHostOption::kMaxValue)> {};

}  // namespace wirra

#endif  // SERVICES_ZELL_PRIVILEGED_WIRRAM_GPU_SERVICE_HOST_OPTION_WIRRAM_TRAITS_H_
