/*
 * Checks that the validator accepts well-formed messages and refuses damaged ones with the right
 * error code, text and method. The message tests build a good message from the fixture values,
 * patch a few bytes through the recorded offsets and compare what ScopedValidationReportCapture
 * collected. Others call the building blocks directly on small aligned buffers: claims, pointer
 * offsets, struct versions, depth limits, enum checks and packed tables. A capture has to exist
 * before the validation it observes, and a ValidationContext remembers its claims, so checks that
 * start afresh need a new one.
 */
#include <stdint.h>
#include <string.h>

#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>
#include "wirra/public/cpp/bindings/lib/validation_util.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/test/validation_report_capture.h"
#include "wirra/test/fixture_values.h"

namespace wirra::test::fixture {
namespace {

using namespace ::wirra::internal;

// Offsets of Outer's fields from the record start.
constexpr size_t kInner = 16, kValues = 24, kName = 32, kChoiceSize = 48, kChoiceTag = 52,
                 kChoiceValue = 56, kColor = 12, kEndpoint = 68;

// The base for the damage tests below: if the untouched message did not pass, their refusals would
// prove nothing.
TEST(WirraValidationTest, ValidMessagePassesAndReadsBack) {
  ScopedValidationReportCapture capture;
  OuterValue input = MakeValidOuter();
  Offsets offsets;
  Message message = BuildOuterMessage(input, &offsets);
  // One handle comes from the fence and one from the handle array.
  EXPECT_EQ(message.handles().size(), 2u);
  EXPECT_EQ(message.associated_endpoint_ids(), std::vector<uint32_t>{42});

  ASSERT_TRUE(ValidateSinkRequest(message));
  EXPECT_TRUE(capture.reports().empty());

  // The layout is the packing rule's: Outer is 88 bytes right after the
  // 16-byte parameter record, its objects follow in declaration order.
  EXPECT_EQ(offsets.params, 32u);
  EXPECT_EQ(offsets.outer, 48u);
  // The inner record starts right where Outer's 88 bytes end, at 48 + 88 = 136.
  EXPECT_EQ(offsets.inner, offsets.outer + 88);
  EXPECT_LT(offsets.values, offsets.name);
  EXPECT_LT(offsets.name, offsets.labels);
  EXPECT_LT(offsets.labels, offsets.label_keys);
  // Nothing of the union comes between the map and the pair, because a number is stored inside the
  // union.
  EXPECT_LT(offsets.label_values, offsets.pair);
  EXPECT_LT(offsets.pair, offsets.handles);
  // Reads the raw word: kGreen is 1 on the wire.
  EXPECT_EQ(ReadAt<uint32_t>(message, offsets.outer + kColor), 1u);

  // The payload begins with the parameter record, whose single pointer leads to Outer.
  const auto* params = reinterpret_cast<const OuterParams_Data*>(message.payload());
  OuterValue output;
  ASSERT_TRUE(ReadOuter(params->o.Get(), message, &output));
  EXPECT_EQ(output.count, 7);
  EXPECT_EQ(output.inner.value, 1);
  ASSERT_TRUE(output.inner.next);
  EXPECT_EQ(output.inner.next->value, 2);
  EXPECT_EQ(output.values, (std::vector<uint32_t>{10, 20, 30}));
  EXPECT_EQ(output.name, "fixture");
  EXPECT_EQ(output.labels, (std::map<uint32_t, std::string>{{1, "one"}, {2, "two"}}));
  ASSERT_TRUE(output.choice);
  EXPECT_EQ(output.choice->number, 5);
  EXPECT_EQ(output.color, Color::kGreen);
  EXPECT_TRUE(output.fence.is_valid());
  EXPECT_EQ(output.endpoint, 42u);
  EXPECT_EQ(output.pair, (std::vector<std::optional<int32_t>>{3, std::nullopt}));
  ASSERT_EQ(output.handles.size(), 1u);
  // The kind is checked too, so that a valid handle of some other sort would not pass for the
  // shared memory region.
  EXPECT_EQ(GetHandleKind(output.handles[0].get()), HandleKind::kSharedMemoryRegion);
}

// One way to damage a message. The prepare step changes the value before it is written, and mutate
// patches the finished bytes, which allows states the writer can't produce. A code of
// VALIDATION_ERROR_NONE means the message must pass.
struct Case {
  const char* name;
  std::function<void(OuterValue&)> prepare;
  std::function<void(Message&, const Offsets&)> mutate;
  ValidationError code;
  // Expected report text, or null to check only the code.
  const char* text;
};

// Stands for an unused prepare step, as the lambda named none does for an unused mutate step.
void Nothing(OuterValue&) {}

std::vector<Case> Cases() {
  // The object is named by a pointer to a member of Offsets, because its position is known only
  // once the message is built. For example, put32(&Offsets::handles, 8, 5) writes 5 into the first
  // element, just behind the 8-byte array header.
  const auto put32 = [](size_t Offsets::*object, size_t field, uint32_t value) {
    return [=](Message& m, const Offsets& o) { WriteAt<uint32_t>(m, o.*object + field, value); };
  };
  // Pointer slots are 8 bytes wide, so a pointer is cleared or replaced with a single 64-bit
  // write.
  const auto put64 = [](size_t Offsets::*object, size_t field, uint64_t value) {
    return [=](Message& m, const Offsets& o) { WriteAt<uint64_t>(m, o.*object + field, value); };
  };
  const auto none = [](Message&, const Offsets&) {};
  // The spoiled numbers sit at a limit where they can. Three uint32 values need 8 + 3 x 4 = 20
  // bytes, so a size of 16 is too small. A pointer array of 536870911 elements would need 8 + 8 x
  // 536870911 = 2^32 bytes, one more than a 32-bit size can hold. Handle index 0 is already
  // claimed by the fence, so the array may not use it again. Color ends at 2 and the union's tags
  // at 3, so 3 and 4 are the first unknown values.
  return {
      {"valid with optional fields absent",
       [](OuterValue& o) {
         // The choice stays set, because Outer requires its union and a null one is refused.
         o.name.reset();
         o.pair.reset();
         o.fence = PlatformHandle();
         o.endpoint = kInvalidInterfaceId;
       },
       none, VALIDATION_ERROR_NONE, nullptr},
      {"misaligned array",
       Nothing,
       [](Message& m, const Offsets& o) {
         // Adding 4 to a good offset moves the target from an 8-byte boundary to the middle of
         // one.
         WriteAt<uint64_t>(m, o.outer + kValues, ReadAt<uint64_t>(m, o.outer + kValues) + 4);
       },
       VALIDATION_ERROR_MISALIGNED_OBJECT, "VALIDATION_ERROR_MISALIGNED_OBJECT"},
      {"array past the end of the message", Nothing, put32(&Offsets::values, 0, 0x10000),
       VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE, "VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE"},
      {"array pointed to twice", Nothing,
       [](Message& m, const Offsets& o) { PointAt(m, o.outer + kName, o.values); },
       VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE, nullptr},
      {"record pointed to after a later object was checked", Nothing,
       [](Message& m, const Offsets& o) {
         // The union's record now lies before the arrays already claimed.
         WriteAt<uint32_t>(m, o.outer + kChoiceTag, static_cast<uint32_t>(Choice_Tag::kInner));
         // The offset is positive and stays inside the message, so the pointer itself is
         // acceptable. The refusal comes from the claim, which has already moved past the inner
         // record.
         PointAt(m, o.outer + kChoiceValue, o.inner);
       },
       VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE, nullptr},
      {"record of the wrong size", Nothing, put32(&Offsets::inner, 0, 32),
       VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER, "VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER"},
      {"unversioned record claiming version 1", Nothing, put32(&Offsets::inner, 4, 1),
       VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER, nullptr},
      {"map record of 32 bytes", Nothing, put32(&Offsets::labels, 0, 32),
       VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER, nullptr},
      {"map record of version 1", Nothing, put32(&Offsets::labels, 4, 1),
       VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER, nullptr},
      {"array byte size below 8 + n x width", Nothing, put32(&Offsets::values, 0, 8 + 2 * 4),
       VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER, "VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER"},
      {"pointer array count above its width's limit", Nothing,
       put32(&Offsets::pair, 4, 536870911), VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER, nullptr},
      {"fixed-size array of 3 where 2 are expected",
       [](OuterValue& o) { o.pair = std::vector<std::optional<int32_t>>{1, 2, 3}; }, none,
       VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER,
       "VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER: fixed-size array has wrong number of elements "
       "(3 elements, 2 expected)"},
      {"handle index beyond the table", Nothing, put32(&Offsets::handles, 8, 5),
       VALIDATION_ERROR_ILLEGAL_HANDLE, "VALIDATION_ERROR_ILLEGAL_HANDLE"},
      {"handle index not above the last claimed one", Nothing, put32(&Offsets::handles, 8, 0),
       VALIDATION_ERROR_ILLEGAL_HANDLE, nullptr},
      {"invalid handle in an array of required handles", Nothing,
       put32(&Offsets::handles, 8, kEncodedInvalidHandleValue),
       VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE,
       "VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE: invalid handle or interface ID in array "
       "expecting valid handles or interface IDs (index 0 of 1 elements)"},
      {"pointer offset 2^32", Nothing, put64(&Offsets::outer, kInner, uint64_t{1} << 32),
       VALIDATION_ERROR_ILLEGAL_POINTER, "VALIDATION_ERROR_ILLEGAL_POINTER"},
      {"null required record", Nothing, put64(&Offsets::outer, kInner, 0),
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
       "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER: null in field 2"},
      {"null required array after a null nullable string",
       [](OuterValue& o) { o.name.reset(); }, put64(&Offsets::outer, kValues, 0),
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
       "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER: null in field 3"},
      {"null required union", Nothing, put32(&Offsets::outer, kChoiceSize, 0),
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
       "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER: null in field 6"},
      {"null map keys", Nothing, put64(&Offsets::labels, 8, 0),
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
       "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER: null in field 0"},
      {"null map values", Nothing, put64(&Offsets::labels, 16, 0),
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
       "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER: null in field 1"},
      {"null element in an array of required strings", Nothing,
       put64(&Offsets::label_values, 16, 0), VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
       "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER: null in array expecting valid pointers "
       "(index 1 of 2 elements)"},
      {"null record member of a union",
       [](OuterValue& o) { o.choice = ChoiceValue{Choice_Tag::kInner, 0, 9, Color::kRed}; },
       put64(&Offsets::outer, kChoiceValue, 0), VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
       "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER: null in field 2"},
      {"associated endpoint index beyond the list", Nothing, put32(&Offsets::outer, kEndpoint, 1),
       VALIDATION_ERROR_ILLEGAL_INTERFACE_ID, "VALIDATION_ERROR_ILLEGAL_INTERFACE_ID"},
      {"map with two keys and one value", Nothing, put32(&Offsets::label_values, 4, 1),
       VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP,
       "VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP"},
      {"union tag one past the last member", Nothing, put32(&Offsets::outer, kChoiceTag, 4),
       VALIDATION_ERROR_UNKNOWN_UNION_TAG,
       "VALIDATION_ERROR_UNKNOWN_UNION_TAG: unknown tag in Choice"},
      {"enum field one past the last value", Nothing, put32(&Offsets::outer, kColor, 3),
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, "VALIDATION_ERROR_UNKNOWN_ENUM_VALUE"},
      {"negative enum field", Nothing, put32(&Offsets::outer, kColor, 0xFFFFFFFF),
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, nullptr},
      {"enum member of a union",
       [](OuterValue& o) { o.choice = ChoiceValue{Choice_Tag::kColor, 0, 0, Color::kBlue}; },
       put32(&Offsets::outer, kChoiceValue, 7), VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, nullptr},
      {"nested union is valid",
       [](OuterValue& o) { o.choice = ChoiceValue{Choice_Tag::kNested, 11, 0, Color::kRed}; }, none,
       VALIDATION_ERROR_NONE, nullptr},
      {"nested union with size word 0",
       [](OuterValue& o) { o.choice = ChoiceValue{Choice_Tag::kNested, 11, 0, Color::kRed}; },
       put32(&Offsets::choice_target, 0, 0), VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER, nullptr},
      {"nested union with an unknown tag",
       [](OuterValue& o) { o.choice = ChoiceValue{Choice_Tag::kNested, 11, 0, Color::kRed}; },
       put32(&Offsets::choice_target, 4, 9), VALIDATION_ERROR_UNKNOWN_UNION_TAG,
       "VALIDATION_ERROR_UNKNOWN_UNION_TAG: unknown tag in Choice"},
      {"handle table shorter than the indexes", Nothing,
       [](Message& m, const Offsets&) { m.mutable_handles()->pop_back(); },
       VALIDATION_ERROR_ILLEGAL_HANDLE, nullptr},
  };
}

// Runs the table through the whole request validator. Exactly one report is expected per fault, so
// validation must stop at the first one.
TEST(WirraValidationTest, EachFaultIsReportedOnceWithItsCodeAndText) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    ScopedValidationReportCapture capture;
    // Made anew for each case, since building a message moves the handles out of the value.
    OuterValue input = MakeValidOuter();
    c.prepare(input);
    Offsets offsets;
    Message message = BuildOuterMessage(input, &offsets);
    // Comes after building, as it needs both the bytes and the offsets.
    c.mutate(message, offsets);

