// Records that compositor frame metadata carries: latency records with
// their component maps, delegated ink metadata and points, and view
// transition directives.

#include <stdint.h>

#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "base/time/time.h"
#include "base/unguessable_token.h"
#include "gfx/delegated_ink_metadata.h"
#include "gfx/delegated_ink_point.h"
#include "gtest/gtest.h"
#include "services/zell/public/cpp/compositing/compositor_frame_metadata_wirram_traits.h"
#include "services/zell/public/wirram/compositing/compositor_frame_transition_directive.wirram.h"
#include "ui/gfx/wirram/delegated_ink.wirram.h"
#include "ui/gfx/wirram/delegated_ink_wirram_traits.h"
#include "ui/latency/latency_info.h"
#include "ui/latency/wirram/latency_info.wirram.h"
#include "ui/latency/wirram/latency_info_wirram_traits.h"
#include "wirra/public/cpp/base/wirram_test_util.h"
#include "zell_common/view_transitions/compositor_frame_transition_directive.h"

namespace zell {
namespace {

using wirra::internal::VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP;
using wirra::internal::VALIDATION_ERROR_NONE;
using wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE;
using wirra::internal::ValidationError;
using wirra_base::test::MutableRecord;
using wirra_base::test::Outcome;
using wirra_base::test::Receive;
using wirra_base::test::RoundTrip;
using wirra_base::test::WriteRecord;
using LatencyView = ui::wirram::LatencyInfoDataView;
using LatencyData = ui::wirram::internal::LatencyInfo_Data;
using Component = ui::wirram::LatencyComponentType;

// Counts from the zero of TimeTicks rather than from the clock, so equal arguments give equal
// times in each run.
base::TimeTicks At(int us) {
  return base::TimeTicks() + base::Microseconds(us);
}

// Returns the same contents on every call, so a test can compare what it read with a fresh copy.
// Of the three flags only terminated is set; coalesced and began keep their defaults, which shows
// whether a flag leaks into its neighbours.
ui::wirram::LatencyInfo SomeLatency() {
  ui::wirram::LatencyInfo info;
  info.latency_components = {
      {Component::INPUT_EVENT_LATENCY_UI_COMPONENT, At(1)},
      {Component::DISPLAY_COMPOSITOR_RECEIVED_FRAME_COMPONENT, At(2)},
      {Component::INPUT_EVENT_LATENCY_FRAME_SWAP_COMPONENT, At(3)},
  };
  info.trace_id = 77;
  info.terminated = true;
  info.source_event_type = ui::wirram::SourceEventType::TOUCHPAD;
  return info;
}

// The keys (|keys| true) or values array of the record's component map.
uint8_t* MapArray(LatencyData* data, bool keys) {
  // Returns a pointer into the message itself, valid only while that message lives. The array
  // starts with an eight-byte header whose second half, at byte 4, is the element count. Elements
  // follow from byte 8, so with four-byte keys the first is at 8 and the second at 12.
  auto* map = const_cast<wirra::internal::Map_Data<
      int32_t, wirra::internal::Pointer<wirra_base::wirram::internal::TimeTicks_Data>>*>(
      data->latency_components.Get());
  return keys ? reinterpret_cast<uint8_t*>(map->keys.Get())
              : reinterpret_cast<uint8_t*>(map->values.Get());
}

TEST(LatencyInfoRecordTest, RoundTripsAndValidatesTheComponentMap) {
  std::optional<ui::wirram::LatencyInfo> read = RoundTrip<LatencyView>(SomeLatency());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->latency_components, SomeLatency().latency_components);
  EXPECT_TRUE(read->terminated);
  EXPECT_FALSE(read->coalesced || read->began);
  EXPECT_EQ(read->source_event_type, ui::wirram::SourceEventType::TOUCHPAD);

