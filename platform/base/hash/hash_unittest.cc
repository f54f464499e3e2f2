/*
 * Tests the general-purpose hashes and MD5 together. Hashes with fixed values are compared with
 * known answers, while FastHash is checked only for repeatability and for distinct results, since
 * its values may change. The MD5 tests cover both the one-shot helpers and the incremental calls,
 * including a digest taken midway.
 */
#include "base/hash/hash.h"

#include <gtest/gtest.h>

#include <set>
#include <cstring>
#include <string>

#include "base/hash/md5.h"

namespace base {
namespace {

TEST(HashTest, PersistentHashKnownAnswers) {
  // 32-bit FNV-1a reference values; these must never change.
  EXPECT_EQ(PersistentHash(""), 0x811c9dc5u);
  EXPECT_EQ(PersistentHash("a"), 0xe40c292cu);
  EXPECT_EQ(PersistentHash("foobar"), 0xbf9cf968u);
  const uint8_t bytes[] = {'f', 'o', 'o', 'b', 'a', 'r'};
  EXPECT_EQ(PersistentHash(span<const uint8_t>(bytes)), 0xbf9cf968u);
  EXPECT_EQ(Hash("foobar"), 0xbf9cf968u);
}

TEST(HashTest, FastHashIsDeterministicAndMixes) {
  // Fifteen initialisers for sixteen elements leave the last byte zero.
  const uint8_t name[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  EXPECT_EQ(FastHash(span<const uint8_t>(name)),
            FastHash(span<const uint8_t>(name)));
  EXPECT_EQ(FastHash(std::string_view("abc")),
            FastHash(as_bytes(make_span(std::string("abc")))));
  // Every single-bit change of a 16-byte key, and every prefix length,
  // gives a distinct value.
  std::set<size_t> seen;
  seen.insert(FastHash(span<const uint8_t>(name)));
  for (int bit = 0; bit < 128; ++bit) {
    uint8_t copy[16];
    memcpy(copy, name, 16);
    // Flips one bit of the key: bit 10, for example, is mask 4 in byte 1.
    copy[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
    seen.insert(FastHash(span<const uint8_t>(copy)));
  }
  // Stops at 15 because the full 16-byte key is already in the set.
  for (size_t len = 0; len < 16; ++len)
    seen.insert(FastHash(span<const uint8_t>(name, len)));
  // The original, 128 flipped keys and 16 prefixes make 145 entries; a single collision would
  // leave fewer.
  EXPECT_EQ(seen.size(), 1u + 128u + 16u);
}

// The 62-character input leaves too little room in its 64-byte block for the padding and length,
// and the 80-character one spans two blocks of data.
TEST(MD5Test, Rfc1321Vectors) {
  struct {
    const char* input;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"1234567890123456789012345678901234567890123456789012345678901234567"
       "8901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MD5String(c.input), c.digest) << c.input;
}

TEST(MD5Test, IncrementalMatchesOneShotAtEveryBoundary) {
  std::string data;
  for (int i = 0; i < 300; ++i)
    data.push_back(static_cast<char>(i * 7));
  MD5Digest whole;
  MD5Sum(as_bytes(make_span(data)), &whole);
  // Split at every point, across the 64-byte block and 56-byte pad edges.
  for (size_t split = 0; split <= data.size(); split += 1) {
    MD5Context ctx;
    MD5Init(&ctx);
    MD5Update(&ctx, std::string_view(data).substr(0, split));
    MD5Digest partial;
    // Taken between the two updates, so the final comparison would fail if this call disturbed the
    // context.
    MD5IntermediateFinal(&partial, &ctx);
    MD5Update(&ctx, as_bytes(make_span(data)).subspan(split));
    MD5Digest digest;
    MD5Final(&digest, &ctx);
    // Compared as hex text, which also makes a failure readable; the split position is printed
    // with it.
    ASSERT_EQ(MD5DigestToBase16(digest), MD5DigestToBase16(whole)) << split;
    MD5Digest prefix;
    // The midway digest must equal a one-shot hash of just the first split bytes.
    MD5Sum(as_bytes(make_span(data)).first(split), &prefix);
    ASSERT_EQ(MD5DigestToBase16(partial), MD5DigestToBase16(prefix)) << split;
  }
}

}  // namespace
}  // namespace base
