#ifndef WIRRA_PUBLIC_CPP_BASE_READ_ONLY_BUFFER_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_READ_ONLY_BUFFER_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "base/containers/span.h"
#include "platform/wirra/public/wirram/base/read_only_buffer.wirram-shared.h"
#include "wirra/public/cpp/bindings/array_data_view.h"
#include "wirra/public/cpp/bindings/array_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Writing copies the bytes into the message; reading gives a view of the
// message's bytes, so the value must not outlive the message.
template <>
struct StructTraits<wirra_base::wirram::ReadOnlyBufferDataView, base::span<const uint8_t>> {
  static base::span<const uint8_t> buffer(base::span<const uint8_t> bytes) { return bytes; }
  static bool Read(wirra_base::wirram::ReadOnlyBufferDataView data,
                   base::span<const uint8_t>* out) {
    ArrayDataView<uint8_t> bytes;
    data.GetBufferDataView(&bytes);
    if (bytes.is_null())
      return false;
    *out = base::span<const uint8_t>(bytes.data(), bytes.size());
    return true;
  }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_READ_ONLY_BUFFER_WIRRAM_TRAITS_H_