  struct Case {
    const char* desc;
    void (*mutate)(LatencyData*);
    ValidationError code;
  } cases[] = {
      {"two values for three keys",
       [](LatencyData* d) {
         // Overwrites the count of the values array, 3 with 2. The array's own bytes still have
         // room for two elements, so the error that remains is the mismatch with the three keys.
         const uint32_t two = 2;
         memcpy(MapArray(d, false) + 4, &two, 4);
       },
       VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP},
      {"key 12",
       [](LatencyData* d) {
         // Replaces the first key, at byte 8, with a number that names no component. Keys are
         // checked as enum values by the validator, so the record is refused before a map is
         // built.
         const int32_t twelve = 12;
         memcpy(MapArray(d, true) + 8, &twelve, 4);
       },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"source event 9", [](LatencyData* d) { d->source_event_type = 9; },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"source event -1", [](LatencyData* d) { d->source_event_type = -1; },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc);
    // Writes a new message for each row, since the mutation changes the buffer in place.
    wirra::Message message = WriteRecord<LatencyView>(SomeLatency());
    c.mutate(MutableRecord<LatencyView>(message));
    ui::wirram::LatencyInfo out;
    EXPECT_EQ(Receive<LatencyView>(message, &out).code, c.code);
  }
}

TEST(LatencyInfoRecordTest, DuplicateComponentKeepsItsFirstTime) {
  wirra::Message message = WriteRecord<LatencyView>(SomeLatency());
  // Make the second key equal to the first.
  uint8_t* keys = MapArray(MutableRecord<LatencyView>(message), true);
  // Copies key one (bytes 8 to 11) over key two (bytes 12 to 15) and leaves the values alone, so
  // the same component now has the times At(1) and At(2). The validator accepts duplicates; the
  // reader keeps the first, At(1), and drops the second, which leaves two entries out of three.
  memcpy(keys + 12, keys + 8, 4);
  ui::wirram::LatencyInfo out;
  ASSERT_TRUE(Receive<LatencyView>(message, &out).read);
  // The size is checked first because operator[] below would insert a missing key and change it.
  ASSERT_EQ(out.latency_components.size(), 2u);
  EXPECT_EQ(out.latency_components[Component::INPUT_EVENT_LATENCY_UI_COMPONENT], At(1));
}

// The in-memory record of the latency library reads what the generated
// record reads, flags from their own bits.
TEST(LatencyInfoTraitsTest, InMemoryRecordRoundTrips) {
  // The four ids get different values, so two fields swapped in the traits would break the
  // equality below.
  ui::LatencyInfo info(ui::wirram::SourceEventType::SCROLLBAR);
  info.set_trace_id(5);
  info.set_ukm_source_id(6);
  info.set_gesture_scroll_id(7);
  info.set_touch_trace_id(8);
  info.AddLatencyComponentAt(ui::INPUT_EVENT_LATENCY_UI_COMPONENT, At(2));
  // No call here sets the began flag directly. The later check that began is true rests on the
  // components added to the record.
  info.AddLatencyComponentAt(ui::INPUT_EVENT_LATENCY_BEGIN_RWH_COMPONENT, At(1));
  std::optional<ui::LatencyInfo> read = RoundTrip<LatencyView>(info);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, info);
  EXPECT_TRUE(read->began());

  // The low three bits of the flag byte are coalesced (1), began (2) and terminated (4). So 7 sets
  // all of them, 4 only terminated and 1 only coalesced.
  struct Case {
    uint8_t bits;
    bool coalesced, began, terminated;
  } cases[] = {{7, true, true, true}, {4, false, false, true}, {1, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    wirra::Message message = WriteRecord<LatencyView>(info);
    // Byte 32 of the record holds the flags. The whole byte is replaced, so what was written from
    // info no longer counts, and the source event type is checked afterwards to show that its
    // field was left alone.
    reinterpret_cast<uint8_t*>(MutableRecord<LatencyView>(message))[32] = c.bits;
    ui::LatencyInfo out;
    ASSERT_TRUE(Receive<LatencyView>(message, &out).read);
    EXPECT_EQ(out.coalesced(), c.coalesced);
    EXPECT_EQ(out.began(), c.began);
    EXPECT_EQ(out.terminated(), c.terminated);
    EXPECT_EQ(out.source_event_type(), ui::wirram::SourceEventType::SCROLLBAR);
  }
}

TEST(DelegatedInkTraitsTest, DiameterMustBeANonNegativeNumber) {
  const gfx::DelegatedInkMetadata metadata(gfx::PointF(3, 4), 2.5, 0xff00ff00u, At(10),
                                           gfx::RectF(0, 0, 100, 50), At(20), true);
  std::optional<gfx::DelegatedInkMetadata> read =
      RoundTrip<gfx::wirram::DelegatedInkMetadataDataView>(metadata);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->point(), metadata.point());
  EXPECT_EQ(read->color(), 0xff00ff00u);
  EXPECT_EQ(read->frame_time(), At(20));
  EXPECT_TRUE(read->is_hovering());

