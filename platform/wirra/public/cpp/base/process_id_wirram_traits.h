#ifndef WIRRA_PUBLIC_CPP_BASE_PROCESS_ID_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_PROCESS_ID_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <limits>
#include <type_traits>

#include "base/process/process_handle.h"
#include "platform/wirra/public/wirram/base/process_id.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// The number travels as uint32; where the process id type is signed, a
// number above its maximum (a negative id) is refused.
template <>
struct StructTraits<wirra_base::wirram::ProcessIdDataView, base::ProcessId> {
  static uint32_t pid(base::ProcessId pid) { return static_cast<uint32_t>(pid); }
  static bool Read(wirra_base::wirram::ProcessIdDataView data, base::ProcessId* out) {
    if constexpr (std::is_signed_v<base::ProcessId>) {
      if (data.pid() > static_cast<uint32_t>(std::numeric_limits<base::ProcessId>::max()))
        return false;
    }
    *out = static_cast<base::ProcessId>(data.pid());
    return true;
  }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_PROCESS_ID_WIRRAM_TRAITS_H_
