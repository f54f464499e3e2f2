// Generated records with pointed-to records, arrays, maps, unions, handles
// and typemapped fields: written, validated, read back and refused.

#include <stdint.h>
#include <string.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/memory/platform_shared_memory_region.h"
#include "base/trace_event/strandel/traced_value.h"
#include "gtest/gtest.h"
#include "tools/wirram_bindings/tests/cpp/containers.wirram.h"
#include "tools/wirram_bindings/tests/cpp/mapped.wirram.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/system/message_pipe.h"
#include "wirra/public/cpp/system/platform_handle.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace wirram_test::containers {
namespace {

namespace wi = ::wirra::internal;

// Builds a message with an empty payload and serializes the record into it, so the payload begins
// with the record's own Data_ struct. Read and Mutable rely on that layout when they cast the
// payload. The value is a non-const reference because serializing moves handles out of it: the
// handle test finds value.plain invalid after this call.
template <typename T>
wirra::Message Write(T& value) {
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::MessageFragment<typename T::Data_> fragment(message);
  wi::Serializer<typename T::DataView, T>::Serialize(value, fragment);
  return message;
}

// Runs the generated validator over the payload with a new context, so ranges and handles claimed
// by an earlier call don't count. The context knows the payload's size and the number of attached
// handles, and offsets and handle indexes are held against those. This looks at the wire form
// alone: a value that typemap traits refuse still passes here and fails in Read.
template <typename T>
bool Check(const wirra::Message& message) {
  wi::ValidationContext context(message.payload(), message.payload_num_bytes(),
                                message.handles().size(), 0, &message, "wirram_test.containers");
  return T::Data_::Validate(message.payload(), &context);
}

// Turns the payload back into the C++ record. The cast does no checking, so the tests call Check
// on the same message first. The message is non-const because handles are moved from its table
// into the record. False means that a handle kind or a traits conversion was refused.
template <typename T>
bool Read(wirra::Message& message, T* out) {
  const auto* data = reinterpret_cast<const typename T::Data_*>(message.payload());
  return wi::Serializer<typename T::DataView, T>::Deserialize(data, out, &message);
}

// Gives a writable view of the payload so that a test can alter bytes after Write and before
// Check. T is the wire struct, such as internal::Containers_Data, not the record. The pointer is
// into the message and dies with it.
template <typename T>
T* Mutable(wirra::Message& message) {
  return reinterpret_cast<T*>(message.mutable_payload());
}

// Copies the payload for comparison. Attached handles are not part of it, so equal bytes say
// nothing about the handle tables.
std::vector<uint8_t> Bytes(const wirra::Message& message) {
  return std::vector<uint8_t>(message.payload(), message.payload() + message.payload_num_bytes());
}

// The first Point becomes where and the second anchor. Point::New() without arguments takes the
// declared defaults, which are not all zero: the trace test sees y as 7, visible as true and color
// as kGreen.
NamedPtr MakeNamed(std::string name) {
  return Named::New(std::move(name), Point::New(1, 2, false, Color::kBlue, 0.5f), Point::New());
}

// Fills the record that most tests here start from. Later tests address elements by position
// (shapes[1] is the label, shapes[2] the nested union, map_of_maps has two inner entries), so
// reordering or shortening these values changes what they exercise. maybe_named stays null on
// purpose: RefusedBytes later points it at named.
Containers MakeContainers() {
  Containers c;
  c.bytes = {1, 2, 250};
  // Nine bools, one more than a byte holds, so that the packed form needs a second byte.
  c.bits = {true, false, true, true, false, false, false, false, true};
  c.triple = {1.5f, -2.0f, 0.0f};
  // An empty string next to a filled one: it must come back as an empty string, which is not the
  // same as the null element in names_with_gaps.
  c.maybe_names = std::vector<std::string>{"a", ""};
  c.names_with_gaps = {"x", std::nullopt, "z"};
  c.colors = {Color::kRed, Color::kBlue};
  c.levels = {Level::kHigh};
  c.points.push_back(Point::New(3, 4, true, Color::kRed, 1.0f));
  c.maybe_points.push_back(nullptr);
  c.maybe_points.push_back(Point::New());
  c.nested = {{1, 2}, {}, {3}};
  c.color_pairs = {{Color::kGreen}, {}};
  c.shapes.push_back(Shape::NewRadius(5));
  c.shapes.push_back(Shape::NewLabel("circle"));
  // A union inside a union, which in turn holds a record. The inner union is reached through a
  // pointer in the wire form, and RefusedBytes damages its size there.
  c.shapes.push_back(Shape::NewInner(Inner::NewNamed(MakeNamed("deep"))));
  c.maybe_shapes.push_back(nullptr);
  c.maybe_shapes.push_back(Shape::NewFlag(true));
  c.by_name["p"] = Point::New(9, 9, false, Color::kGreen, 2.0f);
  c.lists[Color::kBlue] = {"one", "two"};
  // A null union as a map value, under a negative key.
  c.shape_map[-1] = nullptr;
  c.shape_map[7] = Shape::NewWeights({{"w", 3}});
  c.map_of_maps[2] = {{"t", true}, {"f", false}};
  c.named = MakeNamed("top");
  c.shape = Shape::NewSamples({-1, 2});
  // The union itself is present and its chosen member is null. After reading, maybe_shape must
  // still report maybe_inner as its member and not turn into a null union.
  c.maybe_shape = Shape::NewMaybeInner(nullptr);
  c.loose = Loose::NewText("t");
  c.shade = records_common::Shade::kDark;
  return c;
}

// Takes a full record and then a sparse one through Write, Check and Read and compares the result
// with the source. The views in between read the same payload without deserializing it, which pins
// the layout itself and not just the agreement of writer and reader.
TEST(WirramContainersTest, EveryKindRoundTrips) {
  Containers original = MakeContainers();
  wirra::Message message = Write(original);
  ASSERT_TRUE(Check<Containers>(message));
  Containers read;
  ASSERT_TRUE(Read(message, &read));
  EXPECT_TRUE(read.Equals(original));
  EXPECT_EQ(read.names_with_gaps[1], std::nullopt);
  EXPECT_TRUE(read.maybe_points[0].is_null());
  ASSERT_TRUE(read.shapes[2]->is_inner());
  EXPECT_EQ(read.shapes[2]->get_inner()->get_named()->name, "deep");
  EXPECT_TRUE(read.maybe_shape->is_maybe_inner());
  EXPECT_TRUE(read.maybe_shape->get_maybe_inner().is_null());
  // Writing what was read gives the same bytes.
  EXPECT_EQ(Bytes(Write(read)), Bytes(message));

  // Bools are bits, bit 0 of byte 0 first; fixed arrays carry their count.
  const ContainersDataView view(reinterpret_cast<const internal::Containers_Data*>(
                                    message.payload()),
                                &message);
  // The data views look straight into the message, so it must outlive them.
  wirra::ArrayDataView<bool> bits;
  view.GetBitsDataView(&bits);
  ASSERT_EQ(bits.size(), 9u);
  // 8 bytes of array header plus 2 bytes for nine bits. Elements 0, 2 and 3 are true, which gives
  // 1 + 4 + 8 = 0x0D in the first byte; element 8 is true and lands in bit 0 of the second.
  EXPECT_EQ(bits.raw()->header().num_bytes, 10u);
  EXPECT_EQ(bits.raw()->storage()[0], 0x0D);
  EXPECT_EQ(bits.raw()->storage()[1], 0x01);
  wirra::ArrayDataView<Point::DataView> points;
  view.GetPointsDataView(&points);
  EXPECT_EQ(points[0].x(), 3);
  ShapeDataView shape;
  view.GetShapeDataView(&shape);
  EXPECT_EQ(shape.tag(), Shape::Tag::kSamples);
  wirra::ArrayDataView<int16_t> samples;
  shape.GetSamplesDataView(&samples);
  EXPECT_EQ(samples[0], -1);

  // Nulls where allowed.
  Containers sparse;
  // A default Containers would not validate: triple needs its three elements, and named and shape
  // may not be null. The nullable fields are left alone so that their null forms get written.
  sparse.triple = {0, 0, 0};
  sparse.color_pairs = {{}, {}};
  sparse.named = MakeNamed("n");
  // Shape::New() makes a non-null union that holds radius, as the check after reading confirms.
  sparse.shape = Shape::New();
  sparse.loose = Loose::New();
  wirra::Message empty = Write(sparse);
  ASSERT_TRUE(Check<Containers>(empty));
  Containers back;
  ASSERT_TRUE(Read(empty, &back));
  EXPECT_EQ(back.maybe_names, std::nullopt);
  EXPECT_TRUE(back.maybe_named.is_null());
  EXPECT_TRUE(back.maybe_shape.is_null());
  EXPECT_TRUE(back.shape->is_radius());
  EXPECT_TRUE(back.Equals(sparse));
}

// Bytes of a written Containers record, changed before validation.
struct Refusal {
  // Label for SCOPED_TRACE, so a failure names its case.
  const char* what;
  // Edits the written payload in place; it runs after Write and before Check.
  std::function<void(internal::Containers_Data*)> change;
  wi::ValidationError code;
  // Looked up as a substring of the report, so a case can give just the part that matters to it.
  const char* text;
};

// Starts from a message that would validate and makes one edit per case, so the code reported can
// be tied to that edit.
TEST(WirramContainersTest, RefusedBytes) {
  const Refusal cases[] = {
      {"fixed array of 2 where 3 are declared",
       [](internal::Containers_Data* d) {
         // Rewrites the array header alone. The three floats take 12 bytes after the 8-byte
         // header, so num_bytes stays at 20, which still has room for two elements; the count of 2
         // is what gets refused.
         auto* a = d->triple.Get();
         const wi::ArrayHeader header{a->header().num_bytes, 2};
         memcpy(static_cast<void*>(a), &header, sizeof(header));
       },
       wi::VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER, "fixed-size array has wrong number of elements"},
      {"null record in an array of records",
       [](internal::Containers_Data* d) { d->points.Get()->at(0).offset = 0; },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in array expecting valid pointers"},
      {"null union in an array of unions",
       [](internal::Containers_Data* d) { d->shapes.Get()->at(0).size = 0; },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in array expecting valid unions"},
      {"unknown tag", [](internal::Containers_Data* d) { d->shape.tag = 10; },
       wi::VALIDATION_ERROR_UNKNOWN_UNION_TAG, "unknown tag in Shape"},
      {"null union field", [](internal::Containers_Data* d) { d->shape.size = 0; },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 20"},
      {"null pointer member of a union",
       [](internal::Containers_Data* d) {
         // shapes[1] is the label made in MakeContainers. A zero offset is the null form of a
         // pointer, and the union's string member may not be null.
         d->shapes.Get()->at(1).data.f_label.offset = 0;
       },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 4"},
      {"out-of-line union of the wrong size",
       [](internal::Containers_Data* d) {
         // shapes[2] holds its inner union out of line, behind a pointer. Size 0 is the null form
         // used by the cases above; 8 is non-null and not the size the validator expects.
         d->shapes.Get()->at(2).data.f_inner.Get()->size = 8;
       },
       wi::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER, ""},
      {"unknown value of a closed enum element",
       [](internal::Containers_Data* d) { d->colors.Get()->at(1) = 3; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"map with fewer values than keys",
       [](internal::Containers_Data* d) {
         // Follows the outer map to the inner map under key 2, which has two bool values. Two
         // bools and one bool both need 1 byte, so num_bytes stays right and the array is sound by
         // itself. It is refused when its count of 1 is compared with the two keys.
         auto* values = d->map_of_maps.Get()->values.Get()->at(0).Get()->values.Get();
         const wi::ArrayHeader header{values->header().num_bytes, 1};
         memcpy(static_cast<void*>(values), &header, sizeof(header));
       },
       wi::VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP, ""},
      {"null key array", [](internal::Containers_Data* d) { d->by_name.Get()->keys.offset = 0; },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 0"},
      {"null required record field", [](internal::Containers_Data* d) { d->named.offset = 0; },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 18"},
      {"record pointer into an array's bytes",
       [](internal::Containers_Data* d) {
         // Points back at an already claimed object.
         d->maybe_named.Set(d->named.Get());
       },
       wi::VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE, ""},
  };
  // Writes a new message for each case, since the edits are destructive and would otherwise add
  // up.
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    Containers value = MakeContainers();
    wirra::Message message = Write(value);
    c.change(Mutable<internal::Containers_Data>(message));
    // Must exist before Check runs, so that it catches the report made there.
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(Check<Containers>(message));
    EXPECT_EQ(capture.last_code(), c.code);
    EXPECT_NE(capture.last_text().find(c.text), std::string::npos) << capture.last_text();
  }
}

// The counterpart of RefusedBytes: edits of the same sort to types that allow them. Validation
// lets them through and reading maps the unknown values to defaults.
TEST(WirramContainersTest, OpenEnumsAndUnionsReadUnknownValuesAsDefaults) {
  Containers value = MakeContainers();
  wirra::Message message = Write(value);
  auto* data = Mutable<internal::Containers_Data>(message);
  // levels is an open enum, so 99 passes and reads as kUnknown, while the out-of-range element of
  // colors in RefusedBytes is refused.
  data->levels.Get()->at(0) = 99;
  // The union was written as text. With a tag the reader doesn't know, the stored data is ignored
  // and the fallback member comes back with 0. Shape, which is not open, refuses its unknown tag.
  data->loose.tag = 5;
  // Turns "x" into a null element. Its bytes stay in the payload with no pointer to them, and
  // validation accepts that.
  data->names_with_gaps.Get()->at(0).offset = 0;
  ASSERT_TRUE(Check<Containers>(message));
  Containers read;
  ASSERT_TRUE(Read(message, &read));
  EXPECT_EQ(read.levels[0], Level::kUnknown);
  ASSERT_TRUE(read.loose->is_fallback());
  EXPECT_EQ(read.loose->get_fallback(), 0);
  EXPECT_EQ(read.names_with_gaps[0], std::nullopt);
}

// Pins both sides of the recursion limit: 200 links below the top record pass and 201 are refused.
// Writing has no such limit here; the refusal comes from Check.
TEST(WirramContainersTest, NestingDepthCountsRecordPointers) {
  for (int depth : {200, 201}) {
    SCOPED_TRACE(depth);
    Node top;
    // Points at the end of the chain without owning it. Each node is owned by the next field of
    // the one before, and top owns the whole chain.
    Node* last = &top;
    for (int i = 0; i < depth; ++i) {
      last->next = Node::New();
      last->next->value = i;
      last = last->next.get();
    }
    // Every node's (empty) child array tests the limit without raising it.
    wirra::Message message = Write(top);
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_EQ(Check<Node>(message), depth == 200);
    if (depth == 201) {
      EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_MAX_RECURSION_DEPTH);
    }
  }
}

// Follows handles from the record into the message's table and out again, including an empty one
// inside an array and ones held in a map and a union.
TEST(WirramContainersTest, HandlesMoveThroughTheMessage) {
  wirra::MessagePipe pipe;
  // Remembers the raw value before the move, because pipe.handle0 is empty afterwards. It later
  // shows that the very same handle sits in the table and comes back from Read.
  const wirra::Handle pipe_end = pipe.handle0.get();
  Handles value;
  value.plain = std::move(pipe.handle0);
  value.buffer = wirra::WrapPlatformSharedMemoryRegion(
      base::subtle::PlatformSharedMemoryRegion::CreateUnsafe(64));
  value.fd = wirra::PlatformHandle(
      base::subtle::PlatformSharedMemoryRegion::CreateUnsafe(64).PassPlatformHandle());
  // Stops here if no platform handle was obtained, so that later failures aren't blamed on the
  // bindings.
  ASSERT_TRUE(value.fd.is_valid());
  // An empty handle as fds[0]. It is written as invalid and takes no slot in the table, so the
  // message carries six handles, not seven, yet fds still reads back with two elements.
  value.fds.emplace_back();
  value.fds.emplace_back(
      base::subtle::PlatformSharedMemoryRegion::CreateUnsafe(8).PassPlatformHandle());
  value.by_name["p"] = std::move(pipe.handle1);
  value.attachment = Attachment::NewFd(wirra::PlatformHandle(
      base::subtle::PlatformSharedMemoryRegion::CreateUnsafe(8).PassPlatformHandle()));

  wirra::Message message = Write(value);
  // Writing moved the handles away. The message owns them until Read takes them out.
  EXPECT_FALSE(value.plain.is_valid());
  EXPECT_FALSE(value.fd.is_valid());
  // Claimed in field order: plain, buffer, fd, fds[1], by_name, attachment.
  ASSERT_EQ(message.handles().size(), 6u);
  EXPECT_EQ(message.handles()[0].get(), pipe_end);
  ASSERT_TRUE(Check<Handles>(message));

  Handles read;
  ASSERT_TRUE(Read(message, &read));
  EXPECT_EQ(read.plain.get(), pipe_end);
  // The field was left unset above and comes back invalid, without failing validation.
  EXPECT_FALSE(read.pipe.is_valid());
  EXPECT_EQ(wirra::GetHandleKind(read.buffer.get()), wirra::HandleKind::kSharedMemoryRegion);
  EXPECT_TRUE(read.fd.is_valid());
  ASSERT_EQ(read.fds.size(), 2u);
  EXPECT_FALSE(read.fds[0].is_valid());
  EXPECT_TRUE(read.fds[1].is_valid());
  EXPECT_EQ(wirra::GetHandleKind(read.by_name["p"].get()), wirra::HandleKind::kMessagePipe);
  EXPECT_TRUE(read.attachment->get_fd().is_valid());
}

// Separates what the validator can see of a handle (present, in range, in ascending order) from
// its kind, which is checked on reading.
TEST(WirramContainersTest, HandleClaimsAndKinds) {
  // Both ends of one pipe, so the table has two entries: plain is written as index 0 and pipe as
  // index 1. The cases below rewrite those indexes. It is called again for each message because
  // Write empties the record.
  auto make = [] {
    Handles value;
    wirra::MessagePipe pipe;
    value.plain = std::move(pipe.handle0);
    value.pipe = std::move(pipe.handle1);
    return value;
  };
  {
    // A required handle that is absent: code 6 naming the field.
    Handles value = make();
    wirra::Message message = Write(value);
    // The table still holds both handles; what is refused is the field saying it has none.
    Mutable<internal::Handles_Data>(message)->plain.value = wi::kEncodedInvalidHandleValue;
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(Check<Handles>(message));
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE);
    EXPECT_NE(capture.last_text().find("invalid handle or interface ID in field 1"),
              std::string::npos);
  }
  {
    // Indexes out of order, or outside the table: code 5.
    for (uint32_t plain : {1u, 2u}) {
      // With plain at 1, pipe becomes 0: both are within the table, but the second claim goes
      // backwards. With plain at 2 the index lies past the two entries, whose highest index is 1.
      Handles value = make();
      wirra::Message message = Write(value);
      auto* data = Mutable<internal::Handles_Data>(message);
      data->plain.value = plain;
      data->pipe.value = plain == 1 ? 0 : 1;
      wirra::test::ScopedValidationReportCapture capture;
      EXPECT_FALSE(Check<Handles>(message));
      EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_ILLEGAL_HANDLE);
    }
  }
  {
    // A message pipe where a platform handle is declared is refused on
    // reading (the kind is checked).
    Handles value = make();
    wirra::Message message = Write(value);
    auto* data = Mutable<internal::Handles_Data>(message);
    // Hands index 1 to fd and then marks pipe as absent, which it may be. Leaving both fields on
    // index 1 would claim one handle twice and fail in Check, before the kind is looked at.
    data->fd.value = data->pipe.value;
    data->pipe.value = wi::kEncodedInvalidHandleValue;
    ASSERT_TRUE(Check<Handles>(message));
    Handles read;
    EXPECT_FALSE(Read(message, &read));
  }
}

TEST(WirramContainersTest, CloneEqualsHashAndTrace) {
  Containers original = MakeContainers();
  ContainersPtr copy = original.Clone();
  EXPECT_TRUE(copy->Equals(original));
  // Changes a string three levels down in the copy. That the original still says "deep" shows that
  // Clone copies nested unions and records instead of sharing them.
  copy->shapes[2]->get_inner()->get_named()->name = "changed";
  EXPECT_FALSE(copy->Equals(original));
  EXPECT_EQ(original.shapes[2]->get_inner()->get_named()->name, "deep");
  copy = original.Clone();
  copy->named->where.reset();
  EXPECT_FALSE(copy->Equals(original));
  copy = original.Clone();
  // Bit 8, alone in the second byte of the wire form; equality must reach the last element.
  copy->bits.back() = false;
  EXPECT_NE(*copy, original);

  // Plain records are held by value and copy.
  static_assert(std::is_same_v<PointPtr, wirra::InlinedStructPtr<Point>>);
  static_assert(std::is_copy_constructible_v<Point> && std::is_copy_constructible_v<Named>);
  // Node and Shape can't be copied implicitly. Containers.Clone() above still duplicates its
  // shapes.
  static_assert(!std::is_copy_constructible_v<Node>);
  static_assert(!std::is_copy_constructible_v<Shape>);
  // A field of an imported, typemapped type is declared as the hand-written class, not as a
  // generated one.
  static_assert(std::is_same_v<decltype(ImportedMapped::range), ::wirram_test::Range>);

  // Hash folds the fields in declaration order.
  PlaybackFlags flags;
  // All flags false with seed 0 folds to 0.
  EXPECT_EQ(flags.Hash(0), 0u);
  flags.has_audio = true;
  // A fixed number, so reordering the fields or altering the folding shows up here. It exceeds 32
  // bits and therefore needs a wider hash type.
  EXPECT_EQ(flags.Hash(0), 70072341296u);
  Stats stats;
  stats.frames_processed = 1;
  EXPECT_EQ(stats.Hash(0), 4113u);
  // -0.0f equals 0.0f although their bits differ. Equal records must hash alike, so the result
  // stays at 4113.
  stats.p99_processing_time_ms = -0.0f;
  EXPECT_EQ(stats.Hash(0), 4113u);

  std::string json;
  NamedPtr named = MakeNamed("n");
  // A null record must appear as null in the trace and not be left out.
  named->where.reset();
  named->WriteIntoTrace(strandel::TracedValue::CreateForJson(&json));
  EXPECT_EQ(json,
            R"({"name":"n","where":null,"anchor":{"x":0,"y":7,"visible":true,)"
            R"("color":"kGreen","weight":0}})");
  // Empties the string so that the searches below see just the second record.
  json.clear();
  original.WriteIntoTrace(strandel::TracedValue::CreateForJson(&json));
  EXPECT_NE(json.find(R"("bytes":[1,2,250],"bits":[true,false,true,true,false,false,false,false,true])"),
            std::string::npos)
      << json;
  // Unions are traced as a fixed placeholder; their members are not written out.
  EXPECT_NE(json.find(R"("shape":"<value>")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("by_name":{"p":{"x":9)"), std::string::npos) << json;
}

}  // namespace
}  // namespace wirram_test::containers

namespace wirram_test::mapped {
namespace {

namespace wi = ::wirra::internal;

// Fills the typemapped fields with hand-written types. Range holds two bounds while the wire holds
// start and length, so {2, 5} becomes 2 and 3. maybe_range is {0, 0}, a present value that must
// not be confused with null, and blob_required is an empty but non-null object. maybe_either stays
// unset.
Uses MakeUses() {
  Uses u;
  u.range = ::wirram_test::Range{2, 5};
  u.maybe_range = ::wirram_test::Range{0, 0};
  u.blob = base::MakeRefCounted<RefBlob>(std::vector<uint8_t>{7, 8});
  u.blob_required = base::MakeRefCounted<RefBlob>();
  u.ticket = ::wirram_test::Ticket(42);
  u.mode = Switch::kEnabled;
  u.ranges = {::wirram_test::Range{1, 1}, ::wirram_test::Range{-3, 4}};
  u.modes["a"] = Switch::kDisabled;
  u.either = std::string("text");
  u.format = PixelFormat::kNV12;
  return u;
}

// Checks the wire form first and the values read back second, so that two traits errors that
// cancel out would still be noticed.
TEST(WirramTypemapTest, HandWrittenTypesRoundTrip) {
  Uses original = MakeUses();
  wirra::Message message = wirram_test::containers::Write(original);
  ASSERT_TRUE(wirram_test::containers::Check<Uses>(message));
  // The wire form is the IDL's: start and length, the wire enum, the tag.
  const auto* data = reinterpret_cast<const internal::Uses_Data*>(message.payload());
  EXPECT_EQ(data->range.Get()->start, 2);
  // 5 - 2: the traits turn the second bound into a length.
  EXPECT_EQ(data->range.Get()->length, 3);
  // The hand-written Switch::kEnabled travels as the wire enum's kOn.
  EXPECT_EQ(data->mode, static_cast<int32_t>(Mode::kOn));
  EXPECT_EQ(data->either.tag, static_cast<uint32_t>(Either_Tag::kText));
  EXPECT_EQ(data->format, 2);  // the pickled int
  EXPECT_TRUE(data->maybe_either.is_null());

  Uses read;
  ASSERT_TRUE(wirram_test::containers::Read(message, &read));
  EXPECT_EQ(read.range, (::wirram_test::Range{2, 5}));
  EXPECT_EQ(read.maybe_range, (::wirram_test::Range{0, 0}));
  ASSERT_TRUE(read.blob);
  EXPECT_EQ(read.blob->bytes, (std::vector<uint8_t>{7, 8}));
  EXPECT_EQ(read.ticket.id(), 42u);
  EXPECT_EQ(read.mode, Switch::kEnabled);
  EXPECT_EQ(read.ranges, original.ranges);
  EXPECT_EQ(read.modes, original.modes);
  EXPECT_EQ(read.either, original.either);
  EXPECT_EQ(read.maybe_either, std::nullopt);
  EXPECT_EQ(read.format, PixelFormat::kNV12);

  // A null ref-counted value is the null form of a nullable field.
  Uses sparse = MakeUses();
  sparse.blob = nullptr;
  sparse.maybe_range.reset();
  wirra::Message second = wirram_test::containers::Write(sparse);
  ASSERT_TRUE(wirram_test::containers::Check<Uses>(second));
  Uses back;
  // Filled beforehand so that the check below proves that Read overwrites an old value with null
  // instead of leaving it.
  back.blob = base::MakeRefCounted<RefBlob>();
  ASSERT_TRUE(wirram_test::containers::Read(second, &back));
  EXPECT_FALSE(back.blob);
  EXPECT_EQ(back.maybe_range, std::nullopt);
}

// Shows which stage refuses what: values that are well formed on the wire pass Check and fail in
// Read when the traits turn them down, while a null in a required field already fails in Check.
TEST(WirramTypemapTest, TraitsRefuseValuesAndNullsAreChecked) {
  {
    // A negative length refused by the range traits, also inside an array.
    Uses value = MakeUses();
    wirra::Message message = wirram_test::containers::Write(value);
    auto* data = reinterpret_cast<internal::Uses_Data*>(message.mutable_payload());
    // The second range is {-3, 4}, written with length 7. A length of -1 is an ordinary integer to
    // the validator, and one refused element fails the whole read.
    data->ranges.Get()->at(1).Get()->length = -1;
    ASSERT_TRUE(wirram_test::containers::Check<Uses>(message));
    Uses read;
    EXPECT_FALSE(wirram_test::containers::Read(message, &read));
  }
  {
    // A wire value the hand-written enum has no counterpart for.
    Uses value = MakeUses();
    wirra::Message message = wirram_test::containers::Write(value);
    // kAuto is a declared wire value, so Check accepts it.
    reinterpret_cast<internal::Uses_Data*>(message.mutable_payload())->mode =
        static_cast<int32_t>(Mode::kAuto);
    ASSERT_TRUE(wirram_test::containers::Check<Uses>(message));
    Uses read;
    EXPECT_FALSE(wirram_test::containers::Read(message, &read));
  }
  {
    // A [Native] enum value its traits refuse passes validation, not reading.
    Uses value = MakeUses();
    wirra::Message message = wirram_test::containers::Write(value);
    reinterpret_cast<internal::Uses_Data*>(message.mutable_payload())->format = 4;
    ASSERT_TRUE(wirram_test::containers::Check<Uses>(message));
    Uses read;
    EXPECT_FALSE(wirram_test::containers::Read(message, &read));
  }
  {
    // A null ref-counted value in a required field is written as null and
    // refused by the receiver.
    Uses value = MakeUses();
    // Write does not report the null; the failure appears at the receiving side.
    value.blob_required = nullptr;
    wirra::Message message = wirram_test::containers::Write(value);
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(wirram_test::containers::Check<Uses>(message));
    EXPECT_NE(capture.last_text().find("null in field 4"), std::string::npos);
  }
}

// Both maps are filled in descending key order on purpose, so that the keys found on the wire show
// the map's order and not that of insertion.
InContainers MakeInContainers() {
  InContainers value;
  value.formats = {PixelFormat::kARGB, PixelFormat::kUnknown, PixelFormat::kI420};
  value.names[PixelFormat::kNV12] = "nv12";
  value.names[PixelFormat::kI420] = "i420";
  value.choice = FormatOrName::NewFormat(PixelFormat::kARGB);
  value.by_range[::wirram_test::Range{4, 6}] = 2;
  value.by_range[::wirram_test::Range{1, 3}] = 1;
  return value;
}

// Covers native enums and mapped types as array elements, map keys and union members, first intact
// and then with values that their traits refuse.
TEST(WirramTypemapTest, NativeEnumsAndMappedKeysInContainersAndUnions) {
  InContainers original = MakeInContainers();
  wirra::Message message = wirram_test::containers::Write(original);
  ASSERT_TRUE(wirram_test::containers::Check<InContainers>(message));
  // Elements, keys and the union slot hold the pickled ints; keys in the
  // map's order.
  const auto* data = reinterpret_cast<const internal::InContainers_Data*>(message.payload());
  const auto* formats = data->formats.Get();
  ASSERT_EQ(formats->size(), 3u);
  EXPECT_EQ(formats->at(0), 3);
  EXPECT_EQ(formats->at(2), 1);
  // kI420 is 1 and kNV12 is 2, so kI420 comes first although it was inserted second.
  EXPECT_EQ(data->names.Get()->keys.Get()->at(0), 1);
  EXPECT_EQ(data->names.Get()->keys.Get()->at(1), 2);
  EXPECT_EQ(data->choice.data.f_format, 3);
  // The range {1, 3} sorts before {4, 6}, again against the order of insertion.
  EXPECT_EQ(data->by_range.Get()->keys.Get()->at(0).Get()->start, 1);

  InContainers read;
  ASSERT_TRUE(wirram_test::containers::Read(message, &read));
  EXPECT_EQ(read.formats, original.formats);
  EXPECT_EQ(read.names, original.names);
  ASSERT_TRUE(read.choice->is_format());
  EXPECT_EQ(read.choice->get_format(), PixelFormat::kARGB);
  EXPECT_EQ(read.by_range, original.by_range);

  // A value the traits refuse passes validation wherever it stands and
  // fails the read.
  const struct {
    const char* name;
    std::function<void(internal::InContainers_Data*)> mutate;
  } kRefused[] = {
      {"element", [](internal::InContainers_Data* d) { d->formats.Get()->at(1) = 4; }},
      {"key", [](internal::InContainers_Data* d) { d->names.Get()->keys.Get()->at(0) = -1; }},
      {"union member", [](internal::InContainers_Data* d) { d->choice.data.f_format = 9; }},
      {"mapped key", [](internal::InContainers_Data* d) {
         // The second key is {4, 6}, written with length 2. The refusal has to reach the map's
         // reader through a key, not a value.
         d->by_range.Get()->keys.Get()->at(1).Get()->length = -1;
       }},
  };
  // A new message per case keeps the edits apart. Check must pass for each, which shows that Read
  // is what refuses it.
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.name);
    InContainers value = MakeInContainers();
    wirra::Message bad = wirram_test::containers::Write(value);
    c.mutate(reinterpret_cast<internal::InContainers_Data*>(bad.mutable_payload()));
    ASSERT_TRUE(wirram_test::containers::Check<InContainers>(bad));
    InContainers out;
    EXPECT_FALSE(wirram_test::containers::Read(bad, &out));
  }
}

}  // namespace
}  // namespace wirram_test::mapped
