/*
 * Exercises the wirra message layer in one process, without a pipe. In most serialization tests a
 * Message is created empty, a MessageFragment reserves space inside it, and a Serializer writes a
 * C++ value through that fragment. The bytes are then validated from the start of the payload,
 * read in place through a data view, or deserialized back and compared with the input. The message
 * also carries what its bytes can't hold: handles, associated endpoints and the reason it was
 * refused for sending. The responder tests follow a request's header fields into its reply and
 * track who owns the reply receiver until it is destroyed.
 */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/containers/flat_map.h"
#include "base/memory/platform_shared_memory_region.h"
#include "wirra/public/cpp/bindings/array_data_view.h"
#include "wirra/public/cpp/bindings/lib/associated_endpoint_serialization.h"
#include "wirra/public/cpp/bindings/lib/handle_serialization.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/send_message.h"
#include "wirra/public/cpp/bindings/lib/serialization.h"
#include "wirra/public/cpp/bindings/lib/validation_util.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/system/platform_handle.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace wirra {
namespace {

using namespace ::wirra::internal;

// Validates a container written as the message's first payload object.
template <typename T>
bool ValidatePayloadContainer(const Message& message, const ContainerValidateParams* params) {
  // Handle and endpoint counts come from the message itself, so indices in the payload are judged
  // against what it really carries.
  ValidationContext context(message.payload(), message.payload_num_bytes(),
                            message.handles().size(), message.associated_endpoint_ids().size());
  // Validation begins at the payload's first byte, so the container under test has to be the first
  // fragment allocated in its message.
  return T::Validate(message.payload(), &context, params);
}

// Callers hold offsets rather than pointers, because growth may move the storage. A pointer from
// Get is good until the next Allocate.
TEST(WirraBufferTest, AllocationsAreAlignedZeroedAndAddressedByOffset) {
  Buffer buffer;
  // A request for 3 bytes takes a whole 8-byte word. That moves the cursor to 8 and leaves room
  // for the 4-byte value written below.
  const size_t first = buffer.Allocate(3);
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(buffer.cursor(), 8u);
  *buffer.Get<uint32_t>(first) = 0xabcdef01;
  // Each 13-byte request takes 16 bytes, so the last one starts at 8 + 999 * 16 = 15992 and the
  // buffer has to grow on the way.
  size_t last = 0;
  for (int i = 0; i < 1000; ++i) {
    last = buffer.Allocate(13);
    EXPECT_EQ(last % 8, 0u);
  }
  // The data moved while growing; the offset still finds the value.
  EXPECT_EQ(*buffer.Get<uint32_t>(first), 0xabcdef01u);
  // Checks 16 bytes, not 13: the padding up to the next word must be zero as well, since it
  // becomes part of the message.
  for (size_t i = 0; i < 16; ++i)
    EXPECT_EQ(buffer.Get<uint8_t>(last)[i], 0) << i;
  // Offsets that are multiples of 8 give aligned objects only if the base address is aligned too.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.data()) % 8, 0u);
}


// The storage's spare room is not kept zero: each allocation must come
// zeroed however its size falls, and zeroing must not reach back into an
// earlier allocation. Freed dirty blocks of the sizes the buffer asks for
// make its room dirty where the allocator hands them back.
TEST(WirraBufferTest, AllocationsComeZeroedFromDirtyRoom) {
  for (size_t bytes : {512, 1024, 2048, 4096}) {
    void* block = malloc(bytes);
    memset(block, 0xAB, bytes);
    free(block);
  }
  Buffer buffer;
  std::vector<std::pair<size_t, size_t>> allocations;
  // Sizes below, at and just above a word boundary, on both sides of 64, and one large one.
  // Rounded up they add up to 1096 bytes a round, or 21920 over the 20 rounds, so the storage is
  // outgrown several times.
  const size_t sizes[] = {1, 8, 13, 24, 56, 63, 64, 65, 72, 200, 7, 500};
  for (int round = 0; round < 20; ++round) {
    for (size_t size : sizes) {
      const size_t offset = buffer.Allocate(size);
      // The same rounding the buffer applies: 13 gives 20 with the low three bits cleared, which
      // is 16, while 8 gives 15 and stays 8.
      const size_t rounded = (size + 7) & ~size_t{7};
      for (size_t i = 0; i < rounded; ++i)
        ASSERT_EQ(buffer.Get<uint8_t>(offset)[i], 0) << size << " at " << i;
      // The padding is filled too. Any later zeroing that starts too early would then leave a
      // visible hole in this allocation.
      memset(buffer.Get<uint8_t>(offset), 0xFF, rounded);
      allocations.emplace_back(offset, rounded);
    }
  }
  // Runs after the last allocation, so it covers the copying done at each growth as well as the
  // zeroing done by later neighbours.
  for (const auto& [offset, size] : allocations) {
    for (size_t i = 0; i < size; ++i)
      ASSERT_EQ(buffer.Get<uint8_t>(offset)[i], 0xFF) << offset << " at " << i;
  }

  // Received bytes that end off a word boundary: the rest of that word
  // reads as zero, and the next allocation starts after it.
  const uint8_t received[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  // Building from received bytes keeps their exact length: the cursor is 13, not 16, so the size
  // reported is the size that arrived.
  Buffer copy(received, sizeof(received));
  EXPECT_EQ(copy.cursor(), 13u);
  EXPECT_EQ(memcmp(copy.data(), received, sizeof(received)), 0);
  for (size_t i = 13; i < 16; ++i)
    EXPECT_EQ(copy.Get<uint8_t>(0)[i], 0) << i;
  // The cursor goes from 13 up to 16 before space is handed out. The 4 bytes asked for then take
  // the word from 16 to 24, which is the cursor the moved buffer reports below.
  EXPECT_EQ(copy.Allocate(4), 16u);
  EXPECT_EQ(*copy.Get<uint32_t>(16), 0u);
  // Moving hands the storage over.
  Buffer moved(std::move(copy));
  EXPECT_EQ(moved.cursor(), 24u);
  EXPECT_EQ(memcmp(moved.data(), received, sizeof(received)), 0);
  // The source of a move must read as empty, not keep a cursor for storage it no longer has.
  EXPECT_EQ(copy.cursor(), 0u);
}
TEST(WirraMessageTest, HeaderFields) {
  // With no payload the message is just its 32-byte header, the last 8 bytes of which hold the
  // request id.
  Message request(0x1234, kMessageExpectsResponse | kMessageIsSync, 0, 0, nullptr);
  EXPECT_FALSE(request.IsNull());
  EXPECT_TRUE(Message().IsNull());
  EXPECT_EQ(request.data_num_bytes(), 32u);
  EXPECT_EQ(request.header_version(), 1u);
  request.set_request_id(0x1122334455667788);
  request.set_trace_id(99);

  // A reply copies name, request id and the header word at 20.
  Message reply(request.name(), kMessageIsResponse | (request.flags() & kMessageIsSync), 0, 0,
                nullptr);
  reply.set_request_id(request.request_id());
  reply.set_trace_id(request.trace_id());
  uint32_t name, flags, trace;
  uint64_t request_id;
  // Reads the raw bytes instead of the accessors, which pins the wire offsets: name at 12, flags
  // at 16, trace id at 20, request id at 24.
  memcpy(&name, reply.data() + 12, 4);
  memcpy(&flags, reply.data() + 16, 4);
  memcpy(&trace, reply.data() + 20, 4);
  memcpy(&request_id, reply.data() + 24, 8);
  EXPECT_EQ(name, 0x1234u);
  // Response (2) plus sync (4). The request's expects-response bit is masked out and must not
  // reach the reply.
  EXPECT_EQ(flags, 6u);
  EXPECT_EQ(trace, 99u);
  EXPECT_EQ(request_id, 0x1122334455667788u);
  EXPECT_EQ(reply.payload(), reply.data() + 32);

  // A received header claiming more than there is leaves an empty payload.
  const uint8_t bytes[24] = {200, 0, 0, 0, 1};
  // The first word claims a 200-byte header, yet 24 bytes are present. The request id would start
  // at offset 24, past the end, so it has to read as 0 and not as memory beyond the data.
  Message received = Message::CreateFromReceivedData(bytes, {}, {});
  EXPECT_EQ(received.payload_num_bytes(), 0u);
  EXPECT_EQ(received.request_id(), 0u);
}

// Text that isn't UTF-8 travels byte for byte. It is counted for reporting and is not a validation
// error.
TEST(WirraSerializationTest, StringsKeepInvalidUtf8AndCountIt) {
  test::ScopedValidationReportCapture capture;
  for (const std::string& input : {std::string(), std::string("plain"), std::string("\xff\xfe", 2)}) {
    Message message(1, 0, 0, 0, nullptr);
    MessageFragment<String_Data> fragment(message);
    Serializer<StringDataView, std::string>::Serialize(input, fragment);
    // The header records 8 bytes for itself plus the characters, without padding: "plain" gives
    // 13, while the payload takes 16.
    EXPECT_EQ(fragment->header().num_bytes, 8 + input.size());
    EXPECT_EQ(message.payload_num_bytes() % 8, 0u);
    ASSERT_TRUE((ValidatePayloadContainer<String_Data>(message, nullptr)));
    // Starting from a non-empty value shows that an empty string on the wire overwrites the
    // output, unlike the null string at the end of the test.
    std::string output = "old";
    ASSERT_TRUE((Serializer<StringDataView, std::string>::Deserialize(fragment.data(), &output)));
    EXPECT_EQ(output, input);
    EXPECT_EQ(StringDataView(fragment.data(), &message).value(), input);
  }
  // Of the three inputs just the last is invalid, and it counts once although it is written,
  // validated and read back.
  EXPECT_EQ(capture.invalid_string_count(), 1u);
  EXPECT_TRUE(capture.reports().empty());

  std::string unchanged = "kept";
  // A null string is a success that leaves the output untouched. Callers that reuse a string must
  // not expect it to be cleared.
  EXPECT_TRUE((Serializer<StringDataView, std::string>::Deserialize(nullptr, &unchanged)));
  EXPECT_EQ(unchanged, "kept");
}

TEST(WirraSerializationTest, BoolArraysArePackedAsBits) {
  const std::vector<bool> input = {true, false, true, true, false, false, false, false, true};
  Message message(1, 0, 0, 0, nullptr);
  MessageFragment<Array_Data<bool>> fragment(message);
  Serializer<ArrayDataView<bool>, std::vector<bool>>::Serialize(input, fragment);
  // Nine bits need two bytes after the 8-byte header. The element count stays 9, since the byte
  // size alone can't tell 9 bits from 16.
  EXPECT_EQ(fragment->header().num_bytes, 8u + 2u);
  EXPECT_EQ(fragment->header().num_elements, 9u);
  // The first element is the lowest bit: true at 0, 2 and 3 gives 1 + 4 + 8 = 0x0d. The ninth
  // element starts the second byte at its bit 0.
  EXPECT_EQ(fragment->storage()[0], 0x0d);
  EXPECT_EQ(fragment->storage()[1], 0x01);
  ASSERT_TRUE(ValidatePayloadContainer<Array_Data<bool>>(message, nullptr));
  std::vector<bool> output;
  ASSERT_TRUE((Serializer<ArrayDataView<bool>, std::vector<bool>>::Deserialize(fragment.data(),
                                                                               &output)));
  EXPECT_EQ(output, input);

  // One byte short of the bits.
  test::ScopedValidationReportCapture capture;
  // Overwrites the byte size, the first word of the array header. Nine bytes leave one for the
  // bits, which holds 8, while the header still claims 9 elements.
  uint32_t short_size = 9;
  memcpy(message.mutable_payload(), &short_size, 4);
  EXPECT_FALSE(ValidatePayloadContainer<Array_Data<bool>>(message, nullptr));
  EXPECT_EQ(capture.last_code(), VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER);
}

TEST(WirraSerializationTest, NumberArraysAndViews) {
  const std::vector<int16_t> input = {-1, 2, 300};
  Message message(1, 0, 0, 0, nullptr);
  MessageFragment<Array_Data<int16_t>> fragment(message);
  Serializer<ArrayDataView<int16_t>, std::vector<int16_t>>::Serialize(input, fragment);
  // Byte size is not rounded; the space reserved is.
  EXPECT_EQ(fragment->header().num_bytes, 8u + 6u);
  EXPECT_EQ(message.payload_num_bytes(), 16u);
  ArrayDataView<int16_t> view(fragment.data(), &message);
  ASSERT_EQ(view.size(), 3u);
  EXPECT_EQ(view[2], 300);
  EXPECT_EQ(view.data()[0], -1);
  // The old element must be gone afterwards: reading replaces the vector's contents and does not
  // append to them.
  std::vector<int16_t> output = {9};
  ASSERT_TRUE((Serializer<ArrayDataView<int16_t>, std::vector<int16_t>>::Deserialize(
      fragment.data(), &output)));
  EXPECT_EQ(output, input);
  // A null array also succeeds but clears the output, where a null string leaves it alone.
  ASSERT_TRUE(
      (Serializer<ArrayDataView<int16_t>, std::vector<int16_t>>::Deserialize(nullptr, &output)));
  EXPECT_TRUE(output.empty());

  // Elements copied from an iterator into an array allocated beforehand.
  const std::vector<float> floats = {0.5f, -1.0f, 2.0f};
  MessageFragment<Array_Data<float>> array(message);
  array.AllocateArrayData(2);
  ArrayIterator<std::vector<float>> iterator(floats);
  // The number of elements copied is the size of the allocated array, 2, not that of the vector.
  // The iterator therefore stops before 2.0, which the next GetNext returns.
  Serializer<ArrayDataView<float>, std::vector<float>>::SerializeElements(iterator, array);
  EXPECT_EQ(array->at(0), 0.5f);
  EXPECT_EQ(array->at(1), -1.0f);
  EXPECT_EQ(iterator.GetNext(), 2.0f);
}

TEST(WirraSerializationTest, MapsWriteKeysThenValuesAndReadFirstKeyWins) {
  using Data = Map_Data<int32_t, Pointer<String_Data>>;
  using MapSerializerT = Serializer<MapDataView<int32_t, StringDataView>, base::flat_map<int32_t, std::string>>;
  const base::flat_map<int32_t, std::string> input = {{-4, "minus four"}, {7, "seven"}};
  Message message(1, 0, 0, 0, nullptr);
  MessageFragment<Data> fragment(message);
  MapSerializerT::Serialize(input, fragment);
  // Record, key array, value array, then the strings in index order.
  const size_t map = fragment.index();
  // A pointer's offset counts from the pointer field itself. The keys field lies 8 bytes into the
  // record and the values field 16, hence the different bases.
  const size_t keys = map + 8 + fragment->keys.offset;
  const size_t values = map + 16 + fragment->values.offset;
  // The record is an 8-byte header and two 8-byte pointers, 24 in all, so the keys offset is 16.
  // The key array is 8 + 2 * 4 = 16 bytes, and the values follow it directly.
  EXPECT_EQ(keys, map + 24);
  EXPECT_EQ(values, keys + 16);

  // The parameters nest as the data does: kMap gives kPlain to the key array and kValues to the
  // value array, which passes kPlain on to its strings. They are static because a constexpr object
  // can hold the address of another only if that one has static storage.
  static constexpr ContainerValidateParams kPlain{};
  static constexpr ContainerValidateParams kValues{0, false, nullptr, &kPlain, nullptr};
  static constexpr ContainerValidateParams kMap{0, false, &kPlain, &kValues, nullptr};
  ASSERT_TRUE(ValidatePayloadContainer<Data>(message, &kMap));
  MapDataView<int32_t, StringDataView> view(fragment.data(), &message);
  // A flat_map iterates in key order, so -4 is at index 0 and 7 at index 1. Keys and values are
  // paired by index alone.
  EXPECT_EQ(view.keys()[1], 7);
  EXPECT_EQ(view.values()[0].value(), "minus four");

  base::flat_map<int32_t, std::string> output;
  ASSERT_TRUE(MapSerializerT::Deserialize(fragment.data(), &output));
  EXPECT_EQ(output, input);

  // Duplicate keys: the first pair wins.
  auto* key_array = reinterpret_cast<Array_Data<int32_t>*>(message.mutable_data() + keys);
  // Changes 7 to -4 in the written bytes, so "minus four" and "seven" now share a key. The output
  // still holds two entries from the earlier read, and ending with one shows that it is replaced.
  key_array->at(1) = -4;
  ASSERT_TRUE(MapSerializerT::Deserialize(fragment.data(), &output));
  EXPECT_EQ(output, (base::flat_map<int32_t, std::string>{{-4, "minus four"}}));

  std::map<int32_t, std::string> empty_input;
  Message empty(1, 0, 0, 0, nullptr);
  MessageFragment<Data> empty_fragment(empty);
  Serializer<MapDataView<int32_t, StringDataView>, std::map<int32_t, std::string>>::Serialize(
      empty_input, empty_fragment);
  // A map without entries must still be a well-formed one that passes the same parameters.
  EXPECT_TRUE(ValidatePayloadContainer<Data>(empty, &kMap));
}

TEST(WirraSerializationTest, ElementLimitsPerWidth) {
  // The byte size of an array, header included, has to fit in 32 bits, so the limit is (4294967295
  // - 8) divided by the element width, rounded down. For 2-byte elements that is 4294967287 / 2 =
  // 2147483643.
  EXPECT_EQ(ArrayDataTraits<uint8_t>::kMaxNumElements, 4294967287u);
  EXPECT_EQ(ArrayDataTraits<int16_t>::kMaxNumElements, 2147483643u);
  EXPECT_EQ(ArrayDataTraits<float>::kMaxNumElements, 1073741821u);
  EXPECT_EQ(ArrayDataTraits<Pointer<String_Data>>::kMaxNumElements, 536870910u);
  struct Union16 {
    uint64_t a, b;
  };
  EXPECT_EQ(ArrayDataTraits<Union16>::kMaxNumElements, 268435455u);
}

TEST(WirraSerializationDeathTest, WritingMoreElementsThanTheWidthAllowsEndsTheProcess) {
  // The threadsafe style starts the test binary anew for the child process, so the child doesn't
  // depend on threads that a fork would lose.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Message message(1, 0, 0, 0, nullptr);
  MessageFragment<Array_Data<Pointer<String_Data>>> pointers(message);
  // One element above the limit: 536870911 * 8 + 8 is exactly 4294967296, which would wrap to 0 in
  // the 32-bit size field. The 4-byte case below reaches the same total.
  EXPECT_DEATH(pointers.AllocateArrayData(536870911),
               "num_elements <= Traits::kMaxNumElements \\(536870911 vs. 536870910\\)");
  MessageFragment<Array_Data<uint32_t>> words(message);
  EXPECT_DEATH(words.AllocateArrayData(1073741822), "num_elements <= Traits::kMaxNumElements");
}

TEST(WirraSerializationTest, RefusingMessagesRefuseOversizedArraysInsteadOfEndingTheProcess) {
  // Lowers the limit to 2 so that three elements are enough. It applies to messages that opted in
  // to refusing, and the first message below has not.
  ScopedArrayWriteLimitForTesting limit(2);
  using Strings = Serializer<ArrayDataView<StringDataView>, std::vector<std::string>>;
  using Map = Serializer<MapDataView<int32_t, int32_t>, std::map<int32_t, int32_t>>;
  const std::vector<std::string> three = {"a", "b", "c"};
  const std::map<int32_t, int32_t> three_entries = {{1, 1}, {2, 2}, {3, 3}};
  const std::string refusal = "an array of 3 elements is above the limit of 2";

  // A message that does not refuse oversized arrays keeps the width's limit.
  Message plain(1, 0, 0, 0, nullptr);
  MessageFragment<Strings::Data> written(plain);
  Strings::Serialize(three, written);
  MessageFragment<Map::Data> written_map(plain);
  Map::Serialize(three_entries, written_map);
  EXPECT_FALSE(written.is_null());
  EXPECT_FALSE(written_map->keys.is_null());
  EXPECT_EQ(plain.send_refusal(), "");

  // An array, a string and a map above the limit: refused, left unwritten.
  Message refusing(1, 0, 0, 0, nullptr);
  refusing.set_refuses_oversized_arrays();
  // The size is noted before the attempt, because a refused array must not leave reserved space
  // behind.
  const size_t start = refusing.data_num_bytes();
  MessageFragment<Strings::Data> array(refusing);
  Strings::Serialize(three, array);
  EXPECT_TRUE(array.is_null());
  EXPECT_EQ(refusing.data_num_bytes(), start);
  EXPECT_EQ(refusing.send_refusal(), refusal);
  // At the limit an array is written.
  MessageFragment<Strings::Data> two(refusing);
  // A refusal doesn't block later writes: an array within the limit still goes into the same
  // message.
  Strings::Serialize(std::vector<std::string>{"a", "b"}, two);
  EXPECT_FALSE(two.is_null());

  Message string_message(1, 0, 0, 0, nullptr);
  string_message.set_refuses_oversized_arrays();
  MessageFragment<String_Data> string(string_message);
  // A string is limited by its bytes, as an array of characters, so "abc" gives the same text as
  // three elements do.
  Serializer<StringDataView, std::string>::Serialize(std::string("abc"), string);
  EXPECT_TRUE(string.is_null());
  EXPECT_EQ(string_message.send_refusal(), refusal);

  Message map_message(1, 0, 0, 0, nullptr);
  map_message.set_refuses_oversized_arrays();
  MessageFragment<Map::Data> map(map_message);
  Map::Serialize(three_entries, map);
  // The map record itself is allocated, so the fragment can be dereferenced. It is the key array
  // that is refused, which leaves its pointer null.
  EXPECT_TRUE(map->keys.is_null());
  EXPECT_EQ(map_message.send_refusal(), refusal);
}

TEST(WirraSerializationDeathTest, IteratingPastTheEndEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<float> values = {1.5f};
  ArrayIterator<std::vector<float>> iterator(values);
  EXPECT_EQ(iterator.GetNext(), 1.5f);
  // The first call moved the index to 1, equal to the size, so the check fails before an element
  // past the end is read.
  EXPECT_DEATH(iterator.GetNext(), "index_ < container_.size\\(\\)");
}

// Records what reaches it; notes its own destruction.
class FakeResponder : public MessageReceiver {
 public:
  // Both pointers are borrowed, and the destructor writes through one of them. Declare the flag
  // and the vector before whatever owns this object, so that they outlive it.
  explicit FakeResponder(std::vector<Message>* sent, bool* destroyed)
      : sent_(sent), destroyed_(destroyed) {}
  ~FakeResponder() override { *destroyed_ = true; }
  bool Accept(Message* message) override {
    // Takes the message over from the caller, whose object is left moved from.
    sent_->push_back(std::move(*message));
    return true;
  }

 private:
  std::vector<Message>* sent_;
  bool* destroyed_;
};

// Run sets neither the request id nor the trace id, so the values the tests find in a reply were
// put there by ProxyToResponder.
class TestResponder : public ProxyToResponder {
 public:
  using ProxyToResponder::ProxyToResponder;
  void Run(uint32_t name) {
    Message reply(name, reply_flags(), 0, 0, nullptr);
    MessageFragment<Array_Data<uint8_t>> body(reply);
    body.AllocateArrayData(0);
    SendResponse(reply);
  }
};

TEST(WirraResponderTest, RepliesCarryTheRequestsIdTraceWordAndSyncBit) {
  for (uint32_t request_flags : {kMessageExpectsResponse,
                                 kMessageExpectsResponse | kMessageIsSync,
                                 kMessageExpectsResponse | kMessageIsSync | kMessageNoInterrupt}) {
    SCOPED_TRACE(request_flags);
    Message request(0x42, request_flags, 0, 0, nullptr);
    request.set_request_id(0xfeedface01);
    request.set_trace_id(77);
    std::vector<Message> sent;
    bool destroyed = false;
    TestResponder responder(request, std::make_unique<FakeResponder>(&sent, &destroyed));
    responder.Run(0x42);
    // The reply receiver is released by replying, while the responder object is still in scope.
    // The second Run therefore has nothing to send to and must do nothing.
    EXPECT_TRUE(destroyed);
    responder.Run(0x42);  // A responder replies once.
    ASSERT_EQ(sent.size(), 1u);
    // Of the request's flags just the sync bit comes across: 2 for a response, or 2 + 4 = 6 for a
    // sync one. The no-interrupt bit is dropped.
    EXPECT_EQ(sent[0].flags(), (request_flags & kMessageIsSync) ? 6u : 2u);
    EXPECT_EQ(sent[0].request_id(), 0xfeedface01u);
    EXPECT_EQ(sent[0].trace_id(), 77u);
  }

  // Dropped without replying: the responder goes, nothing is sent.
  Message request(0x42, kMessageExpectsResponse, 0, 0, nullptr);
  std::vector<Message> sent;
  bool destroyed = false;
  {
    TestResponder responder(request, std::make_unique<FakeResponder>(&sent, &destroyed));
  }
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(sent.empty());
}

TEST(WirraResponderTest, SendWirraMessageHandsOverTheReplyReceiver) {
  std::vector<Message> sent;
  bool destroyed = false;
  // Holds on to the reply receiver it is given, so the flag that receiver sets must outlive the
  // endpoint.
  class Endpoint : public MessageReceiverWithResponder {
   public:
    bool Accept(Message* message) override {
      ++plain;
      return true;
    }
    bool AcceptWithResponder(Message* message,
                             std::unique_ptr<MessageReceiver> responder) override {
      reply_receiver = std::move(responder);
      return true;
    }
    int plain = 0;
    std::unique_ptr<MessageReceiver> reply_receiver;
  } endpoint;
  Message one_way(1, 0, 0, 0, nullptr);
  // The cast presents the endpoint as a plain MessageReceiver, for the one-way form that ends in
  // Accept.
  SendWirraMessage(static_cast<MessageReceiver*>(&endpoint), one_way);
  Message call(2, kMessageExpectsResponse, 0, 0, nullptr);
  SendWirraMessage(&endpoint, call, std::make_unique<FakeResponder>(&sent, &destroyed));
  EXPECT_EQ(endpoint.plain, 1);
  ASSERT_TRUE(endpoint.reply_receiver);
  // Ownership passed to the endpoint, which still holds the receiver. Had the send dropped it, the
  // flag would be set.
  EXPECT_FALSE(destroyed);
}

// A message refused while it was written goes nowhere on any path: the
// request's reply receiver and a reply's responder are destroyed unused.
TEST(WirraResponderTest, MessagesRefusedWhileWrittenAreNotSent) {
  class Endpoint : public MessageReceiverWithResponder {
   public:
    bool Accept(Message*) override {
      ++received;
      return true;
    }
    bool AcceptWithResponder(Message*, std::unique_ptr<MessageReceiver>) override {
      ++received;
      return true;
    }
    int received = 0;
  } endpoint;
  Message one_way(1, 0, 0, 0, nullptr);
  one_way.RefuseSending("no wire form");
  // The first reason stays. A later refusal must not hide what went wrong first.
  one_way.RefuseSending("a later reason");
  EXPECT_EQ(one_way.send_refusal(), "no wire form");
  SendWirraMessage(static_cast<MessageReceiver*>(&endpoint), one_way);
  std::vector<Message> sent;
  bool destroyed = false;
  Message call(2, kMessageExpectsResponse, 0, 0, nullptr);
  call.RefuseSending("no wire form");
  SendWirraMessage(&endpoint, call, std::make_unique<FakeResponder>(&sent, &destroyed));
  EXPECT_EQ(endpoint.received, 0);
  // The receiver was moved into the send, which destroys it before returning although no endpoint
  // method ran.
  EXPECT_TRUE(destroyed);

  class RefusingResponder : public ProxyToResponder {
   public:
    using ProxyToResponder::ProxyToResponder;
    void Run() {
      Message reply(3, reply_flags(), 0, 0, nullptr);
      reply.RefuseSending("no wire form");
      SendResponse(reply);
    }
  };
  // Set by the refused call above, so it is cleared before the same flag is used for the reply.
  destroyed = false;
  RefusingResponder responder(call, std::make_unique<FakeResponder>(&sent, &destroyed));
  responder.Run();
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(sent.empty());
}

TEST(WirraHandleTest, SharedMemoryRegionsAndWrongKinds) {
  auto region = base::subtle::PlatformSharedMemoryRegion::CreateUnsafe(4096);
  // Taken before the region is moved away. Comparing it at the end shows that the same region came
  // back, not just one of equal size.
  const base::UnguessableToken guid = region.GetGUID();
  ScopedHandle handle = WrapPlatformSharedMemoryRegion(std::move(region));
  EXPECT_EQ(GetHandleKind(handle.get()), HandleKind::kSharedMemoryRegion);
  EXPECT_FALSE(UnwrapPlatformHandle(ScopedHandle()).is_valid());

  Message message(1, 0, 0, 0, nullptr);
  Interface_Data pending_remote;
  // The handle moves into the message and the struct keeps what is needed to find it there, so
  // reading it back below needs both.
  SerializeInterfaceInfo(std::move(handle), 3, message, &pending_remote);
  EXPECT_EQ(pending_remote.version, 3u);
  Interface_Data absent_remote;
  // An absent handle gets version 0 even though 3 is passed in, so no version is written for an
  // interface that isn't there.
  SerializeInterfaceInfo(ScopedHandle(), 3, message, &absent_remote);
  EXPECT_FALSE(absent_remote.is_valid());
  EXPECT_EQ(absent_remote.version, 0u);

  ScopedHandle slot;
  DeserializeScopedHandle(&pending_remote.handle, &slot, &message);
  auto back = UnwrapPlatformSharedMemoryRegion(std::move(slot));
  ASSERT_TRUE(back.IsValid());
  EXPECT_EQ(back.GetGUID(), guid);
  EXPECT_EQ(back.GetSize(), 4096u);

  // Unwrapping as the wrong kind gives nothing and closes the handle.
  ScopedHandle region_handle = WrapPlatformSharedMemoryRegion(std::move(back));
  // The raw value is kept because the owning handle is moved into the unwrap. Afterwards it serves
  // just to ask for the kind, and kNone shows that it no longer names an open handle.
  const Handle raw = region_handle.get();
  EXPECT_FALSE(UnwrapPlatformHandle(std::move(region_handle)).is_valid());
  EXPECT_EQ(GetHandleKind(raw), HandleKind::kNone);
}

TEST(WirraHandleTest, AssociatedEndpoints) {
  Message message(1, 0, 0, 0, nullptr);
  ScopedInterfaceEndpointHandle a0, a1, b0, b1;
  // One end of each pair goes into the message, while the other stays with the test until it ends.
  ScopedInterfaceEndpointHandle::CreatePairPendingAssociation(&a0, &a1);
  ScopedInterfaceEndpointHandle::CreatePairPendingAssociation(&b0, &b1);
  AssociatedEndpointHandle_Data first, absent;
  AssociatedInterface_Data remote, absent_remote;
  SerializeAssociatedEndpoint(std::move(a0), message, &first);
  SerializeAssociatedEndpoint(ScopedInterfaceEndpointHandle(), message, &absent);
  SerializeAssociatedInterfaceInfo(std::move(b0), 2, message, &remote);
  SerializeAssociatedInterfaceInfo(ScopedInterfaceEndpointHandle(), 3, message, &absent_remote);
  // The value is an index into the message's endpoint list. The absent endpoint in between takes
  // no slot, so a0 gets 0 and b0 gets 1, with two ids in total.
  EXPECT_EQ(first.value, 0u);
  EXPECT_FALSE(absent.is_valid());
  EXPECT_EQ(remote.handle.value, 1u);
  EXPECT_EQ(remote.version, 2u);
  EXPECT_FALSE(absent_remote.handle.is_valid());
  EXPECT_EQ(absent_remote.version, 0u);
  EXPECT_EQ(message.associated_endpoint_ids().size(), 2u);
  // Each endpoint is taken out once.
  ScopedInterfaceEndpointHandle out;
  DeserializeAssociatedEndpointHandle(remote.handle, message, &out);
  EXPECT_TRUE(out.is_valid());
  // Here out still holds the endpoint from the first call, so ending up invalid shows that an
  // empty slot resets it.
  DeserializeAssociatedEndpointHandle(remote.handle, message, &out);
  EXPECT_FALSE(out.is_valid());
  DeserializeAssociatedEndpointHandle(absent, message, &out);
  EXPECT_FALSE(out.is_valid());
}

}  // namespace
}  // namespace wirra
