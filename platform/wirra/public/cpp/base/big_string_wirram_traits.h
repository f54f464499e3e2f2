#ifndef WIRRA_PUBLIC_CPP_BASE_BIG_STRING_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_BIG_STRING_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <string>

#include "base/containers/span.h"
#include "platform/wirra/public/wirram/base/big_string.wirram-shared.h"
#include "wirra/public/cpp/base/big_buffer.h"
#include "wirra/public/cpp/base/big_buffer_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// The text travels as a big buffer: inline up to BigBuffer::kMaxInlineBytes,
// else in a new shared memory region. A buffer of the invalid kind (the
// sender could not make the region) is refused: it holds no text.
template <>
struct StructTraits<wirra_base::wirram::BigStringDataView, std::string> {
  static wirra_base::BigBufferView data(const std::string& text) {
    return wirra_base::BigBufferView(
        base::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }
  static bool Read(wirra_base::wirram::BigStringDataView data, std::string* out) {
    wirra_base::BigBufferView buffer;
    if (!data.ReadData(&buffer) ||
        buffer.storage_type() == wirra_base::BigBufferStorageType::kInvalidBuffer) {
      return false;
    }
    const base::span<const uint8_t> bytes = buffer.data();
    out->assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
  }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_BIG_STRING_WIRRAM_TRAITS_H_
