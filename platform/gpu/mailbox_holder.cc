/*
 * Formats a holder as one line of text, with the texture target in decimal; the stream operator
 * prints the same string, so logs and debug output match.
 */
#include "gpu/mailbox_holder.h"

#include <ostream>

#include "base/strings/strcat.h"
#include "base/strings/string_number_conversions.h"

namespace gpu {

std::string MailboxHolder::ToDebugString() const {
  return base::StrCat({"MailboxHolder(", mailbox.ToDebugString(), ", ",
                       sync_token.ToDebugString(), ", ",
                       base::NumberToString(texture_target), ")"});
}

std::ostream& operator<<(std::ostream& out, const MailboxHolder& holder) {
  return out << holder.ToDebugString();
}

}  // namespace gpu
