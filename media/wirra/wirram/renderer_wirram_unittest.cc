/*
 * Checks how renderer, factory and media service calls cross the wire. The first test uses a live
 * pipe, where a waiter calls a recording implementation and blocks for its reply. The other tests
 * capture a message from a proxy, in places overwrite bytes at a payload offset, and dispatch it
 * straight to a recorder. A refusal shows as a false return and a validation report, with nothing
 * new in the recorder. The offsets depend on the wire layout: a record starts with an 8-byte
 * header, and Follow turns a pointer slot into the offset of what it points at.
 */
#include <stdint.h>
#include <string.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/callback_helpers.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "media/wirra/wirram/interface_factory.wirram.h"
#include "media/wirra/wirram/media_service.wirram.h"
#include "media/wirra/wirram/renderer.wirram.h"
#include "net/cookies/site_for_cookies.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"
#include "media/wirra/wirram/test/wire_bytes.h"

namespace media::wirram {
namespace {

namespace wi = ::wirra::internal;
using wirra::test::CaptureMessage;
using wirra::test::Dispatch;
using wirra::test::ScopedValidationReportCapture;

using media::test::Follow;
using media::test::Poke;

// Builds parameters whose two flags the caller picks. The site for cookies and the top frame
// origin are both made from one origin, so they agree with each other.
MediaUrlParamsPtr UrlParams(bool credentials, bool hls) {
  const url::Origin top = url::Origin::Create(GURL("https://top.test"));
  return MediaUrlParams::New(url::wirram::Url::New("https://media.test/a.m3u8"),
                             net::SiteForCookies::FromOrigin(top), top, credentials, hls);
}

// Renderer that records the stream list size and the URL parameters of an Initialize request, then
// answers at once. Flush replies too, since a waiter blocks until its callback runs; the other
// methods do nothing.
class RendererImpl : public Renderer {
 public:
  void Initialize(wirra::PendingAssociatedRemote<RendererClient> client,
                  std::optional<std::vector<wirra::PendingRemote<DemuxerStream>>> streams,
                  MediaUrlParamsPtr params,
                  InitializeCallback callback) override {
    // The client must be bound before the size change can be sent through it, and that event goes
    // out ahead of the reply.
    client_.Bind(std::move(client));
    // An absent list is stored as nullopt and an empty one as 0, so the two stay distinguishable;
    // a list of three gives 3.
    stream_counts.push_back(streams ? std::optional<size_t>(streams->size()) : std::nullopt);
    url_params.push_back(std::move(params));
    client_->OnVideoNaturalSizeChange(gfx::Size(320, 240));
    std::move(callback).Run(true);
  }
  void Flush(FlushCallback callback) override { std::move(callback).Run(); }
  void StartPlayingAt(base::TimeDelta) override {}
  void SetPlaybackRate(double) override {}
  void SetVolume(float) override {}

  std::vector<std::optional<size_t>> stream_counts;
  std::vector<MediaUrlParamsPtr> url_params;

