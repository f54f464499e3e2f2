/*
 * Tests the player interfaces at two levels. The observer test captures a call as a message, edits
 * words of its payload and hands it to the validator and then to the stub's dispatch, to show
 * which of the two refuses a bad value. The host test sends endpoints and a number over a real
 * pipe, then makes a call through one of the endpoints that arrived. The small implementations
 * record what reached them, and the tests compare those records with what was sent.
 */
#include <stdint.h>
#include <string.h>

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "media/wirra/wirram/media_player.wirram.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace media::wirram {
namespace {

namespace wi = ::wirra::internal;
using wirra::test::CaptureMessage;
using wirra::test::ScopedValidationReportCapture;

// Counts every call, whichever method it was, so a test can tell a dispatched message from a
// refused one by the change in calls. The two flags are kept as well, because their order within a
// shared byte is checked.
class ObserverImpl : public MediaPlayerObserver {
 public:
  void OnEventA() override { ++calls; }
  void OnFlagA(bool) override { ++calls; }
  void OnFlagB(bool) override { ++calls; }
  void OnFlagsAndContentType(bool a, bool b, MediaContentType) override {
    ++calls;
    first = a;
    second = b;
  }
  void OnMediaPosition(media_session::MediaPosition) override { ++calls; }
  void OnStatusChanged(MediaPlayerObserverStatus) override { ++calls; }
  void OnSize(gfx::Size) override { ++calls; }
  void OnFlagC(bool) override { ++calls; }
  void OnText(const std::string&) override { ++calls; }
  void OnFlagD(bool) override { ++calls; }
  void OnEventB() override { ++calls; }
  void OnRemotePlaybackMetadata(media_session::wirram::RemotePlaybackMetadataPtr) override {
    ++calls;
  }

  int calls = 0;
  bool first = false, second = false;
};

// Values the player's observer refuses while reading, and those it takes:
// the edited 32-bit word of each request, with the code and method ordinal
// of a refusal.
TEST(MediaPlayerObserverWirramTest, NativeEnumsAndSizesAreReadThroughTheirRanges) {
  // Collects the reports that refusals produce, so the test can examine the code, ordinal and
  // interface name.
  ScopedValidationReportCapture capture;
  ObserverImpl impl;
  using Send = void (*)(MediaPlayerObserver&);
  // The lambdas capture nothing, which lets them convert to the plain function pointer stored in
  // the table.
  const Send flags = [](MediaPlayerObserver& o) {
    o.OnFlagsAndContentType(false, true, MediaContentType::kPersistent);
  };
  const Send status = [](MediaPlayerObserver& o) {
    o.OnStatusChanged(MediaPlayerObserverStatus::kStatus0);
  };
  const Send size = [](MediaPlayerObserver& o) { o.OnSize(gfx::Size(1, 1)); };
  const struct {
    const char* name;
    Send send;
    bool in_record;  // The word is in the record the pointer at 8 names.
    size_t offset;
    int32_t value;
    bool dispatched;
    uint32_t ordinal;
  } cases[] = {
      {"content type 3", flags, false, 12, 3, true, 3},
      {"content type 4", flags, false, 12, 4, false, 3},
      {"status 2", status, false, 8, 2, true, 5},
      {"status 3", status, false, 8, 3, false, 5},
      {"size 0x0", size, true, 8, 0, true, 6},
      {"width -1", size, true, 8, -1, false, 6},
  };
  // The enum cases come in pairs around a bound, the last accepted value and the first refused
  // one: 3 and 4 for the content type, 2 and 3 for the status. For the size, 0 is still accepted
  // and -1 is not.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a report left by an earlier case could satisfy the checks of the current one.
    capture.Clear();
    wirra::Message m = CaptureMessage<MediaPlayerObserver>(c.send);
    uint8_t* base = m.mutable_payload();
    // The pointer at byte 8 holds an offset counted from its own position, hence 8 plus the stored
    // value: a stored 8 puts the record at byte 16. The case's offset is then relative to the
    // record.
    if (c.in_record)
      base += 8 + *reinterpret_cast<uint64_t*>(base + 8);
    *reinterpret_cast<int32_t*>(base + c.offset) = c.value;
    // The size was sent as 1x1 and the table edits only the width, so the height in the next word
    // is cleared here to get 0x0.
    if (c.in_record && c.value == 0)
      reinterpret_cast<int32_t*>(base + c.offset)[1] = 0;
    // Passes for refused cases too: the validator does not check these ranges. The refusal comes
    // in the dispatch below, when the arguments are read.
    ASSERT_TRUE(MediaPlayerObserverRequestValidator().Accept(&m));
    const int calls = impl.calls;
    // On refusal the implementation must not have been called at all, so the count is compared as
    // well as the result.
    EXPECT_EQ(MediaPlayerObserverStubDispatch::Accept(&impl, &m), c.dispatched);
    EXPECT_EQ(impl.calls, calls + (c.dispatched ? 1 : 0));
    if (!c.dispatched) {
      EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_DESERIALIZATION_FAILED);
      EXPECT_EQ(capture.reports().back().method_ordinal, c.ordinal);
      EXPECT_EQ(capture.reports().back().interface_name, "media.wirram.MediaPlayerObserver");
    }
  }
  // Both flags of one request share byte 8.
  wirra::Message both = CaptureMessage<MediaPlayerObserver>(flags);
  // The first flag is bit 0 and the second is bit 1, so false and true give binary 10, which is 2.
  EXPECT_EQ(both.payload()[8], 2);
  ASSERT_TRUE(MediaPlayerObserverStubDispatch::Accept(&impl, &both));
  EXPECT_FALSE(impl.first);
  EXPECT_TRUE(impl.second);

  wirra::Message null_position = CaptureMessage<MediaPlayerObserver>(
      [](MediaPlayerObserver& o) { o.OnMediaPosition(media_session::MediaPosition()); });
  // Zeroes the eight-byte pointer to the position record. A null where the method requires a
  // record is caught earlier than a bad range, by the validator itself.
  memset(null_position.mutable_payload() + 8, 0, 8);
  capture.Clear();
  EXPECT_FALSE(MediaPlayerObserverRequestValidator().Accept(&null_position));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_NE(capture.last_text().find("null in field 1"), std::string::npos);
}

