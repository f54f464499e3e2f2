/*
 * Checks varints, byte cursors, growable sinks and stream sets, mostly against literal byte
 * arrays, so that writer and reader are each pinned to the format and not just to each other. Data
 * passes from a sink to its serialized bytes and then to a source that borrows those bytes, so the
 * sink has to stay alive and unchanged while the source reads. The set tests build on this: exact
 * headers first, then a round trip, then a set nested in another set's streams. Failure cases also
 * check what state is left behind.
 */
#include "tamblor/streams.h"

#include <stdint.h>

#include <vector>

#include <gtest/gtest.h>

namespace tamblor {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies the bytes out, so the result stays valid after the sink is cleared; an empty sink gives
// an empty vector.
Bytes Contents(const ByteSink& sink) {
  return Bytes(sink.data(), sink.data() + sink.length());
}

// Low group first: 0xAC 0x02 is 0x2C + (2 << 7) = 44 + 256 = 300. The fifth byte lands at bit 28,
// so 0x0F fills bits 28 to 31 and 0x10 would need bit 32.
TEST(TamblorVarintTest, DecodesAndRejects) {
  struct {
    Bytes bytes;
    bool ok;
    uint32_t value;
  } cases[] = {
      {{0x00}, true, 0},
      {{0xAC, 0x02}, true, 300},
      {{0xEA, 0x9A, 0xCA, 0x09}, true, 20090218},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, true, 0xFFFFFFFF},
      // A fifth byte above 0x0F does not fit 32 bits.
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x10}, false, 0},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, false, 0},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x80}, false, 0},
      {{}, false, 0},
      {{0x80}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    ByteSource source(c.bytes.data(), c.bytes.size());
    uint32_t value = 0;
    EXPECT_EQ(c.ok, source.ReadVarint32(&value));
    if (c.ok) {
      EXPECT_EQ(c.value, value);
      EXPECT_TRUE(source.Empty());
    } else {
      // A rejected varint consumes nothing, even when several of its bytes had to be looked at
      // first.
      EXPECT_EQ(c.bytes.size(), source.Remaining());
    }
  }
}

