// Identity, begin-frame and surface records: written, validated and read
// back through the hand-written traits, and refused where they must be.

#include <stdint.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/debug/crash_logging.h"
#include "base/time/time.h"
#include "base/unguessable_token.h"
#include "gtest/gtest.h"
#include "services/zell/public/cpp/compositing/begin_frame_args_wirram_traits.h"
#include "services/zell/public/cpp/compositing/frame_sink_id_wirram_traits.h"
#include "services/zell/public/cpp/compositing/frame_timing_details_wirram_traits.h"
#include "services/zell/public/cpp/compositing/local_surface_id_wirram_traits.h"
#include "services/zell/public/cpp/compositing/surface_id_wirram_traits.h"
#include "services/zell/public/wirram/compositing/begin_frame_args.wirram.h"
#include "services/zell/public/wirram/compositing/frame_sink_bundle_id.wirram.h"
#include "services/zell/public/wirram/compositing/frame_sink_id.wirram.h"
#include "services/zell/public/wirram/compositing/frame_timing_details.wirram.h"
#include "services/zell/public/wirram/compositing/local_surface_id.wirram.h"
#include "services/zell/public/wirram/compositing/paint_filter.wirram.h"
#include "services/zell/public/wirram/compositing/surface_id.wirram.h"
#include "services/zell/public/wirram/compositing/surface_info.wirram.h"
#include "services/zell/public/wirram/compositing/surface_range.wirram.h"
#include "wirra/public/cpp/base/wirram_test_util.h"

