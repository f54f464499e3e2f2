// Generated records and interfaces with [Native] struct fields: the value's
// legacy pickle and its attached handles on the wire, read back through the
// parameter traits, and refused when the traits refuse the bytes.

#include <stdint.h>
#include <string.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/memory/shared_memory_mapping.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "tools/wirram_bindings/tests/cpp/native.wirram.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/native_struct_serialization.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace wirram_test::native {
namespace {

namespace wi = ::wirra::internal;
using NativeStructData = ::wirra::native::internal::NativeStruct_Data;

// Serializes value as the root record of a new message, so the record starts at the first payload
// byte, where Check, Read and Record look for it.
template <typename T>
wirra::Message Write(T& value) {
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::MessageFragment<typename T::Data_> fragment(message);
  wi::Serializer<typename T::DataView, T>::Serialize(value, fragment);
  return message;
}

// Runs the generated validation alone. It is given the size of the handle table to hold handle
// indexes against, but it does not call the parameter traits, which is why some damaged messages
// pass here and fail in Read.
template <typename T = Carrier>
bool Check(const wirra::Message& message) {
  wi::ValidationContext context(message.payload(), message.payload_num_bytes(),
                                message.handles().size(), 0, &message, "wirram_test.native");
  return T::Data_::Validate(message.payload(), &context);
}

// Takes the message as mutable because reading moves handles out of its table.
template <typename T>
bool Read(wirra::Message& message, T* out) {
  const auto* data = reinterpret_cast<const typename T::Data_*>(message.payload());
  return wi::Serializer<typename T::DataView, T>::Deserialize(data, out, &message);
}

// Gives a writable view of the root record, through which the tests inspect and damage bytes in
// place.
template <typename T = Carrier>
typename T::Data_* Record(wirra::Message& message) {
  return reinterpret_cast<typename T::Data_*>(message.mutable_payload());
}

std::vector<uint8_t> Bytes(const wirra::Message& message) {
  return std::vector<uint8_t>(message.payload(), message.payload() + message.payload_num_bytes());
}

// The pickled ints of a native struct's byte array.
std::vector<int32_t> Ints(const NativeStructData* data) {
  const auto* bytes = data->data.Get();
  // The division rounds down, so trailing bytes that do not fill an int are left out.
  std::vector<int32_t> ints(bytes->size() / sizeof(int32_t));
  memcpy(ints.data(), bytes->storage(), ints.size() * sizeof(int32_t));
  return ints;
}

// The text must fit in the 64 bytes. No length or terminator is stored, so the reader has to know
// the size. The mapping ends with the function, while the region keeps the contents.
base::UnsafeSharedMemoryRegion RegionHolding(const std::string& text) {
  base::UnsafeSharedMemoryRegion region = base::UnsafeSharedMemoryRegion::Create(64);
  base::WritableSharedMemoryMapping mapping = region.Map();
  memcpy(mapping.memory(), text.data(), text.size());
  return region;
}

// Maps the region afresh, so the result shows what the shared memory holds and not what a caller
// remembers.
std::string Text(const base::UnsafeSharedMemoryRegion& region, size_t size) {
  base::WritableSharedMemoryMapping mapping = region.MapAt(0, size);
  return std::string(static_cast<const char*>(mapping.memory()), size);
}

// Leaves the buffer unset, so the written message has no handles unless a test adds a buffer.
Carrier MakeCarrier() {
  Carrier carrier;
  carrier.point = LegacyPoint{3, 4};
  carrier.maybe_point = LegacyPoint{5, 6};
  carrier.tag = 7;
  return carrier;
}

// Covers the wire form of a value without attachments, and that reading it changes nothing in the
// message.
TEST(WirramNativeStructTest, PickleIsTheByteArrayAndReadsBackInPlace) {
  Carrier carrier = MakeCarrier();
  wirra::Message message = Write(carrier);
  ASSERT_TRUE(Check(message));

  const NativeStructData* point = Record(message)->point.Get();
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->header_.num_bytes, NativeStructData::kSize);
  EXPECT_EQ(point->data.Get()->size(), 8u);  // the two ints, no pickle header
  EXPECT_EQ(Ints(point), (std::vector<int32_t>{3, 4}));
  // With no attachment the handle list is a null pointer, not an empty array.
  EXPECT_TRUE(point->handles.is_null());
  EXPECT_TRUE(Record(message)->buffer.is_null());

