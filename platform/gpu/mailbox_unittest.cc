/*
 * Checks that a mailbox name describes itself: the last of its sixteen bytes holds the kind flag
 * in the top bit and a check over the other fifteen in the low seven bits, so both survive a copy
 * as raw bytes. Names come from the two generators, which must yield valid ones, or from
 * MailboxOf, which fixes the bytes so that check values, order and text can be predicted. The last
 * test covers the holder that joins a mailbox to a sync token and a texture target.
 */
#include "gpu/mailbox.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

#include "gpu/mailbox_holder.h"

namespace gpu {
namespace {

// Bytes not listed in head stay zero, and last is written after the copy, so it decides the kind
// byte. Head must hold no more than kNameSize bytes, as the copy has no bound of its own.
// MailboxOf({0x7f}) gives 7f followed by fifteen zero bytes.
Mailbox MailboxOf(std::initializer_list<uint8_t> head, uint8_t last = 0) {
  uint8_t bytes[Mailbox::kNameSize] = {};
  std::copy(head.begin(), head.end(), bytes);
  bytes[Mailbox::kKindByte] = last;
  return Mailbox::FromName(base::span<const uint8_t, Mailbox::kNameSize>(bytes));
}

TEST(MailboxTest, GeneratedNamesCarryTheirKindAndVerify) {
  std::set<Mailbox> seen;
  for (int i = 0; i < 64; ++i) {
    const Mailbox legacy = Mailbox::Generate();
    const Mailbox shared = Mailbox::GenerateForSharedImage();
    EXPECT_FALSE(legacy.IsZero());
    EXPECT_FALSE(shared.IsZero());
    EXPECT_FALSE(legacy.IsSharedImage());
    EXPECT_TRUE(shared.IsSharedImage());
    EXPECT_TRUE(legacy.Verify());
    EXPECT_TRUE(shared.Verify());
    // Both kinds go into one set, so a legacy name that equals a shared one would fail here too.
    EXPECT_TRUE(seen.insert(legacy).second);
    EXPECT_TRUE(seen.insert(shared).second);
  }
}

TEST(MailboxTest, KindSurvivesACopyThroughRawBytes) {
  // A name read from a peer keeps its kind: the flag lives in the bytes.
  const Mailbox shared = Mailbox::GenerateForSharedImage();
  const Mailbox copy = Mailbox::FromName(shared.AsBytes());
  EXPECT_EQ(copy, shared);
  EXPECT_TRUE(copy.IsSharedImage());
  EXPECT_TRUE(copy.Verify());

  // Clearing only the shared-image bit keeps the check but changes the kind.
  Mailbox legacy = shared;
  legacy.name[Mailbox::kKindByte] &= ~Mailbox::kSharedImageBit;
  EXPECT_FALSE(legacy.IsSharedImage());
  EXPECT_TRUE(legacy.Verify());
  // One differing bit is enough, since equality covers the kind byte as well as the payload.
  EXPECT_NE(legacy, shared);
}

TEST(MailboxTest, VerifyChecksEveryPayloadByte) {
  // Of the 128 check values for one payload exactly one verifies, with the
  // shared-image bit either way.
  const std::initializer_list<uint8_t> payload = {
      0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
      0x98, 0xa9, 0xba, 0xcb, 0xdc, 0xed, 0xfe};
  // No check value tried below is negative, so -1 can stand for "none found yet".
  int valid_check = -1;
  for (int check = 0; check < 128; ++check) {
    const bool ok = MailboxOf(payload, static_cast<uint8_t>(check)).Verify();
    // The flag must not influence the check: value 5 is tried as 0x05 and as 0x85, and both must
    // give the same answer.
    EXPECT_EQ(ok, MailboxOf(payload, static_cast<uint8_t>(check | 0x80)).Verify());
    if (ok) {
      EXPECT_EQ(valid_check, -1) << "two check values verify";
      valid_check = check;
    }
  }
  // Fatal, because -1 cast to a byte would turn into 0xff and the tampering loop below would start
  // from a name that never verified.
  ASSERT_NE(valid_check, -1);

  // Changing any one payload byte breaks the check.
  const Mailbox good = MailboxOf(payload, static_cast<uint8_t>(valid_check));
  // Stops before the kind byte, so the stored check stays as it was and a failure can come only
  // from the flipped payload bit.
  for (size_t i = 0; i < Mailbox::kKindByte; ++i) {
    Mailbox tampered = good;
    tampered.name[i] ^= 0x01;
    EXPECT_FALSE(tampered.Verify()) << "byte " << i;
  }
}

TEST(MailboxTest, ZeroMailbox) {
  Mailbox zero;
  EXPECT_TRUE(zero.IsZero());
  EXPECT_FALSE(zero.IsSharedImage());
  // The zero name passes Verify, so a caller that needs a real name has to test IsZero as well.
  EXPECT_TRUE(zero.Verify());
  EXPECT_EQ(zero.ToDebugString(), std::string(32, '0'));

  Mailbox m = Mailbox::GenerateForSharedImage();
  m.SetZero();
  EXPECT_TRUE(m.IsZero());
  EXPECT_EQ(m, zero);

  // A single set bit anywhere, including only the flag bit, is not zero.
  for (size_t i = 0; i < Mailbox::kNameSize; ++i) {
    Mailbox one;
    one.name[i] = 0x80;
    EXPECT_FALSE(one.IsZero()) << i;
  }
}

TEST(MailboxTest, DebugStringIsTheBytesInOrder) {
  const Mailbox m = MailboxOf({0x00, 0x01, 0xab, 0xff}, 0x80);
  // Two uppercase digits per byte with leading zeros kept: four listed bytes, eleven zero bytes,
  // then the kind byte as 80.
  EXPECT_EQ(m.ToDebugString(), "0001ABFF000000000000000000000080");
}

TEST(MailboxTest, OrderIsBytewiseUnsignedAndHashFollowsEquality) {
  // 0x80 must sort after 0x7f (unsigned bytes), and byte 0 decides first.
  struct Case {
    Mailbox smaller, larger;
  } cases[] = {
      {MailboxOf({0x7f}), MailboxOf({0x80})},
      {MailboxOf({0x00, 0xff}), MailboxOf({0x01, 0x00})},
      {MailboxOf({}, 0x00), MailboxOf({}, 0x01)},
      {Mailbox(), MailboxOf({}, Mailbox::kSharedImageBit)},
  };
  // The last two pairs differ only in the kind byte, so that byte must take part in the order too.
  for (const Case& c : cases) {
    EXPECT_LT(c.smaller, c.larger) << c.smaller << " " << c.larger;
    EXPECT_GT(c.larger, c.smaller);
    EXPECT_NE(c.smaller, c.larger);
  }

  const Mailbox a = Mailbox::Generate();
  const Mailbox a_copy = Mailbox::FromName(a.AsBytes());
  EXPECT_EQ(a <=> a_copy, std::strong_ordering::equal);
  EXPECT_EQ(MailboxHash()(a), MailboxHash()(a_copy));
  std::unordered_set<Mailbox> set = {a, a_copy, Mailbox::Generate()};
  // a_copy is equal to a and falls away as a duplicate, leaving a and the newly generated name.
  EXPECT_EQ(set.size(), 2u);
}

TEST(MailboxHolderTest, HoldsItsThreeParts) {
  MailboxHolder empty;
  EXPECT_TRUE(empty.mailbox.IsZero());
  EXPECT_FALSE(empty.sync_token.HasData());
  EXPECT_EQ(empty.texture_target, 0u);

  const Mailbox m = Mailbox::GenerateForSharedImage();
  const SyncToken token(CommandBufferNamespace::kGpuIo,
                        CommandBufferId::FromUnsafeValue(7), 3);
  const MailboxHolder holder(m, token, 0x0DE1);
  EXPECT_EQ(holder.mailbox, m);
  EXPECT_EQ(holder.sync_token, token);
  EXPECT_EQ(holder.texture_target, 0x0DE1u);
  // The command buffer id prints in hex but the texture target in decimal: 0x0DE1 is 3553.
  EXPECT_EQ(holder.ToDebugString(), "MailboxHolder(" + m.ToDebugString() +
                                        ", SyncToken(kGpuIo, 0x7, 3), 3553)");
  // One part changes at a time, so equality has to look at the target and at the token.
  EXPECT_NE(holder, MailboxHolder(m, token, 0));
  EXPECT_NE(holder, MailboxHolder(m, SyncToken(), 0x0DE1));
}

}  // namespace
}  // namespace gpu
