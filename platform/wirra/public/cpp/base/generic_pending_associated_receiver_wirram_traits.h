#ifndef WIRRA_PUBLIC_CPP_BASE_GENERIC_PENDING_ASSOCIATED_RECEIVER_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_GENERIC_PENDING_ASSOCIATED_RECEIVER_WIRRAM_TRAITS_H_

#include <string>
#include <utility>

#include "platform/wirra/public/wirram/base/generic_pending_associated_receiver.wirram-shared.h"
#include "wirra/public/cpp/bindings/generic_pending_associated_receiver.h"
#include "wirra/public/cpp/bindings/pending_associated_receiver.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// An invalid receiver is the null record. Reading refuses an empty name
// (no interface has one) and an invalid endpoint.
template <>
struct StructTraits<wirra_base::wirram::GenericPendingAssociatedReceiverDataView,
                    GenericPendingAssociatedReceiver> {
  using Endpoint = PendingAssociatedReceiver<wirra_base::wirram::NamedAssociatedInterface>;

  static bool IsNull(const GenericPendingAssociatedReceiver& receiver) {
    return !receiver.is_valid();
  }
  static void SetToNull(GenericPendingAssociatedReceiver* receiver) {
    *receiver = GenericPendingAssociatedReceiver();
  }

  static const std::string& interface_name(const GenericPendingAssociatedReceiver& receiver) {
    return *receiver.interface_name();
  }
  // Writing moves the endpoint out (the name is written first).
  static Endpoint receiver(GenericPendingAssociatedReceiver& receiver) {
    return Endpoint(receiver.PassHandle());
  }

  static bool Read(wirra_base::wirram::GenericPendingAssociatedReceiverDataView data,
                   GenericPendingAssociatedReceiver* out) {
    StringDataView name;
    data.GetInterfaceNameDataView(&name);
    if (name.is_null() || name.size() == 0)
      return false;
    Endpoint endpoint;
    if (!data.ReadReceiver(&endpoint) || !endpoint.is_valid())
      return false;
    *out = GenericPendingAssociatedReceiver(name.value(), endpoint.PassHandle());
    return true;
  }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_GENERIC_PENDING_ASSOCIATED_RECEIVER_WIRRAM_TRAITS_H_