// The values sit on the size boundaries of the zigzag mapping: -64 becomes 127 and fits one byte,
// 64 becomes 128 and needs two, and INT32_MIN becomes 0xFFFFFFFF, the largest five-byte value.
TEST(TamblorVarintTest, SignedRoundTripsAndKnownBytes) {
  struct {
    int32_t value;
    Bytes bytes;
  } cases[] = {{0, {0x00}},         {-1, {0x01}},
               {1, {0x02}},         {-64, {0x7F}},
               {64, {0x80, 0x01}},  {INT32_MIN, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
               {INT32_MAX, {0xFE, 0xFF, 0xFF, 0xFF, 0x0F}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ByteSink sink;
    ASSERT_TRUE(sink.WriteVarint32Signed(c.value));
    EXPECT_EQ(c.bytes, Contents(sink));
    ByteSource source;
    source.InitFromSink(sink);
    int32_t decoded = 0;
    ASSERT_TRUE(source.ReadVarint32Signed(&decoded));
    EXPECT_EQ(c.value, decoded);
  }
}

TEST(TamblorByteSourceTest, FailedReadsLeaveTheSourceWhereItWas) {
  const Bytes bytes = {1, 2, 3, 4};
  ByteSource source(bytes.data(), bytes.size());
  uint8_t out[5];
  EXPECT_FALSE(source.Read(out, 5));
  EXPECT_FALSE(source.Skip(5));
  ByteSource other;
  EXPECT_FALSE(source.ShareRange(2, 3, &other));
  // SIZE_MAX + 2 wraps to 1, so a bounds check that simply added offset and length would accept
  // this range.
  EXPECT_FALSE(source.ShareRange(SIZE_MAX, 2, &other));
  EXPECT_FALSE(source.TakeRange(5, &other));
  EXPECT_EQ(4u, source.Remaining());

  // Sharing leaves the cursor in place, while the TakeRange below moves it by 3 and leaves 1 of
  // the 4 bytes.
  ASSERT_TRUE(source.ShareRange(1, 2, &other));
  EXPECT_EQ(bytes.data() + 1, other.current());
  EXPECT_EQ(2u, other.Remaining());
  EXPECT_EQ(4u, source.Remaining());
  ASSERT_TRUE(source.TakeRange(3, &other));
  EXPECT_EQ(1u, source.Remaining());
  EXPECT_EQ(3u, other.Remaining());
}

TEST(TamblorByteSinkTest, GrowsByDoublingFrom256) {
  const Bytes bytes(300, 7);
  ByteSink one;
  ASSERT_TRUE(one.Write(bytes.data(), 1));
  EXPECT_EQ(256u, one.capacity());
  ByteSink many;
  ASSERT_TRUE(many.Write(bytes.data(), 300));
  EXPECT_EQ(512u, many.capacity());
  EXPECT_EQ(bytes, Contents(many));
  // A null pointer is accepted with a count of zero, and the length stays as it was.
  EXPECT_TRUE(many.Write(nullptr, 0));
  EXPECT_EQ(300u, many.length());
}

// A capacity of exactly 0xFFFFFFFF is an ordinary capacity, not the mark of
// a sink that lost its memory.
TEST(TamblorByteSinkTest, FailureIsAFlagNotACapacity) {
  ByteSink sink;
  // The allocator can use the heap or a temporary file, so both have to fail for the sink to lose
  // its memory.
  internal::SetHeapFailsForTesting(true);
  internal::SetTempFileFailsForTesting(true);
  const uint8_t byte = 1;
  EXPECT_FALSE(sink.Write(&byte, 1));
  internal::SetHeapFailsForTesting(false);
  internal::SetTempFileFailsForTesting(false);
  EXPECT_TRUE(sink.failed());
  // Allocation works again here, so the refusal comes from the sink's own flag; even an empty
  // write fails until Clear() resets it.
  EXPECT_FALSE(sink.Write(&byte, 0));
  EXPECT_FALSE(sink.Reserve(1));
  EXPECT_EQ(0u, sink.length());
  EXPECT_EQ(nullptr, sink.data());
  sink.Clear();
  EXPECT_TRUE(sink.Write(&byte, 1));
}

TEST(TamblorByteSinkTest, CapacityOfTheOldFailureMarkIsUsable) {
  ByteSink sink;
  // A sparse temporary file; only the pages written are touched.
  ASSERT_TRUE(sink.Reserve(0xFFFFFFFF));
  // The capacity is exactly the size asked for, not rounded up to a power of two.
  EXPECT_EQ(0xFFFFFFFFu, sink.capacity());
  const uint8_t byte = 7;
  EXPECT_TRUE(sink.Write(&byte, 1));
  EXPECT_EQ(1u, sink.length());
}

TEST(TamblorByteSinkTest, AppendEmptiesTheOtherSink) {
  ByteSink a;
  ByteSink b;
  ASSERT_TRUE(a.WriteVarint32(1));
  ASSERT_TRUE(b.WriteVarint32(300));
  ASSERT_TRUE(a.Append(&b));
  EXPECT_EQ((Bytes{0x01, 0xAC, 0x02}), Contents(a));
  EXPECT_EQ(nullptr, b.data());
  EXPECT_EQ(0u, b.length());
  EXPECT_EQ(0u, b.capacity());
  // The emptied sink has null data and length 0; appending it succeeds and adds nothing.
  EXPECT_TRUE(a.Append(&b));
  EXPECT_EQ(3u, a.length());
}

TEST(TamblorByteSinkDeathTest, SizeAbove32BitsIsFatal) {
  ByteSink sink;
  // 1 << 32 is the smallest size that does not fit; cut to 32 bits it would turn into 0.
  EXPECT_DEATH(sink.WriteSizeVarint32(uint64_t{1} << 32), "value == narrowed_value");
}

// Each header is four version bytes, a count and one length per stream. The count 11 case carries
// all eleven lengths, so only the limit of 10 can reject it.
TEST(TamblorStreamSetTest, ReadsOnlyExactSets) {
  struct {
    const char* description;
    Bytes bytes;
    bool ok;
  } cases[] = {
      {"empty set", {0xEA, 0x9A, 0xCA, 0x09, 0x00}, true},
      {"empty set and a byte", {0xEA, 0x9A, 0xCA, 0x09, 0x00, 0x00}, false},
      {"wrong version", {0xEB, 0x9A, 0xCA, 0x09, 0x00}, false},
      {"count 11", {0xEA, 0x9A, 0xCA, 0x09, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      {"count 10", {0xEA, 0x9A, 0xCA, 0x09, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
      {"bodies as declared", {0xEA, 0x9A, 0xCA, 0x09, 0x02, 0x01, 0x02, 0xA, 0xB, 0xC}, true},
      {"one body byte short", {0xEA, 0x9A, 0xCA, 0x09, 0x02, 0x01, 0x02, 0xA, 0xB}, false},
      {"one body byte over", {0xEA, 0x9A, 0xCA, 0x09, 0x02, 0x01, 0x02, 0xA, 0xB, 0xC, 0xD}, false},
      {"lengths cut short", {0xEA, 0x9A, 0xCA, 0x09, 0x02, 0x01}, false},
      {"huge lengths", {0xEA, 0x9A, 0xCA, 0x09, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF, 0xFF,
                        0xFF, 0x0F},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    ByteSourceSet set;
    EXPECT_EQ(c.ok, set.Init(c.bytes.data(), c.bytes.size()));
  }
  const Bytes two = {0xEA, 0x9A, 0xCA, 0x09, 0x02, 0x01, 0x02, 0xA, 0xB, 0xC};
  ByteSourceSet set;
  ASSERT_TRUE(set.Init(two.data(), two.size()));
  EXPECT_EQ(2u, set.count());
  // The bodies start after 4 version bytes, 1 count byte and 2 length bytes, at offset 7; the
  // pointer comparison shows that the stream refers to the caller's array and not to a copy.
  EXPECT_EQ(two.data() + 7, set.stream(0)->current());
  EXPECT_EQ(2u, set.stream(1)->Remaining());
  EXPECT_FALSE(set.Empty());
  EXPECT_TRUE(set.stream(0)->Skip(1));
  EXPECT_TRUE(set.stream(1)->Skip(2));
  EXPECT_TRUE(set.Empty());
}

TEST(TamblorStreamSetTest, WritesAndReadsBack) {
  // A new set has all ten streams in use, so with nothing written it still yields a count of 10
  // and ten zero lengths.
  ByteSinkSet sinks;
  ByteSink out;
  ASSERT_TRUE(sinks.WriteTo(&out));
  EXPECT_EQ((Bytes{0xEA, 0x9A, 0xCA, 0x09, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), Contents(out));

  ByteSinkSet filled;
  ASSERT_TRUE(filled.stream(1)->WriteVarint32(300));
  ASSERT_TRUE(filled.stream(9)->WriteVarint32(5));
  ByteSink serialized;
  ASSERT_TRUE(filled.WriteTo(&serialized));
  // Writing a set out drains its streams, so the same content cannot be written twice.
  EXPECT_EQ(0u, filled.stream(1)->length());
  ByteSourceSet read;
  ASSERT_TRUE(read.Init(serialized.data(), serialized.length()));
  uint32_t value = 0;
  ASSERT_TRUE(read.stream(1)->ReadVarint32(&value));
  EXPECT_EQ(300u, value);
  ASSERT_TRUE(read.stream(9)->ReadVarint32(&value));
  EXPECT_EQ(5u, value);
  EXPECT_TRUE(read.Empty());
}

TEST(TamblorStreamSetTest, NestedSetRoundTrip) {
  ByteSinkSet inner;
  ASSERT_TRUE(inner.stream(2)->WriteVarint32(300));
  ByteSinkSet outer;
  ASSERT_TRUE(outer.stream(0)->WriteVarint32(9));
  // The inner set has ten streams in use, but the stored count stops at its last non-empty one,
  // stream 2, giving 3. The count and lengths go to the outer stream 0, and each body to the outer
  // stream of the same index.
  ASSERT_TRUE(outer.WriteNestedSet(&inner));
  // Stream 0: 9, then count 3 and lengths 0, 0, 2.
  EXPECT_EQ((Bytes{0x09, 0x03, 0x00, 0x00, 0x02}), Contents(*outer.stream(0)));
  EXPECT_EQ((Bytes{0xAC, 0x02}), Contents(*outer.stream(2)));

  ByteSink serialized;
  ASSERT_TRUE(outer.WriteTo(&serialized));
  ByteSourceSet read;
  ASSERT_TRUE(read.Init(serialized.data(), serialized.length()));
  uint32_t value = 0;
  // The 9 has to be read first, since the nested header follows it in stream 0 and the 9 would
  // otherwise be taken as the nested count.
  ASSERT_TRUE(read.stream(0)->ReadVarint32(&value));
  ByteSourceSet nested;
  ASSERT_TRUE(read.ReadNestedSet(&nested));
  ASSERT_TRUE(nested.stream(2)->ReadVarint32(&value));
  EXPECT_EQ(300u, value);
  // Only the nested set's cursor read the 300, so this holds because ReadNestedSet moved the outer
  // streams past the nested bytes.
  EXPECT_TRUE(read.Empty());

  // A nested count beyond the streams in use fails.
  const Bytes bad = {0xEA, 0x9A, 0xCA, 0x09, 0x01, 0x01, 0x0B};
  ByteSourceSet bad_set;
  // As an outer set the bytes are valid: one stream of length 1 holding 0x0B. The failure appears
  // only when that byte is read as a nested count of 11.
  ASSERT_TRUE(bad_set.Init(bad.data(), bad.size()));
  EXPECT_FALSE(bad_set.ReadNestedSet(&nested));
}

}  // namespace
}  // namespace tamblor