  // Taken before the read, which borrows the array headers inside the payload; the comparison
  // below shows that they were put back.
  const std::vector<uint8_t> before = Bytes(message);
  Carrier read;
  ASSERT_TRUE(Read(message, &read));
  EXPECT_EQ(read.point, (LegacyPoint{3, 4}));
  EXPECT_EQ(read.maybe_point, (LegacyPoint{5, 6}));
  EXPECT_FALSE(read.buffer.has_value());
  EXPECT_EQ(read.tag, 7);
  // The array headers lent to the reader are whole again.
  EXPECT_EQ(Bytes(message), before);
  Carrier again;
  // A second read can succeed because the first had no handles to use up.
  ASSERT_TRUE(Read(message, &again));
  EXPECT_EQ(again.point, read.point);
}

// Validation checks structure and knows nothing of what the traits accept. Each case therefore
// keeps the structure sound, passes Check, and must be stopped by the read.
TEST(WirramNativeStructTest, RefusedBytesPassValidationAndFailTheRead) {
  struct Case {
    const char* name;
    std::function<void(wirra::Message&)> damage;
  };
  const Case cases[] = {
      {"value the traits refuse",
       [](wirra::Message& m) {
         int32_t negative = -1;
         // Byte 4 is where y starts, so the point (3, 4) becomes (3, -1).
         memcpy(Record(m)->point.Get()->data.Get()->storage() + 4, &negative, 4);
       }},
      {"payload cut short",
       [](wirra::Message& m) {
         auto* bytes = Record(m)->point.Get()->data.Get();
         // Twelve bytes are the 8-byte header and four bytes of data: x can be read, and y runs
         // off the end.
         const wi::ArrayHeader shorter{12, 4};
         memcpy(static_cast<void*>(bytes), &shorter, sizeof(shorter));
       }},
      {"empty payload",
       [](wirra::Message& m) {
         auto* bytes = Record(m)->maybe_point.Get()->data.Get();
         // A header with no elements. The pointer to the optional field is still set, so this must
         // count as a broken value and not as an absent one.
         const wi::ArrayHeader empty{8, 0};
         memcpy(static_cast<void*>(bytes), &empty, sizeof(empty));
       }},
  };
  for (const Case& c : cases) {
    Carrier carrier = MakeCarrier();
    wirra::Message message = Write(carrier);
    c.damage(message);
    EXPECT_TRUE(Check(message)) << c.name;
    // Taken after the damage, so that the comparison looks for changes made by the read alone.
    const std::vector<uint8_t> before = Bytes(message);
    Carrier read;
    EXPECT_FALSE(Read(message, &read)) << c.name;
    // The array header lent to the refused read is whole again.
    EXPECT_EQ(Bytes(message), before) << c.name;
  }

  // A null record fails the read; validation refuses it where required.
  wirra::Message message(0, 0, 0, 0, nullptr);
  LegacyPoint point;
  EXPECT_FALSE((wi::Serializer<wirra::native::NativeStructDataView, LegacyPoint>::Deserialize(
      nullptr, &point, &message)));
  Carrier carrier = MakeCarrier();
  message = Write(carrier);
  // An offset of 0 is how a null pointer is written.
  Record(message)->point.offset = 0;
  wirra::test::ScopedValidationReportCapture capture;
  EXPECT_FALSE(Check(message));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
}