// Takes ownership of the endpoints without binding them, so the test decides when the observer
// starts to receive.
class HostImpl : public MediaPlayerHost {
 public:
  void BindPlayer(wirra::PendingAssociatedRemote<MediaPlayer> p,
                  wirra::PendingAssociatedReceiver<MediaPlayerObserver> o,
                  int32_t id) override {
    player = std::move(p);
    observer = std::move(o);
    player_id = id;
  }
  wirra::PendingAssociatedRemote<MediaPlayer> player;
  wirra::PendingAssociatedReceiver<MediaPlayerObserver> observer;
  int32_t player_id = 0;
};

class ClientImpl : public MediaPlayerObserverClient {
 public:
  void GetHasPlayedBefore(GetHasPlayedBeforeCallback callback) override {
    std::move(callback).Run(true);
  }
};

// The implementations are declared before the receivers that hold their addresses, and are
// therefore destroyed after them.
TEST(MediaPlayerHostWirramTest, EndpointsAndNumberTravelOverAPipe) {
  base::test::TaskEnvironment env(base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  HostImpl host;
  wirra::Remote<MediaPlayerHost> remote;
  wirra::Receiver<MediaPlayerHost> receiver(&host, remote.BindNewPipeAndPassReceiver());
  wirra::PendingAssociatedRemote<MediaPlayer> player;
  // Only the remote end is needed; its receiver is dropped at once, and the test checks no more
  // than that the remote arrives valid.
  std::ignore = player.InitWithNewEndpointAndPassReceiver();
  wirra::AssociatedRemote<MediaPlayerObserver> observer;
  // The negative number shows that the sign survives the trip.
  remote->BindPlayer(std::move(player), observer.BindNewEndpointAndPassReceiver(), -7);
  // Delivery is asynchronous: host's fields are set only once the task environment has run the
  // pending tasks.
  env.RunUntilIdle();
  EXPECT_EQ(host.player_id, -7);
  EXPECT_TRUE(host.player.is_valid());
  ASSERT_TRUE(host.observer.is_valid());

  // The observer speaks over the host's pipe once bound.
  ObserverImpl observer_impl;
  wirra::AssociatedReceiver<MediaPlayerObserver> bound(&observer_impl, std::move(host.observer));
  observer->OnEventA();
  env.RunUntilIdle();
  EXPECT_EQ(observer_impl.calls, 1);

  ClientImpl client;
  wirra::Remote<MediaPlayerObserverClient> client_remote;
  wirra::Receiver<MediaPlayerObserverClient> client_receiver(
      &client, client_remote.BindNewPipeAndPassReceiver());
  // Turns the callback method into a call that returns the reply, here the true that ClientImpl
  // runs its callback with.
  MediaPlayerObserverClientAsyncWaiter waiter(client_remote.get());
  EXPECT_TRUE(waiter.GetHasPlayedBefore());
}

}  // namespace
}  // namespace media::wirram
