/*
 * Tests generated enums and records against exact bytes and texts. The enum tests drive tables of
 * raw values through the name, text and validation functions. The record tests write a value into
 * a message, inspect or overwrite bytes at fixed offsets, then validate and read it. Those offsets
 * come from the record layout, which has a test of its own, so a change of fields means updating
 * both. Validation failures are observed through a scoped capture that must exist before the check
 * runs.
 */
#include "tools/wirram_bindings/tests/cpp/records.wirram.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/trace_event/strandel/traced_value.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace wirram_test::records {
namespace {

namespace wi = ::wirra::internal;
using wirra::test::ScopedValidationReportCapture;

// Checked at compile time, which also proves that the constants can be used in constant
// expressions.
static_assert(kMinusOne == -1);
// The lowest int64 cannot be written in C++ as one negated literal, because its positive half does
// not fit the type.
static_assert(kLowest == std::numeric_limits<int64_t>::min());
static_assert(kBig == std::numeric_limits<uint64_t>::max());
static_assert(kRatio == 1500.0);
// One half has an exact binary form, so comparing with == is sound.
static_assert(kHalf == 0.5f);
static_assert(kOn);
static_assert(kLimit == 16u);
// Wrapped in a string_view to compare characters; two plain pointers would compare addresses.
static_assert(std::string_view(kGreeting) == "hi\t\"there\"\n");
static_assert(Scalars::kNestedConst == -3);
static_assert(std::is_same_v<Scalars::Nested, Scalars_Nested>);

// Checks that every way of turning one value into text agrees. A null name means that the value is
// unknown and must produce the fallback text.
template <typename E>
void ExpectForms(int32_t raw, const char* name, const char* enum_name) {
  // The cast may yield a value that no enumerator has, which is what the unknown rows need.
  const auto value = static_cast<E>(raw);
  std::ostringstream os;
  os << value;
  std::string json;
  strandel::WriteIntoTracedValue(strandel::TracedValue::CreateForJson(&json), value);
  // For example, 11 as a Gapped gives "Unknown Gapped value: 11".
  const std::string text = name ? std::string(name)
                                : "Unknown " + std::string(enum_name) + " value: " +
                                      std::to_string(raw);
  EXPECT_EQ(IsKnownEnumValue(value), name != nullptr) << enum_name << " " << raw;
  EXPECT_EQ(EnumValueName(value).has_value(), name != nullptr) << enum_name << " " << raw;
  EXPECT_EQ(ToString(value), text);
  EXPECT_EQ(os.str(), text);
  EXPECT_EQ(json, "\"" + text + "\"");
}

// Hides the enum type behind one function type, so that rows for different enums fit in one table.
// The lambda keeps the pointer, so enum_name must outlive it; the callers pass literals.
template <typename E>
std::function<void(int32_t, const char*)> Forms(const char* enum_name) {
  return [enum_name](int32_t raw, const char* name) { ExpectForms<E>(raw, name, enum_name); };
}

// The rows take values at the ends of each enum, in its gaps and just outside it, since a plain
// range test would wrongly accept the gaps.
TEST(WirramGeneratedEnumTest, NamesKnownValuesAndTexts) {
  const struct {
    std::function<void(int32_t, const char*)> check;
    int32_t value;
    const char* name;  // null: unknown
  } kCases[] = {
      {Forms<Gapped>("Gapped"), -7, "kNegative"},
      {Forms<Gapped>("Gapped"), -6, "kAfterNegative"},
      {Forms<Gapped>("Gapped"), 10, "{kTen, kAlsoTen}"},  // two names of one value
      {Forms<Gapped>("Gapped"), 16, "kLimitValue"},
      {Forms<Gapped>("Gapped"), 17, "kLast"},
      {Forms<Gapped>("Gapped"), -8, nullptr},
      {Forms<Gapped>("Gapped"), 0, nullptr},
      {Forms<Gapped>("Gapped"), 11, nullptr},
      {Forms<Flags>("Flags"), 0, "kNone"},
      {Forms<Flags>("Flags"), 4, "kC"},
      {Forms<Flags>("Flags"), 0x40000000, "kHigh"},
      {Forms<Flags>("Flags"), 3, nullptr},
      {Forms<Flags>("Flags"), std::numeric_limits<int32_t>::min(), nullptr},
      {Forms<Shifted>("Shifted"), 3, "kThree"},
      {Forms<Shifted>("Shifted"), 5, "kFive"},
      {Forms<Shifted>("Shifted"), 2, nullptr},
      {Forms<Shifted>("Shifted"), 6, nullptr},
      {Forms<Closed>("Closed"), 2, "kTwo"},
      {Forms<Closed>("Closed"), 3, nullptr},
      {Forms<Closed>("Closed"), -1, nullptr},
      {Forms<Open>("Open"), 2, "kNewer"},
      {Forms<Open>("Open"), -1, nullptr},
      {Forms<Scalars_Nested>("Scalars_Nested"), 1, "kOut"},
      {Forms<Scalars_Nested>("Scalars_Nested"), 2, nullptr},
  };
  for (const auto& c : kCases)
    c.check(c.value, c.name);
}

// Covers the generated bounds, and what becomes of unknown values when an enum does or does not
// name a default.
TEST(WirramGeneratedEnumTest, RangesAndKnownValueConversion) {
  EXPECT_EQ(static_cast<int32_t>(Gapped::kMinValue), -7);
  EXPECT_EQ(static_cast<int32_t>(Gapped::kMaxValue), 17);
  EXPECT_EQ(static_cast<int32_t>(Flags::kMaxValue), 0x40000000);
  EXPECT_EQ(static_cast<int32_t>(Shifted::kMinValue), 3);
  EXPECT_EQ(Closed::kMaxValue, Closed::kTwo);
  // Two enumerators share the value 10, which is why the table above expects both names in one
  // text.
  EXPECT_EQ(Gapped::kAlsoTen, Gapped::kTen);

  // Open names a default, so values above and below its range both turn into kUnknown.
  EXPECT_EQ(ToKnownEnumValue(static_cast<Open>(7)), Open::kUnknown);
  EXPECT_EQ(ToKnownEnumValue(static_cast<Open>(-1)), Open::kUnknown);
  EXPECT_EQ(ToKnownEnumValue(Open::kNewer), Open::kNewer);
  // Without a default an unknown value is kept as it came.
  EXPECT_EQ(static_cast<int32_t>(ToKnownEnumValue(static_cast<Unchecked>(9))), 9);
}

TEST(WirramGeneratedEnumTest, WireChecks) {
  ScopedValidationReportCapture capture;
  // The context needs some memory to cover, but the validators get their value as an argument, so
  // the contents play no part.
  const uint64_t data = 0;
  wi::ValidationContext context(&data, sizeof(data), 0, 0);
  const struct {
    // A plain function pointer is enough here because the validators of all the enums share one
    // signature.
    bool (*validate)(int32_t, wi::ValidationContext*);
    int32_t value;
    bool ok;
  } kCases[] = {
      {internal::Gapped_Data::Validate, -7, true},
      {internal::Gapped_Data::Validate, 16, true},
      {internal::Gapped_Data::Validate, 12, false},
      {internal::Flags_Data::Validate, 0x40000000, true},
      {internal::Flags_Data::Validate, 0x40000001, false},
      {internal::Shifted_Data::Validate, 4, true},
      {internal::Shifted_Data::Validate, 0, false},
      {internal::Closed_Data::Validate, -1, false},
      {internal::Closed_Data::Validate, 3, false},
      // Extensible enums accept any value on the wire.
      {internal::Open_Data::Validate, 1000, true},
      {internal::Unchecked_Data::Validate, -5, true},
  };
  for (const auto& c : kCases) {
    // Drops the previous row's report, so that last_code belongs to this row.
    capture.Clear();
    EXPECT_EQ(c.validate(c.value, &context), c.ok) << c.value;
    EXPECT_EQ(capture.last_code(),
              c.ok ? wi::VALIDATION_ERROR_NONE : wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE)
        << c.value;
  }
  // Being known is stricter than being valid: an extensible enum lets 1000 through validation, yet
  // 3 is not a known value.
  EXPECT_FALSE(internal::Open_Data::IsKnownValue(3));
  EXPECT_TRUE(internal::Open_Data::IsKnownValue(2));
}

// The members sit where the packing rule puts them.
TEST(WirramGeneratedRecordTest, Layout) {
  using internal::Scalars_Data;
  EXPECT_EQ(sizeof(Scalars_Data), 96u);
  // The header takes bytes 0 to 7 and the packed flags byte 8, so i8 comes next.
  EXPECT_EQ(offsetof(Scalars_Data, i8), 9u);
  EXPECT_EQ(offsetof(Scalars_Data, i16), 12u);
  EXPECT_EQ(offsetof(Scalars_Data, i64), 24u);
  EXPECT_EQ(offsetof(Scalars_Data, closed), 44u);  // the gap before d
  EXPECT_EQ(offsetof(Scalars_Data, s), 56u);
  // The last field: 92 plus 4 bytes gives the record size of 96.
  EXPECT_EQ(offsetof(Scalars_Data, flags), 92u);
  using internal::Versioned_Data;
  // A field of version 2 placed in the padding after base, which ends at 12. It lies within the 16
  // bytes of version 0, so its position alone does not tell whether it was sent.
  EXPECT_EQ(offsetof(Versioned_Data, late_closed), 12u);
  // Ends at 40, the size listed for version 2.
  EXPECT_EQ(offsetof(Versioned_Data, big), 32u);
  EXPECT_EQ(Versioned_Data::kVersion, 2u);
  const std::vector<std::pair<uint32_t, uint32_t>> sizes = {{0, 16}, {1, 24}, {2, 40}};
  // Copied into pairs so that the whole table is compared, and printed, at once.
  std::vector<std::pair<uint32_t, uint32_t>> actual;
  for (const auto& row : Versioned_Data::kVersionSizes)
    actual.emplace_back(row.version, row.num_bytes);
  EXPECT_EQ(actual, sizes);
  using internal::WithOrdinals_Data;
  EXPECT_EQ(offsetof(WithOrdinals_Data, first), 8u);
  // Eight bytes wide and therefore aligned to 16, while the smaller fields fill the space before
  // it.
  EXPECT_EQ(offsetof(WithOrdinals_Data, second), 16u);
  EXPECT_EQ(offsetof(WithOrdinals_Data, version), 12u);
  EXPECT_EQ(sizeof(WithOrdinals_Data), 24u);
  // A record without fields is just its header.
  EXPECT_EQ(sizeof(internal::Empty_Data), 8u);
}

// Serializes value at the start of a new message, so offsets in the payload are offsets in the
// record.
template <typename T>
wirra::Message Write(const T& value) {
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::MessageFragment<typename T::Data_> fragment(message);
  wi::Serializer<typename T::DataView, T>::Serialize(value, fragment);
  return message;
}

// Validates with a handle table of size 0, as these records carry no handles.
template <typename T>
bool Check(const wirra::Message& message) {
  wi::ValidationContext context(message.payload(), message.payload_num_bytes(), 0, 0, &message,
                                "wirram_test.records");
  return T::Data_::Validate(message.payload(), &context);
}

// Interprets the payload as the record without checking it first, so run Check before it on
// altered bytes.
template <typename T>
bool Read(wirra::Message& message, T* out) {
  const auto* data = reinterpret_cast<const typename T::Data_*>(message.payload());
  return wi::Serializer<typename T::DataView, T>::Deserialize(data, out, &message);
}

// Copies sizeof(V) bytes, so callers name V to fix the width. memcpy avoids any demand on
// alignment or type at the offset.
template <typename V>
void Put(wirra::Message& message, size_t offset, V value) {
  memcpy(message.mutable_payload() + offset, &value, sizeof(V));
}

template <typename V>
V Get(const wirra::Message& message, size_t offset) {
  V value;
  memcpy(&value, message.payload() + offset, sizeof(V));
  return value;
}

// Checks the default values, their exact bytes, and then a round trip with most kinds of field
// changed.
TEST(WirramGeneratedRecordTest, DefaultsWriteValidateAndReadBack) {
  const Scalars defaults;
  EXPECT_TRUE(defaults.flag0);
  EXPECT_EQ(defaults.i8, -128);
  EXPECT_EQ(defaults.u32, 16u);
  EXPECT_EQ(defaults.i64, kLowest);
  EXPECT_EQ(defaults.s, "text");
  EXPECT_EQ(defaults.gapped, Gapped::kTen);
  EXPECT_EQ(defaults.nested, Scalars::Nested::kOut);
  EXPECT_EQ(defaults.shade, records_common::Shade::kDark);
  EXPECT_EQ(defaults.open, Open::kUnknown);  // no default: the first value
  EXPECT_FALSE(defaults.maybe_s);

  ScopedValidationReportCapture capture;
  wirra::Message message = Write(defaults);
  // The header: the record's size, followed by its version.
  EXPECT_EQ(Get<uint32_t>(message, 0), 96u);
  EXPECT_EQ(Get<uint32_t>(message, 4), 0u);
  // Bit 0 is flag0, so 0b101 means that flag0 and flag2 are set and flag1 is clear.
  EXPECT_EQ(Get<uint8_t>(message, 8), 0b101);  // flag0, flag1, flag2
  EXPECT_EQ(Get<int32_t>(message, 44), 2);
  EXPECT_EQ(Get<uint64_t>(message, 64), 0u);  // maybe_s: null
  // The string follows the record.
  EXPECT_EQ(Get<uint64_t>(message, 56), 96u - 56u);
  // The string's array header: 12 bytes in total, of which 8 are header, and then the count of 4
  // characters.
  EXPECT_EQ(Get<uint32_t>(message, 96), 8u + 4u);
  EXPECT_EQ(Get<uint32_t>(message, 100), 4u);
  ASSERT_TRUE(Check<Scalars>(message));
  EXPECT_TRUE(capture.reports().empty());

  Scalars input;
  input.flag0 = false;
  input.flag1 = true;
  input.i16 = -2;
  input.d = -0.25;
  // Empty but not null: the required string must come back as an empty one.
  input.s = "";
  input.maybe_s = "maybe";
  input.closed = Closed::kZero;
  input.open = Open::kNewer;
  input.unchecked = static_cast<Unchecked>(9);
  input.flags = Flags::kHigh;
  message = Write(input);
  // Clearing flag0 and setting flag1 gives 0b110; flag2 keeps its default of true.
  EXPECT_EQ(Get<uint8_t>(message, 8), 0b110);
  ASSERT_TRUE(Check<Scalars>(message));
  Scalars output;
  output.maybe_s.reset();
  ASSERT_TRUE(Read(message, &output));
  EXPECT_EQ(output, input);

  // Unknown values of an extensible enum pass and read as its default.
  Put<int32_t>(message, 84, 1234);
  ASSERT_TRUE(Check<Scalars>(message));
  ASSERT_TRUE(Read(message, &output));
  EXPECT_EQ(output.open, Open::kUnknown);
  // Unchecked names no default, so its unknown value survives where that of open was replaced.
  EXPECT_EQ(static_cast<int32_t>(output.unchecked), 9);
}

// Each row spoils one field of an otherwise valid default record, so the expected code can have no
// other cause.
TEST(WirramGeneratedRecordTest, RefusedBytes) {
  // offset and width say which bytes to replace. An empty text means that the description is not
  // compared. The offset of 8 at slot 56 leads to byte 64, inside the record's own 96 bytes, which
  // the record has already claimed.
  const struct {
    const char* what;
    size_t offset;
    uint64_t value;
    size_t width;
    wi::ValidationError code;
    const char* text;
  } kCases[] = {
      {"closed one past its last value", 44, 3, 4, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"gapped in a gap", 72, 11, 4, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"nested enum", 76, 2, 4, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"imported enum", 80, 0xffffffff, 4, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"flags not a single value", 92, 3, 4, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"null required string", 56, 0, 8, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
       "null in field 13"},
      {"string offset of 2^32", 56, uint64_t{1} << 32, 8, wi::VALIDATION_ERROR_ILLEGAL_POINTER,
       ""},
      {"string pointing into the record", 56, 8, 8, wi::VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE, ""},
      {"record size too small", 0, 88, 4, wi::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER, ""},
      {"unversioned record with a version", 4, 1, 4, wi::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER,
       ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // A capture per row, so that the count below starts from zero.
    ScopedValidationReportCapture capture;
    wirra::Message message = Write(Scalars());
    if (c.width == 4)
      Put<uint32_t>(message, c.offset, static_cast<uint32_t>(c.value));
    else
      Put<uint64_t>(message, c.offset, c.value);
    EXPECT_FALSE(Check<Scalars>(message));
    // Validation stops at the first fault, so one report is expected and not a series.
    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.last_code(), c.code);
    if (*c.text) {
      EXPECT_EQ(capture.reports()[0].description, c.text);
    }
  }

  // The nullable string may be null; the required one may be empty.
  ScopedValidationReportCapture capture;
  // maybe_s has no value by default, so this record covers both the null and the empty string.
  Scalars empty_strings;
  empty_strings.s.clear();
  wirra::Message message = Write(empty_strings);
  EXPECT_TRUE(Check<Scalars>(message));
  EXPECT_TRUE(capture.reports().empty());
}

// Text that is not UTF-8 is no reason to refuse a message: it adds to a counter, and the bytes
// arrive unchanged.
TEST(WirramGeneratedRecordTest, InvalidUtf8IsCountedAndKept) {
  ScopedValidationReportCapture capture;
  Scalars input;
  // The bytes 0xff and 0xfe cannot occur in UTF-8.
  input.s = std::string("\xff\xfe", 2);
  wirra::Message message = Write(input);
  ASSERT_TRUE(Check<Scalars>(message));
  Scalars output;
  ASSERT_TRUE(Read(message, &output));
  EXPECT_EQ(output.s, input.s);
  EXPECT_EQ(capture.invalid_string_count(), 1u);
}

// Builds a Versioned record of |size| bytes claiming |version|, base = 41,
// and |fill| in every byte after the fields of version 0.
wirra::Message VersionedBytes(uint32_t size, uint32_t version, uint8_t fill) {
  // Built by hand because the serializer writes the newest version only. The size must be at least
  // 12, or the fill length below would wrap around.
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::Buffer* buffer = message.payload_buffer();
  const size_t offset = buffer->Allocate(size);
  uint8_t* record = buffer->Get<uint8_t>(offset);
  // Byte 12 follows the 8-byte header and the 4 bytes of base.
  memset(record + 12, fill, size - 12);
  wi::WriteStructHeader(record, size, version);
  const int32_t base = 41;
  memcpy(record + 8, &base, sizeof(base));
  return message;
}

// A reader must cope with records from older and newer writers: the version in the header decides
// which fields exist, and the others take their defaults.
TEST(WirramGeneratedRecordTest, VersionsAreCheckedAndReadByTheReceivedVersion) {
  ScopedValidationReportCapture capture;

  // Version 0: later fields are neither checked nor read, even where their
  // slot lies inside the old size (late_closed at 12 holds 0xff bytes).
  wirra::Message old = VersionedBytes(16, 0, 0xff);
  ASSERT_TRUE(Check<Versioned>(old));
  Versioned output;
  // Shows that a field absent from the received version is reset; the old text must not survive
  // the read.
  output.note = "stale";
  ASSERT_TRUE(Read(old, &output));
  EXPECT_EQ(output.base, 41);
  EXPECT_FALSE(output.note);
  // Read as an enum, the 0xff bytes would be -1, so kOne proves that the default was used.
  EXPECT_EQ(output.late_closed, Closed::kOne);
  EXPECT_EQ(output.open, Open::kKnown);
  EXPECT_EQ(output.big, 5);
  EXPECT_TRUE(output.late_flag);

  // Version 1 carries the note slot only (here null).
  wirra::Message v1 = VersionedBytes(24, 1, 0);
  ASSERT_TRUE(Check<Versioned>(v1));
  EXPECT_TRUE(capture.reports().empty());

  // Version 2 checks late_closed.
  wirra::Message v2 = VersionedBytes(40, 2, 0);
  // Three is one past the last value of Closed. The same slot went unchecked in version 0 above.
  Put<int32_t>(v2, 12, 3);
  EXPECT_FALSE(Check<Versioned>(v2));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);