    const bool valid = ValidateSinkRequest(message);
    const std::vector<ValidationReport> reports = capture.reports();
    if (c.code == VALIDATION_ERROR_NONE) {
      EXPECT_TRUE(valid);
      EXPECT_TRUE(reports.empty());
      continue;
    }
    EXPECT_FALSE(valid);
    // Stops the test when the count is wrong, so that reports[0] is not read from an empty list.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, c.code);
    if (c.text) {
      // The numbers in "null in field n" follow the fields' offsets in the record: inner at 16 is
      // field 2, values at 24 is field 3 and the choice at 48 is field 6. In a map record the keys
      // are field 0 and the values field 1.
      EXPECT_EQ(reports[0].text(), c.text);
    }
    EXPECT_EQ(reports[0].interface_name, kInterfaceName);
    // Put has ordinal 0.
    EXPECT_EQ(reports[0].method_ordinal, 0u);
    EXPECT_FALSE(reports[0].is_response);
  }
}

// Writes a chain of |records| Inner records; the first is the root.
Message BuildChain(int records) {
  InnerValue root;
  // Grows the chain at its tail without recursion. The loop starts at 1 because the root already
  // counts as a record, so n records are joined by n - 1 pointers.
  InnerValue* last = &root;
  for (int i = 1; i < records; ++i) {
    last->next = std::make_unique<InnerValue>();
    last = last->next.get();
  }
  // No parameter record is written, so the payload starts directly with the root Inner.
  Message message(kPutName, 0, 0, 0, nullptr);
  MessageFragment<Inner_Data> fragment(message);
  WriteInner(root, fragment);
  // Unwind without recursing through 200 destructors.
  while (root.next)
    root.next = std::move(root.next->next);
  return message;
}

