/*
 * Checks SurfaceRange with tables of small cases: validity, membership, the two difference checks,
 * and then ordering, hashing and text. The helpers at the top build surface ids from a parent and
 * a child number, with the sink and token fixed by the helper's name. A row can therefore vary the
 * numbers, the embedding or the frame sink separately, and the loop under each table runs the same
 * expectations on each row.
 */
#include "zell_common/surfaces/surface_range.h"

#include <gtest/gtest.h>

#include <map>
#include <unordered_set>

namespace zell {
namespace {

// The token depends only on the number passed in, so two separate calls such as A(1, 1) give equal
// ids. The rows that expect a surface to match an end of the range rely on this.
base::UnguessableToken TokenOf(uint64_t low) {
  return base::UnguessableToken::Deserialize(0, low).value();
}

// Surfaces of two embeddings (tokens A and B) of sink 1, and one of sink 2.
const FrameSinkId kSink1(1, 1);
// Differs from kSink1 in the first number only, which is enough to make the two sinks unequal.
const FrameSinkId kSink2(2, 1);

SurfaceId A(uint32_t parent, uint32_t child) {
  return SurfaceId(kSink1, LocalSurfaceId(parent, child, TokenOf(0xA)));
}
SurfaceId B(uint32_t parent, uint32_t child) {
  return SurfaceId(kSink1, LocalSurfaceId(parent, child, TokenOf(0xB)));
}
// Reuses the token of A, so against A only the frame sink differs: HasDifferentEmbedTokens stays
// false and the result rests on HasDifferentFrameSinkIds alone.
SurfaceId OtherSink(uint32_t parent, uint32_t child) {
  return SurfaceId(kSink2, LocalSurfaceId(parent, child, TokenOf(0xA)));
}

// The rows reach each return of IsValid. A(9, 9) to B(1, 1) is valid although the numbers fall,
// because the tokens differ and the numbers are then not compared; A(3, 1) to A(2, 1) shares sink
// and token, so the same kind of fall makes it invalid.
TEST(SurfaceRangeTest, Validity) {
  struct Case {
    const char* what;
    SurfaceRange range;
    bool valid;
  } cases[] = {
      {"end only", SurfaceRange(std::nullopt, A(1, 1)), true},
      {"single surface", SurfaceRange(A(2, 2)), true},
      {"start before end", SurfaceRange(A(1, 1), A(2, 1)), true},
      {"start equals end", SurfaceRange(A(2, 2), A(2, 2)), true},
      {"start after end", SurfaceRange(A(3, 1), A(2, 1)), false},
      // Numbers that cross do not compare: neither is same-or-newer.
      {"crossed numbers", SurfaceRange(A(1, 3), A(3, 1)), false},
      {"two embeddings", SurfaceRange(A(9, 9), B(1, 1)), true},
      {"two frame sinks", SurfaceRange(OtherSink(9, 9), A(1, 1)), true},
      {"invalid end", SurfaceRange(std::nullopt, SurfaceId()), false},
      {"invalid end with start", SurfaceRange(A(1, 1), SurfaceId()), false},
      {"invalid start", SurfaceRange(SurfaceId(kSink1, LocalSurfaceId()), A(1, 1)),
       false},
      {"default", SurfaceRange(), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.range.IsValid(), c.valid) << c.what;
}

// Each surface is tested both ways; the rows with exclusive false and inclusive true are those
// where the surface is itself an end. In the two-token range A(5, 5) to B(3, 3), A(9, 9) is in
// because it is newer than the start, and the end's lower numbers do not matter. In the two-sink
// range OtherSink(2, 2) to A(5, 5), A(6, 6) is out: it belongs to another sink than the start and
// is newer than the end.
TEST(SurfaceRangeTest, Inclusion) {
  struct Case {
    const char* what;
    SurfaceRange range;
    SurfaceId surface;
    bool exclusive, inclusive;
  } cases[] = {
      // Without a start everything older than the end is in.
      {"no start, older", SurfaceRange(std::nullopt, A(5, 5)), A(1, 1), true, true},
      {"no start, end", SurfaceRange(std::nullopt, A(5, 5)), A(5, 5), false, true},
      {"no start, newer", SurfaceRange(std::nullopt, A(5, 5)), A(6, 5), false, false},
      {"no start, other embedding", SurfaceRange(std::nullopt, A(5, 5)), B(1, 1),
       false, false},
      {"no start, other sink", SurfaceRange(std::nullopt, A(5, 5)), OtherSink(1, 1),
       false, false},
      // One embedding: strictly between, or one of the two ends.
      {"between", SurfaceRange(A(2, 2), A(5, 5)), A(3, 3), true, true},
      {"start", SurfaceRange(A(2, 2), A(5, 5)), A(2, 2), false, true},
      {"end", SurfaceRange(A(2, 2), A(5, 5)), A(5, 5), false, true},
      {"before start", SurfaceRange(A(2, 2), A(5, 5)), A(1, 2), false, false},
      {"after end", SurfaceRange(A(2, 2), A(5, 5)), A(5, 6), false, false},
      {"crossing the start", SurfaceRange(A(2, 2), A(5, 5)), A(3, 1), false, false},
      {"single surface, itself", SurfaceRange(A(4, 4)), A(4, 4), false, true},
      {"single surface, older", SurfaceRange(A(4, 4)), A(3, 4), false, false},
      // Two embeddings: the start's surfaces from the start on, the end's up
      // to the end.
      {"2 tokens, newer than start", SurfaceRange(A(5, 5), B(3, 3)), A(9, 9), true,
       true},
      {"2 tokens, older than start", SurfaceRange(A(5, 5), B(3, 3)), A(4, 5), false,
       false},
      {"2 tokens, older than end", SurfaceRange(A(5, 5), B(3, 3)), B(1, 1), true,
       true},
      {"2 tokens, newer than end", SurfaceRange(A(5, 5), B(3, 3)), B(4, 3), false,
       false},
      {"2 tokens, start", SurfaceRange(A(5, 5), B(3, 3)), A(5, 5), false, true},
      {"2 tokens, third embedding",
       SurfaceRange(A(5, 5), B(3, 3)),
       SurfaceId(kSink1, LocalSurfaceId(4, 4, TokenOf(0xC))), false, false},
      // Two frame sinks sharing a token: each side keeps to its own sink.
      {"2 sinks, start side", SurfaceRange(OtherSink(2, 2), A(5, 5)),
       OtherSink(3, 3), true, true},
      {"2 sinks, end side", SurfaceRange(OtherSink(2, 2), A(5, 5)), A(4, 4), true,
       true},
      {"2 sinks, end side numbers of the start", SurfaceRange(OtherSink(2, 2), A(5, 5)),
       A(6, 6), false, false},
      {"2 sinks, start side below start", SurfaceRange(OtherSink(2, 2), A(5, 5)),
       OtherSink(1, 1), false, false},
  };
  for (const Case& c : cases) {
    // Names the row in a failure of either expectation below.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.range.IsInRangeExclusive(c.surface), c.exclusive);
    EXPECT_EQ(c.range.IsInRangeInclusive(c.surface), c.inclusive);
  }
}

// The rows cover the four combinations of the two flags, which shows that the checks are
// independent. The first row has no start, so both are false whatever the end is.
TEST(SurfaceRangeTest, DifferentFrameSinksAndEmbedTokens) {
  struct Case {
    SurfaceRange range;
    bool different_sinks, different_tokens;
  } cases[] = {
      {SurfaceRange(std::nullopt, A(1, 1)), false, false},
      {SurfaceRange(A(1, 1), A(2, 2)), false, false},
      {SurfaceRange(A(1, 1), B(1, 1)), false, true},
      {SurfaceRange(OtherSink(1, 1), A(1, 1)), true, false},
      {SurfaceRange(SurfaceId(kSink2, LocalSurfaceId(1, 1, TokenOf(0xB))), A(1, 1)),
       true, true},
  };
  for (const Case& c : cases) {
    // Streaming the range prints both of its ids when a row fails.
    EXPECT_EQ(c.range.HasDifferentFrameSinkIds(), c.different_sinks) << c.range;
    EXPECT_EQ(c.range.HasDifferentEmbedTokens(), c.different_tokens) << c.range;
  }
}

TEST(SurfaceRangeTest, OrderHashAndText) {
  // A range without a start sorts before every range with one; then by end.
  const SurfaceRange ascending[] = {
      SurfaceRange(std::nullopt, A(1, 1)),
      SurfaceRange(std::nullopt, A(2, 1)),
      SurfaceRange(A(1, 1), A(1, 1)),
      SurfaceRange(A(1, 1), A(3, 3)),
      SurfaceRange(A(2, 2), A(2, 2)),
  };
  // Comparing neighbours is enough, since the order is transitive. The bound i + 1 keeps the
  // second index inside the array.
  for (size_t i = 0; i + 1 < std::size(ascending); ++i)
    EXPECT_LT(ascending[i], ascending[i + 1]) << ascending[i];

  // A range of one surface differs from the range with only that end.
  EXPECT_NE(SurfaceRange(A(1, 1)), SurfaceRange(std::nullopt, A(1, 1)));

  // The map finds keys through the ordering, the set through std::hash and equality. Both must
  // keep all five ranges apart, including the two that share the end A(1, 1) and differ only in
  // having a start.
  std::map<SurfaceRange, int> ordered;
  std::unordered_set<SurfaceRange> hashed;
  for (const SurfaceRange& r : ascending) {
    ordered[r]++;
    hashed.insert(r);
  }
  EXPECT_EQ(ordered.size(), std::size(ascending));
  EXPECT_EQ(hashed.size(), std::size(ascending));
  // Two ranges built separately from equal ids must hash alike, or a lookup in an unordered
  // container could miss an equal key.
  EXPECT_EQ(SurfaceRange(A(1, 1), A(3, 3)).hash(),
            SurfaceRange(A(1, 1), A(3, 3)).hash());

  // The expected text takes the id part from SurfaceId itself, so these checks fix only the
  // wording that the range adds around it.
  EXPECT_EQ(SurfaceRange(std::nullopt, A(1, 1)).ToString(),
            "SurfaceRange(start: none, end: " + A(1, 1).ToString() + ")");
  EXPECT_EQ(SurfaceRange(A(1, 1), A(2, 2)).ToString(),
            "SurfaceRange(start: " + A(1, 1).ToString() +
                ", end: " + A(2, 2).ToString() + ")");
}

}  // namespace
}  // namespace zell
