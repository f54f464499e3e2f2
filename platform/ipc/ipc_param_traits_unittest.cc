/*
 * Checks that values written by WriteParam come back equal from ReadParam with no bytes left over,
 * and that rectangles with a negative or NaN size are refused. The good cases go through one
 * shared helper; the refused ones are pickled by hand as four floats.
 */
#include "ipc/ipc_param_traits.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/transform.h"

namespace IPC {
namespace {

template <typename T>
bool RoundTrips(const T& value, T* out) {
  base::Pickle pickle;
  WriteParam(&pickle, value);
  base::PickleIterator iter(pickle);
  // Reaching the end matters as much as a successful read: a reader that takes fewer fields than
  // the writer put in fails here.
  return ReadParam(&pickle, &iter, out) && iter.ReachedEnd();
}

TEST(IPCParamTraitsTest, ValuesRoundTripAndLog) {
  using Pairs = std::vector<std::pair<int, std::string>>;
  const Pairs pairs = {{1, "a"}, {-2, ""}};
  Pairs read_pairs;
  ASSERT_TRUE(RoundTrips(pairs, &read_pairs));
  EXPECT_EQ(read_pairs, pairs);
  std::string log;
  LogParam(pairs, &log);
  EXPECT_EQ(log, "(1, a) (-2, )");

  uint64_t big = 0;
  ASSERT_TRUE(RoundTrips(std::numeric_limits<uint64_t>::max(), &big));
  EXPECT_EQ(big, std::numeric_limits<uint64_t>::max());

  gfx::Transform transform;
  transform.Translate(3, 4);
  gfx::Transform read_transform;
  ASSERT_TRUE(RoundTrips(transform, &read_transform));
  EXPECT_EQ(read_transform, transform);
}

TEST(IPCParamTraitsTest, RectsWithoutASizeAreRefused) {
  const float nan = std::nanf("");
  const float sizes[][2] = {{-1, 2}, {2, -1}, {nan, 2}, {2, nan}};
  for (const auto& size : sizes) {
    base::Pickle pickle;
    for (float value : {1.0f, 2.0f, size[0], size[1]})
      pickle.WriteFloat(value);
    base::PickleIterator iter(pickle);
    gfx::RectF rect;
    EXPECT_FALSE(ReadParam(&pickle, &iter, &rect)) << size[0] << " " << size[1];
  }
  gfx::RectF rect;
  // A width of zero is still a valid size and must survive the trip.
  ASSERT_TRUE(RoundTrips(gfx::RectF(1.5f, -2, 0, 4), &rect));
  EXPECT_EQ(rect, gfx::RectF(1.5f, -2, 0, 4));
}

}  // namespace
}  // namespace IPC