  // Sizes that do not fit the version are refused; newer versions that are
  // at least the newest size are accepted.
  const struct {
    uint32_t size, version;
    bool ok;
  } kHeaders[] = {
      {24, 0, false}, {16, 1, false}, {32, 2, false}, {40, 2, true}, {48, 3, true}, {32, 3, false},
  };
  for (const auto& h : kHeaders) {
    // Without this an earlier report could satisfy the check of the code below.
    capture.Clear();
    wirra::Message message = VersionedBytes(h.size, h.version, 0);
    EXPECT_EQ(Check<Versioned>(message), h.ok) << h.size << " " << h.version;
    if (!h.ok) {
      EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER);
    }
  }

  // The writer always writes the newest version.
  Versioned input;
  input.note = "n";
  input.big = -9;
  input.late_flag = false;
  wirra::Message message = Write(input);
  EXPECT_EQ(Get<uint32_t>(message, 0), 40u);
  EXPECT_EQ(Get<uint32_t>(message, 4), 2u);
  ASSERT_TRUE(Check<Versioned>(message));
  Versioned round_trip;
  ASSERT_TRUE(Read(message, &round_trip));
  // Whole-record equality also covers the fields left at their defaults.
  EXPECT_EQ(round_trip, input);
}

// Checks the JSON that records write into traces, and that its field order is independent of the
// byte order on the wire.
TEST(WirramGeneratedRecordTest, TraceForm) {
  WithOrdinals ordinals;
  ordinals.second = -2;
  ordinals.first = 7;
  ordinals.third = true;
  ordinals.version = 3;
  std::string json;
  ordinals.WriteIntoTrace(strandel::TracedValue::CreateForJson(&json));
  // The fields appear as second, first, third, version, although first lies at byte 8 and second
  // at byte 16.
  EXPECT_EQ(json, R"({"second":-2,"first":7,"third":true,"version":3})");

  // Packing order differs from declaration order; values still round-trip.
  wirra::Message message = Write(ordinals);
  EXPECT_EQ(Get<int8_t>(message, 8), 7);
  // The flag third takes bit 0 of the byte that follows first.
  EXPECT_EQ(Get<uint8_t>(message, 9), 1);
  EXPECT_EQ(Get<int64_t>(message, 16), -2);
  ASSERT_TRUE(Check<WithOrdinals>(message));
  WithOrdinals read;
  ASSERT_TRUE(Read(message, &read));
  EXPECT_EQ(read, ordinals);

  Scalars scalars;
  scalars.open = static_cast<Open>(77);
  // The string is reused, so the earlier record has to be cleared out.
  json.clear();
  scalars.WriteIntoTrace(strandel::TracedValue::CreateForJson(&json));
  // Matches a fragment of the long text: an absent string is written as null, and a value with two
  // names shows both.
  EXPECT_NE(json.find(R"("s":"text","maybe_s":null,"closed":"kTwo","gapped":"{kTen, kAlsoTen}")"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("open":"Unknown Open value: 77")"), std::string::npos) << json;
}

}  // namespace
}  // namespace wirram_test::records