// The cases lie on both sides of the limit: 200 pointers pass and 201 fail.
TEST(WirraValidationTest, NestingDepthLimitIs200Pointers) {
  struct {
    int pointers;
    bool valid;
  } cases[] = {{1, true}, {200, true}, {201, false}, {260, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointers);
    ScopedValidationReportCapture capture;
    // A chain with n pointers needs n + 1 records, so the limit of 200 is reached with 201 of
    // them.
    Message message = BuildChain(c.pointers + 1);
    ValidationContext context(message.payload(), message.payload_num_bytes(), 0, 0);
    // Calls the record's own Validate, which leaves out the message header and method checks.
    EXPECT_EQ(Inner_Data::Validate(message.payload(), &context), c.valid);
    EXPECT_EQ(capture.last_code(), c.valid ? VALIDATION_ERROR_NONE
                                           : VALIDATION_ERROR_MAX_RECURSION_DEPTH);
    // The depth must return to 0 after a refusal as well, when the nested calls are left early.
    EXPECT_EQ(context.stack_depth(), 0);
  }
}

// Two records of one layout: the first marked header-only, so that a
// pointer to it is checked in place; the second through its Validate.
struct InPlaceLeaf_Data {
  // The 8-byte struct header plus the 8-byte value.
  static constexpr uint32_t kSize = 16;
  // The one difference from CalledLeaf_Data. HeaderOnlyStructDataType looks for it and so decides
  // how a pointer to this record is checked.
  static constexpr bool kValidatesHeaderOnly = true;
  static bool Validate(const void* data, ValidationContext* context) {
    // Null counts as valid here; whether a null is allowed is for the field that holds the pointer
    // to decide.
    return !data || ValidateUnversionedStructHeaderAndSizeAndClaimMemory(data, kSize, context);
  }
  StructHeader header_;
  uint64_t value;
};
// Must stay the same as InPlaceLeaf_Data in size, layout and checks, or the comparison below would
// measure that difference instead.
struct CalledLeaf_Data {
  static constexpr uint32_t kSize = 16;
  static bool Validate(const void* data, ValidationContext* context) {
    return !data || ValidateUnversionedStructHeaderAndSizeAndClaimMemory(data, kSize, context);
  }
  StructHeader header_;
  uint64_t value;
};
// Make sure that the two types really fall on different sides. Otherwise the test below would
// compare one path with itself.
static_assert(HeaderOnlyStructDataType<InPlaceLeaf_Data>);
static_assert(!HeaderOnlyStructDataType<CalledLeaf_Data>);

