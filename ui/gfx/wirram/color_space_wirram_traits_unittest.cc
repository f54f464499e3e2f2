// Colour spaces and buffer enumerations: the value conversions and what the
// validator refuses.

#include <stdint.h>

#include <vector>

#include "gfx/buffer_types.h"
#include "gfx/color_space.h"
#include "gtest/gtest.h"
#include "ui/gfx/wirram/buffer_types.wirram.h"
#include "ui/gfx/wirram/color_space.wirram.h"
#include "ui/gfx/wirram/color_space_wirram_traits.h"
#include "wirra/public/cpp/base/wirram_test_util.h"

namespace gfx {
namespace {

using wirra::internal::VALIDATION_ERROR_NONE;
using wirra::internal::VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER;
using wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE;
using wirra_base::test::MutableRecord;
using wirra_base::test::Receive;
using wirra_base::test::RoundTrip;
using wirra_base::test::WriteRecord;
using UsageTraits = wirra::EnumTraits<wirram::BufferUsage, BufferUsage>;

// Natively front rendering is 9 and the camera usage is 10; the wire has them the other way round,
// so both directions are checked by number.
TEST(BufferTypesWirramTraitsTest, TheLastTwoUsagesSwapNumbersOnTheWire) {
  EXPECT_EQ(static_cast<int>(UsageTraits::ToWirram(BufferUsage::SCANOUT_FRONT_RENDERING)), 10);
  EXPECT_EQ(
      static_cast<int>(UsageTraits::ToWirram(BufferUsage::VEA_READ_CAMERA_AND_CPU_READ_WRITE)), 9);
  BufferUsage usage;
  ASSERT_TRUE(UsageTraits::FromWirram(static_cast<wirram::BufferUsage>(9), &usage));
  EXPECT_EQ(usage, BufferUsage::VEA_READ_CAMERA_AND_CPU_READ_WRITE);
  // Each native number from 0 to 10 must come back as itself, which covers the shared range 0 to 8
  // and both swapped values.
  for (int v = 0; v <= 10; ++v) {
    const auto outside = static_cast<BufferUsage>(v);
    ASSERT_TRUE(UsageTraits::FromWirram(UsageTraits::ToWirram(outside), &usage));
    EXPECT_EQ(usage, outside);
  }
  // 11 is the first number past the wire's last: it matches no case and exceeds 8, so it is
  // refused.
  EXPECT_FALSE(UsageTraits::FromWirram(static_cast<wirram::BufferUsage>(11), &usage));
  // On the way out an unknown value is replaced, not refused: format 17, one past the last, is
  // written as 0.
  EXPECT_EQ(static_cast<int>((wirra::EnumTraits<wirram::BufferFormat, BufferFormat>::ToWirram(
                static_cast<BufferFormat>(17)))),
            0);
}

// The record is written with valid values and then overwritten in place, since the typed writer
// would turn a number above the last into 0 before the validator saw it.
TEST(BufferTypesWirramTraitsTest, UsageFormatRecordRefusesValuesBeyondTheLast) {
  struct Case {
    int32_t usage, format;
    // The first case sits on both upper limits; the others leave the range in one field at a time,
    // with -1 below it.
    bool valid;
  } cases[] = {{10, 16, true}, {11, 0, false}, {0, 17, false}, {-1, 0, false}};
  for (const Case& c : cases) {
    wirra::Message message = WriteRecord<wirram::BufferUsageFormatDataView>(
        wirram::BufferUsageFormat(BufferUsage::GPU_READ, BufferFormat::R_8));
    MutableRecord<wirram::BufferUsageFormatDataView>(message)->usage = c.usage;
    MutableRecord<wirram::BufferUsageFormatDataView>(message)->format = c.format;
    wirram::BufferUsageFormat out;
    EXPECT_EQ(Receive<wirram::BufferUsageFormatDataView>(message, &out).code,
              c.valid ? VALIDATION_ERROR_NONE : VALIDATION_ERROR_UNKNOWN_ENUM_VALUE)
        << c.usage << " " << c.format;
    if (c.valid) {
      // Wire usage 10 is front rendering, which is 9 natively, so the swap applies inside a record
      // too.
      EXPECT_EQ(out.usage, BufferUsage::SCANOUT_FRONT_RENDERING);
      EXPECT_EQ(out.format, BufferFormat::P010);
    }
  }
}

TEST(ColorSpaceWirramTraitsTest, RoundTripsAndValidatesIdsAndArrayLengths) {
  const ColorSpace srgb = ColorSpace::CreateSRGB();
  EXPECT_EQ(RoundTrip<wirram::ColorSpaceDataView>(srgb), srgb);
  const ColorSpace custom(ColorSpace::PrimaryID::CUSTOM, ColorSpace::TransferID::CUSTOM,
                          ColorSpace::MatrixID::RGB, ColorSpace::RangeID::FULL,
                          {0.6f, 0.3f, 0.1f, 0.2f, 0.7f, 0.1f, 0.0f, 0.1f, 0.9f},
                          {2.2f, 1, 0, 0, 0, 0, 0});
  EXPECT_EQ(RoundTrip<wirram::ColorSpaceDataView>(custom), custom);

  // An outside id byte beyond the last goes out as INVALID.
  ColorSpace odd(static_cast<ColorSpace::PrimaryID>(16), ColorSpace::TransferID::SRGB,
                 ColorSpace::MatrixID::RGB, static_cast<ColorSpace::RangeID>(4), {}, {});
  wirra::Message message = WriteRecord<wirram::ColorSpaceDataView>(odd);
  // Looks at the raw record, so that what is checked is the writer's substitution and not the
  // reader's decoding.
  EXPECT_EQ(MutableRecord<wirram::ColorSpaceDataView>(message)->primaries, 0);
  EXPECT_EQ(MutableRecord<wirram::ColorSpaceDataView>(message)->range, 0);

  message = WriteRecord<wirram::ColorSpaceDataView>(srgb);
  // A bad id set after writing gets past the writer's replacement, and the validator refuses it.
  MutableRecord<wirram::ColorSpaceDataView>(message)->transfer = 26;
  ColorSpace out;
  EXPECT_EQ(Receive<wirram::ColorSpaceDataView>(message, &out).code,
            VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);

  // Only the matrix is wrong, with 8 floats where 9 are needed; the 7 parameters are right, so the
  // length error must come from the matrix.
  wirram::ColorSpace short_matrix;
  short_matrix.custom_primary_matrix = std::vector<float>(8);
  short_matrix.transfer_params = std::vector<float>(7);
  message = WriteRecord<wirram::ColorSpaceDataView>(std::move(short_matrix));
  EXPECT_EQ(Receive<wirram::ColorSpaceDataView>(message, &out).code,
            VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER);
}

}  // namespace
}  // namespace gfx
