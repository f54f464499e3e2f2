/*
 * Checks at compile time which element type and extent deduction and slicing give, and at run time
 * the contents of copies and byte views. The death tests cover the bounds CHECKs.
 */
#include "base/containers/span.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace base {
namespace {

TEST(SpanTest, DeductionAndConversions) {
  std::vector<int> vec = {1, 2, 3};
  span s(vec);
  static_assert(std::is_same_v<decltype(s), span<int>>);
  int arr[4] = {1, 2, 3, 4};
  span fixed(arr);
  static_assert(decltype(fixed)::extent == 4);
  const std::array<int, 2> carr = {5, 6};
  span cs(carr);
  static_assert(std::is_same_v<decltype(cs), span<const int, 2>>);

  span<const int> as_const = s;
  // Goes through std::span and back to show that both directions convert implicitly.
  std::span<const int> standard = as_const;
  span<const int> back = standard;
  EXPECT_EQ(back.size(), 3u);
  EXPECT_EQ(make_span(vec.data(), 2).size(), 2u);
  EXPECT_EQ(make_span(arr).size(), 4u);

  auto first = fixed.first<2>();
  static_assert(std::is_same_v<decltype(first), span<int, 2>>);
  EXPECT_EQ(first[1], 2);
  EXPECT_EQ(fixed.last(1)[0], 4);
  // The slice starts at the second element, so its index 1 is arr[2], which is 3.
  EXPECT_EQ(fixed.subspan(1, 2)[1], 3);
  auto sub = fixed.subspan<1>();
  static_assert(decltype(sub)::extent == 3);
}

TEST(SpanTest, CopyFromAndBytes) {
  std::vector<uint8_t> dst(3);
  const uint8_t src[] = {7, 8, 9};
  span<uint8_t>(dst).copy_from(span(src));
  EXPECT_EQ(dst, (std::vector<uint8_t>{7, 8, 9}));
  // One element into a span of three is allowed here, where copy_from() would fail its CHECK.
  span<uint8_t>(dst).copy_prefix_from(span<const uint8_t>(src, 1u));

  const uint32_t word = 0x01020304;
  auto bytes = as_bytes(span<const uint32_t, 1>(&word, 1u));
  static_assert(decltype(bytes)::extent == 4);
  EXPECT_EQ(bytes.size(), 4u);
  const std::string text = "ab";
  auto text_bytes = as_byte_span(text);
  EXPECT_EQ(text_bytes[1], 'b');
  std::vector<uint16_t> words(2);
  as_writable_byte_span(words)[0] = 0xFF;
  // Byte order decides which half of the word gets 0xFF, so only non-zero is portable.
  EXPECT_NE(words[0], 0);
  EXPECT_EQ(as_chars(text_bytes)[0], 'a');
}

TEST(SpanDeathTest, OutOfRangeChecks) {
  std::vector<int> vec = {1, 2};
  span<int> s(vec);
  EXPECT_DEATH((void)s[2], "");
  // Offset 2 would still be valid and empty; 3 is the first one refused.
  EXPECT_DEATH((void)s.subspan(3), "");
  EXPECT_DEATH((void)s.first(3), "");
  std::vector<int> other(3);
  EXPECT_DEATH(s.copy_from(span<int>(other)), "");
}

}  // namespace
}  // namespace base