  // An empty read_width means that the record is refused; otherwise it is the area's width after
  // reading. A diameter of 0 is accepted while -0.5 and NaN are not. The last two rows keep a
  // valid diameter and vary the area: a width of 1e-7 is read as 0, and -1 refuses the whole
  // record.
  struct Case {
    double diameter;
    float area_width;
    std::optional<float> read_width;
  } cases[] = {
      {-0.5, 10, std::nullopt}, {std::numeric_limits<double>::quiet_NaN(), 10, std::nullopt},
      {0, 10, 10.0f},           {1, 1e-7f, 0.0f},
      {1, -1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diameter);
    wirra::Message message = WriteRecord<gfx::wirram::DelegatedInkMetadataDataView>(metadata);
    auto* data = MutableRecord<gfx::wirram::DelegatedInkMetadataDataView>(message);
    data->diameter = c.diameter;
    // The area is a separate record behind a pointer whose accessor is const, hence the cast to
    // edit it in place.
    const_cast<gfx::wirram::internal::RectF_Data*>(data->presentation_area.Get())->width =
        c.area_width;
    gfx::DelegatedInkMetadata out;
    Outcome outcome = Receive<gfx::wirram::DelegatedInkMetadataDataView>(message, &out);
    // Holds for the refused rows too: negative and NaN numbers are well formed on the wire, so the
    // refusal comes from the traits and not from the validator.
    EXPECT_EQ(outcome.code, VALIDATION_ERROR_NONE);
    ASSERT_EQ(outcome.read, c.read_width.has_value());
    if (c.read_width) {
      EXPECT_EQ(out.presentation_area().width(), *c.read_width);
    }
  }

  // The pointer id is signed, and -1 has to come back as -1.
  const gfx::DelegatedInkPoint point(gfx::PointF(1, 2), At(5), -1);
  std::optional<gfx::DelegatedInkPoint> read_point =
      RoundTrip<gfx::wirram::DelegatedInkPointDataView>(point);
  ASSERT_TRUE(read_point);
  EXPECT_EQ(read_point->pointer_id(), -1);
  EXPECT_EQ(read_point->timestamp(), At(5));
}

// The navigation id travels only when set; the type is range checked.
TEST(TransitionDirectiveRecordTest, TypeIsRangeCheckedAndTheTokenOptional) {
  using View = wirram::CompositorFrameTransitionDirectiveDataView;
  const CompositorFrameTransitionDirective directive =
      CompositorFrameTransitionDirective::CreateSave(
          *base::UnguessableToken::Deserialize(3, 4), 4,
          {CompositorFrameTransitionDirective::SharedElement(
              CompositorRenderPassId::FromUnsafeValue(9), ViewTransitionElementResourceId(2))});
  std::optional<CompositorFrameTransitionDirective> read = RoundTrip<View>(directive);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, directive);

  // A release carries no navigation id, so the pointer in the written record is null, and reading
  // has to accept that and still give an equal directive.
  const CompositorFrameTransitionDirective release =
      CompositorFrameTransitionDirective::CreateRelease(5);
  wirra::Message message = WriteRecord<View>(release);
  EXPECT_TRUE(MutableRecord<View>(message)->navigation_id.is_null());
  CompositorFrameTransitionDirective out;
  ASSERT_TRUE(Receive<View>(message, &out).read);
  EXPECT_EQ(out, release);
  // Edits and receives the same message a second time, so the type is the only difference from the
  // read that just succeeded. 3 lies outside the enum, and the validator refuses it before the
  // traits run.
  MutableRecord<View>(message)->type = 3;
  EXPECT_EQ(Receive<View>(message, &out).code, VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
}

}  // namespace
}  // namespace zell
