/*
 * Rebuilds a mailbox holder from its wire form, nested structs first.
 */
#include "gpu/wirram/mailbox_holder_wirram_traits.h"

#include "platform/gpu/wirram/mailbox.wirram.h"
#include "platform/gpu/wirram/mailbox_holder.wirram.h"
#include "platform/gpu/wirram/sync_token.wirram.h"

namespace wirra {

// static
bool StructTraits<gpu::wirram::MailboxHolderDataView, gpu::MailboxHolder>::Read(
    gpu::wirram::MailboxHolderDataView data,
    gpu::MailboxHolder* out) {
  // Either nested read can refuse; when the token does, out already holds the new mailbox.
  if (!data.ReadMailbox(&out->mailbox) || !data.ReadSyncToken(&out->sync_token))
    return false;
  out->texture_target = data.texture_target();
  return true;
}

}  // namespace wirra
