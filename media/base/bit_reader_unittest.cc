/*
 * Checks bit reads, skips, peeks and string reads, both over a plain array and through a provider
 * that hands out short windows. The tests compare the values with hand-computed bit patterns and
 * follow the running bit count, chiefly where the data ends. Trickle feeds the core reader
 * directly, so that refills happen in the middle of a read.
 */
#include "media/base/bit_reader.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace media {
namespace {

TEST(BitReaderTest, ReadsAcrossBytesAndFailsAtTheEnd) {
  const uint8_t data[] = {0xa5, 0xff};
  BitReader reader(data, sizeof(data));
  uint32_t value = 0;
  ASSERT_TRUE(reader.ReadBits(4, &value));
  EXPECT_EQ(value, 10u);
  // 0xa5 is 1010 0101: the first read took 1010, so this one joins the remaining 0101 to all of
  // 0xff, giving 0x5ff.
  ASSERT_TRUE(reader.ReadBits(12, &value));
  EXPECT_EQ(value, 0x5ffu);
  bool flag;
  EXPECT_FALSE(reader.ReadFlag(&flag));
  EXPECT_FALSE(reader.ReadBits(1, &value));
  EXPECT_EQ(value, 0u);
  // The two failed reads add nothing to the count.
  EXPECT_EQ(reader.bits_read(), 16);
}

TEST(BitReaderTest, SixtyFourBitReadsAndSkips) {
  std::vector<uint8_t> data(10);
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<uint8_t>(i + 1);
  BitReader reader(data.data(), 8);
  uint64_t value = 0;
  ASSERT_TRUE(reader.ReadBits(64, &value));
  EXPECT_EQ(value, 0x0102030405060708u);

  BitReader skipper(data.data(), 10);
  // Unlike a failed read at the end, a skip that is too long still consumes the 80 bits that were
  // there.
  EXPECT_FALSE(skipper.SkipBits(100));
  EXPECT_EQ(skipper.bits_read(), 80);

  std::vector<uint8_t> big(2000, 0x5a);
  BitReader long_skip(big.data(), static_cast<int>(big.size()));
  ASSERT_TRUE(long_skip.ReadBits(3, &value));
  // 3 + 7997 = 8000 bits, so the skip starts inside a byte and ends on a byte boundary, halfway
  // through the 16000 bits.
  EXPECT_TRUE(long_skip.SkipBits(7997));
  EXPECT_EQ(long_skip.bits_read(), 8000);
  EXPECT_TRUE(long_skip.SkipBits(8000));
  EXPECT_FALSE(long_skip.SkipBits(1));
  EXPECT_EQ(long_skip.bits_read(), 16000);
}

TEST(BitReaderTest, Strings) {
  const uint8_t text[] = {'w', 'e', 'b', 'm', '!'};
  BitReader strings(text, sizeof(text));
  std::string s;
  ASSERT_TRUE(strings.ReadString(32, &s));
  EXPECT_EQ(s, "webm");
  // One byte is left, which is too short for 16 bits.
  EXPECT_FALSE(strings.ReadString(16, &s));
}

// A provider handing out its bytes a few at a time.
class Trickle : public BitReaderCore::ByteStreamProvider {
 public:
  explicit Trickle(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  int GetBytes(int max_n, const uint8_t** array) override {
    // At most three bytes per call, and 0 once pos_ reaches the end, which is how a provider
    // signals that the data is finished.
    const int n = std::min({max_n, 3, static_cast<int>(bytes_.size() - pos_)});
    *array = bytes_.data() + pos_;
    pos_ += static_cast<size_t>(n);
    return n;
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
};

TEST(BitReaderCoreTest, PeekDoesNotConsumeAndShortWindowsRefill) {
  Trickle single({0xab});
  BitReaderCore peek(&single);
  uint64_t reg = 0;
  // Eight bits exist although 16 were asked for; they sit at the top of the register, hence the
  // shift by 56.
  EXPECT_EQ(peek.PeekBitsMsbAligned(16, &reg), 8);
  EXPECT_EQ(reg >> 56, 0xabu);
  EXPECT_EQ(peek.bits_read(), 0);

  std::vector<uint8_t> bytes(20);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(0x10 + i);
  Trickle trickle(bytes);
  BitReaderCore core(&trickle);
  uint64_t value = 0;
  ASSERT_TRUE(core.ReadBits(4, &value));
  // The first window has 20 bits left, so 40 bits need one more window of 24. The value starts
  // with the low half of 0x10 and ends with the high half of 0x15.
  ASSERT_TRUE(core.ReadBits(40, &value));
  EXPECT_EQ(value, 0x0111213141ull);
  // One provider call per refill: a read may span at most one new window.
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(core.ReadBits(21, &value));
  // 4 + 40 + 4 * 21 = 128 bits are consumed by now, so this reads byte 16.
  ASSERT_TRUE(core.ReadBits(8, &value));
  EXPECT_EQ(value, 0x10u + 16);
  EXPECT_EQ(core.bits_read(), 8 * 17);
}

}  // namespace
}  // namespace media
