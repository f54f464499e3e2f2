/*
 * Maps a mailbox holder to and from its wire struct: the getters supply the fields to be written,
 * and Read, defined out of line, fills a holder from received data.
 */
#ifndef GPU_WIRRAM_MAILBOX_HOLDER_WIRRAM_TRAITS_H_
#define GPU_WIRRAM_MAILBOX_HOLDER_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "gpu/mailbox_holder.h"
#include "gpu/wirram/mailbox_wirram_traits.h"
#include "gpu/wirram/sync_token_wirram_traits.h"
#include "platform/gpu/wirram/mailbox_holder.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

template <>
struct StructTraits<gpu::wirram::MailboxHolderDataView, gpu::MailboxHolder> {
  // A reference into the holder, not a copy, so the holder must outlive its use.
  static const gpu::Mailbox& mailbox(const gpu::MailboxHolder& h) { return h.mailbox; }
  static const gpu::SyncToken& sync_token(const gpu::MailboxHolder& h) { return h.sync_token; }
  static uint32_t texture_target(const gpu::MailboxHolder& h) { return h.texture_target; }
  static bool Read(gpu::wirram::MailboxHolderDataView data, gpu::MailboxHolder* out);
};

}  // namespace wirra

#endif  // GPU_WIRRAM_MAILBOX_HOLDER_WIRRAM_TRAITS_H_
