// Display colour spaces on the wire: six configurations each way, formats
// within the enumeration.

#include <stdint.h>

#include <cstring>
#include <optional>

#include "gfx/buffer_types.h"
#include "gfx/color_space.h"
#include "gfx/content_color_usage.h"
#include "gfx/display_color_spaces.h"
#include "gtest/gtest.h"
#include "ui/gfx/wirram/display_color_spaces_wirram_traits.h"
#include "ui/gfx/wirram/hdr_metadata.wirram.h"
#include "wirra/public/cpp/base/wirram_test_util.h"

namespace gfx {
namespace {

using wirra_base::test::MutableRecord;
using wirra_base::test::Receive;
using wirra_base::test::RoundTrip;
using wirra_base::test::WriteRecord;
using View = wirram::DisplayColorSpacesDataView;
using Data = wirram::internal::DisplayColorSpaces_Data;

// Gives two configurations their own colour space and format and leaves the rest at their
// defaults, so entries that traded places would show after a round trip.
DisplayColorSpaces SomeSpaces() {
  DisplayColorSpaces spaces;
  spaces.SetOutputColorSpaceAndBufferFormat(ContentColorUsage::kHDR, true,
                                            ColorSpace::CreateHDR10(), BufferFormat::P010);
  spaces.SetOutputColorSpaceAndBufferFormat(ContentColorUsage::kWideColorGamut, false,
                                            ColorSpace::CreateDisplayP3D65(),
                                            BufferFormat::RGBA_1010102);
  spaces.SetSDRMaxLuminanceNits(250);
  spaces.SetHDRMaxLuminanceRelative(4);
  return spaces;
}

TEST(DisplayColorSpacesTraitsTest, RoundTripsInConfigurationOrder) {
  std::optional<DisplayColorSpaces> read = RoundTrip<View>(SomeSpaces());
  // Stops here on a failed read, since the checks below dereference the result.
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, SomeSpaces());
  EXPECT_EQ(read->GetOutputBufferFormat(ContentColorUsage::kHDR, true), BufferFormat::P010);
  EXPECT_EQ(read->GetSDRMaxLuminanceNits(), 250);
}

// The native side holds arrays of fixed size, so a wrong count or an unknown format has to be
// stopped before the reader fills them.
TEST(DisplayColorSpacesTraitsTest, CountsAndFormatsAreValidated) {
  struct Case {
    const char* desc;
    bool colour_spaces;  // else the buffer formats
    uint32_t count;
    wirra::internal::ValidationError code;
  } cases[] = {
      {"5 colour spaces", true, 5, wirra::internal::VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER},
      {"5 buffer formats", false, 5, wirra::internal::VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc);
    // Written afresh for each case, so one corruption does not carry into the next.
    wirra::Message message = WriteRecord<View>(SomeSpaces());
    Data* data = MutableRecord<View>(message);
    // The element count is the array header's second word.
    auto* header = c.colour_spaces ? reinterpret_cast<uint8_t*>(const_cast<void*>(
                                         static_cast<const void*>(data->color_spaces.Get())))
                                   : reinterpret_cast<uint8_t*>(const_cast<void*>(
                                         static_cast<const void*>(data->buffer_formats.Get())));
    // Only the count changes, from 6 to 5; the six elements and the rest of the message stay as
    // written, so the count alone must cause the refusal.
    memcpy(header + 4, &c.count, 4);
    DisplayColorSpaces out;
    EXPECT_EQ(Receive<View>(message, &out).code, c.code);
  }

  // 16 is the last buffer format and 17 the first number past it.
  for (int32_t format : {16, 17}) {
    SCOPED_TRACE(format);
    wirra::Message message = WriteRecord<View>(SomeSpaces());
    auto* formats = const_cast<wirra::internal::Array_Data<int32_t>*>(
        MutableRecord<View>(message)->buffer_formats.Get());
    // Index 5 is the last of the six entries, so a bad value there is caught only if the validator
    // checks the array to its end.
    formats->at(5) = format;
    DisplayColorSpaces out;
    EXPECT_EQ(Receive<View>(message, &out).code,
              format == 16 ? wirra::internal::VALIDATION_ERROR_NONE
                           : wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  }
}

}  // namespace
}  // namespace gfx
