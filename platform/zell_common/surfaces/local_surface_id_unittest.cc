/*
 * Tests validity, the newer-than relations, the sort order, both hashes and the text of
 * LocalSurfaceId. Validity and the relations run from tables with one row per case. The persistent
 * hash is checked against a separate FNV-1a written in the test, so the two computations can
 * disagree. TokenOf supplies tokens with known halves, which the order, hash and text checks
 * depend on.
 */
#include "zell_common/surfaces/local_surface_id.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

namespace zell {
namespace {

// value() requires that Deserialize accepted the pair. The calls in these tests pass at least one
// non-zero half; an empty token is written as base::UnguessableToken() instead.
base::UnguessableToken TokenOf(uint64_t high, uint64_t low) {
  return base::UnguessableToken::Deserialize(high, low).value();
}

// Serves for child numbers too, since both maxima are the uint32_t limit.
constexpr uint32_t kMax = kMaxParentSequenceNumber;

TEST(LocalSurfaceIdTest, Validity) {
  const base::UnguessableToken token = TokenOf(0, 1);
  struct Case {
    uint32_t parent, child;
    bool has_token, valid;
  } cases[] = {
      {1, 1, true, true},        {kMax, kMax, true, true},
      {0, 1, true, false},       {1, 0, true, false},
      {1, 1, false, false},      {0, 0, false, false},
  };
  for (const Case& c : cases) {
    // Row {1, 1, false, false} has two good numbers, so the empty token alone makes the id
    // invalid. Rows {0, 1} and {1, 0} do the same for one zero number at a time.
    const LocalSurfaceId id(c.parent, c.child,
                            c.has_token ? token : base::UnguessableToken());
    EXPECT_EQ(id.is_valid(), c.valid) << id;
  }
  EXPECT_FALSE(LocalSurfaceId().is_valid());
  EXPECT_EQ(kInitialParentSequenceNumber, 1u);
  EXPECT_EQ(kInitialChildSequenceNumber, 1u);
  EXPECT_EQ(kInvalidParentSequenceNumber, 0u);
  EXPECT_EQ(kInvalidChildSequenceNumber, 0u);
}

TEST(LocalSurfaceIdTest, NewerThanTable) {
  const base::UnguessableToken t = TokenOf(7, 7);
  // Shares its high half with t, so a token comparison that skipped the low half would fail the
  // rows with same_token false.
  const base::UnguessableToken other = TokenOf(7, 8);
  struct Case {
    uint32_t ap, ac;  // a
    uint32_t bp, bc;  // b
    bool same_token;
    bool newer, same_or_newer, newer_or_embedding_changed;
  } cases[] = {
      // Equal ids are the same, not newer.
      {3, 3, 3, 3, true, false, true, false},
      // One number grows, the other stays.
      {4, 3, 3, 3, true, true, true, true},
      {3, 4, 3, 3, true, true, true, true},
      {4, 4, 3, 3, true, true, true, true},
      // One number grows while the other shrinks: neither is newer.
      {4, 2, 3, 3, true, false, false, false},
      {2, 4, 3, 3, true, false, false, false},
      // Older.
      {2, 3, 3, 3, true, false, false, false},
      // No wraparound: the largest values are newest, 0 and 1 oldest.
      {kMax, 1, kMax - 1, 1, true, true, true, true},
      {1, 1, kMax, 1, true, false, false, false},
      {1, kMax, 1, kMax - 1, true, true, true, true},
      {1, 1, 1, kMax, true, false, false, false},
      {kMax, kMax, 0, 0, true, true, true, true},
      // Another embedding never compares, but counts as a change.
      {4, 4, 3, 3, false, false, false, true},
      {3, 3, 3, 3, false, false, false, true},
      {2, 2, 3, 3, false, false, false, true},
  };
  for (const Case& c : cases) {
    const LocalSurfaceId a(c.ap, c.ac, t);
    const LocalSurfaceId b(c.bp, c.bc, c.same_token ? t : other);
    SCOPED_TRACE(a.ToString() + " vs " + b.ToString());
    EXPECT_EQ(a.IsNewerThan(b), c.newer);
    EXPECT_EQ(a.IsSameOrNewerThan(b), c.same_or_newer);
    // In row {2, 2, 3, 3, false} both numbers are smaller, yet true is expected here: the token
    // mismatch decides before the numbers are looked at.
    EXPECT_EQ(a.IsNewerThanOrEmbeddingChanged(b), c.newer_or_embedding_changed);
    // Newer is a strict relation: never both ways.
    if (c.newer) {
      EXPECT_FALSE(b.IsNewerThan(a));
    }
  }
}

TEST(LocalSurfaceIdTest, SmallestIdKeepsTheEmbedding) {
  const base::UnguessableToken t = base::UnguessableToken::Create();
  const LocalSurfaceId id(9, 4, t);
  const LocalSurfaceId smallest = id.ToSmallestId();
  EXPECT_EQ(smallest, LocalSurfaceId(1, 1, t));
  EXPECT_TRUE(id.IsSameOrNewerThan(smallest));
  // Reducing (1, 1) again gives the same id, so this passes through the equality half of
  // IsSameOrNewerThan.
  EXPECT_TRUE(smallest.IsSameOrNewerThan(smallest.ToSmallestId()));
}

TEST(LocalSurfaceIdTest, OrderIsParentChildTokenAndAgreesWithHash) {
  const base::UnguessableToken low = TokenOf(0, 1);
  // Its low half is smaller than that of the token above, so the expected order holds only if the
  // high half is compared first.
  const base::UnguessableToken high = TokenOf(1, 0);
  const LocalSurfaceId ascending[] = {
      LocalSurfaceId(),
      LocalSurfaceId(1, 1, low),
      LocalSurfaceId(1, 1, high),
      LocalSurfaceId(1, 2, low),
      LocalSurfaceId(1, kMax, low),
      LocalSurfaceId(2, 0, low),
      LocalSurfaceId(kMax, kMax, high),
  };
  // Comparing neighbours is enough, as the order is transitive. (1, kMax) before (2, 0) shows that
  // the parent number outweighs the child number, and the ids with a zero number show that sorting
  // does not need valid ids.
  for (size_t i = 0; i + 1 < std::size(ascending); ++i)
    EXPECT_LT(ascending[i], ascending[i + 1]) << i;

  std::set<LocalSurfaceId> ordered(std::begin(ascending), std::end(ascending));
  std::unordered_set<LocalSurfaceId> hashed(std::begin(ascending),
                                            std::end(ascending));
  // Both containers drop duplicates, so a smaller size would mean that two different ids were
  // taken for one.
  EXPECT_EQ(ordered.size(), std::size(ascending));
  EXPECT_EQ(hashed.size(), std::size(ascending));
  // Equal ids hash equal.
  EXPECT_EQ(LocalSurfaceId(5, 6, high).hash(), LocalSurfaceId(5, 6, high).hash());
  EXPECT_EQ(LocalSurfaceId(5, 6, high).persistent_hash(),
            LocalSurfaceId(5, 6, high).persistent_hash());
}

// The persistent hash connects trace events of two processes, so it must be a
// fixed function of the fields: 32-bit FNV-1a over parent, child, token high
// and token low, each little-endian.
TEST(LocalSurfaceIdTest, PersistentHashIsFnvOfTheFieldsLittleEndian) {
  // Each pair is a value and the number of its bytes to hash; a 32-bit field travels as uint64_t
  // but must add 4 bytes, not 8.
  auto fnv = [](std::initializer_list<std::pair<uint64_t, int>> fields) {
    uint32_t h = 0x811c9dc5u;
    for (auto [value, width] : fields) {
      for (int i = 0; i < width; ++i) {
        // Takes the lowest byte first: 0x01020304 is fed as 04, 03, 02, 01. The xor comes before
        // the multiply, as FNV-1a requires.
        h ^= static_cast<uint8_t>(value >> (8 * i));
        // Relies on uint32_t arithmetic wrapping modulo 2^32.
        h *= 0x01000193u;
      }
    }
    return h;
  };
  // No byte value repeats across the four fields, so a reversed byte order or swapped fields would
  // change the hashed sequence.
  const LocalSurfaceId id(0x01020304, 0xa0b0c0d0,
                          TokenOf(0x1122334455667788, 0x99aabbccddeeff00));
  EXPECT_EQ(id.persistent_hash(),
            fnv({{0x01020304, 4},
                 {0xa0b0c0d0, 4},
                 {0x1122334455667788, 8},
                 {0x99aabbccddeeff00, 8}}));
  // Swapping the two sequence numbers changes it.
  EXPECT_NE(id.persistent_hash(),
            LocalSurfaceId(0xa0b0c0d0, 0x01020304, id.embed_token())
                .persistent_hash());
}

TEST(LocalSurfaceIdTest, ToString) {
  const LocalSurfaceId id(3, 4, TokenOf(0xAB, 0x1));
  // Each half of the token fills 16 uppercase hex digits with leading zeros, the high half first.
  EXPECT_EQ(id.ToString(),
            "LocalSurfaceId(3, 4, 00000000000000AB0000000000000001)");
  EXPECT_EQ(LocalSurfaceId().ToString(),
            "LocalSurfaceId(0, 0, 00000000000000000000000000000000)");
}

}  // namespace
}  // namespace zell