namespace zell {
namespace {

using wirra::internal::VALIDATION_ERROR_NONE;
using wirra::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER;
using wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE;
using wirra_base::test::MutableRecord;
using wirra_base::test::Outcome;
using wirra_base::test::Receive;
using wirra_base::test::RoundTrip;
using wirra_base::test::WriteRecord;

// Start of the validator's text for a null in a required field. Tests append the field's position,
// counted from 1 in the record's order: the embed token follows two sequence numbers and so is
// "3".
const std::string kNullField = "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER: null in field ";
const base::UnguessableToken kToken = *base::UnguessableToken::Deserialize(7, 9);

// The validator's report on |message|: its code and text.
template <typename View>
std::pair<wirra::internal::ValidationError, std::string> ValidationReport(
    const wirra::Message& message) {
  // Must exist before validation runs, since it is what collects the report read back below.
  wirra::test::ScopedValidationReportCapture capture;
  wirra_base::test::ValidateRecord<View>(message);
  return {capture.last_code(), capture.last_text()};
}

std::string CrashKey() {
  return base::debug::GetCrashKeyValue("zell_deserialization");
}

// The token record a local surface id points to.
wirra_base::wirram::internal::UnguessableToken_Data* TokenOf(
    wirram::internal::LocalSurfaceId_Data* data) {
  // Get() yields a const pointer. Casting that away lets a test alter the token inside the
  // serialized message, without going through the writer.
  return const_cast<wirra_base::wirram::internal::UnguessableToken_Data*>(data->embed_token.Get());
}

// Each case starts from a valid record and overwrites its numbers in the message. All the cases
// pass the validator, which looks at structure; the refusals come from the traits reader, which
// wants both sequence numbers nonzero and a token that is not empty. A token with high half 0 and
// low half 1 still counts as non-empty.
TEST(LocalSurfaceIdTraitsTest, RefusesZeroSequenceNumbersAndTheEmptyTokenAfterValidation) {
  struct Case {
    const char* desc;
    uint32_t parent, child;
    uint64_t high, low;
    bool read;
  } cases[] = {
      {"valid", 1, 1, 7, 9, true},        {"high half 0", 1, 1, 0, 1, true},
      {"parent 0", 0, 1, 7, 9, false},    {"child 0", 1, 0, 7, 9, false},
      {"empty token", 1, 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc);
    wirra::Message message =
        WriteRecord<wirram::LocalSurfaceIdDataView>(LocalSurfaceId(5, 6, kToken));
    auto* data = MutableRecord<wirram::LocalSurfaceIdDataView>(message);
    // 8 bytes of header, two 4-byte sequence numbers and an 8-byte pointer to the token make 24.
    EXPECT_EQ(data->header_.num_bytes, 24u);
    data->parent_sequence_number = c.parent;
    data->child_sequence_number = c.child;
    TokenOf(data)->high = c.high;
    TokenOf(data)->low = c.low;
    LocalSurfaceId id;
    Outcome outcome = Receive<wirram::LocalSurfaceIdDataView>(message, &id);
    // No validation error even for the refused cases, so a false |read| can only come from the
    // reader.
    EXPECT_EQ(outcome.code, VALIDATION_ERROR_NONE);
    EXPECT_EQ(outcome.read, c.read);
    if (c.read) {
      EXPECT_EQ(id.parent_sequence_number(), c.parent);
      EXPECT_EQ(id.child_sequence_number(), c.child);
      EXPECT_EQ(id.embed_token().GetHighForSerialization(), c.high);
      EXPECT_EQ(id.embed_token().GetLowForSerialization(), c.low);
    }
  }
}

// Unlike an empty token, which is a well-formed record, a missing one is a structural error and is
// caught by validation alone.
TEST(LocalSurfaceIdTraitsTest, NullTokenIsRefusedByTheValidatorAtPositionThree) {
  wirra::Message message =
      WriteRecord<wirram::LocalSurfaceIdDataView>(LocalSurfaceId(1, 1, kToken));
  // An offset of 0 encodes a null pointer.
  MutableRecord<wirram::LocalSurfaceIdDataView>(message)->embed_token.offset = 0;
  EXPECT_EQ(ValidationReport<wirram::LocalSurfaceIdDataView>(message),
            std::make_pair(VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, kNullField + "3"));
}

// Only the pair with both halves 0 is refused: (0, 1), (1, 0) and (4294967295, 0) come back
// unchanged.
TEST(FrameSinkIdTraitsTest, ZeroIsRefusedButNotByTheGeneratedRecord) {
  for (FrameSinkId id : {FrameSinkId(0, 1), FrameSinkId(1, 0), FrameSinkId(~0u, 0)}) {
    EXPECT_EQ(RoundTrip<wirram::FrameSinkIdDataView>(id), id);
  }
  EXPECT_EQ(RoundTrip<wirram::FrameSinkIdDataView>(FrameSinkId(0, 0)), std::nullopt);
  // Same data view and same zeros, but the generated struct has its own traits, which carry no
  // such check. The rule lives in the hand-written traits for zell::FrameSinkId, not in the wire
  // format.
  EXPECT_TRUE(RoundTrip<wirram::FrameSinkIdDataView>(wirram::FrameSinkId(0, 0)));
  // Bundle ids have no zero rule: (0, 0) is an ordinary value here.
  EXPECT_EQ(RoundTrip<wirram::FrameSinkBundleIdDataView>(FrameSinkBundleId(0, 0)),
            FrameSinkBundleId(0, 0));
  EXPECT_EQ(RoundTrip<wirram::FrameSinkBundleIdDataView>(FrameSinkBundleId(3, 4)),
            FrameSinkBundleId(3, 4));
}

// Refusal of a nested id carries up to the surface id that holds it. Each half is broken in turn
// in a freshly written message, so one failure cannot hide the other.
TEST(SurfaceIdTraitsTest, FrameSinkIdZeroPassesTheValidatorAndIsRefusedByTheReader) {
  const SurfaceId valid(FrameSinkId(1, 2), LocalSurfaceId(3, 4, kToken));
  EXPECT_EQ(RoundTrip<wirram::SurfaceIdDataView>(valid), valid);

  wirra::Message message = WriteRecord<wirram::SurfaceIdDataView>(valid);
  auto* sink = const_cast<wirram::internal::FrameSinkId_Data*>(
      MutableRecord<wirram::SurfaceIdDataView>(message)->frame_sink_id.Get());
  // Both halves must be cleared, since one zero half alone is still a valid id.
  sink->client_id = 0;
  sink->sink_id = 0;
  SurfaceId read;
  Outcome outcome = Receive<wirram::SurfaceIdDataView>(message, &read);
  EXPECT_EQ(outcome.code, VALIDATION_ERROR_NONE);
  EXPECT_FALSE(outcome.read);
  // A refused local surface id refuses the surface id.
  message = WriteRecord<wirram::SurfaceIdDataView>(valid);
  auto* local = const_cast<wirram::internal::LocalSurfaceId_Data*>(
      MutableRecord<wirram::SurfaceIdDataView>(message)->local_surface_id.Get());
  // The parent number stays 3, so the zero child number alone causes the refusal.
  local->child_sequence_number = 0;
  EXPECT_FALSE(Receive<wirram::SurfaceIdDataView>(message, &read).read);
}

TEST(SurfaceIdTraitsTest, SurfaceInfoAndRangeReadBackAndRefuse) {
  const SurfaceId id(FrameSinkId(1, 2), LocalSurfaceId(3, 4, kToken));
  const SurfaceInfo info(id, 1.5f, gfx::Size(30, 40));
  std::optional<SurfaceInfo> read_info = RoundTrip<wirram::SurfaceInfoDataView>(info);
  ASSERT_TRUE(read_info);
  EXPECT_EQ(read_info->id(), id);
  EXPECT_EQ(read_info->device_scale_factor(), 1.5f);
  EXPECT_EQ(read_info->size_in_pixels(), gfx::Size(30, 40));

  // A negative pixel size refuses the info; a zero one does not.
  for (int32_t width : {0, -1}) {
    // Written anew for each width, so the previous alteration does not carry over.
    wirra::Message message = WriteRecord<wirram::SurfaceInfoDataView>(info);
    const_cast<gfx::wirram::internal::Size_Data*>(
        MutableRecord<wirram::SurfaceInfoDataView>(message)->size_in_pixels.Get())
        ->width = width;
    SurfaceInfo out;
    EXPECT_EQ(Receive<wirram::SurfaceInfoDataView>(message, &out).read, width == 0) << width;
  }

  // A range without a start stays distinguishable from one whose start equals its end: the start
  // comes back as nullopt.
  const SurfaceRange open_range(std::nullopt, id);
  std::optional<SurfaceRange> read_range = RoundTrip<wirram::SurfaceRangeDataView>(open_range);
  ASSERT_TRUE(read_range);
  EXPECT_FALSE(read_range->start());
  EXPECT_EQ(read_range->end(), id);

  wirra::Message message = WriteRecord<wirram::SurfaceRangeDataView>(SurfaceRange(id, id));
  // The end is the second field and required; nulling it fails validation, whereas the null start
  // above passes.
  MutableRecord<wirram::SurfaceRangeDataView>(message)->end.offset = 0;
  EXPECT_EQ(ValidationReport<wirram::SurfaceRangeDataView>(message),
            std::make_pair(VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, kNullField + "2"));
}

// Args shared by the tests below. The two flags differ from each other, so swapping them on the
// wire would show.
BeginFrameArgs SomeArgs() {
  BeginFrameArgs args;
  args.frame_time = base::TimeTicks() + base::Milliseconds(100);
  args.deadline = base::TimeTicks() + base::Milliseconds(110);
  args.interval = base::Milliseconds(16);
  args.frame_id = BeginFrameId(3, 0);
  args.frames_throttled_since_last = 2;
  args.trace_id = 77;
  args.type = BeginFrameArgs::MISSED;
  args.on_critical_path = false;
  args.animate_only = true;
  return args;
}

// Fields are compared one at a time after the full path of writing, validating and reading. Frame
// id (3, 0) must survive, since the args reader sets no lower bound on the sequence number.
TEST(BeginFrameArgsTraitsTest, RoundTripsWithSequenceNumberZero) {
  const BeginFrameArgs args = SomeArgs();
  std::optional<BeginFrameArgs> read = RoundTrip<wirram::BeginFrameArgsDataView>(args);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->frame_time, args.frame_time);
  EXPECT_EQ(read->deadline, args.deadline);
  EXPECT_EQ(read->interval, args.interval);
  EXPECT_EQ(read->frame_id, args.frame_id);
  EXPECT_EQ(read->frames_throttled_since_last, 2u);
  EXPECT_EQ(read->trace_id, 77);
  EXPECT_EQ(read->type, BeginFrameArgs::MISSED);
  EXPECT_FALSE(read->on_critical_path);
  EXPECT_TRUE(read->animate_only);
}

// Looks at raw payload bytes, so a change in field order or packing fails here even if writer and
// reader still agree with each other.
TEST(BeginFrameArgsTraitsTest, WireLayoutOfTypeAndBools) {
  struct Case {
    BeginFrameArgs::BeginFrameArgsType type;
    bool critical, animate_only;
    int32_t wire_type;
    // Both flags packed into one byte: bit 0 is on_critical_path, bit 1 is animate_only. False and
    // true give 2.
    uint8_t bits;
  } cases[] = {
      {BeginFrameArgs::NORMAL, true, false, 1, 1},
      {BeginFrameArgs::MISSED, false, true, 2, 2},
      {static_cast<BeginFrameArgs::BeginFrameArgsType>(7), false, false, 0, 0},
  };
  // In-memory type 7 has no wire counterpart, and the last row expects it as 0, the number of
  // INVALID.
  for (const Case& c : cases) {
    BeginFrameArgs args = SomeArgs();
    args.type = c.type;
    args.on_critical_path = c.critical;
    args.animate_only = c.animate_only;
    wirra::Message message = WriteRecord<wirram::BeginFrameArgsDataView>(args);
    const uint8_t* bytes = static_cast<const uint8_t*>(message.payload());
    int32_t wire_type;
    // The type follows an 8-byte header and seven 8-byte fields: three time pointers, source id,
    // sequence number, throttled count and trace id. 8 + 7 * 8 = 64. memcpy reads it without an
    // aliasing or alignment assumption.
    memcpy(&wire_type, bytes + 64, 4);
    EXPECT_EQ(wire_type, c.wire_type);
    EXPECT_EQ(bytes[68], c.bits);
    // The first four bytes hold the record's size. The flags byte ends at 69, and padding to a
    // multiple of 8 gives 72.
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(bytes)[0], 72u);
  }
}

