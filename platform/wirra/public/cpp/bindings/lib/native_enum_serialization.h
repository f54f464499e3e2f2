#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_NATIVE_ENUM_SERIALIZATION_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_NATIVE_ENUM_SERIALIZATION_H_

#include <stdint.h>
#include <string.h>

#include <string>

#include "base/check_op.h"
#include "base/pickle.h"

namespace wirra {

// The legacy parameter traits of a [Native] enum E (the C++ enum its
// typemap names): `static void Write(base::Pickle*, E)` and
// `static bool Read(base::PickleIterator*, E*)`, false for a value outside
// the enum. Specialize it, or derive from RangedNativeEnumParamTraits.
template <typename E>
struct NativeEnumParamTraits;

// How a [Native] enum's value is logged: zero-extended to 32 bits, in
// decimal.
inline void LogNativeEnumValue(int32_t value, std::string* out) {
  out->append(std::to_string(static_cast<uint32_t>(value)));
}

// An int whose accepted values are kMin to kMax.
template <typename E, E kMin, E kMax>
struct RangedNativeEnumParamTraits {
  static void Write(base::Pickle* pickle, E value) { pickle->WriteInt(static_cast<int>(value)); }
  static bool Read(base::PickleIterator* iter, E* output) {
    int value;
    if (!iter->ReadInt(&value) || value < static_cast<int>(kMin) || value > static_cast<int>(kMax))
      return false;
    *output = static_cast<E>(value);
    return true;
  }
  static void Log(E value, std::string* out) { LogNativeEnumValue(static_cast<int32_t>(value), out); }
};

// The view of a [Native] enum E as an element of an array or map: the
// int32 goes through NativeEnumSerializer<E> (record fields and union
// members use the serializer directly).
template <typename E>
struct NativeEnumDataView {
  using NativeEnum_ = E;
};

}  // namespace wirra

namespace wirra::internal {

// A [Native] enum on the wire: the 4-byte pickle payload of the value in an
// int32 field; nothing validates it, the traits' Read refuses it.
template <typename E>
struct NativeEnumSerializer {
  static void Write(E value, int32_t* output) {
    base::Pickle pickle;
    NativeEnumParamTraits<E>::Write(&pickle, value);
    CHECK_GE(sizeof(int32_t), pickle.payload_size());
    *output = 0;
    memcpy(output, pickle.payload(), pickle.payload_size());
  }

  static bool Read(int32_t input, E* output) {
    // A pickle whose header says 4 bytes of payload, then the wire bytes.
    uint32_t bytes[2] = {sizeof(int32_t), 0};
    memcpy(&bytes[1], &input, sizeof(input));
    const base::Pickle pickle(reinterpret_cast<const char*>(bytes), sizeof(bytes));
    base::PickleIterator iter(pickle);
    return NativeEnumParamTraits<E>::Read(&iter, output);
  }
};

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_NATIVE_ENUM_SERIALIZATION_H_