// Follows a region from the writer's value through the message's handle table to the reader's
// value, then covers reads for which no handle is available.
TEST(WirramNativeStructTest, AttachmentsTravelInTheHandleTable) {
  Carrier carrier = MakeCarrier();
  carrier.buffer = LegacyBuffer{"frame", RegionHolding("pixels")};
  wirra::Message message = Write(carrier);
  ASSERT_TRUE(Check(message));
  ASSERT_EQ(message.handles().size(), 1u);
  // The writer's traits duplicated the region; the value keeps its own.
  EXPECT_TRUE(carrier.buffer->region.IsValid());
  const auto* handles = Record(message)->buffer.Get()->handles.Get();
  ASSERT_NE(handles, nullptr);
  ASSERT_EQ(handles->size(), 1u);
  // The list holds indexes into the message's handle table, not handles; 0 is the first entry.
  EXPECT_EQ(handles->at(0).value, 0u);

  Carrier read;
  ASSERT_TRUE(Read(message, &read));
  ASSERT_TRUE(read.buffer.has_value());
  EXPECT_EQ(read.buffer->label, "frame");
  ASSERT_TRUE(read.buffer->region.IsValid());
  EXPECT_EQ(Text(read.buffer->region, 6), "pixels");
  // Equal GUIDs show that both regions refer to the same shared memory and that the contents were
  // not copied.
  EXPECT_EQ(read.buffer->region.GetGUID(), carrier.buffer->region.GetGUID());
  // Reading moved the handle out and left an invalid entry in its slot.
  EXPECT_FALSE(message.handles()[0].is_valid());
  // The handle was taken: the attachments cannot be restored twice.
  Carrier again;
  EXPECT_FALSE(Read(message, &again));

  // A region that does not arrive (the list shorter than the pickle says).
  carrier.buffer = LegacyBuffer{"frame", RegionHolding("x")};
  // Written anew because the read above used up the handle of the earlier message.
  message = Write(carrier);
  auto* list = Record(message)->buffer.Get()->handles.Get();
  // Empties the list and leaves the pickle alone, so its flag still promises a region and the read
  // fails on the attachment.
  const wi::ArrayHeader none{8, 0};
  memcpy(static_cast<void*>(list), &none, sizeof(none));
  EXPECT_FALSE(Read(message, &again));
}

