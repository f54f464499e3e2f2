// Filter operations and their paint filters on the wire: each type's
// parameters, the refusals, and the frame deadline record.

#include <stdint.h>

#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "gfx/geometry/point.h"
#include "gfx/geometry/rect.h"
#include "gtest/gtest.h"
#include "lamc/paint/filter_operation.h"
#include "lamc/paint/filter_operations.h"
#include "lamc/paint/paint_filter.h"
#include "services/zell/public/cpp/compositing/filter_operation_wirram_traits.h"
#include "services/zell/public/wirram/compositing/filter_operation.wirram.h"
#include "services/zell/public/wirram/compositing/filter_operations.wirram.h"
#include "services/zell/public/wirram/compositing/frame_deadline.wirram.h"
#include "wirra/public/cpp/base/wirram_test_util.h"

namespace zell {
namespace {

using lamc::FilterOperation;
using wirra::internal::VALIDATION_ERROR_NONE;
using wirra::internal::VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER;
using wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE;
using wirra::internal::ValidationError;
using wirra_base::test::MutableRecord;
using wirra_base::test::Outcome;
using wirra_base::test::Receive;
using wirra_base::test::RoundTrip;
using wirra_base::test::WriteRecord;
using OpView = wirram::FilterOperationDataView;
using OpData = wirram::internal::FilterOperation_Data;

// Builds a blur whose input is an offset, so reading it back also covers a nested filter. Each
// call makes a new object; two results are compared by content, through PaintFilter::Equals or the
// operation's own equality, because their pointers differ.
kv_sp<lamc::PaintFilter> SomeFilter() {
  return lamc::PaintFilter::MakeBlur(2, 3, KvTileMode::kClamp,
                                     lamc::PaintFilter::MakeOffset(1, -1));
}

TEST(FilterOperationTraitsTest, EveryTypeRoundTripsItsParameters) {
  FilterOperation::Matrix matrix{};
  // Gives each entry its own value (0, 0.25, 0.5 and so on), so a swapped or dropped entry breaks
  // equality. Quarters are exact in a float, which allows an exact comparison after the trip.
  for (size_t i = 0; i < matrix.size(); ++i)
    matrix[i] = static_cast<float>(i) / 4;
  // The reference filter appears twice, with a filter and with null, because a null paint filter
  // is a valid parameter and has to come back as null rather than refuse the operation.
  const FilterOperation ops[] = {
      FilterOperation::CreateGrayscaleFilter(0.5f),
      FilterOperation::CreateHueRotateFilter(90),
      FilterOperation::CreateSaturatingBrightnessFilter(2),
      FilterOperation::CreateBlurFilter(4, KvTileMode::kMirror),
      FilterOperation::CreateDropShadowFilter(gfx::Point(3, -4), 2, {1, 0.5f, 0, 1}),
      FilterOperation::CreateColorMatrixFilter(matrix),
      FilterOperation::CreateZoomFilter(1.5f, 3),
      FilterOperation::CreateReferenceFilter(SomeFilter()),
      FilterOperation::CreateReferenceFilter(nullptr),
      FilterOperation::CreateAlphaThresholdFilter({gfx::Rect(1, 2, 3, 4)}, 0.25f, 0.75f),
      FilterOperation::CreateOffsetFilter(gfx::Point(-7, 8)),
  };
  for (const FilterOperation& op : ops) {
    SCOPED_TRACE(op.type());
    std::optional<FilterOperation> read = RoundTrip<OpView>(op);
    // Stops at the first refused type, since the comparison below dereferences the optional.
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, op);
  }
  lamc::FilterOperations list(std::vector<FilterOperation>(std::begin(ops), std::end(ops)));
  // Sends the same operations as one list. RoundTrip's result is compared as an optional, so a
  // refused list, which is empty, fails the check without a separate assert. The next check does
  // the same for a list with no operations, which is valid.
  EXPECT_EQ(RoundTrip<wirram::FilterOperationsDataView>(list), list);
  EXPECT_EQ(RoundTrip<wirram::FilterOperationsDataView>(lamc::FilterOperations()),
            lamc::FilterOperations());
}

TEST(FilterOperationTraitsTest, TypesPastTheLastAreWrittenAsOffset) {
  FilterOperation op = FilterOperation::CreateOffsetFilter(gfx::Point(1, 2));
  // 20 matches no type on the wire. Only the type is replaced, so the operation still carries the
  // offset (1, 2): it is written as type 15, read as OFFSET, and the offset comes through with it.
  op.set_type(static_cast<FilterOperation::FilterType>(20));
  wirra::Message message = WriteRecord<OpView>(op);
  EXPECT_EQ(MutableRecord<OpView>(message)->type, 15);
  FilterOperation read;
  ASSERT_TRUE(Receive<OpView>(message, &read).read);
  EXPECT_EQ(read.type(), FilterOperation::OFFSET);
  EXPECT_EQ(read.offset(), gfx::Point(1, 2));
  // Two enumerator names share the value 15, so the generated ToString prints both in braces
  // instead of picking one.
  EXPECT_EQ(wirram::ToString(wirram::FilterType::OFFSET), "{OFFSET, FILTER_TYPE_LAST}");
}

// Each row breaks one field of a valid operation of the given type.
TEST(FilterOperationTraitsTest, RefusalTable) {
  // A row's code and read are separate because a message can be refused at two stages. An error
  // code means the validator stopped it before the traits ran; VALIDATION_ERROR_NONE with read
  // false means the layout was valid and the traits' Read refused the value, as for a zoom amount
  // of -0.5.
  struct Case {
    const char* desc;
    FilterOperation op;
    // Edits the written record in place. It is a plain function pointer, so the lambdas can't
    // capture anything. Setting a pointer field's offset to 0 makes it null on the wire, which is
    // how the matrix row drops its array.
    void (*mutate)(OpData*);
    ValidationError code;
    bool read;
  } cases[] = {
      {"type 16", FilterOperation::CreateGrayscaleFilter(1), [](OpData* d) { d->type = 16; },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, false},
      {"blur tile mode 3", FilterOperation::CreateBlurFilter(1),
       [](OpData* d) { d->blur_tile_mode = 3; }, VALIDATION_ERROR_NONE, true},
      {"blur tile mode 4", FilterOperation::CreateBlurFilter(1),
       [](OpData* d) { d->blur_tile_mode = 4; }, VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, false},
      {"zoom amount -0.5", FilterOperation::CreateZoomFilter(1, 1),
       [](OpData* d) { d->amount = -0.5f; }, VALIDATION_ERROR_NONE, false},
      {"zoom amount NaN", FilterOperation::CreateZoomFilter(1, 1),
       [](OpData* d) { d->amount = std::numeric_limits<float>::quiet_NaN(); },
       VALIDATION_ERROR_NONE, false},
      {"zoom amount 0, inset 0", FilterOperation::CreateZoomFilter(1, 1),
       [](OpData* d) {
         // Zero is the lowest accepted value for both fields, so this row pins the edge that the
         // -0.5 and -1 rows fall below.
         d->amount = 0;
         d->zoom_inset = 0;
       },
       VALIDATION_ERROR_NONE, true},
      {"zoom inset -1", FilterOperation::CreateZoomFilter(1, 1),
       [](OpData* d) { d->zoom_inset = -1; }, VALIDATION_ERROR_NONE, false},
      {"null matrix keeps the default", FilterOperation::CreateColorMatrixFilter({}),
       [](OpData* d) { d->matrix.offset = 0; }, VALIDATION_ERROR_NONE, true},
      {"alpha threshold with a negative rectangle",
       FilterOperation::CreateAlphaThresholdFilter({gfx::Rect(1, 1)}, 0, 0),
       [](OpData* d) {
         // The record's accessors hand out const pointers, so the casts are needed to change the
         // rectangle inside the message buffer. A width of -1 is well formed on the wire; the
         // rectangle's reader refuses it, and that refusal carries up to the whole operation.
         auto* shape = const_cast<wirra::internal::Array_Data<
             wirra::internal::Pointer<gfx::wirram::internal::Rect_Data>>*>(d->shape.Get());
         const_cast<gfx::wirram::internal::Rect_Data*>(shape->at(0).Get())->width = -1;
       },
       VALIDATION_ERROR_NONE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc);
    // Each row writes its own message, so one row's damage can't reach the next. The edit has to
    // fall between writing and receiving.
    wirra::Message message = WriteRecord<OpView>(c.op);
    c.mutate(MutableRecord<OpView>(message));
    FilterOperation read;
    Outcome outcome = Receive<OpView>(message, &read);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(outcome.read, c.read);
  }
}

// The paint-op reader decides what bytes are a filter; the record must hold
// exactly one.
TEST(PaintFilterTraitsTest, NullBytesAreTheNullFilterAndLeftoverBytesAreRefused) {
  using Traits = wirra::StructTraits<wirram::PaintFilterDataView, kv_sp<lamc::PaintFilter>>;
  // Calls the writer directly to get the bytes of one filter; the rows below lengthen or cut them.
  std::optional<std::vector<uint8_t>> bytes = Traits::data(SomeFilter());
  ASSERT_TRUE(bytes);
  struct Case {
    const char* desc;
    std::optional<std::vector<uint8_t>> bytes;
    bool read, null_filter;
  } cases[] = {
      {"absent", std::nullopt, true, true},
      {"one filter", *bytes, true, false},
      {"four bytes more",
       [&] {
         // Works on a copy, because the truncated row further down still slices the unchanged
         // bytes.
         auto b = *bytes;
         b.insert(b.end(), {0, 0, 0, 0});
         return b;
       }(),
       false, true},
      {"truncated", std::vector<uint8_t>(bytes->begin(), bytes->end() - 1), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc);
    // Goes through the generated record, which carries whatever bytes it is given. The traits' own
    // writer starts from a filter and couldn't produce the leftover or truncated rows.
    wirra::Message message = WriteRecord<wirram::PaintFilterDataView>(wirram::PaintFilter(c.bytes));
    // Starts as a real filter, so a null afterwards shows that the read cleared it. That holds for
    // the absent bytes, which are accepted, and for both refused rows.
    kv_sp<lamc::PaintFilter> filter = SomeFilter();
    EXPECT_EQ(Receive<wirram::PaintFilterDataView>(message, &filter).read, c.read);
    EXPECT_EQ(filter == nullptr, c.null_filter);
    if (!c.null_filter) {
      EXPECT_TRUE(lamc::PaintFilter::Equals(filter.get(), SomeFilter().get()));
    }
  }
}

TEST(FilterOperationTraitsTest, MatrixAndShapeLengths) {
  // One element short and one too many: the matrix has a fixed length on the wire, and the
  // validator refuses both before the traits run. The generated record is used because its matrix
  // is a vector of free length, unlike FilterOperation::Matrix.
  for (size_t count : {19u, 21u}) {
    wirram::FilterOperation record;
    record.type = FilterOperation::COLOR_MATRIX;
    record.drop_shadow_color = KvColor4f();
    record.matrix = std::vector<float>(count);
    wirra::Message message = WriteRecord<OpView>(std::move(record));
    FilterOperation read;
    EXPECT_EQ(Receive<OpView>(message, &read).code, VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER)
        << count;
  }
  wirram::FilterOperation record;
  record.type = FilterOperation::ALPHA_THRESHOLD;
  record.drop_shadow_color = KvColor4f();
  // Unlike the matrix, the shape has no fixed length. An empty one has to arrive as present and
  // empty, not as absent, and reading into the generated record keeps that difference visible.
  record.shape = std::vector<gfx::Rect>();
  wirra::Message message = WriteRecord<OpView>(std::move(record));
  wirram::FilterOperation generated;
  ASSERT_TRUE(Receive<OpView>(message, &generated).read);
  ASSERT_TRUE(generated.shape);
  EXPECT_TRUE(generated.shape->empty());
}

TEST(FrameDeadlineRecordTest, FlagSharesTheWordAfterTheFrameCount) {
  // A count of 0 beside a true flag makes a mix-up of the two show: the count would come back
  // nonzero or the flag false.
  wirram::FrameDeadline deadline(base::TimeTicks() + base::Milliseconds(5), 0,
                                 base::Milliseconds(16), true);
  wirra::Message message = WriteRecord<wirram::FrameDeadlineDataView>(deadline);
  const uint8_t* bytes = static_cast<const uint8_t*>(message.payload());
  // The count takes four bytes, 16 to 19, so the flag lands on byte 20, in the other half of the
  // same eight-byte word.
  EXPECT_EQ(bytes[20], 1);
  std::optional<wirram::FrameDeadline> read = RoundTrip<wirram::FrameDeadlineDataView>(deadline);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->frame_start_time, deadline.frame_start_time);
  EXPECT_EQ(read->frame_interval, deadline.frame_interval);
  EXPECT_EQ(read->deadline_in_frames, 0u);
  EXPECT_TRUE(read->use_default_lower_bound_deadline);
}

}  // namespace
}  // namespace zell
