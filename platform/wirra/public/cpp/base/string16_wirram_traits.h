#ifndef WIRRA_PUBLIC_CPP_BASE_STRING16_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_STRING16_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <string>

#include "base/containers/span.h"
#include "platform/wirra/public/wirram/base/string16.wirram-shared.h"
#include "wirra/public/cpp/bindings/array_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Code units are carried as they are: a string with unpaired surrogates is
// still a UTF-16 string.
template <>
struct StructTraits<wirra_base::wirram::String16DataView, std::u16string> {
  static base::span<const uint16_t> data(const std::u16string& str) {
    return base::span<const uint16_t>(reinterpret_cast<const uint16_t*>(str.data()), str.size());
  }
  static bool Read(wirra_base::wirram::String16DataView data, std::u16string* out) {
    wirra::ArrayDataView<uint16_t> units;
    data.GetDataDataView(&units);
    if (units.is_null())
      return false;
    out->assign(reinterpret_cast<const char16_t*>(units.data()), units.size());
    return true;
  }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_STRING16_WIRRAM_TRAITS_H_
