#ifndef WIRRA_PUBLIC_CPP_BINDINGS_DISCONNECT_REASON_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_DISCONNECT_REASON_H_

#include <stdint.h>

#include <string>

#include "base/functional/callback.h"

namespace wirra {

// Why one side closed an endpoint, as the other side's disconnect handler
// with reason hears of it.
struct DisconnectReason {
  uint32_t custom_reason = 0;
  std::string description;
};

using ConnectionErrorWithReasonCallback =
    base::OnceCallback<void(uint32_t custom_reason, const std::string& description)>;

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_DISCONNECT_REASON_H_
