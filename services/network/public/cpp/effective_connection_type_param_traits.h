#ifndef SERVICES_NETWORK_PUBLIC_CPP_EFFECTIVE_CONNECTION_TYPE_PARAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_EFFECTIVE_CONNECTION_TYPE_PARAM_TRAITS_H_

#include "net/nqe/effective_connection_type.h"
#include "wirra/public/cpp/bindings/lib/native_enum_serialization.h"

namespace wirra {

// One int, refused outside the six types.
template <>
struct NativeEnumParamTraits<net::EffectiveConnectionType>
    : RangedNativeEnumParamTraits<net::EffectiveConnectionType,
                                  net::EFFECTIVE_CONNECTION_TYPE_UNKNOWN,
                                  net::EFFECTIVE_CONNECTION_TYPE_4G> {};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_EFFECTIVE_CONNECTION_TYPE_PARAM_TRAITS_H_
