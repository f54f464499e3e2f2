/*
 * Carries a mailbox name over the wire as an array of signed bytes and rebuilds the mailbox from
 * the same bytes, seen as unsigned again.
 */
#ifndef GPU_WIRRAM_MAILBOX_WIRRAM_TRAITS_H_
#define GPU_WIRRAM_MAILBOX_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <vector>

#include "base/containers/span.h"
#include "gpu/mailbox.h"
#include "platform/gpu/wirram/mailbox.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// The validator holds the name to 16 bytes.
template <>
struct StructTraits<gpu::wirram::MailboxDataView, gpu::Mailbox> {
  static std::vector<int8_t> name(const gpu::Mailbox& m) {
    return std::vector<int8_t>(m.name, m.name + gpu::Mailbox::kNameSize);
  }
  static bool Read(gpu::wirram::MailboxDataView data, gpu::Mailbox* out) {
    ArrayDataView<int8_t> name;
    data.GetNameDataView(&name);
    // The fixed-extent span below needs exactly kNameSize bytes, so any other length is refused
    // here, before out is touched.
    if (name.size() != gpu::Mailbox::kNameSize)
      return false;
    *out = gpu::Mailbox::FromName(base::span<const uint8_t, gpu::Mailbox::kNameSize>(
        reinterpret_cast<const uint8_t*>(name.data()), gpu::Mailbox::kNameSize));
    return true;
  }
};

}  // namespace wirra

#endif  // GPU_WIRRAM_MAILBOX_WIRRAM_TRAITS_H_