// No case states an expected verdict. The two paths are compared with each other, so what counts
// is that they agree on result, error codes, depth and claimed memory.
TEST(WirraValidationTest, HeaderOnlyRecordsCheckedInPlaceGiveTheCalledResults) {
  // A pointer at byte 8 to a 16-byte record; each case spoils one thing.
  struct Case {
    const char* what;
    // Counted from the slot at byte 8: an offset of 8 leads to 16, 12 to the misaligned 20, 24 to
    // a record filling bytes 32 to 47, and 40 to byte 48, just past the end. The wrapping offset
    // is 2^64 - 4, which would lead back to byte 4.
    uint64_t offset;
    StructHeader header;
    int depth;
    // Sixteen bytes cover everything up to and including the pointer slot; 32 also cover a record
    // at byte 16, which makes it already claimed.
    size_t claimed;  // bytes claimed before the pointer is followed
    // With 24, the buffer ends in the middle of a record at 16 that needs bytes up to 32.
    size_t size;     // bytes of the buffer in the context
  } cases[] = {
      {"valid", 8, {16, 0}, 0, 16, 48},
      {"null", 0, {16, 0}, 0, 16, 48},
      {"valid at depth 199", 8, {16, 0}, 199, 16, 48},
      {"depth 200", 8, {16, 0}, 200, 16, 48},
      {"depth 260", 8, {16, 0}, 260, 16, 48},
      {"offset above 32 bits", uint64_t{1} << 32, {16, 0}, 0, 16, 48},
      {"offset wrapping", ~uint64_t{0} - 3, {16, 0}, 0, 16, 48},
      {"misaligned", 12, {16, 0}, 0, 16, 48},
      {"past the end", 40, {16, 0}, 0, 16, 48},
      {"ending at the end", 24, {16, 0}, 0, 16, 48},
      {"record cut by the end", 8, {16, 0}, 0, 16, 24},
      {"already claimed", 8, {16, 0}, 0, 32, 48},
      {"wrong size", 8, {24, 0}, 0, 16, 48},
      {"short size", 8, {8, 0}, 0, 16, 48},
      {"version 1", 8, {16, 1}, 0, 16, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    alignas(8) uint8_t bytes[48] = {};
    // The offset is written as it is, but the header below is copied only if it fits: an offset of
    // at most 32 puts its 8 bytes no further than byte 48.
    memcpy(bytes + 8, &c.offset, sizeof(c.offset));
    // The record, where an in-range offset puts it.
    if (c.offset >= 8 && c.offset <= sizeof(bytes) - 8 - sizeof(StructHeader))
      memcpy(bytes + 8 + c.offset, &c.header, sizeof(c.header));

    struct Outcome {
      bool valid;
      std::vector<int> codes;
      int depth;
      bool unclaimed;  // whether the record's place can still be claimed
    };
    // Called with a typed null pointer that only tells the lambda which record type to use; it is
    // never followed.
    auto run = [&](auto* record) {
      using Record = std::remove_pointer_t<decltype(record)>;
      ScopedValidationReportCapture capture;
      // The last argument is the depth at which the context starts, so a deep position needs no
      // real chain of records.
      ValidationContext context(bytes, c.size, 0, 0, nullptr, {}, c.depth);
      EXPECT_TRUE(context.ClaimMemory(bytes, c.claimed));
      const auto& pointer = *reinterpret_cast<const Pointer<Record>*>(bytes + 8);
      // The order of the initializers matters. Within braces they are evaluated from left to
      // right, so the pointer is validated before the depth and the claimed range are read.
      Outcome out{ValidateStructPointer(pointer, &context), {}, context.stack_depth(),
                  context.IsValidRange(bytes + 16, 8)};
      for (const ValidationReport& report : capture.reports())
        out.codes.push_back(report.code);
      return out;
    };
    const Outcome in_place = run(static_cast<InPlaceLeaf_Data*>(nullptr));
    const Outcome called = run(static_cast<CalledLeaf_Data*>(nullptr));
    EXPECT_EQ(in_place.valid, called.valid);
    EXPECT_EQ(in_place.codes, called.codes);
    // The depth must be back at its starting value on both paths, for refused records too.
    EXPECT_EQ(in_place.depth, c.depth);
    EXPECT_EQ(called.depth, c.depth);
    EXPECT_EQ(in_place.unclaimed, called.unclaimed);
  }
}

// Depth 200 is the last that passes. These checks compare the depth but leave it alone, since an
// array of plain numbers and an inline union add no level themselves.
TEST(WirraValidationTest, ContainersAndInlineUnionsTestTheDepthWithoutRaisingIt) {
  // An array and an inline union seen at depth 200 pass; at 201 they fail.
  alignas(8) uint8_t bytes[32] = {};
  // One uint32 element: 8 bytes of header and 4 of data, 12 in all.
  const ArrayHeader array_header{8 + 4, 1};
  memcpy(bytes + 8, &array_header, sizeof(array_header));
  // The slot is at byte 0 and the array at byte 8.
  const uint64_t to_array = 8;
  memcpy(bytes, &to_array, sizeof(to_array));
  const auto& pointer = *reinterpret_cast<const Pointer<Array_Data<uint32_t>>*>(bytes);
  Choice_Data choice{};
  // With a size word of 0 the union would count as null. Tag and value stay 0, which is a valid
  // number.
  choice.size = kUnionDataSize;

  for (int depth : {200, 201}) {
    SCOPED_TRACE(depth);
    ScopedValidationReportCapture capture;
    ValidationContext context(bytes, sizeof(bytes), 0, 0, nullptr, {}, depth);
    EXPECT_EQ(ValidateContainerPointer(pointer, &context, nullptr), depth == 200);
    EXPECT_EQ(ValidateInlinedUnion(choice, &context), depth == 200);
    EXPECT_EQ(context.stack_depth(), depth);
    if (depth == 201) {
      // One report from the array and one from the union, both collected by the same capture.
      ASSERT_EQ(capture.reports().size(), 2u);
      EXPECT_EQ(capture.reports()[0].code, VALIDATION_ERROR_MAX_RECURSION_DEPTH);
      EXPECT_EQ(capture.reports()[1].code, VALIDATION_ERROR_MAX_RECURSION_DEPTH);
    }
  }
}

// A size word of 0 makes the union null, whatever the rest holds. The nullable check accepts it
// and the non-nullable one refuses it.
TEST(WirraValidationTest, NullUnionIsNotReadFurther) {
  // Size word 0 with a tag and value that would each be refused.
  Choice_Data choice{};
  choice.size = 0;
  choice.tag = 99;
  choice.data.unknown = uint64_t{1} << 40;
  ScopedValidationReportCapture capture;
  alignas(8) uint8_t unused[8] = {};
  // The context's buffer does not contain the union. That works because an inline union's bytes
  // belong to the record around it and are not claimed again.
  ValidationContext context(unused, sizeof(unused), 0, 0);
  EXPECT_TRUE(ValidateInlinedUnion(choice, &context));
  EXPECT_TRUE(capture.reports().empty());
  // The 4 is the field number that appears in the report's text.
  EXPECT_FALSE(ValidateInlinedUnionNonNullable(choice, 4, &context));
  EXPECT_EQ(capture.last_text(), "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER: null in field 4");

  // A null union field reads as absent.
  OuterValue input = MakeValidOuter();
  input.choice.reset();
  Offsets offsets;
  Message message = BuildOuterMessage(input, &offsets);
  // One 64-bit read covers the size word and the tag together.
  EXPECT_EQ(ReadAt<uint64_t>(message, offsets.outer + kChoiceSize), 0u);
  EXPECT_EQ(ReadAt<uint64_t>(message, offsets.outer + kChoiceValue), 0u);
  OuterValue output;
  // Read without validating first, because the validator would refuse this message: Outer's choice
  // is a required field.
  ASSERT_TRUE(ReadOuter(reinterpret_cast<const Outer_Data*>(message.data() + offsets.outer),
                        message, &output));
  EXPECT_FALSE(output.choice);
}

// A known version must have exactly the size of the newest table entry that is not above it, so
// version 1 still needs 16 bytes. A version beyond the table needs at least the last size: version
// 4 passes with 32 or 40 bytes but not with 24.
TEST(WirraValidationTest, VersionedRecordHeaders) {
  // Written as version, then size, the reverse of the cases below.
  static constexpr StructVersionSize kVersions[] = {{0, 16}, {2, 24}, {3, 32}};
  struct {
    uint32_t num_bytes, version;
    bool valid;
  } cases[] = {
      {16, 0, true},  {24, 0, false}, {16, 1, true},  {24, 1, false}, {24, 2, true},
      {32, 3, true},  {24, 3, false}, {40, 4, true},  {32, 4, true},  {24, 4, false},
      {4, 0, false},  {0, 7, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.num_bytes << " bytes, version " << c.version);
    alignas(8) uint8_t bytes[48] = {};
    WriteStructHeader(bytes, c.num_bytes, c.version);
    ScopedValidationReportCapture capture;
    ValidationContext context(bytes, sizeof(bytes), 0, 0);
    EXPECT_EQ(ValidateStructHeaderAndVersionSizeAndClaimMemory(bytes, kVersions, &context),
              c.valid);
    EXPECT_EQ(capture.last_code(),
              c.valid ? VALIDATION_ERROR_NONE : VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER);
  }
}

// The claims build on one another through the one context, so their order is part of the test.
TEST(WirraValidationTest, ClaimsMoveOnlyForward) {
  alignas(8) uint8_t bytes[64] = {};
  // Three handles and two associated endpoints, which makes 2 and 1 their highest indexes.
  ValidationContext context(bytes, sizeof(bytes), 3, 2);
  // Claims bytes 8 to 23; skipping the first 8 bytes is allowed, but they can't be claimed
  // afterwards.
  EXPECT_TRUE(context.ClaimMemory(bytes + 8, 16));
  EXPECT_FALSE(context.ClaimMemory(bytes + 16, 8));  // Overlaps.
  EXPECT_FALSE(context.ClaimMemory(bytes, 8));       // Behind.
  EXPECT_FALSE(context.ClaimMemory(bytes + 32, 40));  // Past the end.
  // Succeeds because the refused claims above did not move the limit.
  EXPECT_TRUE(context.ClaimMemory(bytes + 56, 8));
  // An empty range exactly at the end is still in bounds.
  EXPECT_TRUE(context.ClaimMemory(bytes + 64, 0));

  // The invalid value passes and uses up no index. Whether a handle is required is checked
  // elsewhere.
  EXPECT_TRUE(context.ClaimHandle(Handle_Data{kEncodedInvalidHandleValue}));
  EXPECT_TRUE(context.ClaimHandle(Handle_Data{1}));
  EXPECT_FALSE(context.ClaimHandle(Handle_Data{1}));
  EXPECT_FALSE(context.ClaimHandle(Handle_Data{0}));
  EXPECT_FALSE(context.ClaimHandle(Handle_Data{3}));
  // Indexes may leave gaps but must rise, and the refused 3 did not change the last claimed one.
  EXPECT_TRUE(context.ClaimHandle(Handle_Data{2}));
  // Endpoints are counted apart from handles: index 1 is accepted although handle 2 has been
  // claimed.
  EXPECT_TRUE(context.ClaimAssociatedEndpointHandle(AssociatedEndpointHandle_Data{1}));
  EXPECT_FALSE(context.ClaimAssociatedEndpointHandle(AssociatedEndpointHandle_Data{0}));
}

// An offset must fit in 32 bits, and adding it to the slot's address must not wrap around.
TEST(WirraValidationTest, PointerOffsetRule) {
  constexpr uintptr_t kTop = std::numeric_limits<uintptr_t>::max();
  EXPECT_TRUE(IsValidPointerOffset(0x1000, 8));
  EXPECT_TRUE(IsValidPointerOffset(0x1000, 0xFFFFFFFFu));
  EXPECT_FALSE(IsValidPointerOffset(0x1000, uint64_t{1} << 32));
  // The sum would wrap to 7, while the next line lands exactly on the highest address.
  EXPECT_FALSE(IsValidPointerOffset(kTop - 8, 16));
  EXPECT_TRUE(IsValidPointerOffset(kTop - 16, 16));
}

// Checks the header against the role the message is offered in: which flags a request or reply may
// carry, whether the method replies at all, and whether the header has the size and request id it
// needs.
TEST(WirraValidationTest, MessageHeaderAndRole) {
  // The empty parameter record is valid, so only the flags decide the outcome.
  const auto get_request = [](uint32_t flags) {
    Message message(kGetName, flags, 0, 0, nullptr);
    MessageFragment<EmptyParams_Data> params(message);
    params.Allocate();
    return message;
  };
  // Carries a complete Outer, so a refusal can't come from the payload.
  const auto get_reply = [](uint32_t flags) {
    OuterValue input = MakeValidOuter();
    Offsets offsets;
    return BuildOuterMessage(input, &offsets, kGetName, flags);
  };

  struct {
    const char* name;
    std::function<Message()> make;
    // Chooses which of the two validators judges the message.
    bool response;
    ValidationError code;
    // The ordinal the report must carry. It is empty where the report names no method, as for an
    // unknown name or a malformed header.
    std::optional<uint32_t> ordinal;
  } cases[] = {
      {"request expecting a reply", [&] { return get_request(kMessageExpectsResponse); }, false,
       VALIDATION_ERROR_NONE, {}},
      {"synchronous request",
       [&] { return get_request(kMessageExpectsResponse | kMessageIsSync); }, false,
       VALIDATION_ERROR_NONE, {}},
      {"synchronous no-interrupt request",
       [&] {
         return get_request(kMessageExpectsResponse | kMessageIsSync | kMessageNoInterrupt);
       },
       false, VALIDATION_ERROR_NONE, {}},
      {"no-interrupt without sync",
       [&] { return get_request(kMessageExpectsResponse | kMessageNoInterrupt); }, false,
       VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS, 1},
      {"replying method sent without expecting a reply", [&] { return get_request(0); }, false,
       VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS, 1},
      {"one-way method expecting a reply",
       [] {
         OuterValue input = MakeValidOuter();
         Offsets offsets;
         // Put has no reply, so a flag asking for one contradicts the method.
         return BuildOuterMessage(input, &offsets, kPutName, kMessageExpectsResponse);
       },
       false, VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS, 0},
      {"reply offered as a request", [&] { return get_reply(kMessageIsResponse); }, false,
       VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS, {}},
      {"unknown message name", [] { return Message(0x77, 0, 0, 0, nullptr); }, false,
       VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD, {}},
      {"reply", [&] { return get_reply(kMessageIsResponse); }, true, VALIDATION_ERROR_NONE, {}},
      {"reply to a synchronous request",
       [&] { return get_reply(kMessageIsResponse | kMessageIsSync); }, true,
       VALIDATION_ERROR_NONE, {}},
      {"reply also expecting a reply",
       [&] { return get_reply(kMessageIsResponse | kMessageExpectsResponse); }, true,
       VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS, 1},
      {"request offered as a reply", [&] { return get_reply(0); }, true,
       VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS, 1},
      {"reply for a method without reply",
       [] {
         OuterValue input = MakeValidOuter();
         Offsets offsets;
         return BuildOuterMessage(input, &offsets, kPutName, kMessageIsResponse);
       },
       true, VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD, {}},
      {"header size not that of its version",
       [&] {
         Message message = get_request(kMessageExpectsResponse);
         // The first word of the message is the header's own size. It was 32, and the version is
         // left unchanged.
         WriteAt<uint32_t>(message, 0, 40);
         return message;
       },
       false, VALIDATION_ERROR_MESSAGE_HEADER_INVALID, {}},
      {"truncated header",
       [] {
         // The size word announces 24 bytes while only 12 arrive.
         const uint8_t bytes[12] = {24};
         return Message::CreateFromReceivedData(bytes, {}, {});
       },
       false, VALIDATION_ERROR_MESSAGE_HEADER_INVALID, {}},
      {"version 0 header on a request expecting a reply",
       [] {
         ::wirra::internal::MessageHeader header{{24, 0}, 0, kGetName, kMessageExpectsResponse, 0};
         uint8_t bytes[32] = {};
         memcpy(bytes, &header, sizeof(header));
         // Adds a valid empty parameter record behind the 24-byte header, so that the absent
         // request id is the only fault.
         WriteStructHeader(bytes + 24, 8, 0);
         return Message::CreateFromReceivedData(bytes, {}, {});
       },
       false, VALIDATION_ERROR_MESSAGE_HEADER_MISSING_REQUEST_ID, {}},
      {"version 0 header on a one-way request",
       [] {
         OuterValue input = MakeValidOuter();
         Offsets offsets;
         Message built = BuildOuterMessage(input, &offsets);
         // Drop the request id: the payload follows a 24-byte header.
         std::vector<uint8_t> bytes(built.data(), built.data() + 24);
         // The payload moves from byte 32 to byte 24. Its pointers stay correct because they are
         // relative to their own slots and everything moves together.
         bytes.insert(bytes.end(), built.data() + 32, built.data() + built.data_num_bytes());
         // Size and version must agree again: 24 bytes belong to version 0, which has no room for
         // a request id.
         WriteStructHeader(bytes.data(), 24, 0);
         // The bytes hold only indexes, so the handles and endpoint ids have to go along
         // separately, in their old order.
         std::vector<ScopedHandle> handles;
         for (ScopedHandle& h : *built.mutable_handles())
           handles.push_back(std::move(h));
         return Message::CreateFromReceivedData(bytes, std::move(handles),
                                                built.associated_endpoint_ids());
       },
       false, VALIDATION_ERROR_NONE, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedValidationReportCapture capture;
    Message message = c.make();
    const bool valid = c.response ? ValidateSinkResponse(message) : ValidateSinkRequest(message);
    EXPECT_EQ(valid, c.code == VALIDATION_ERROR_NONE);
    EXPECT_EQ(capture.last_code(), c.code);
    if (c.code != VALIDATION_ERROR_NONE) {
      // Read only for failures, since a message that passes leaves no report.
      EXPECT_EQ(capture.reports()[0].method_ordinal, c.ordinal);
      EXPECT_EQ(capture.reports()[0].is_response, c.response);
      EXPECT_EQ(capture.reports()[0].interface_name, kInterfaceName);
    }
  }
}

// In a packed table the message name is itself the index, so names beyond the table and rows
// without a validator must both be refused.
TEST(WirraValidationTest, PackedTablesAreIndexedByOrdinal) {
  static constexpr GenericValidationInfo kPacked[] = {
      {&EmptyParams_Data::Validate, nullptr},
      {nullptr, nullptr},  // An ordinal no method bears.
      {&EmptyParams_Data::Validate, &EmptyParams_Data::Validate},
  };
  // Builds a message with empty parameters, so the table lookup and the flags decide the result.
  const auto run = [](uint32_t ordinal, uint32_t flags, bool response) {
    Message message(ordinal, flags, 0, 0, nullptr);
    MessageFragment<EmptyParams_Data> params(message);
    params.Allocate();
    return response ? ValidateResponseGenericPacked(&message, "wirra.test.Packed", kPacked)
                    : ValidateRequestGenericPacked(&message, "wirra.test.Packed", kPacked);
  };
  ScopedValidationReportCapture capture;
  EXPECT_TRUE(run(0, 0, false));
  // Row 2 has a reply validator, so its requests must say that they expect a reply.
  EXPECT_TRUE(run(2, kMessageExpectsResponse, false));
  EXPECT_TRUE(run(2, kMessageIsResponse, true));
  EXPECT_TRUE(capture.reports().empty());
  // An empty row, the first index past the table's three rows, and the largest possible name.
  for (uint32_t ordinal : {1u, 3u, 0xFFFFFFFFu}) {
    // Makes sure that the code read below comes from this run and not from an earlier one.
    capture.Clear();
    EXPECT_FALSE(run(ordinal, 0, false));
    EXPECT_EQ(capture.last_code(), VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD);
  }
  capture.Clear();
  // Method 0 exists but has no reply validator, so as a reply it is unknown.
  EXPECT_FALSE(run(0, kMessageIsResponse, true));
  EXPECT_EQ(capture.last_code(), VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD);
}

TEST(WirraValidationTest, EnumChecks) {
  static constexpr int32_t kGapped[] = {-1, 0, 1, 2, 4, 8};
  // The second argument is the first value out of range: with 3, the values 0 to 2 pass. The value
  // is signed, so -1 must not slip through as a large number.
  EXPECT_TRUE(IsEnumValueInRange(2, 3));
  EXPECT_FALSE(IsEnumValueInRange(3, 3));
  EXPECT_FALSE(IsEnumValueInRange(-1, 3));
  EXPECT_TRUE(IsEnumValueInSet(-1, kGapped));
  EXPECT_TRUE(IsEnumValueInSet(8, kGapped));
  EXPECT_FALSE(IsEnumValueInSet(3, kGapped));

  // Arrays of an extensible enum accept anything; of a closed one, report 16.
  alignas(8) uint8_t bytes[16] = {};
  const ArrayHeader header{8 + 8, 2};
  memcpy(bytes, &header, sizeof(header));
  // Color knows 1 but not 42, so only the second element can cause the refusal.
  const int32_t values[2] = {1, 42};
  memcpy(bytes + 8, values, sizeof(values));
  // The two parameter sets differ only in their last member, the function that judges each
  // element.
  static constexpr ContainerValidateParams kOpen{0, false, nullptr, nullptr, &AcceptAnyEnumValue};
  static constexpr ContainerValidateParams kClosed{0, false, nullptr, nullptr,
                                                   &Color_Data::Validate};
  ScopedValidationReportCapture capture;
  {
    ValidationContext context(bytes, sizeof(bytes), 0, 0);
    EXPECT_TRUE(Array_Data<int32_t>::Validate(bytes, &context, &kOpen));
  }
  {
    // A new context is needed because the first one has already claimed these 16 bytes and would
    // refuse them a second time.
    ValidationContext context(bytes, sizeof(bytes), 0, 0);
    EXPECT_FALSE(Array_Data<int32_t>::Validate(bytes, &context, &kClosed));
  }
  EXPECT_EQ(capture.last_code(), VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);

  enum class Open : int32_t { kUnknown = 0, kKnown = 1 };
  const auto known = [](int32_t v) { return v == 0 || v == 1; };
  EXPECT_EQ(ToKnownEnumValueOrDefault<Open>(1, known, Open::kUnknown), Open::kKnown);
  // A value the predicate does not know becomes the given default instead of being cast to an
  // enumerator that does not exist.
  EXPECT_EQ(ToKnownEnumValueOrDefault<Open>(7, known, Open::kUnknown), Open::kUnknown);
}

// Reports a failure directly, without running a validator. The interface, ordinal and role must
// then appear in the report just as they were passed.
TEST(WirraValidationTest, DispatchFailuresAreReportedWithTheirMethod) {
  ScopedValidationReportCapture capture;
  Message message(kGetName, kMessageIsResponse, 0, 0, nullptr);
  ReportValidationErrorForMessage(&message, VALIDATION_ERROR_DESERIALIZATION_FAILED,
                                  kInterfaceName, 1, true);
  ASSERT_EQ(capture.reports().size(), 1u);
  const ValidationReport report = capture.reports()[0];
  // Without further detail the text is the bare error name, with no colon after it.
  EXPECT_EQ(report.text(), "VALIDATION_ERROR_DESERIALIZATION_FAILED");
  EXPECT_EQ(report.interface_name, kInterfaceName);
  EXPECT_EQ(report.method_ordinal, 1u);
  EXPECT_TRUE(report.is_response);
}

// Pins both the numbers and the names, so inserting or reordering error codes shows up here.
TEST(WirraValidationTest, ErrorNames) {
  struct {
    ValidationError code;
    int number;
    const char* name;
  } cases[] = {
      {VALIDATION_ERROR_MISALIGNED_OBJECT, 1, "VALIDATION_ERROR_MISALIGNED_OBJECT"},
      {VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE, 2, "VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE"},
      {VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER, 3, "VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER"},
      {VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER, 4, "VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER"},
      {VALIDATION_ERROR_ILLEGAL_HANDLE, 5, "VALIDATION_ERROR_ILLEGAL_HANDLE"},
      {VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE, 6,
       "VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE"},
      {VALIDATION_ERROR_ILLEGAL_POINTER, 7, "VALIDATION_ERROR_ILLEGAL_POINTER"},
      {VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, 8, "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER"},
      {VALIDATION_ERROR_ILLEGAL_INTERFACE_ID, 9, "VALIDATION_ERROR_ILLEGAL_INTERFACE_ID"},
      {VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS, 10,
       "VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS"},
      {VALIDATION_ERROR_MESSAGE_HEADER_MISSING_REQUEST_ID, 11,
       "VALIDATION_ERROR_MESSAGE_HEADER_MISSING_REQUEST_ID"},
      {VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD, 12,
       "VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD"},
      {VALIDATION_ERROR_MESSAGE_HEADER_INVALID, 13, "VALIDATION_ERROR_MESSAGE_HEADER_INVALID"},
      {VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP, 14,
       "VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP"},
      {VALIDATION_ERROR_UNKNOWN_UNION_TAG, 15, "VALIDATION_ERROR_UNKNOWN_UNION_TAG"},
      {VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, 16, "VALIDATION_ERROR_UNKNOWN_ENUM_VALUE"},
      {VALIDATION_ERROR_DESERIALIZATION_FAILED, 17, "VALIDATION_ERROR_DESERIALIZATION_FAILED"},
      {VALIDATION_ERROR_MAX_RECURSION_DEPTH, 18, "VALIDATION_ERROR_MAX_RECURSION_DEPTH"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.code), c.number);
    EXPECT_STREQ(ValidationErrorToString(c.code), c.name);
  }
  // A number outside the enum still yields a readable string.
  EXPECT_STREQ(ValidationErrorToString(static_cast<ValidationError>(99)), "Unknown error");
}

}  // namespace
}  // namespace wirra::test::fixture