// Puts native structs in the places where a container or union reaches them, and checks that
// validation and the traits refuse bad ones there too.
TEST(WirramNativeStructTest, ElementsMapValuesAndUnionMembersAreNativeStructs) {
  auto record = [](wirra::Message& message) { return Record<Batch>(message); };
  // Builds a new batch for each use, because a region can be moved but not copied and every damage
  // case needs an intact value.
  auto make = [] {
    Batch batch;
    batch.points = {LegacyPoint{1, 2}, LegacyPoint{3, 4}};
    batch.buffers.push_back(std::nullopt);
    batch.buffers.push_back(LegacyBuffer{"frame", RegionHolding("pixels")});
    batch.by_name["a"] = LegacyPoint{5, 6};
    batch.choice = PointOrNumber::NewPoint(LegacyPoint{7, 8});
    return batch;
  };

  Batch batch = make();
  wirra::Message message = Write(batch);
  ASSERT_TRUE(Check<Batch>(message));
  EXPECT_EQ(Ints(record(message)->points.Get()->at(1).Get()), (std::vector<int32_t>{3, 4}));
  // An absent element keeps its place in the array as a null pointer, so the buffer after it stays
  // at index 1.
  EXPECT_TRUE(record(message)->buffers.Get()->at(0).is_null());
  // The union lies inside the record itself, and its member is a pointer to the native struct.
  EXPECT_EQ(Ints(record(message)->choice.data.f_point.Get()), (std::vector<int32_t>{7, 8}));
  ASSERT_EQ(message.handles().size(), 1u);  // the element's attachment

  Batch out;
  ASSERT_TRUE(Read(message, &out));
  EXPECT_EQ(out.points, batch.points);
  ASSERT_EQ(out.buffers.size(), 2u);
  EXPECT_FALSE(out.buffers[0].has_value());
  ASSERT_TRUE(out.buffers[1].has_value());
  EXPECT_EQ(Text(out.buffers[1]->region, 6), "pixels");
  EXPECT_EQ(out.by_name, batch.by_name);
  ASSERT_TRUE(out.choice->is_point());
  EXPECT_EQ(out.choice->get_point(), (LegacyPoint{7, 8}));

  // A value the traits refuse fails the read wherever it stands; a null
  // required element or member is refused by validation.
  const struct {
    const char* name;
    std::function<void(internal::Batch_Data*)> damage;
    // What Check must return. A true row is expected to fail later, in the read.
    bool valid;
  } kCases[] = {
      {"element", [](internal::Batch_Data* d) {
         int32_t negative = -1;
         // Overwrites x of the first point, so (1, 2) becomes (-1, 2).
         memcpy(d->points.Get()->at(0).Get()->data.Get()->storage(), &negative, 4);
       }, true},
      {"map value", [](internal::Batch_Data* d) {
         int32_t negative = -1;
         // A map travels as separate arrays of keys and values; this turns the one value from (5,
         // 6) into (-1, 6).
         memcpy(d->by_name.Get()->values.Get()->at(0).Get()->data.Get()->storage(), &negative, 4);
       }, true},
      {"union member", [](internal::Batch_Data* d) {
         int32_t negative = -1;
         // Skips x, so (7, 8) becomes (7, -1).
         memcpy(d->choice.data.f_point.Get()->data.Get()->storage() + 4, &negative, 4);
       }, true},
      {"null element", [](internal::Batch_Data* d) { d->points.Get()->at(1).offset = 0; }, false},
      {"null member", [](internal::Batch_Data* d) { d->choice.data.f_point.offset = 0; }, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Batch value = make();
    wirra::Message damaged = Write(value);
    c.damage(record(damaged));
    wirra::test::ScopedValidationReportCapture capture;
    ASSERT_EQ(Check<Batch>(damaged), c.valid);
    if (!c.valid) {
      EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
      // A record that failed validation must not be read, so these rows end here.
      continue;
    }
    Batch damaged_out;
    EXPECT_FALSE(Read(damaged, &damaged_out));
  }
}

// Keeps what each call delivered so that the tests can look at it after the message is gone.
class LegacyImpl : public Legacy {
 public:
  void Echo(const LegacyPoint& point, EchoCallback callback) override {
    ++calls;
    // Swaps the coordinates so that a reply can be told from the request: (1, 2) comes back as (2,
    // 1).
    std::move(callback).Run(LegacyPoint{point.y, point.x});
  }
  // The buffer comes by value because it owns its region, and is moved on into kept.
  void Keep(LegacyBuffer buffer, const std::optional<LegacyPoint>& where) override {
    ++calls;
    kept = std::move(buffer);
    kept_where = where;
  }
  void Collect(const std::vector<LegacyPoint>& points, PointOrNumberPtr choice) override {
    ++calls;
    collected = points;
    collected_choice = std::move(choice);
  }
  // Counts calls of all three methods, so 0 proves that a refused request reached none of them.
  int calls = 0;
  std::optional<LegacyBuffer> kept;
  std::optional<LegacyPoint> kept_where;
  std::vector<LegacyPoint> collected;
  PointOrNumberPtr collected_choice;
};

// Takes the place of a pipe: the proxy's messages are stored, where a test can alter them before
// dispatch.
class CapturingReceiver : public wirra::MessageReceiverWithResponder {
 public:
  bool Accept(wirra::Message* message) override {
    messages.push_back(std::move(*message));
    return true;
  }
  bool AcceptWithResponder(wirra::Message* message,
                           std::unique_ptr<wirra::MessageReceiver> responder) override {
    // The message is moved out of the caller's object. The responder is destroyed on return, so
    // the reply callback never gets an answer.
    messages.push_back(std::move(*message));
    return true;
  }
  std::vector<wirra::Message> messages;
};

// Sends values over a real pipe, with a reply, an attachment, an array and a union, and checks
// what the implementation received.
TEST(WirramNativeStructTest, InterfaceCarriesNativeValuesAndAttachments) {
  // Declared first so that it outlives the remote and the receiver, which depend on it to run
  // their tasks.
  base::test::TaskEnvironment task_environment{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  LegacyImpl impl;
  wirra::Remote<Legacy> remote;
  wirra::Receiver<Legacy> receiver(&impl, remote.BindNewPipeAndPassReceiver());

  // Optional, so that a reply that never came differs from one that holds a default point. The
  // callback keeps its address, so it must outlive the run below.
  std::optional<LegacyPoint> reply;
  remote->Echo(LegacyPoint{1, 2}, base::BindOnce([](std::optional<LegacyPoint>* out,
                                                    const LegacyPoint& p) { *out = p; },
                                                 &reply));
  remote->Keep(LegacyBuffer{"kept", RegionHolding("shared")}, std::nullopt);
  remote->Collect({LegacyPoint{1, 1}, LegacyPoint{2, 3}},
                  PointOrNumber::NewPoint(LegacyPoint{4, 5}));
  // Calls are queued, not run on the spot. This delivers the three requests and the reply, so the
  // checks must come after it.
  task_environment.RunUntilIdle();
  EXPECT_EQ(impl.collected, (std::vector<LegacyPoint>{{1, 1}, {2, 3}}));
  ASSERT_TRUE(impl.collected_choice && impl.collected_choice->is_point());
  EXPECT_EQ(impl.collected_choice->get_point(), (LegacyPoint{4, 5}));
  EXPECT_EQ(reply, (LegacyPoint{2, 1}));
  ASSERT_TRUE(impl.kept.has_value());
  EXPECT_EQ(impl.kept->label, "kept");
  EXPECT_EQ(Text(impl.kept->region, 6), "shared");
  EXPECT_FALSE(impl.kept_where.has_value());
}

// Damages a captured request and dispatches it by hand, to check that the stub refuses it, leaves
// the implementation alone and reports the failure once.
TEST(WirramNativeStructTest, RequestWithRefusedNativeValueIsReportedWith17) {
  base::test::TaskEnvironment task_environment{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  CapturingReceiver capture;
  LegacyProxy proxy(&capture);
  proxy.Echo(LegacyPoint{1, 2}, base::BindOnce([](const LegacyPoint&) {}));
  ASSERT_EQ(capture.messages.size(), 1u);
  // Refers into the vector, so no further message may be captured while it is in use.
  wirra::Message& request = capture.messages[0];
  // The params record holds the pointer at 8; its target's bytes say y = -1.
  auto* params = reinterpret_cast<internal::Legacy_Echo_Params_Data*>(request.mutable_payload());
  int32_t negative = -1;
  memcpy(params->point.Get()->data.Get()->storage() + 4, &negative, 4);

  LegacyImpl impl;
  wirra::test::ScopedValidationReportCapture reports;
  // No responder is needed because the request is refused before Echo could run.
  EXPECT_FALSE(LegacyStubDispatch::AcceptWithResponder(&impl, &request, nullptr));
  EXPECT_EQ(impl.calls, 0);
  ASSERT_EQ(reports.reports().size(), 1u);
  const wi::ValidationReport report = reports.reports()[0];
  EXPECT_EQ(report.code, wi::VALIDATION_ERROR_DESERIALIZATION_FAILED);
  EXPECT_EQ(report.interface_name, "wirram_test.native.Legacy");
  EXPECT_EQ(report.method_ordinal, 0u);
  EXPECT_FALSE(report.is_response);
}

}  // namespace
}  // namespace wirram_test::native
