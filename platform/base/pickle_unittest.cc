/*
 * Checks the pickle format from both sides: what the writers put in the buffer, byte for byte, and
 * what the readers accept. Valid data is made with the Write methods and read back, while
 * malformed data is assembled by hand, since the writers refuse to produce it. Failures are
 * expected to be sticky, so most checks of a failing read start with a new iterator. The remaining
 * tests cover larger headers, copies and moves, and header sizes that are fatal.
 */
#include "base/pickle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace base {
namespace {

// Reads the size stored in the header, whereas payload_size() works it out from the buffer, so the
// two can be compared. Needs a pickle that is not empty, as data() is null otherwise.
uint32_t HeaderPayloadSize(const Pickle& p) {
  uint32_t size;
  memcpy(&size, p.data(), 4);
  return size;
}

// Takes the header and padding along too, so comparing two results compares whole pickles.
std::vector<char> Bytes(const Pickle& p) {
  const char* d = static_cast<const char*>(p.data());
  return std::vector<char>(d, d + p.size());
}

TEST(PickleTest, RoundTripEveryType) {
  Pickle p;
  p.WriteBool(true);
  p.WriteBool(false);
  p.WriteInt(-7);
  // The most negative long: 64 bits on Linux, 32 on Windows.
  p.WriteLong(std::numeric_limits<long>::min());
  p.WriteUInt16(0xbeef);
  p.WriteUInt32(0xfeedf00d);
  p.WriteInt64(std::numeric_limits<int64_t>::min());
  p.WriteUInt64(std::numeric_limits<uint64_t>::max());
  p.WriteFloat(1.25f);
  p.WriteDouble(-2.5e300);
  p.WriteString("hello");
  p.WriteString("");
  p.WriteString16(u"w\u00f6rld");
  // The zero byte in front shows that the length comes from the argument and not from a
  // terminator.
  p.WriteData("\0bin", 4);
  // No length is stored for raw bytes, so the reader has to ask for the same 7; the buffer grows
  // by 8.
  p.WriteBytes("raw!xyz", 7);
  // Reads back correctly only if the padding byte after the 7 raw bytes was skipped.
  p.WriteString(std::string("tail"));

  PickleIterator it(p);
  bool b1, b2;
  int i;
  long l;
  uint16_t u16;
  uint32_t u32;
  int64_t i64;
  uint64_t u64;
  float f;
  double d;
  std::string s, empty, tail;
  std::u16string s16;
  const char* data;
  size_t data_len;
  const char* raw;
  ASSERT_TRUE(it.ReadBool(&b1));
  ASSERT_TRUE(it.ReadBool(&b2));
  ASSERT_TRUE(it.ReadInt(&i));
  ASSERT_TRUE(it.ReadLong(&l));
  ASSERT_TRUE(it.ReadUInt16(&u16));
  ASSERT_TRUE(it.ReadUInt32(&u32));
  ASSERT_TRUE(it.ReadInt64(&i64));
  ASSERT_TRUE(it.ReadUInt64(&u64));
  ASSERT_TRUE(it.ReadFloat(&f));
  ASSERT_TRUE(it.ReadDouble(&d));
  ASSERT_TRUE(it.ReadString(&s));
  ASSERT_TRUE(it.ReadString(&empty));
  ASSERT_TRUE(it.ReadString16(&s16));
  ASSERT_TRUE(it.ReadData(&data, &data_len));
  ASSERT_TRUE(it.ReadBytes(&raw, 7));
  ASSERT_TRUE(it.ReadString(&tail));
  EXPECT_TRUE(it.ReachedEnd());
  EXPECT_TRUE(b1);
  EXPECT_FALSE(b2);
  EXPECT_EQ(i, -7);
  EXPECT_EQ(l, std::numeric_limits<long>::min());
  EXPECT_EQ(u16, 0xbeef);
  EXPECT_EQ(u32, 0xfeedf00du);
  EXPECT_EQ(i64, std::numeric_limits<int64_t>::min());
  EXPECT_EQ(u64, std::numeric_limits<uint64_t>::max());
  // Exact comparison is fine here, as the bits are copied and nothing is calculated.
  EXPECT_EQ(f, 1.25f);
  EXPECT_EQ(d, -2.5e300);
  EXPECT_EQ(s, "hello");
  EXPECT_EQ(empty, "");
  EXPECT_EQ(s16, u"w\u00f6rld");
  EXPECT_EQ(std::string(data, data_len), std::string("\0bin", 4));
  EXPECT_EQ(std::string(raw, 7), "raw!xyz");
  EXPECT_EQ(tail, "tail");
  int extra;
  EXPECT_FALSE(it.ReadInt(&extra));

  // Views point into the pickle.
  PickleIterator again(p);
  // Two bools, int, long, uint16, uint32, int64, uint64, float, double.
  ASSERT_TRUE(again.SkipBytes(4 + 4 + 4 + 8 + 4 + 4 + 8 + 8 + 4 + 8));
  // The skip above covers 56 bytes: the uint16 counts as 4 with its padding, and the long as 8 on
  // every platform.
  StringPiece view;
  ASSERT_TRUE(again.ReadStringPiece(&view));
  EXPECT_EQ(view, "hello");
  EXPECT_GE(view.data(), p.payload());
  EXPECT_LT(view.data(), p.end_of_payload());
  // Steps over the empty string, which still takes up 4 bytes for its length.
  ASSERT_TRUE(again.ReadStringPiece(&view));
  StringPiece16 view16;
  ASSERT_TRUE(again.ReadStringPiece16(&view16));
  EXPECT_EQ(view16, u"w\u00f6rld");
}

TEST(PickleTest, LayoutIsHeaderThenPaddedItems) {
  Pickle p;
  // A new pickle consists of its 4-byte header alone.
  EXPECT_EQ(p.size(), 4u);
  EXPECT_EQ(p.payload_size(), 0u);
  p.WriteInt(0x01020304);
  p.WriteString("abcde");  // 4-byte length, 5 bytes, 3 bytes of padding
  p.WriteUInt16(7);        // 2 bytes and 2 of padding
  // The int, the string's length, its 5 bytes padded to 8, and the uint16 padded to 4 make 20
  // bytes, or 24 with the header.
  EXPECT_EQ(p.payload_size(), 4u + 4u + 8u + 4u);
  EXPECT_EQ(HeaderPayloadSize(p), p.payload_size());
  EXPECT_EQ(p.size(), 4u + p.payload_size());
  EXPECT_EQ(p.payload(), static_cast<const char*>(p.data()) + 4);
  const std::vector<char> bytes = Bytes(p);
  // The length is spelled out in little-endian order, so this expectation holds on little-endian
  // hosts. The string starts at offset 8, after the header and the int.
  const char expected_string[] = {5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0, 0, 0};
  EXPECT_EQ(memcmp(bytes.data() + 8, expected_string, 12), 0);
  // The uint16 occupies offsets 20 and 21, so these two bytes are its padding.
  EXPECT_EQ(bytes[22], 0);
  EXPECT_EQ(bytes[23], 0);
}

TEST(PickleTest, ConstructFromBytesValidatesHeader) {
  Pickle original;
  original.WriteInt(42);
  original.WriteString("x");
  const std::vector<char> bytes = Bytes(original);

  Pickle copy(bytes.data(), bytes.size());
  ASSERT_EQ(copy.size(), original.size());
  PickleIterator it(copy);
  int v;
  std::string s;
  ASSERT_TRUE(it.ReadInt(&v));
  ASSERT_TRUE(it.ReadString(&s));
  EXPECT_EQ(v, 42);
  EXPECT_EQ(s, "x");

  // The minimal pickle: header says 4, then one 4-byte unit.
  const char eight[] = {4, 0, 0, 0, 9, 0, 0, 0};
  // 8 bytes less a payload of 4 leave a header of 4, the smallest allowed.
  Pickle small(eight, sizeof(eight));
  PickleIterator small_it(small);
  ASSERT_TRUE(small_it.ReadInt(&v));
  EXPECT_EQ(v, 9);

  // A header larger than 4 bytes is inferred from what the payload leaves.
  const char wide[] = {4, 0, 0, 0, 0x55, 0x55, 0x55, 0x55, 3, 0, 0, 0};
  // 12 - 4 = 8 bytes of header, so the 0x55 bytes count as header and the first int read is 3.
  Pickle wide_header(wide, sizeof(wide));
  EXPECT_EQ(wide_header.payload_size(), 4u);
  PickleIterator wide_it(wide_header);
  ASSERT_TRUE(wide_it.ReadInt(&v));
  EXPECT_EQ(v, 3);

  // The first two cases are too short for a header. The next two state a payload larger than the 4
  // bytes that follow the smallest header. The last leaves 11 - 4 = 7 bytes of header, which is
  // not a multiple of 4.
  struct Bad {
    const char* what;
    std::vector<char> data;
  } refused[] = {
      {"empty", {}},
      {"shorter than a header", {0, 0, 0}},
      {"payload larger than the data", {5, 0, 0, 0, 1, 2, 3, 4}},
      {"huge payload size", {-1, -1, -1, -1, 1, 2, 3, 4}},
      {"misaligned header", {4, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6}},
  };
  for (const auto& bad : refused) {
    Pickle p(bad.data.data(), bad.data.size());
    EXPECT_EQ(p.size(), 0u) << bad.what;
    EXPECT_EQ(p.data(), nullptr) << bad.what;
    EXPECT_EQ(p.payload_size(), 0u) << bad.what;
    PickleIterator pit(p);
    EXPECT_TRUE(pit.ReachedEnd()) << bad.what;
    EXPECT_FALSE(pit.ReadInt(&v)) << bad.what;
    const char* ignored;
    // Asking for zero bytes succeeds even after a failed read and with no payload at all.
    EXPECT_TRUE(pit.ReadBytes(&ignored, 0)) << bad.what;
  }
  Pickle null_data(nullptr, 8);
  EXPECT_EQ(null_data.size(), 0u);

  // A refused pickle can still be written to, as a fresh one.
  Pickle reused(refused[2].data.data(), refused[2].data.size());
  reused.WriteInt(5);
  // A 4-byte header and one int: none of the refused bytes were kept.
  EXPECT_EQ(reused.size(), 8u);
  PickleIterator reused_it(reused);
  ASSERT_TRUE(reused_it.ReadInt(&v));
  EXPECT_EQ(v, 5);
}

// Builds a pickle whose payload is exactly |units| (4-byte words).
Pickle PayloadOf(std::vector<int32_t> units) {
  // Assembled by hand so that the payload can hold lengths the writers would not store. The header
  // stays truthful, so the constructor accepts it and the fault is left for the iterator to find.
  std::vector<char> raw(4 + units.size() * 4);
  const uint32_t size = static_cast<uint32_t>(units.size() * 4);
  memcpy(raw.data(), &size, 4);
  if (!units.empty())
    memcpy(raw.data() + 4, units.data(), units.size() * 4);
  return Pickle(raw.data(), raw.size());
}

TEST(PickleTest, LyingAndTruncatedInputFailsCleanly) {
  // The first word acts as the length prefix. In the second case it claims 5 bytes where 4 are
  // left, so it misses by a single byte.
  struct Case {
    const char* what;
    std::vector<int32_t> payload;
  } cases[] = {
      {"length past the end", {100, 0x41414141}},
      {"length just past the end", {5, 0x41414141}},
      {"negative length", {-1, 0x41414141}},
      {"most negative length", {std::numeric_limits<int32_t>::min()}},
      {"largest length", {std::numeric_limits<int32_t>::max()}},
      {"no length at all", {}},
  };
  for (const auto& c : cases) {
    const Pickle p = PayloadOf(c.payload);
    {
      PickleIterator it(p);
      std::string s;
      EXPECT_FALSE(it.ReadString(&s)) << c.what;
      // A failed read leaves the iterator at the end.
      int v;
      EXPECT_FALSE(it.ReadInt(&v)) << c.what;
      EXPECT_TRUE(it.ReachedEnd()) << c.what;
    }
    {
      // A new iterator, because the one above is already at the end and would fail whatever the
      // payload held.
      PickleIterator it(p);
      std::u16string s;
      EXPECT_FALSE(it.ReadString16(&s)) << c.what;
    }
    {
      PickleIterator it(p);
      const char* data;
      size_t len;
      EXPECT_FALSE(it.ReadData(&data, &len)) << c.what;
    }
    {
      PickleIterator it(p);
      StringPiece16 view;
      EXPECT_FALSE(it.ReadStringPiece16(&view)) << c.what;
    }
  }

  // Fixed-size reads past the end.
  const Pickle one_unit = PayloadOf({7});
  PickleIterator it(one_unit);
  int64_t i64;
  // The payload has 4 bytes and the read needs 8; a partial value is not returned.
  EXPECT_FALSE(it.ReadInt64(&i64));
  PickleIterator it2(one_unit);
  double d;
  EXPECT_FALSE(it2.ReadDouble(&d));

  // Negative sizes and lengths.
  const Pickle neg = PayloadOf({-4, 1, 2});
  PickleIterator neg_it(neg);
  size_t length;
  EXPECT_FALSE(neg_it.ReadLength(&length));
  PickleIterator skip_it(neg);
  EXPECT_FALSE(skip_it.SkipBytes(-4));
  PickleIterator bytes_it(neg);
  const char* raw;
  EXPECT_FALSE(bytes_it.ReadBytes(&raw, -1));
  // These 4 bytes would fit in the 12-byte payload if the read before had not failed.
  EXPECT_FALSE(bytes_it.ReadBytes(&raw, 4));  // the failure moved to the end
  PickleIterator big_skip(neg);
  // One byte more than the 12 available; the next check skips exactly 12 and passes.
  EXPECT_FALSE(big_skip.SkipBytes(13));
  PickleIterator ok_skip(neg);
  EXPECT_TRUE(ok_skip.SkipBytes(12));
  EXPECT_TRUE(ok_skip.ReachedEnd());

  // A bool is 0 or 1 and nothing else.
  const Pickle bools = PayloadOf({1, 0, 2});
  PickleIterator bool_it(bools);
  bool b;
  EXPECT_TRUE(bool_it.ReadBool(&b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(bool_it.ReadBool(&b));
  EXPECT_FALSE(b);
  EXPECT_FALSE(bool_it.ReadBool(&b));

  // A long that does not fit is refused where long is 32 bits; where it is
  // 64 bits every value fits.
  Pickle wide;
  wide.WriteInt64(std::numeric_limits<int64_t>::max());
  PickleIterator long_it(wide);
  long l;
  // The maximum 64-bit value is read where long has 8 bytes and refused where it has 4, so the
  // expected result depends on the platform.
  EXPECT_EQ(long_it.ReadLong(&l), sizeof(long) == 8);
}

TEST(PickleTest, LastItemWithoutPaddingIsReadable) {
  // Another writer may end the payload right after the last byte.
  const char data[] = {5, 0, 0, 0, 1, 0, 0, 0, 'z'};
  Pickle p(data, sizeof(data));
  // 9 - 5 leaves a header of 4. Only the header size must be a multiple of 4; the payload size
  // need not be.
  ASSERT_EQ(p.payload_size(), 5u);
  PickleIterator it(p);
  const char* bytes;
  ASSERT_TRUE(it.SkipBytes(4));
  // One byte would normally advance the index by 4, but it stops at the end of the payload.
  ASSERT_TRUE(it.ReadBytes(&bytes, 1));
  EXPECT_EQ(*bytes, 'z');
  EXPECT_TRUE(it.ReachedEnd());
}

// Deriving from Header keeps |payload_size| first, where the pickle writes it, and puts |routing|
// behind it.
struct CustomHeader : Pickle::Header {
  uint32_t routing;
};

TEST(PickleTest, CustomHeaderAndCopies) {
  Pickle p(sizeof(CustomHeader));
  // The pointer leads into the buffer, which a write may reallocate, so it is fetched again below
  // instead of being kept.
  p.headerT<CustomHeader>()->routing = 77;
  p.WriteInt(1);
  EXPECT_EQ(p.size(), sizeof(CustomHeader) + 4);
  EXPECT_EQ(p.headerT<CustomHeader>()->payload_size, 4u);

  // The header size is not passed on; it is inferred as 12 - 4 = 8.
  Pickle copy(static_cast<const char*>(p.data()), p.size());
  EXPECT_EQ(copy.payload_size(), 4u);
  // The cast selects the const overload, which returns null for an empty pickle instead of making
  // it writable.
  EXPECT_EQ(static_cast<const Pickle&>(copy).headerT<CustomHeader>()->routing,
            77u);

  Pickle assigned;
  // |assigned| began with a 4-byte header and has to take over the 8-byte size along with the
  // bytes.
  assigned = p;
  Pickle moved(std::move(assigned));
  EXPECT_EQ(Bytes(moved), Bytes(p));
  EXPECT_EQ(assigned.size(), 0u);  // NOLINT: checking the moved-from state
}

TEST(PickleDeathTest, BadHeaderSizeDies) {
  // 2 is smaller than the size field. 6 on the next line is large enough but not a multiple of 4.
  // The empty pattern accepts any message.
  EXPECT_DEATH(Pickle(2), "");
  EXPECT_DEATH(Pickle(6), "");
}

}  // namespace
}  // namespace base
