#include "gpu/mailbox.h"

#include <ostream>

#include "base/hash/hash.h"
#include "base/rand_util.h"
#include "base/strings/string_number_conversions.h"

namespace gpu {

// static
uint8_t Mailbox::CheckOf(const uint8_t* bytes) {
  return static_cast<uint8_t>(
      base::PersistentHash(base::span<const uint8_t>(bytes, kKindByte)) &
      kCheckMask);
}

// static
Mailbox Mailbox::GenerateWithKind(bool shared_image) {
  Mailbox mailbox;
  // All-zero random bytes could still give a zero name when the check of 15
  // zero bytes is 0 for a legacy mailbox; draw again in that case.
  do {
    base::RandBytes(mailbox.name, kKindByte);
    mailbox.name[kKindByte] = static_cast<uint8_t>(
        CheckOf(mailbox.name) | (shared_image ? kSharedImageBit : 0));
  } while (mailbox.IsZero());
  return mailbox;
}

// static
Mailbox Mailbox::Generate() {
  return GenerateWithKind(/*shared_image=*/false);
}

// static
Mailbox Mailbox::GenerateForSharedImage() {
  return GenerateWithKind(/*shared_image=*/true);
}

// static
Mailbox Mailbox::FromName(base::span<const uint8_t, kNameSize> bytes) {
  Mailbox mailbox;
  mailbox.SetName(bytes);
  return mailbox;
}

bool Mailbox::IsZero() const {
  return std::all_of(name, name + kNameSize, [](uint8_t b) { return b == 0; });
}

void Mailbox::SetZero() {
  std::fill(name, name + kNameSize, uint8_t{0});
}

void Mailbox::SetName(base::span<const uint8_t, kNameSize> bytes) {
  std::copy(bytes.begin(), bytes.end(), name);
}

bool Mailbox::Verify() const {
  if (IsZero())
    return true;
  return (name[kKindByte] & kCheckMask) == CheckOf(name);
}

std::string Mailbox::ToDebugString() const {
  return base::HexEncode(AsBytes());
}

std::ostream& operator<<(std::ostream& out, const Mailbox& mailbox) {
  return out << mailbox.ToDebugString();
}

size_t MailboxHash::operator()(const Mailbox& mailbox) const {
  return base::FastHash(mailbox.AsBytes());
}

}  // namespace gpu