TEST(BeginFrameArgsTraitsTest, ValidatorRefusesUnknownTypeAndNullTimes) {
  EXPECT_EQ(wirram::ToString(static_cast<wirram::BeginFrameArgsType>(3)),
            "Unknown BeginFrameArgsType value: 3");
  EXPECT_EQ(wirram::ToString(wirram::BeginFrameArgsType::MISSED), "MISSED");
  wirra::Message message = WriteRecord<wirram::BeginFrameArgsDataView>(SomeArgs());
  MutableRecord<wirram::BeginFrameArgsDataView>(message)->type = 3;
  BeginFrameArgs out;
  // The code shows that the validator itself refuses the type, ahead of the check in FromWirram.
  EXPECT_EQ(Receive<wirram::BeginFrameArgsDataView>(message, &out).code,
            VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);

  message = WriteRecord<wirram::BeginFrameArgsDataView>(SomeArgs());
  MutableRecord<wirram::BeginFrameArgsDataView>(message)->interval.offset = 0;
  EXPECT_EQ(ValidationReport<wirram::BeginFrameArgsDataView>(message),
            std::make_pair(VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, kNullField + "3"));
}

TEST(BeginFrameAckTraitsTest, SequenceNumberZeroIsRefusedIntoTheCrashKey) {
  // Crash keys are shared by the whole process, so text left by an earlier test would break the
  // check for an empty key after the good read.
  base::debug::ClearAllCrashKeysForTesting();
  const BeginFrameAck ack(4, 1, /*has_damage=*/true, /*trace_id=*/9);
  std::optional<BeginFrameAck> read = RoundTrip<wirram::BeginFrameAckDataView>(ack);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, ack);
  EXPECT_EQ(CrashKey(), "");

  wirra::Message message = WriteRecord<wirram::BeginFrameAckDataView>(ack);
  // Header 8, three 8-byte numbers 24, and the damage flag padded to 8: 40 bytes.
  EXPECT_EQ(MutableRecord<wirram::BeginFrameAckDataView>(message)->header_.num_bytes, 40u);
  MutableRecord<wirram::BeginFrameAckDataView>(message)->sequence_number = 0;
  BeginFrameAck out;
  Outcome outcome = Receive<wirram::BeginFrameAckDataView>(message, &out);
  EXPECT_EQ(outcome.code, VALIDATION_ERROR_NONE);
  EXPECT_FALSE(outcome.read);
  EXPECT_EQ(CrashKey(), "Invalid begin frame ack sequence number");
}