 private:
  wirra::AssociatedRemote<RendererClient> client_;
};

// Client that keeps buffering states, natural sizes and waiting reasons. Other events are dropped
// without a trace, so its empty lists say nothing about them.
class ClientImpl : public RendererClient {
 public:
  void OnMediaTimeUpdate(base::TimeDelta, base::TimeDelta, base::TimeTicks) override {}
  // The change reason is not recorded. A refused reason still shows, because the handler then does
  // not run and states stays empty.
  void OnBufferingStateChange(BufferingState state, BufferingStateChangeReason) override {
    states.push_back(state);
  }
  void OnEnded() override {}
  void OnError(const ::media::PipelineStatus&) override {}
  void OnAudioConfigChange(const ::media::AudioDecoderConfig&) override {}
  void OnVideoConfigChange(const ::media::VideoDecoderConfig&) override {}
  void OnVideoNaturalSizeChange(gfx::Size size) override { sizes.push_back(size); }
  void OnVideoOpacityChange(bool) override {}
  void OnStatisticsUpdate(const ::media::PipelineStatistics&) override {}
  void OnWaiting(WaitingReason reason) override { reasons.push_back(reason); }
  std::vector<BufferingState> states;
  std::vector<gfx::Size> sizes;
  std::vector<WaitingReason> reasons;
};

// Members are built in this order: receiver_ needs both impl_ and remote_ to exist already.
// Destruction runs backwards, so the pipe ends go before the implementations they call, and the
// task environment goes last.
class RendererWirramTest : public testing::Test {
 protected:
  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  RendererImpl impl_;
  ClientImpl client_;
  wirra::Remote<Renderer> remote_;
  wirra::Receiver<Renderer> receiver_{&impl_, remote_.BindNewPipeAndPassReceiver()};
};

// Sends an absent list with parameters, then an empty list without them, and checks that the
// renderer can tell the cases apart.
TEST_F(RendererWirramTest, StreamListsArriveAbsentOrEmptyAsSent) {
  wirra::AssociatedReceiver<RendererClient> first(&client_);
  RendererAsyncWaiter waiter(remote_.get());
  // The two flags differ on purpose here: if credentials and HLS were swapped on the wire, the
  // checks further down would fail.
  EXPECT_TRUE(waiter.Initialize(first.BindNewEndpointAndPassRemote(), std::nullopt,
                                UrlParams(false, true)));
  // Declared before its receiver, so that it outlives the endpoint that calls into it.
  ClientImpl second_client;
  wirra::AssociatedReceiver<RendererClient> second(&second_client);
  EXPECT_TRUE(waiter.Initialize(second.BindNewEndpointAndPassRemote(),
                                std::vector<wirra::PendingRemote<DemuxerStream>>(), nullptr));
  waiter.Flush();
  ASSERT_EQ(impl_.stream_counts.size(), 2u);
  EXPECT_EQ(impl_.stream_counts[0], std::nullopt);
  EXPECT_EQ(impl_.stream_counts[1], std::optional<size_t>(0));
  ASSERT_TRUE(impl_.url_params[0]);
  EXPECT_EQ(impl_.url_params[0]->media_url->url, "https://media.test/a.m3u8");
  EXPECT_EQ(impl_.url_params[0]->top_frame_origin, url::Origin::Create(GURL("https://top.test")));
  EXPECT_TRUE(impl_.url_params[0]->is_hls);
  EXPECT_FALSE(impl_.url_params[0]->allow_credentials);
  EXPECT_FALSE(impl_.url_params[1]);
  // Each client heard the renderer on its own associated endpoint.
  EXPECT_EQ(client_.sizes, std::vector<gfx::Size>{gfx::Size(320, 240)});
  EXPECT_EQ(second_client.sizes, std::vector<gfx::Size>{gfx::Size(320, 240)});
}

// Returns a client endpoint whose peer is dropped within the call. The endpoint itself stays
// valid, which is enough for a message that is captured and not sent.
wirra::PendingAssociatedRemote<RendererClient> DanglingClient() {
  wirra::PendingAssociatedRemote<RendererClient> remote;
  std::ignore = remote.InitWithNewEndpointAndPassReceiver();
  return remote;
}

// Captures an Initialize request with the given number of valid streams. In its payload the stream
// list pointer sits at offset 16 and the parameters pointer at 24, which the callers use to find
// the bytes to change.
wirra::Message InitializeMessage(size_t streams, MediaUrlParamsPtr params) {
  return CaptureMessage<Renderer>([&](Renderer& r) {
    std::vector<wirra::PendingRemote<DemuxerStream>> list(streams);
    // Entries start out as invalid remotes. Giving each one a pipe means that a later refusal
    // comes from the altered bytes and not from the list as built.
    for (auto& s : list)
      std::ignore = s.InitWithNewPipeAndPassReceiver();
    r.Initialize(DanglingClient(), std::move(list), std::move(params), base::DoNothing());
  });
}

// Changes one detail per row in an otherwise valid message and expects dispatch to fail with the
// row's code. The rows are functions, so a message is built and dispatched only when the loop
// reaches its row.
TEST_F(RendererWirramTest, BadRequestsAreRefusedWithTheirCodes) {
  struct Case {
    const char* name;
    std::function<bool()> dispatched;
    wi::ValidationError code;
    const char* text;
  };
  // Captures one client event and overwrites the 32-bit value at a payload offset. Patching
  // afterwards allows numbers that the typed call has no name for.
  auto client_message = [](std::function<void(RendererClient&)> send, size_t at, int32_t value) {
    wirra::Message m = CaptureMessage<RendererClient>(send);
    Poke<int32_t>(m, at, value);
    return m;
  };
  auto to_client = [&](wirra::Message m) { return Dispatch<RendererClient>(&client_, m); };
  auto to_renderer = [&](wirra::Message m) { return Dispatch<Renderer>(&impl_, m); };
  const Case cases[] = {
      {"second stream handle invalid",
       [&] {
         wirra::Message m = InitializeMessage(3, nullptr);
         // The first 8 skips the list header and the second 8 skips the first stream's entry, so
         // the write lands on the handle of the second one. The value 0xffffffff there reads as no
         // handle.
         Poke<uint32_t>(m, Follow(m, 0, 16) + 8 + 8, 0xffffffff);
         return to_renderer(std::move(m));
       },
       wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE, nullptr},
      {"URL parameters without the URL",
       [&] {
         wirra::Message m = InitializeMessage(0, UrlParams(true, true));
         // Slot 24 leads to the parameters record, whose first field after the header is the URL
         // pointer; zero is a null pointer.
         Poke<uint64_t>(m, Follow(m, 0, 24) + 8, 0);
         return to_renderer(std::move(m));
       },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 1"},
      {"URL parameters without the site for cookies",
       [&] {
         wirra::Message m = InitializeMessage(0, UrlParams(true, true));
         // The words at 16 and 24 are both cleared, and field 2 is the one the report must name.
         Poke<uint64_t>(m, Follow(m, 0, 24) + 16, 0);
         Poke<uint64_t>(m, Follow(m, 0, 24) + 24, 0);
         return to_renderer(std::move(m));
       },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 2"},
      {"buffering state 2",
       [&] {
         // The state is the first 32-bit value after the header, at 8. The reason follows at 12,
         // which is the offset the next row changes.
         return to_client(client_message(
             [](auto& c) {
               c.OnBufferingStateChange(BUFFERING_HAVE_NOTHING, BUFFERING_CHANGE_REASON_UNKNOWN);
             },
             8, 2));
       },
       wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr},
      {"buffering reason 4",
       [&] {
         return to_client(client_message(
             [](auto& c) {
               c.OnBufferingStateChange(BUFFERING_HAVE_NOTHING, BUFFERING_CHANGE_REASON_UNKNOWN);
             },
             12, 4));
       },
       wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr},
      {"waiting reason 3",
       [&] {
         return to_client(
             client_message([](auto& c) { c.OnWaiting(WaitingReason::kNoCdm); }, 8, 3));
       },
       wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr},
      {"natural size of width -1",
       [&] {
         wirra::Message m = CaptureMessage<RendererClient>(
             [](auto& c) { c.OnVideoNaturalSizeChange(gfx::Size(2, 2)); });
         // Slot 8 leads to the size record, and the width comes directly after that record's
         // header.
         Poke<int32_t>(m, Follow(m, 0, 8) + 8, -1);
         return to_client(std::move(m));
       },
       wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr},
  };
  ScopedValidationReportCapture capture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One capture serves the whole loop, so it is emptied first; otherwise a report from an
    // earlier row could satisfy the checks of this one.
    capture.Clear();
    EXPECT_FALSE(c.dispatched());
    EXPECT_EQ(capture.last_code(), c.code);
    // A null text means that only the code is checked for this row.
    if (c.text) {
      EXPECT_EQ(capture.reports().back().description, c.text);
    }
  }
  // No refused message may reach a handler. This has to be checked before the valid zero size
  // below, which does add an entry to client_.sizes.
  EXPECT_TRUE(impl_.stream_counts.empty());
  EXPECT_TRUE(client_.states.empty());
  EXPECT_TRUE(client_.sizes.empty());
  EXPECT_TRUE(client_.reasons.empty());

  // Both flags set give the byte 3, is_hls alone 2; a 0 x 0 size passes.
  for (bool credentials : {true, false}) {
    wirra::Message m = InitializeMessage(0, UrlParams(credentials, true));
    // The flags share one byte: allow_credentials is bit 0 and is_hls is bit 1, so both give 1 + 2
    // = 3. These messages are only inspected, not dispatched.
    EXPECT_EQ(m.payload()[Follow(m, 0, 24) + 32], credentials ? 3 : 2);
  }
  wirra::Message zero =
      CaptureMessage<RendererClient>([](auto& c) { c.OnVideoNaturalSizeChange(gfx::Size()); });
  EXPECT_TRUE(to_client(std::move(zero)));
}

// Factory that notes, per call, whether the optional stable decoder came along and which renderer
// id was given, and counts the Media Foundation calls.
class FactoryImpl : public InterfaceFactory {
 public:
  void CreateAudioDecoder(wirra::PendingReceiver<AudioDecoder>) override {}
  void CreateVideoDecoder(wirra::PendingReceiver<VideoDecoder>,
                          wirra::PendingRemote<stable::wirram::StableVideoDecoder> stable) override {
    stable_given.push_back(stable.is_valid());
  }
  void CreateAudioEncoder(wirra::PendingReceiver<AudioEncoder>) override {}
  void CreateRenderer(const std::string& id, wirra::PendingReceiver<Renderer>) override {
    ids.push_back(id);
  }
  void CreateMediaFoundationRenderer(
      wirra::PendingRemote<MediaLog>,
      wirra::PendingReceiver<Renderer>,
      wirra::PendingReceiver<MediaFoundationRendererExtension>,
      wirra::PendingRemote<MediaFoundationRendererClientExtension>) override {
    ++media_foundation;
  }
  std::vector<bool> stable_given;
  std::vector<std::string> ids;
  int media_foundation = 0;
};

// Makes a remote that is valid to pass although its receiver is dropped at once.
template <typename I>
wirra::PendingRemote<I> Dangling() {
  wirra::PendingRemote<I> remote;
  std::ignore = remote.InitWithNewPipeAndPassReceiver();
  return remote;
}

// The counterpart of Dangling: the remote dies when the function returns, while the receiver
// handed out keeps a valid handle.
template <typename I>
wirra::PendingReceiver<I> DanglingReceiver() {
  wirra::PendingRemote<I> remote;
  return remote.InitWithNewPipeAndPassReceiver();
}

// Shows which endpoints may be left out and that a missing required one is reported by its 1-based
// position in the call.
TEST(InterfaceFactoryWirramTest, EndpointsAreCheckedByPosition) {
  base::test::TaskEnvironment env;
  ScopedValidationReportCapture capture;
  FactoryImpl factory;
  // The stable decoder is optional: an empty remote is delivered and recorded as false.
  wirra::Message without_stable = CaptureMessage<InterfaceFactory>([](auto& f) {
    f.CreateVideoDecoder(DanglingReceiver<VideoDecoder>(), {});
  });
  EXPECT_TRUE(Dispatch<InterfaceFactory>(&factory, without_stable));
  EXPECT_EQ(factory.stable_given, std::vector<bool>{false});
  // The decoder receiver is required, so the same call fails when that argument is the empty one.
  wirra::Message without_decoder = CaptureMessage<InterfaceFactory>([](auto& f) {
    f.CreateVideoDecoder({}, Dangling<stable::wirram::StableVideoDecoder>());
  });
  EXPECT_FALSE(Dispatch<InterfaceFactory>(&factory, without_decoder));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE);

  wirra::Message empty_id = CaptureMessage<InterfaceFactory>(
      [](auto& f) { f.CreateRenderer("", DanglingReceiver<Renderer>()); });
  EXPECT_TRUE(Dispatch<InterfaceFactory>(&factory, empty_id));
  // Text that is not UTF-8 is delivered as it came, and counted.
  wirra::Message bad_text = CaptureMessage<InterfaceFactory>(
      [](auto& f) { f.CreateRenderer("ab", DanglingReceiver<Renderer>()); });
  // Slot 8 leads to the id's record, and its characters start after the 8-byte header, so this
  // turns the "a" of "ab" into 0xff.
  Poke<uint8_t>(bad_text, Follow(bad_text, 0, 8) + 8, 0xff);
  EXPECT_TRUE(Dispatch<InterfaceFactory>(&factory, bad_text));
  // The literal is split because "b" is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(factory.ids, (std::vector<std::string>{"", "\xff" "b"}));
  EXPECT_EQ(capture.invalid_string_count(), 1u);

  // Each of the four endpoints, left out, is reported at its position.
  for (int missing = 1; missing <= 4; ++missing) {
    SCOPED_TRACE(missing);
    // Exactly one endpoint is empty in each round; with missing at 3, only the extension receiver
    // is, and the report must end in "field 3".
    wirra::Message m = CaptureMessage<InterfaceFactory>([&](auto& f) {
      f.CreateMediaFoundationRenderer(
          missing == 1 ? wirra::PendingRemote<MediaLog>() : Dangling<MediaLog>(),
          missing == 2 ? wirra::PendingReceiver<Renderer>() : DanglingReceiver<Renderer>(),
          missing == 3 ? wirra::PendingReceiver<MediaFoundationRendererExtension>()
                       : DanglingReceiver<MediaFoundationRendererExtension>(),
          missing == 4 ? wirra::PendingRemote<MediaFoundationRendererClientExtension>()
                       : Dangling<MediaFoundationRendererClientExtension>());
    });
    capture.Clear();
    EXPECT_FALSE(Dispatch<InterfaceFactory>(&factory, m));
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE);
    EXPECT_EQ(capture.reports().back().description,
              "invalid handle or interface ID in field " + std::to_string(missing));
  }
  EXPECT_EQ(factory.media_foundation, 0);

  // Sets bound only if both endpoints arrive valid, so a dropped or damaged one would leave it
  // false.
  class Service : public MediaService {
   public:
    void BindInterfaceFactory(wirra::PendingReceiver<InterfaceFactory> f,
                              wirra::PendingRemote<FrameInterfaceFactory> frame) override {
      bound = f.is_valid() && frame.is_valid();
    }
    bool bound = false;
  } service;
  wirra::Message bind = CaptureMessage<MediaService>([](auto& s) {
    s.BindInterfaceFactory(DanglingReceiver<InterfaceFactory>(), Dangling<FrameInterfaceFactory>());
  });
  EXPECT_TRUE(Dispatch<MediaService>(&service, bind));
  EXPECT_TRUE(service.bound);
}

}  // namespace
}  // namespace media::wirram
