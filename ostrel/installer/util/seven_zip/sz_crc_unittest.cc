#include "ostrel/installer/util/seven_zip/sz_crc.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace seven_zip {
namespace {

// One bit at a time, straight from the polynomial.
uint32_t BitwiseUpdate(uint32_t crc, const uint8_t* p, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    crc ^= p[i];
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return crc;
}

TEST(SzCrcTest, MatchesTheBitwiseCrcAtEveryLengthAndAlignment) {
  const char kCheck[] = "123456789";
  EXPECT_EQ(0xCBF43926u, CrcCalc(kCheck, 9));

  std::mt19937 rng(7);
  std::vector<uint8_t> bytes((1 << 20) + 64);
  for (auto& b : bytes)
    b = static_cast<uint8_t>(rng());
  // Lengths around the switch to folding and each tail length of the lanes.
  std::vector<size_t> lengths;
  for (size_t length = 0; length <= 700; ++length)
    lengths.push_back(length);
  for (size_t length : {4095, 4096, 4097, 65536 + 61, 1 << 20})
    lengths.push_back(length);
  for (size_t length : lengths) {
    for (size_t offset : {0, 1, 7, 15}) {
      const uint32_t start = static_cast<uint32_t>(rng());
      const uint8_t* p = bytes.data() + offset;
      const uint32_t expected = BitwiseUpdate(start, p, length);
      ASSERT_EQ(expected, CrcUpdate(start, p, length)) << length << " at " << offset;
      ASSERT_EQ(expected, internal::CrcUpdateWithTables(start, p, length))
          << length << " at " << offset;
    }
  }
  // All ones and all zeros, where a lost carry would show.
  for (uint8_t fill : {0x00, 0xFF}) {
    const std::vector<uint8_t> uniform(5000, fill);
    EXPECT_EQ(BitwiseUpdate(kCrcInitValue, uniform.data(), uniform.size()),
              CrcUpdate(kCrcInitValue, uniform.data(), uniform.size()));
  }
}

}  // namespace
}  // namespace seven_zip