TEST(FrameTimingDetailsTraitsTest, RoundTripsAndNeedsEveryPart) {
  FrameTimingDetails details;
  // Each time value from 1 to 10 microseconds is used once, so two fields swapped in the traits
  // would make the comparison below fail.
  details.received_compositor_frame_timestamp = base::TimeTicks() + base::Microseconds(1);
  details.draw_start_timestamp = base::TimeTicks() + base::Microseconds(2);
  details.swap_timings.swap_start = base::TimeTicks() + base::Microseconds(3);
  details.swap_timings.swap_end = base::TimeTicks() + base::Microseconds(4);
  details.presentation_feedback = gfx::PresentationFeedback(
      base::TimeTicks() + base::Microseconds(5), base::Microseconds(6),
      gfx::PresentationFeedback::kVSync | gfx::PresentationFeedback::kZeroCopy);
  details.presentation_feedback.available_timestamp = base::TimeTicks() + base::Microseconds(7);
  details.presentation_feedback.ready_timestamp = base::TimeTicks() + base::Microseconds(8);
  details.presentation_feedback.latch_timestamp = base::TimeTicks() + base::Microseconds(9);
  details.presentation_feedback.writes_done_timestamp = base::TimeTicks() + base::Microseconds(10);
  EXPECT_EQ(RoundTrip<wirram::FrameTimingDetailsDataView>(details), details);

  wirra::Message message = WriteRecord<wirram::FrameTimingDetailsDataView>(details);
  MutableRecord<wirram::FrameTimingDetailsDataView>(message)->presentation_feedback.offset = 0;
  EXPECT_EQ(ValidationReport<wirram::FrameTimingDetailsDataView>(message),
            std::make_pair(VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, kNullField + "4"));
}

TEST(PaintFilterRecordTest, NullDataIsAbsentAndAnEmptyArrayIsPresent) {
  for (std::optional<std::vector<uint8_t>> bytes :
       {std::optional<std::vector<uint8_t>>(), std::optional<std::vector<uint8_t>>({}),
        std::optional<std::vector<uint8_t>>({1, 2, 3})}) {
    wirram::PaintFilter filter(bytes);
    std::optional<wirram::PaintFilter> read = RoundTrip<wirram::PaintFilterDataView>(filter);
    ASSERT_TRUE(read);
    // Comparing whole optionals matters: a missing array and an empty one are unequal, though
    // neither holds a byte.
    EXPECT_EQ(read->data, bytes);
  }
}

}  // namespace
}  // namespace zell
