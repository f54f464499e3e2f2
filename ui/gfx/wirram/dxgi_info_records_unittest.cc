// Display adapter outputs: layout, required fields and the HDR bit.

#include <stdint.h>

#include <string>
#include <utility>

#include "gtest/gtest.h"
#include "ui/gfx/wirram/dxgi_info.wirram.h"
#include "wirra/public/cpp/base/wirram_test_util.h"

namespace gfx {
namespace {

using wirra_base::test::MutableRecord;
using wirra_base::test::Receive;
using wirra_base::test::WriteRecord;
using View = wirram::DXGIInfoDataView;

// One output with every field set. Its eight primaries and three luminances all differ, so a
// checked field cannot pass by picking up a neighbour's value.
wirram::DXGIInfo SomeInfo() {
  wirram::DXGIInfo info;
  info.output_descs.push_back(wirram::DXGIOutputDesc::New(
      L"\\\\.\\DISPLAY1", true,
      KvColorSpacePrimaries{0.64f, 0.33f, 0.3f, 0.6f, 0.15f, 0.06f, 0.3127f, 0.329f}, 0.01f, 1000,
      600));
  return info;
}

TEST(DXGIInfoRecordTest, OutputsReadBackAndNeedNameAndPrimaries) {
  wirra::Message message = WriteRecord<View>(SomeInfo());
  wirram::DXGIInfo out;
  ASSERT_TRUE(Receive<View>(message, &out).read);
  // Has to end the test on a wrong count, since element 0 is used next.
  ASSERT_EQ(out.output_descs.size(), 1u);
  EXPECT_EQ(out.output_descs[0]->device_name, L"\\\\.\\DISPLAY1");
  EXPECT_TRUE(out.output_descs[0]->hdr_enabled);
  EXPECT_EQ(out.output_descs[0]->primaries.fWY, 0.329f);
  EXPECT_EQ(out.output_descs[0]->max_full_frame_luminance, 600.0f);

  // Each pass breaks one required pointer of a fresh record. Pointers are stored as offsets and 0
  // means null, so clearing the offset removes the name or the primaries and leaves the rest as
  // written.
  for (bool null_name : {true, false}) {
    wirra::Message broken = WriteRecord<View>(SomeInfo());
    auto* descs = const_cast<wirra::internal::Array_Data<
        wirra::internal::Pointer<wirram::internal::DXGIOutputDesc_Data>>*>(
        MutableRecord<View>(broken)->output_descs.Get());
    auto* desc = const_cast<wirram::internal::DXGIOutputDesc_Data*>(descs->at(0).Get());
    if (null_name)
      desc->device_name.offset = 0;
    else
      desc->primaries.offset = 0;
    EXPECT_EQ(Receive<View>(broken, &out).code,
              wirra::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  }
  // An empty list is valid, unlike a missing name or missing primaries. The first read put an
  // output into out, so this also shows that reading replaces the list.
  wirram::DXGIInfo empty;
  wirra::Message message_empty = WriteRecord<View>(std::move(empty));
  EXPECT_TRUE(Receive<View>(message_empty, &out).read);
  EXPECT_TRUE(out.output_descs.empty());
}

}  // namespace
}  // namespace gfx
