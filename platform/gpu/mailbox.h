#ifndef GPU_MAILBOX_H_
#define GPU_MAILBOX_H_

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <compare>
#include <functional>
#include <iosfwd>
#include <string>

#include "base/containers/span.h"

namespace gpu {

// The 16-byte name under which a texture or a shared image is exchanged
// between GPU clients. The all-zero name is the "no mailbox" value.
//
// Names made here carry their kind and a check in the last byte: bit 7 is set
// for shared images, and bits 0-6 hold a check value of bytes 0-14. The kind
// travels with the name, so IsSharedImage() also answers for a name that was
// read from a peer; Verify() tells whether a name looks generated.
struct Mailbox {
  static constexpr size_t kNameSize = 16;
  static constexpr size_t kKindByte = kNameSize - 1;
  static constexpr uint8_t kSharedImageBit = 0x80;
  static constexpr uint8_t kCheckMask = 0x7f;

  // The zero mailbox.
  constexpr Mailbox() = default;

  // A fresh random name for a legacy texture mailbox, or for a shared image.
  // Neither is ever zero.
  static Mailbox Generate();
  static Mailbox GenerateForSharedImage();

  // A mailbox holding exactly these bytes, as received from a peer.
  static Mailbox FromName(base::span<const uint8_t, kNameSize> bytes);

  bool IsZero() const;
  void SetZero();
  void SetName(base::span<const uint8_t, kNameSize> bytes);
  base::span<const uint8_t, kNameSize> AsBytes() const {
    return base::span<const uint8_t, kNameSize>(name);
  }

  bool IsSharedImage() const { return (name[kKindByte] & kSharedImageBit) != 0; }

  // True for the zero mailbox and for names made by Generate*(); false for
  // any other bytes (up to the chance of 1 in 128 that a random last byte
  // matches the check).
  bool Verify() const;

  // 32 upper-case hexadecimal digits, byte 0 first.
  std::string ToDebugString() const;

  // Byte-wise (unsigned) order of the names.
  friend constexpr bool operator==(const Mailbox& a, const Mailbox& b) {
    return std::equal(a.name, a.name + kNameSize, b.name);
  }
  friend constexpr std::strong_ordering operator<=>(const Mailbox& a,
                                                    const Mailbox& b) {
    return std::lexicographical_compare_three_way(a.name, a.name + kNameSize,
                                                  b.name, b.name + kNameSize);
  }

  uint8_t name[kNameSize] = {};

 private:
  static Mailbox GenerateWithKind(bool shared_image);
  static uint8_t CheckOf(const uint8_t* bytes);
};

std::ostream& operator<<(std::ostream& out, const Mailbox& mailbox);

struct MailboxHash {
  size_t operator()(const Mailbox& mailbox) const;
};

}  // namespace gpu

template <>
struct std::hash<gpu::Mailbox> {
  size_t operator()(const gpu::Mailbox& mailbox) const {
    return gpu::MailboxHash()(mailbox);
  }
};

#endif  // GPU_MAILBOX_H_
