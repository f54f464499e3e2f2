#ifndef WIRRA_PUBLIC_CPP_BASE_BYTE_STRING_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_BYTE_STRING_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <string>

#include "base/containers/span.h"
#include "platform/wirra/public/wirram/base/byte_string.wirram-shared.h"
#include "wirra/public/cpp/bindings/array_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Any bytes, copied as they are (no UTF-8 check: this is not text).
template <>
struct StructTraits<wirra_base::wirram::ByteStringDataView, std::string> {
  static base::span<const uint8_t> data(const std::string& str) {
    return base::span<const uint8_t>(reinterpret_cast<const uint8_t*>(str.data()), str.size());
  }
  static bool Read(wirra_base::wirram::ByteStringDataView data, std::string* out) {
    wirra::ArrayDataView<uint8_t> bytes;
    data.GetDataDataView(&bytes);
    if (bytes.is_null())
      return false;
    out->assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
  }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_BYTE_STRING_WIRRAM_TRAITS_H_
