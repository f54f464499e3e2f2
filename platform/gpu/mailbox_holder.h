#ifndef GPU_MAILBOX_HOLDER_H_
#define GPU_MAILBOX_HOLDER_H_

#include <stdint.h>

#include <iosfwd>
#include <string>

#include "gpu/mailbox.h"
#include "gpu/sync_token.h"

namespace gpu {

// A mailbox with the sync token after which its content may be read and the
// texture target to bind it to (a GL target number, 0 when none).
struct MailboxHolder {
  MailboxHolder() = default;
  MailboxHolder(const Mailbox& mailbox,
                const SyncToken& sync_token,
                uint32_t texture_target)
      : mailbox(mailbox), sync_token(sync_token), texture_target(texture_target) {}

  // "MailboxHolder(<mailbox>, <sync token>, <target>)".
  std::string ToDebugString() const;

  friend bool operator==(const MailboxHolder&, const MailboxHolder&) = default;

  Mailbox mailbox;
  SyncToken sync_token;
  uint32_t texture_target = 0;
};

std::ostream& operator<<(std::ostream& out, const MailboxHolder& holder);

}  // namespace gpu

#endif  // GPU_MAILBOX_HOLDER_H_
