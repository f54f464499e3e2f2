// Hit-test region lists and aggregated regions: each refusal and the text
// it leaves in the deserialization crash key.

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "base/debug/crash_logging.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/transform.h"
#include "gtest/gtest.h"
#include "services/zell/public/cpp/compositing/hit_test_wirram_traits.h"
#include "services/zell/public/wirram/hit_test/hit_test_region_list.wirram.h"
#include "wirra/public/cpp/base/wirram_test_util.h"

namespace zell {
namespace {

using wirra_base::test::MutableRecord;
using wirra_base::test::Outcome;
using wirra_base::test::Receive;
using wirra_base::test::RoundTrip;
using wirra_base::test::WriteRecord;
using ListView = wirram::HitTestRegionListDataView;
using ListData = wirram::internal::HitTestRegionList_Data;
using RegionData = wirram::internal::HitTestRegion_Data;

// Gives the same list on each call, so a test can send one copy and compare the result with
// another. The loop starts at 1 because frame sink 0, 0 is refused on reading; the regions get
// sinks 0, 1 to 0, 3 and flags 1 to 3.
HitTestRegionList SomeList() {
  HitTestRegionList list;
  list.flags = 3;
  list.bounds = gfx::Rect(0, 0, 100, 100);
  list.transform.Translate(5, 5);
  for (uint32_t i = 1; i <= 3; ++i) {
    HitTestRegion region;
    region.flags = i;
    region.frame_sink_id = FrameSinkId(0, i);
    region.rect = gfx::Rect(0, 0, 10, 10);
    list.regions.push_back(region);
  }
  return list;
}

// Points into the serialized list, so a write through the result changes the message itself. The
// const_casts are needed because Get() hands out pointers to const; the result is good only while
// the message lives.
RegionData* Region(ListData* list, uint32_t index) {
  auto* regions = const_cast<wirra::internal::Array_Data<wirra::internal::Pointer<RegionData>>*>(
      list->regions.Get());
  return const_cast<RegionData*>(regions->at(index).Get());
}

TEST(HitTestTraitsTest, ListRoundTrips) {
  std::optional<HitTestRegionList> read = RoundTrip<ListView>(SomeList());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->regions, SomeList().regions);
  EXPECT_EQ(read->transform, SomeList().transform);
  EXPECT_EQ(read->flags, 3u);
}

// Each mutation leaves the message well formed and only breaks a value, so validation reports no
// error and the refusal has to come from the Read methods of the traits.
TEST(HitTestTraitsTest, RefusalsLeaveTheirTextInTheCrashKey) {
  struct Case {
    const char* desc;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*mutate)(ListData*);
    const char* text;
  } cases[] = {
      {"region frame sink 0, 0",
       [](ListData* d) {
         const_cast<wirram::internal::FrameSinkId_Data*>(Region(d, 0)->frame_sink_id.Get())
             ->sink_id = 0;
       },
       "Failed read HitTestRegion::frame_sink_id"},
      {"second region's rectangle of width -1",
       [](ListData* d) {
         // Region 0 still reads; the list then fails without adding a text, so the one from region
         // 1 stays in the key.
         const_cast<gfx::wirram::internal::Rect_Data*>(Region(d, 1)->rect.Get())->width = -1;
       },
       "Failed read HitTestRegion::rect"},
      {"list bounds of height -1",
       [](ListData* d) {
         const_cast<gfx::wirram::internal::Rect_Data*>(d->bounds.Get())->height = -1;
       },
       "Failed read HitTestRegionList::bounds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc);
    // Clears the text of the case before, which could otherwise pass for this one's.
    base::debug::ClearAllCrashKeysForTesting();
    wirra::Message message = WriteRecord<ListView>(SomeList());
    c.mutate(MutableRecord<ListView>(message));
    HitTestRegionList out;
    Outcome outcome = Receive<ListView>(message, &out);
    EXPECT_EQ(outcome.code, wirra::internal::VALIDATION_ERROR_NONE);
    EXPECT_FALSE(outcome.read);
    EXPECT_EQ(base::debug::GetCrashKeyValue("zell_deserialization"), c.text);
  }
}

// The unchanged region comes back equal, which shows that each refusal below is due to the one
// value changed: the sink id goes from 5 to 0, or the width from 4 to -1.
TEST(HitTestTraitsTest, AggregatedRegionNeedsAFrameSinkAndAPositiveRect) {
  const AggregatedHitTestRegion region(FrameSinkId(0, 5), 1, gfx::Rect(1, 1, 4, 4),
                                       gfx::Transform(), 7, 2);
  EXPECT_EQ(RoundTrip<wirram::AggregatedHitTestRegionDataView>(region), region);
  for (bool zero_sink : {true, false}) {
    wirra::Message message = WriteRecord<wirram::AggregatedHitTestRegionDataView>(region);
    auto* data = MutableRecord<wirram::AggregatedHitTestRegionDataView>(message);
    if (zero_sink) {
      const_cast<wirram::internal::FrameSinkId_Data*>(data->frame_sink_id.Get())->sink_id = 0;
    } else {
      const_cast<gfx::wirram::internal::Rect_Data*>(data->rect.Get())->width = -1;
    }
    AggregatedHitTestRegion out;
    EXPECT_FALSE(Receive<wirram::AggregatedHitTestRegionDataView>(message, &out).read);
  }
}

}  // namespace
}  // namespace zell
