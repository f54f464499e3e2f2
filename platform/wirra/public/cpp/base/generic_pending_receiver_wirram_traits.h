#ifndef WIRRA_PUBLIC_CPP_BASE_GENERIC_PENDING_RECEIVER_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_GENERIC_PENDING_RECEIVER_WIRRAM_TRAITS_H_

#include <string>
#include <utility>

#include "platform/wirra/public/wirram/base/generic_pending_receiver.wirram-shared.h"
#include "wirra/public/cpp/base/generic_pending_receiver.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "wirra/public/cpp/system/message_pipe.h"

namespace wirra {

// An invalid receiver is the null record. Reading refuses an empty name: no
// interface has one.
template <>
struct StructTraits<wirra_base::wirram::GenericPendingReceiverDataView, GenericPendingReceiver> {
  static bool IsNull(const GenericPendingReceiver& receiver) { return !receiver.is_valid(); }
  static void SetToNull(GenericPendingReceiver* receiver) { receiver->reset(); }

  static const std::string& interface_name(const GenericPendingReceiver& receiver) {
    return *receiver.interface_name();
  }
  // Writing moves the pipe out (the name stays readable until then: the
  // name is written first).
  static ScopedMessagePipeHandle receiving_pipe(GenericPendingReceiver& receiver) {
    return receiver.PassPipe();
  }

  static bool Read(wirra_base::wirram::GenericPendingReceiverDataView data,
                   GenericPendingReceiver* out) {
    StringDataView name;
    data.GetInterfaceNameDataView(&name);
    if (name.is_null() || name.size() == 0)
      return false;
    ScopedMessagePipeHandle pipe;
    if (!data.ReadReceivingPipe(&pipe) || !pipe.is_valid())
      return false;
    *out = GenericPendingReceiver(name.value(), std::move(pipe));
    return true;
  }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_GENERIC_PENDING_RECEIVER_WIRRAM_TRAITS_H_
