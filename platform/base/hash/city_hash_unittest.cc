/*
 * Pins the hash to fixed expected values, so that a change in any length branch or mixing step
 * shows up as a mismatch. The first test slices a generated buffer at many lengths and then hashes
 * the whole of it. The second goes through the string overload and checks that only the bytes
 * matter, not their address.
 */
#include "base/hash/city_hash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base {
namespace {

// The data set of the algorithm's published test: 1 MiB from a fixed
// generator; case i hashes the i bytes at offset i * i.
std::vector<uint8_t> PublishedTestData() {
  constexpr uint64_t k0 = 0xc3a5c85c97cb3127ULL;
  std::vector<uint8_t> data(1 << 20);
  uint64_t a = 9, b = 777;
  for (size_t i = 0; i < data.size(); ++i) {
    a += b;
    b += a;
    a = (a ^ (a >> 41)) * k0;
    // Adding the index feeds the position into the generator state, and the byte stored below is
    // taken from the middle of b.
    b = (b ^ (b >> 41)) * k0 + i;
    data[i] = static_cast<uint8_t>(b >> 37);
  }
  return data;
}

// The lengths sit on both sides of the branch limits 16, 32 and 64, and of 128 and 192, where the
// block loop gains a round.
TEST(CityHashTest, PublishedVectorsOverEveryLengthClass) {
  const std::vector<uint8_t> data = PublishedTestData();
  const struct {
    size_t length;
    uint64_t hash;
  } kCases[] = {
      {0, 0x9ae16a3b2f90404fULL},   {1, 0x0a4c09bd9f0e45f0ULL},
      {2, 0x3be5e76f9931c681ULL},   {3, 0x1e9cc7d232c7a33fULL},
      {4, 0x6f1d652a9aa9382eULL},   {7, 0xe067868dc58fd396ULL},
      {8, 0x6479c218e3b4a905ULL},   {9, 0x18009929c10980cfULL},
      {15, 0x723768cf3fa7b3a8ULL},  {16, 0xd3362226822b1b09ULL},
      {17, 0x1dc2612576924bbbULL},  {24, 0xd169c59771e4a833ULL},
      {31, 0xb4927ae39d53bc5bULL},  {32, 0xf3fd396b782f2a99ULL},
      {33, 0x8264c5cfcbffd0d9ULL},  {48, 0xf7802b66e6485ce8ULL},
      {63, 0x0b624e9707ea879fULL},  {64, 0x89eececb3a3883a4ULL},
      {65, 0xbd23872256dbf216ULL},  {100, 0x104c71fd5a44a02eULL},
      {127, 0xde8e77b45e031e8cULL}, {128, 0x43991ac2dafb5583ULL},
      {129, 0x2367c7674f9b4186ULL}, {191, 0x808f618bfa395418ULL},
      {192, 0x3194b00cd82b5b35ULL}, {193, 0xa2c5d544e7a5e908ULL},
      {256, 0x5ea8f71a8db73a43ULL}, {298, 0x90aa9f8973cb1f60ULL},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.length);
    // The largest case, 298, starts at offset 88804 and ends at 89102, well inside the buffer.
    span<const uint8_t> bytes(data.data() + c.length * c.length, c.length);
    EXPECT_EQ(CityHash64(bytes), c.hash);
  }
  EXPECT_EQ(CityHash64(data), 0x201188a03a94bc94ULL);
}

TEST(CityHashTest, StringsHashTheirBytesWhereverTheyLie) {
  EXPECT_EQ(CityHash64("hello world"), 0xabe4036b6bb6a0a5ULL);
  EXPECT_EQ(CityHash64(std::string_view()), 0x9ae16a3b2f90404fULL);
  // The same bytes at every alignment give the same hash.
  const std::string text = "The quick brown fox jumps over the lazy dog, twice over!!";
  // Shifts the text by 0 to 7 filler bytes, which the substr below then skips.
  for (size_t offset = 0; offset < 8; ++offset) {
    std::string buffer(offset, 'x');
    buffer += text;
    EXPECT_EQ(CityHash64(std::string_view(buffer).substr(offset)), CityHash64(text));
  }
  EXPECT_NE(CityHash64("a"), CityHash64("b"));
}

}  // namespace
}  // namespace base
