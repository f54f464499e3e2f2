// Geometry and presentation records through the graphics value types: what
// is refused, what is adjusted and what is copied.

#include <stdint.h>

#include <cmath>
#include <limits>
#include <optional>

#include "base/time/time.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/size.h"
#include "gfx/geometry/size_f.h"
#include "gtest/gtest.h"
#include "ui/gfx/wirram/geometry.wirram.h"
#include "ui/gfx/wirram/geometry_wirram_traits.h"
#include "ui/gfx/wirram/presentation_feedback.wirram.h"
#include "ui/gfx/wirram/presentation_feedback_wirram_traits.h"
#include "wirra/public/cpp/base/wirram_test_util.h"

namespace gfx {
namespace {

using wirra_base::test::MutableRecord;
using wirra_base::test::RoundTrip;
using wirra_base::test::ValidateAndRead;
using wirra_base::test::WriteRecord;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Reads a Rect record holding the given words.
std::optional<Rect> ReadRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  wirra::Message message = WriteRecord<wirram::RectDataView>(Rect());
  auto* data = MutableRecord<wirram::RectDataView>(message);
  data->x = x;
  data->y = y;
  data->width = width;
  data->height = height;
  Rect out;
  if (!ValidateAndRead<wirram::RectDataView>(message, &out))
    return std::nullopt;
  return out;
}

std::optional<SizeF> ReadSizeF(float width, float height) {
  wirra::Message message = WriteRecord<wirram::SizeFDataView>(SizeF());
  auto* data = MutableRecord<wirram::SizeFDataView>(message);
  data->width = width;
  data->height = height;
  SizeF out;
  if (!ValidateAndRead<wirram::SizeFDataView>(message, &out))
    return std::nullopt;
  return out;
}

TEST(GeometryWirramTraitsTest, RectsRefuseNegativeExtentsAndClampTheFarEdge) {
  struct Case {
    int32_t x, width;
    std::optional<int32_t> read_width;
  } cases[] = {
      {0, 0, 0},         {0, -1, std::nullopt}, {kMax - 647, 1000, 647},
      {-10, kMax, kMax}, {kMax, 5, 0},          {5, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.width);
    std::optional<Rect> horizontal = ReadRect(c.x, 0, c.width, 1);
    std::optional<Rect> vertical = ReadRect(0, c.x, 1, c.width);
    ASSERT_EQ(horizontal.has_value(), c.read_width.has_value());
    ASSERT_EQ(vertical.has_value(), c.read_width.has_value());
    if (c.read_width) {
      EXPECT_EQ(horizontal->x(), c.x);
      EXPECT_EQ(horizontal->width(), *c.read_width);
      EXPECT_EQ(vertical->height(), *c.read_width);
    }
  }
  for (int32_t bad : {-1, std::numeric_limits<int32_t>::min()}) {
    wirra::Message message = WriteRecord<wirram::SizeDataView>(Size());
    MutableRecord<wirram::SizeDataView>(message)->height = bad;
    Size out;
    EXPECT_FALSE(ValidateAndRead<wirram::SizeDataView>(message, &out));
  }
  EXPECT_EQ(RoundTrip<wirram::SizeDataView>(Size(0, 0)), Size(0, 0));
}

TEST(GeometryWirramTraitsTest, FloatExtentsAtOrBelowTwoToTheMinusTwentyReadAsZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float width;
    std::optional<float> read;
  } cases[] = {
      {1e-7f, 0.0f}, {std::ldexp(1.0f, -20), 0.0f}, {1e-6f, 1e-6f}, {nan, 0.0f},
      {-0.0f, 0.0f}, {-1.0f, std::nullopt},         {3.5f, 3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    std::optional<SizeF> size = ReadSizeF(c.width, 2.0f);
    ASSERT_EQ(size.has_value(), c.read.has_value());
    if (c.read) {
      EXPECT_EQ(size->width(), *c.read);
      EXPECT_FALSE(std::signbit(size->width()));
      EXPECT_EQ(size->height(), 2.0f);
    }
    wirra::Message message = WriteRecord<wirram::RectFDataView>(RectF(-4, 5, 1, 1));
    MutableRecord<wirram::RectFDataView>(message)->width = c.width;
    RectF rect;
    ASSERT_EQ(ValidateAndRead<wirram::RectFDataView>(message, &rect), c.read.has_value());
    if (c.read) {
      EXPECT_EQ(rect.x(), -4.0f);
      EXPECT_EQ(rect.width(), *c.read);
    }
  }
}

TEST(GeometryWirramTraitsTest, OtherRecordsAreCopiedUnchanged) {
  EXPECT_EQ(RoundTrip<wirram::InsetsDataView>(Insets::TLBR(-1, -2, 3, 4)),
            Insets::TLBR(-1, -2, 3, 4));
  EXPECT_EQ(RoundTrip<wirram::InsetsFDataView>(InsetsF::TLBR(-1.5f, 2, 3, -4)),
            InsetsF::TLBR(-1.5f, 2, 3, -4));
  EXPECT_EQ(RoundTrip<wirram::PointDataView>(Point(-7, kMax)), Point(-7, kMax));
  EXPECT_EQ(RoundTrip<wirram::Point3FDataView>(Point3F(1, 2, 3)), Point3F(1, 2, 3));
  EXPECT_EQ(RoundTrip<wirram::Vector3dFDataView>(Vector3dF(1, -2, 3)), Vector3dF(1, -2, 3));
  EXPECT_EQ(RoundTrip<wirram::Vector2dDataView>(Vector2d(-1, 1)), Vector2d(-1, 1));
  wirram::Vector4Double v(1, 2, 3, 4);
  EXPECT_EQ(RoundTrip<wirram::Vector4DoubleDataView>(v), v);

  // The three-float records are 24 bytes; a header declaring 20 is refused.
  wirra::Message message = WriteRecord<wirram::Point3FDataView>(Point3F(1, 2, 3));
  EXPECT_EQ(MutableRecord<wirram::Point3FDataView>(message)->header_.num_bytes, 24u);
  MutableRecord<wirram::Point3FDataView>(message)->header_.num_bytes = 20;
  Point3F out;
  EXPECT_FALSE(ValidateAndRead<wirram::Point3FDataView>(message, &out));
}

TEST(PresentationFeedbackWirramTraitsTest, RoundTripsEveryField) {
  PresentationFeedback feedback(base::TimeTicks() + base::Microseconds(5),
                                base::Microseconds(16667), PresentationFeedback::kHWClock);
  feedback.available_timestamp = base::TimeTicks() + base::Microseconds(1);
  feedback.ready_timestamp = base::TimeTicks() + base::Microseconds(2);
  feedback.latch_timestamp = base::TimeTicks() + base::Microseconds(3);
  feedback.writes_done_timestamp = base::TimeTicks() + base::Microseconds(4);
  EXPECT_EQ(RoundTrip<wirram::PresentationFeedbackDataView>(feedback), feedback);
  wirra::Message message = WriteRecord<wirram::PresentationFeedbackDataView>(feedback);
  EXPECT_EQ(MutableRecord<wirram::PresentationFeedbackDataView>(message)->header_.num_bytes, 64u);

  SwapTimings timings;
  timings.swap_start = base::TimeTicks() + base::Microseconds(8);
  timings.swap_end = base::TimeTicks() + base::Microseconds(9);
  EXPECT_EQ(RoundTrip<wirram::SwapTimingsDataView>(timings), timings);
}

}  // namespace
}  // namespace gfx
