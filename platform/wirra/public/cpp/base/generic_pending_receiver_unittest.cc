// Generic pending receivers: a named pipe end that travels in a message and
// becomes a typed receiver only under its own interface's name.

#include <string.h>

#include <string>
#include <utility>

#include "gtest/gtest.h"
#include "platform/wirra/public/cpp/base/test_records.wirram.h"
#include "wirra/public/cpp/base/generic_pending_receiver.h"
#include "wirra/public/cpp/base/wirram_test_util.h"
#include "wirra/public/cpp/system/message_pipe.h"

namespace wirra_base {
namespace {

namespace wi = ::wirra::internal;
using test::Outcome;
using test::Receive;
using test::WriteRecord;
using wirra_base_test::wirram::ReceiverHolder;
using wirra_base_test::wirram::ReceiverHolderDataView;

struct Widget {
  static constexpr char Name_[] = "wirra_base_test.Widget";
};
struct Gadget {
  static constexpr char Name_[] = "wirra_base_test.Gadget";
};

TEST(WirraBaseGenericPendingReceiverTest, TravelsThroughAPipeAndBindsOnlyByName) {
  wirra::MessagePipe bound;
  wirra::ScopedMessagePipeHandle remote_end = std::move(bound.handle0);
  ReceiverHolder holder;
  holder.receiver = wirra::PendingReceiver<Widget>(std::move(bound.handle1));
  ASSERT_EQ(holder.receiver.interface_name(), "wirra_base_test.Widget");

  // The holder goes through a real pipe, the receiver's pipe inside it.
  wirra::MessagePipe carrier;
  ASSERT_TRUE(
      wirra::WriteMessage(carrier.handle0.get(), WriteRecord<ReceiverHolderDataView>(holder)));
  EXPECT_FALSE(holder.receiver.is_valid());
  wirra::Message message;
  ASSERT_TRUE(wirra::ReadMessage(carrier.handle1.get(), &message));

  ReceiverHolder read;
  const Outcome outcome = Receive<ReceiverHolderDataView>(message, &read);
  ASSERT_TRUE(outcome.read);
  EXPECT_FALSE(read.maybe_receiver.is_valid());
  ASSERT_EQ(read.receiver.interface_name(), "wirra_base_test.Widget");

  // Another interface's name leaves it untouched.
  EXPECT_FALSE(read.receiver.As<Gadget>().is_valid());
  ASSERT_TRUE(read.receiver.is_valid());
  wirra::PendingReceiver<Widget> widget = read.receiver.As<Widget>();
  ASSERT_TRUE(widget.is_valid());
  EXPECT_FALSE(read.receiver.is_valid());
  EXPECT_EQ(read.receiver.interface_name(), std::nullopt);

  // It is the same pipe: what the remote end writes arrives.
  ASSERT_TRUE(wirra::WriteMessage(remote_end.get(), wirra::Message(7, 0, 0, 0, nullptr)));
  wirra::Message hello;
  ASSERT_TRUE(wirra::ReadMessage(widget.pipe().get(), &hello));
  EXPECT_EQ(hello.name(), 7u);
}

TEST(WirraBaseGenericPendingReceiverTest, RefusesAnEmptyNameOrAMissingPipe) {
  using Data = wirra_base_test::wirram::internal::ReceiverHolder_Data;
  auto write = [] {
    wirra::MessagePipe pipe;
    ReceiverHolder holder;
    holder.receiver = wirra::GenericPendingReceiver("x", std::move(pipe.handle1));
    return WriteRecord<ReceiverHolderDataView>(holder);
  };
  ReceiverHolder read;

  wirra::Message empty_name = write();
  Data* data = test::MutableRecord<ReceiverHolderDataView>(empty_name);
  auto* name = data->receiver.Get()->interface_name.Get();
  ASSERT_EQ(name->size(), 1u);
  // Shrink the one-byte name to none (the header size with it).
  const wi::ArrayHeader empty = {8, 0};
  memcpy(static_cast<void*>(name), &empty, sizeof(empty));
  Outcome outcome = Receive<ReceiverHolderDataView>(empty_name, &read);
  EXPECT_EQ(outcome.code, wi::VALIDATION_ERROR_NONE);
  EXPECT_FALSE(outcome.read);

  wirra::Message no_pipe = write();
  test::MutableRecord<ReceiverHolderDataView>(no_pipe)->receiver.Get()->receiving_pipe.value =
      wi::kEncodedInvalidHandleValue;
  outcome = Receive<ReceiverHolderDataView>(no_pipe, &read);
  EXPECT_EQ(outcome.code, wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE);
}

}  // namespace
}  // namespace wirra_base
