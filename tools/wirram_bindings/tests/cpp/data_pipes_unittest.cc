// Generated records with data pipe ends: the ends move through the message
// and still carry bytes; an end of the other kind is refused.
#include <stdint.h>

#include <string>
#include <utility>

#include "gtest/gtest.h"
#include "tools/wirram_bindings/tests/cpp/data_pipes.wirram.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/system/data_pipe.h"

namespace wirram_test::data_pipes {
namespace {

namespace wi = ::wirra::internal;

// Serializes the record into an empty message. The pipe ends move into the message's handle table
// and the payload keeps their indexes, so value no longer owns them afterwards.
wirra::Message Write(Streams& value) {
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::MessageFragment<Streams::Data_> fragment(message);
  wi::Serializer<Streams::DataView, Streams>::Serialize(value, fragment);
  return message;
}

// Compares the handle indexes in the payload with the number of attached handles. It can't tell a
// producer end from a consumer end.
bool Check(const wirra::Message& message) {
  wi::ValidationContext context(message.payload(), message.payload_num_bytes(),
                                message.handles().size(), 0, &message, "wirram_test.data_pipes");
  return Streams::Data_::Validate(message.payload(), &context);
}

// Moves the ends out of the message into out, and refuses an end whose kind doesn't fit its field.
// Call Check first, since the payload is cast as it stands.
bool Read(wirra::Message& message, Streams* out) {
  const auto* data = reinterpret_cast<const Streams::Data_*>(message.payload());
  return wi::Serializer<Streams::DataView, Streams>::Deserialize(data, out, &message);
}

// Both ends of a new pipe with a capacity of 64 bytes. A test moves one end into a record and
// keeps the other to talk to it.
struct Pipe {
  Pipe() { EXPECT_EQ(wirra::CreateDataPipe(64, producer, consumer), wirra::WirraResult::kOk); }
  wirra::ScopedDataPipeProducerHandle producer;
  wirra::ScopedDataPipeConsumerHandle consumer;
};

// Sends text through a pipe and reads it back at once, without waiting. With the all-or-none flags
// a call moves the full size or fails, so a partial transfer can't pass for success. The text must
// fit the pipe's capacity. Failures come back as marker strings, so the caller's EXPECT_EQ shows
// which half went wrong.
std::string Transfer(wirra::Handle producer, wirra::Handle consumer, const std::string& text) {
  uint32_t size = static_cast<uint32_t>(text.size());
  if (wirra::WriteData(producer, text.data(), &size, wirra::kWriteDataFlagAllOrNone) !=
      wirra::WirraResult::kOk)
    return "<write failed>";
  std::string out(size, '\0');
  if (wirra::ReadData(consumer, out.data(), &size, wirra::kReadDataFlagAllOrNone) !=
      wirra::WirraResult::kOk)
    return "<read failed>";
  return out;
}

TEST(GeneratedDataPipes, EndsTravelAndStillCarryBytes) {
  Pipe a, b, c;
  // The record gets a consumer, a producer and a consumer in an array, while a, b and c keep the
  // opposite ends.
  Streams streams;
  streams.receive = std::move(a.consumer);
  streams.send = std::move(b.producer);
  streams.more.push_back(std::move(c.consumer));

  wirra::Message message = Write(streams);
  EXPECT_EQ(message.handles().size(), 3u);
  ASSERT_TRUE(Check(message));
  Streams out;
  ASSERT_TRUE(Read(message, &out));
  ASSERT_EQ(out.more.size(), 1u);
  // Bytes pass between an end that stayed and one that travelled, which a mere validity check
  // would not prove.
  EXPECT_EQ(Transfer(a.producer.get(), out.receive.get(), "ab"), "ab");
  EXPECT_EQ(Transfer(out.send.get(), b.consumer.get(), "cd"), "cd");
  EXPECT_EQ(Transfer(c.producer.get(), out.more[0].get(), "ef"), "ef");
}

TEST(GeneratedDataPipes, RequiredEndMissingOrOfTheOtherKindIsRefused) {
  {
    // receive is required, so a record without ends fails in Check.
    Streams empty;
    wirra::Message message = Write(empty);
    EXPECT_FALSE(Check(message));
  }
  {
    // A producer end where the record wants a consumer: the bytes validate
    // (a handle is a handle), the read refuses the kind.
    Pipe a;
    Streams streams;
    // send stays empty; the single handle therefore has index 0.
    streams.receive = std::move(a.consumer);
    wirra::Message message = Write(streams);
    ASSERT_EQ(message.handles().size(), 1u);
    // Swaps the handle behind index 0 and leaves the payload untouched.
    message.mutable_handles()->at(0) = a.producer.PassHandle();
    ASSERT_TRUE(Check(message));
    Streams out;
    EXPECT_FALSE(Read(message, &out));
  }
}

}  // namespace
}  // namespace wirram_test::data_pipes
