/*
 * Tests the audio stream interfaces at three levels. Two tests pass a shared memory ring and a
 * socket through real bindings, then play both producer and consumer on them. Others capture a
 * request as a message, damage chosen bytes, and check which validation error or failed dispatch
 * results. The implementations near the top record what arrives so that the tests can inspect it
 * after the task environment has run. The last test covers the printed names of enum values.
 */
#include <stdint.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/files/scoped_file.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_parameters.h"
#include "media/wirra/wirram/audio_stream_factory.wirram.h"
#include "media/wirra/wirram/test/wire_bytes.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace media::wirram {
namespace {

namespace wi = ::wirra::internal;
using media::test::With;
using media::test::Follow;
using media::test::NewReceiver;
using media::test::NewRemote;
using media::test::Poke;
using wirra::test::CaptureMessage;
using wirra::test::ScopedValidationReportCapture;

// These sizes fix the ring layout used throughout: a segment is 4 * 2 * 128 = 1024 bytes, and four
// of them make a ring of 4096 bytes.
constexpr int kChannels = 2;
constexpr int kFrames = 128;
constexpr int kSegments = 4;
constexpr size_t kSegmentBytes = sizeof(float) * kChannels * kFrames;

// The buffer size equals the frames of one ring segment, and the input stream test checks that
// both it and the channel count arrive unchanged.
media::AudioParameters StereoParams() {
  return media::AudioParameters(media::AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                media::ChannelLayoutConfig::Stereo(), 48000, kFrames);
}

// A bus whose planar channels lie in one segment of a ring.
std::unique_ptr<media::AudioBus> WrapSegment(void* ring, int segment) {
  // The wrapper allocates no sample memory of its own. It points into the ring, so the mapping
  // must outlive the returned bus.
  auto bus = media::AudioBus::CreateWrapper(kChannels);
  // The offset counts floats, not bytes. Segment 1 starts at float 1 * 2 * 128 = 256, with its
  // second channel at 256 + 128 = 384.
  float* base = static_cast<float*>(ring) + segment * kChannels * kFrames;
  for (int c = 0; c < kChannels; ++c)
    bus->SetChannelData(c, base + c * kFrames);
  bus->set_frames(kFrames);
  return bus;
}

// The wave runs on across segments: frame 0 of segment 1 is sin(1.28), since 1 * 128 + 0 = 128.
// The second channel is the first one negated, so swapped channels give a mismatch.
float Sample(int segment, int channel, int frame) {
  return std::sin(0.01f * static_cast<float>(segment * kFrames + frame)) * (channel ? -1.f : 1.f);
}

// `segment` is the running number and not the slot in the ring. Segments 1 and 5 share slot 1 but
// get different samples, so data left from the first lap is noticed on the second.
void FillSegment(media::AudioBus* bus, int segment) {
  for (int c = 0; c < kChannels; ++c)
    for (int f = 0; f < kFrames; ++f)
      bus->channel(c)[f] = Sample(segment, c, f);
}

// Exact float comparison is right here: the expected value comes from the same function with the
// same arguments, and shared memory carries its bits unchanged.
bool SegmentHolds(const media::AudioBus& bus, int segment) {
  for (int c = 0; c < kChannels; ++c)
    for (int f = 0; f < kFrames; ++f)
      if (bus.channel(c)[f] != Sample(segment, c, f))
        return false;
  return true;
}

// Two connected stream sockets: the producer's end and the one the pipe
// carries.
std::pair<base::ScopedFD, wirra::PlatformHandle> SocketPair() {
  int fds[2];
  // EXPECT is used because the ASSERT macros need a function that returns void.
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  return {base::ScopedFD(fds[0]), wirra::PlatformHandle(base::ScopedFD(fds[1]))};
}

// The producer's side of a ring: fills each segment in turn, then names it
// on the socket; the consumer reads the names and checks the samples through
// its own mapping of the region.
void ProduceAndConsume(void* producer_view, int producer_socket, const void* consumer_view,
                       int consumer_socket) {
  // Two laps, 8 segments over 4 slots, so every slot is also overwritten once. Segment 6, for
  // example, lands in slot 2, where segment 2 was.
  for (int segment = 0; segment < 2 * kSegments; ++segment) {
    const int slot = segment % kSegments;
    FillSegment(WrapSegment(producer_view, slot).get(), segment);
    const uint32_t written = static_cast<uint32_t>(segment);
    // The number is sent after the samples are in place, so a consumer that has read it can rely
    // on the segment being filled. Naming the segment first would break that order.
    ASSERT_EQ(write(producer_socket, &written, sizeof(written)), 4);

    uint32_t ready = 0;
    // Producer and consumer take turns on one thread. The read does not block, because the four
    // bytes were written just above.
    ASSERT_EQ(read(consumer_socket, &ready, sizeof(ready)), 4);
    ASSERT_EQ(ready, written);
    // The cast is there because WrapSegment takes a writable pointer. The bus is only read from,
    // which matters when the view comes from a read-only mapping.
    EXPECT_TRUE(SegmentHolds(*WrapSegment(const_cast<void*>(consumer_view), slot), segment))
        << segment;
  }
}

// Keeps the streams and pipes it is given, so a test can map the memory and use the socket after
// the call has been dispatched.
class ProviderClientImpl : public AudioOutputStreamProviderClient {
 public:
  void DeliverStream(wirra::PendingRemote<AudioOutputStream> stream,
                     ReadWriteAudioDataPipePtr data_pipe) override {
    streams.push_back(std::move(stream));
    pipes.push_back(std::move(data_pipe));
  }
  std::vector<wirra::PendingRemote<AudioOutputStream>> streams;
  std::vector<ReadWriteAudioDataPipePtr> pipes;
};

// Plays the audio service's side of the factory. For an input stream it notes which optional
// arguments came and keeps the producer's end of the ring; the other creation requests are
// answered with null.
class FactoryImpl : public AudioStreamFactory {
 public:
  void CreateInputStream(wirra::PendingReceiver<AudioInputStream> stream,
                         wirra::PendingRemote<AudioInputStreamClient> client,
                         wirra::PendingRemote<AudioInputStreamObserver> observer,
                         wirra::PendingRemote<AudioLog> log,
                         const std::string& text,
                         const media::AudioParameters& params,
                         int32_t value,
                         bool flag,
                         base::ReadOnlySharedMemoryRegion region,
                         AudioProcessingConfigPtr processing_config,
                         CreateInputStreamCallback callback) override {
    // Presence is noted here because the endpoints, the region and the configuration are
    // parameters held by value and are gone once the call returns.
    had_observer = observer.is_valid();
    had_region = region.IsValid();
    had_config = !processing_config.is_null();
    last_text = text;
    last_params = params;
    // A test can clear this switch to get the reply that has neither pipe nor token. The flag is
    // echoed in both replies, which shows that it made the trip there and back.
    if (!answer_with_pipe) {
      std::move(callback).Run(nullptr, flag, std::nullopt);
      return;
    }
    // Creation yields a read-only region together with a writable mapping of it. The region goes
    // to the client and the mapping stays here, so the client can read the ring while writing
    // remains on this side.
    base::MappedReadOnlyRegion ring = base::ReadOnlySharedMemoryRegion::Create(kSegments * kSegmentBytes);
    producer_view = std::move(ring.mapping);
    auto [producer, carried] = SocketPair();
    producer_socket = std::move(producer);
    // Both the region and the carried socket end are moved into the reply. What remains for
    // producing is the mapping and the socket saved in the members above.
    std::move(callback).Run(ReadOnlyAudioDataPipe::New(std::move(ring.region), std::move(carried)),
                            flag, base::UnguessableToken::Create());
  }
  void AssociateToken(base::UnguessableToken, const std::string&) override {}
  void CreateOutputStream(wirra::PendingReceiver<AudioOutputStream>,
                          wirra::PendingAssociatedRemote<AudioOutputStreamObserver>,
                          wirra::PendingRemote<AudioLog>,
                          const std::string&,
                          const media::AudioParameters&,
                          base::UnguessableToken,
                          CreateOutputStreamCallback callback) override {
    std::move(callback).Run(nullptr);
  }
  void BindLocalMuter(wirra::PendingAssociatedReceiver<LocalMuter> receiver,
                      base::UnguessableToken) override {
    // Holds the receiver without binding it to an implementation, which is enough to check that a
    // valid endpoint arrived.
    muters.push_back(std::move(receiver));
  }
  void CreateLoopbackStream(wirra::PendingReceiver<AudioInputStream>,
                            wirra::PendingRemote<AudioInputStreamClient>,
                            wirra::PendingRemote<AudioInputStreamObserver>,
                            const media::AudioParameters&,
                            int32_t,
                            base::UnguessableToken,
                            CreateLoopbackStreamCallback callback) override {
    std::move(callback).Run(nullptr);
  }

  bool answer_with_pipe = true;
  bool had_observer = false, had_region = false, had_config = false;
  std::string last_text;
  media::AudioParameters last_params;
  // These belong to the latest stream answered with a pipe; another such request replaces them.
  // They must stay alive while the test is producing.
  base::WritableSharedMemoryMapping producer_view;
  base::ScopedFD producer_socket;
  std::vector<wirra::PendingAssociatedReceiver<LocalMuter>> muters;
};

class AudioStreamWirramTest : public testing::Test {
 protected:
  // Messages between a remote and its receiver are delivered as tasks. As a fixture member, the
  // environment exists before a test body creates its bindings and outlives them.
  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
};

// Here the sender of the pipe is the producer, and it hands over a region that the receiving side
// can map for writing as well.
TEST_F(AudioStreamWirramTest, OutputRingCarriesSamplesThroughSharedMemoryAndSocket) {
  ProviderClientImpl impl;
  wirra::Remote<AudioOutputStreamProviderClient> remote;
  wirra::Receiver<AudioOutputStreamProviderClient> receiver(&impl,
                                                            remote.BindNewPipeAndPassReceiver());

  base::UnsafeSharedMemoryRegion region =
      base::UnsafeSharedMemoryRegion::Create(kSegments * kSegmentBytes);
  // Mapped before the region is moved into the message below, since a moved-from region could no
  // longer be mapped. The mapping itself stays valid after the move.
  base::WritableSharedMemoryMapping producer_view = region.Map();
  ASSERT_TRUE(producer_view.IsValid());
  auto [producer_socket, carried] = SocketPair();
  wirra::PendingRemote<AudioOutputStream> stream;
  // Held in a local so that the far end of the stream stays open while its remote travels.
  auto stream_receiver = stream.InitWithNewPipeAndPassReceiver();
  remote->DeliverStream(std::move(stream),
                        ReadWriteAudioDataPipe::New(std::move(region), std::move(carried)));
  // DeliverStream merely queues a message; the implementation is called while this runs, so its
  // lists are still empty before it.
  env_.RunUntilIdle();

  ASSERT_EQ(impl.pipes.size(), 1u);
  ReadWriteAudioDataPipe& pipe = *impl.pipes[0];
  ASSERT_TRUE(pipe.socket.is_valid());
  base::WritableSharedMemoryMapping consumer_view = pipe.shared_memory.Map();
  ASSERT_TRUE(consumer_view.IsValid());
  ASSERT_EQ(consumer_view.size(), kSegments * kSegmentBytes);
  // Two mappings of one region: what one side writes the other reads.
  ASSERT_NE(consumer_view.memory(), producer_view.memory());
  ProduceAndConsume(producer_view.memory(), producer_socket.get(), consumer_view.memory(),
                    pipe.socket.get());
}

// The roles are reversed from the output test: the factory creates the ring and keeps the writable
// view, while the caller gets read-only memory and the other socket end.
TEST_F(AudioStreamWirramTest, InputStreamReplyHandsOverAReadOnlyRing) {
  FactoryImpl impl;
  wirra::Remote<AudioStreamFactory> remote;
  wirra::Receiver<AudioStreamFactory> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  // The waiter turns the reply callback into output pointers that are filled when the call
  // returns, so this test needs no RunUntilIdle of its own.
  AudioStreamFactoryAsyncWaiter waiter(remote.get());

  wirra::PendingRemote<AudioInputStream> stream;
  wirra::PendingRemote<AudioInputStreamClient> client;
  // The client is a required endpoint, unlike the observer and the log, which are passed empty
  // below.
  auto client_receiver = client.InitWithNewPipeAndPassReceiver();
  ReadOnlyAudioDataPipePtr pipe;
  bool flag = false;
  std::optional<base::UnguessableToken> token;
  // Without observer, log, region or processing configuration.
  waiter.CreateInputStream(stream.InitWithNewPipeAndPassReceiver(), std::move(client), {}, {},
                           "default", StereoParams(), 4, true, {}, nullptr, &pipe, &flag, &token);
  EXPECT_FALSE(impl.had_observer);
  EXPECT_FALSE(impl.had_region);
  EXPECT_FALSE(impl.had_config);
  EXPECT_EQ(impl.last_text, "default");
  // Both values crossed the pipe inside the pickled audio parameters, so this also exercises their
  // Write and Read.
  EXPECT_EQ(impl.last_params.frames_per_buffer(), kFrames);
  EXPECT_EQ(impl.last_params.channels(), kChannels);
  EXPECT_TRUE(flag);
  ASSERT_TRUE(token.has_value());
  ASSERT_TRUE(pipe);

  base::ReadOnlySharedMemoryMapping consumer_view = pipe->shared_memory.Map();
  ASSERT_TRUE(consumer_view.IsValid());
  // The samples are written through the mapping that the factory kept and checked through the one
  // made from the reply, so the pair must refer to the same memory.
  ProduceAndConsume(impl.producer_view.memory(), impl.producer_socket.get(),
                    consumer_view.memory(), pipe->socket.get());

  // A reply with neither pipe nor token is valid.
  impl.answer_with_pipe = false;
  // The first call moved its endpoints away, so the second one needs new ones.
  wirra::PendingRemote<AudioInputStreamClient> client2;
  auto client2_receiver = client2.InitWithNewPipeAndPassReceiver();
  wirra::PendingRemote<AudioInputStream> stream2;
  waiter.CreateInputStream(stream2.InitWithNewPipeAndPassReceiver(), std::move(client2), {}, {},
                           "", StereoParams(), 0, false, {}, nullptr, &pipe, &flag, &token);
  // The three outputs still held a pipe, true and a token from the first call, so these checks
  // show that the second reply overwrote them. The empty device string was accepted too.
  EXPECT_FALSE(pipe);
  EXPECT_FALSE(flag);
  EXPECT_FALSE(token.has_value());
}

// The cases that use it never touch samples, so 64 bytes will do. The unused socket end closes on
// return, but the one placed in the pipe remains a valid handle.
ReadWriteAudioDataPipePtr NewWritablePipe() {
  return ReadWriteAudioDataPipe::New(base::UnsafeSharedMemoryRegion::Create(64),
                                     SocketPair().second);
}

// A case pairs a message builder with the validator to run, the error code to expect and, where
// given, the detail text. Two cases expect no error and mark which endpoints may be left out.
TEST_F(AudioStreamWirramTest, ValidatorsRefuseWithTheirCodes) {
  // Lives in the test body because the builders that capture by reference use it when
  // ExpectValidation runs them at the end.
  const base::UnguessableToken token = base::UnguessableToken::Create();
  const std::vector<media::test::ValidationCase> cases = {
      {"log component 3 is reported before the missing receiver",
       [] {
         // This message has two errors, an unknown enum value and an empty receiver. The expected
         // code pins which one is found first; the next case has just the empty receiver.
         wirra::Message m = CaptureMessage<AudioLogFactory>([](AudioLogFactory& f) {
           f.CreateLog(AudioLogComponent::kOutputStream, 7, {});
         });
         // The payload starts with an 8-byte struct header, so offset 8 is the first field, here
         // the component.
         Poke<int32_t>(m.mutable_payload() + 8, 3);
         return m;
       },
       With<AudioLogFactoryRequestValidator>(), wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, nullptr},
      {"log factory without receiver",
       [] {
         return CaptureMessage<AudioLogFactory>([](AudioLogFactory& f) {
           f.CreateLog(AudioLogComponent::kInputController, 7, {});
         });
       },
       With<AudioLogFactoryRequestValidator>(), wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE,
       "invalid handle or interface ID in field 3"},
      {"input stream error code 3",
       [] {
         wirra::Message m = CaptureMessage<AudioInputStreamClient>([](AudioInputStreamClient& c) {
           c.ReportError(InputStreamErrorCode::kDeviceInUse);
         });
         // The value is patched in afterwards, so the message is otherwise exactly what the proxy
         // produces.
         Poke<int32_t>(m.mutable_payload() + 8, 3);
         return m;
       },
       With<AudioInputStreamClientRequestValidator>(), wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE,
       nullptr},
      {"log text null",
       [] {
         wirra::Message m = CaptureMessage<AudioLog>([](AudioLog& l) { l.LogText2("x"); });
         // A pointer field takes 8 bytes, and 0 in it means null. The text is written normally
         // first and then detached this way.
         Poke<uint64_t>(m.mutable_payload() + 8, 0);
         return m;
       },
       With<AudioLogRequestValidator>(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
       "null in field 1"},
      {"log parameters with a null text",
       [] {
         wirra::Message m = CaptureMessage<AudioLog>(
             [](AudioLog& l) { l.LogParameters(StereoParams(), "x"); });
         // The parameters take the pointer at offset 8, so the text's pointer follows at 16.
         Poke<uint64_t>(m.mutable_payload() + 16, 0);
         return m;
       },
       With<AudioLogRequestValidator>(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
       "null in field 2"},
      {"output stream without stream id",
       [&] {
         wirra::Message m = CaptureMessage<AudioStreamFactory>([&](AudioStreamFactory& f) {
           f.CreateOutputStream(NewReceiver<AudioOutputStream>(), {}, {}, "d", StereoParams(),
                                token, base::DoNothing());
         });
         // Offset 48 holds the pointer to the token, the sixth field. The empty observer and log
         // are no error here, as a later case confirms.
         Poke<uint64_t>(m.mutable_payload() + 48, 0);
         return m;
       },
       With<AudioStreamFactoryRequestValidator>(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
       "null in field 6"},
      {"loopback stream requires its observer",
       [&] {
         return CaptureMessage<AudioStreamFactory>([&](AudioStreamFactory& f) {
           // The same empty observer passes in an input or output stream request, so this
           // requirement belongs to the loopback request alone among the three.
           f.CreateLoopbackStream(NewReceiver<AudioInputStream>(),
                                  NewRemote<AudioInputStreamClient>(), {}, StereoParams(), 1,
                                  token, base::DoNothing());
         });
       },
       With<AudioStreamFactoryRequestValidator>(), wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE,
       "invalid handle or interface ID in field 3"},
      {"input stream without client is reported before a null device string",
       [&] {
         wirra::Message m = CaptureMessage<AudioStreamFactory>([&](AudioStreamFactory& f) {
           f.CreateInputStream(NewReceiver<AudioInputStream>(), {}, {}, {}, "d", StereoParams(),
                               1, false, {}, nullptr, base::DoNothing());
         });
         // Nulls the device string as a second error. The missing client in field 2 still wins,
         // since it is reported ahead of the string.
         Poke<uint64_t>(m.mutable_payload() + 40, 0);
         return m;
       },
       With<AudioStreamFactoryRequestValidator>(), wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE,
       "invalid handle or interface ID in field 2"},
      {"input stream with only its required endpoints",
       [&] {
         return CaptureMessage<AudioStreamFactory>([&](AudioStreamFactory& f) {
           // The counterpart of the case above: with a client and a receiver present, the empty
           // observer, log, region and configuration are all accepted.
           f.CreateInputStream(NewReceiver<AudioInputStream>(),
                               NewRemote<AudioInputStreamClient>(), {}, {}, "d", StereoParams(),
                               1, false, {}, nullptr, base::DoNothing());
         });
       },
       With<AudioStreamFactoryRequestValidator>(), wi::VALIDATION_ERROR_NONE, nullptr},
      {"output stream without observer and log",
       [&] {
         return CaptureMessage<AudioStreamFactory>([&](AudioStreamFactory& f) {
           f.CreateOutputStream(NewReceiver<AudioOutputStream>(), {}, {}, "d", StereoParams(),
                                token, base::DoNothing());
         });
       },
       With<AudioStreamFactoryRequestValidator>(), wi::VALIDATION_ERROR_NONE, nullptr},
      {"delivered stream without data pipe",
       [] {
         wirra::Message m = CaptureMessage<AudioOutputStreamProviderClient>(
             [](AudioOutputStreamProviderClient& c) {
               c.DeliverStream(NewRemote<AudioOutputStream>(), NewWritablePipe());
             });
         // The message is built with a complete pipe, and then the pointer to it at offset 16 is
         // cleared.
         Poke<uint64_t>(m.mutable_payload() + 16, 0);
         return m;
       },
       With<AudioOutputStreamProviderClientRequestValidator>(),
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 2"},
      {"data pipe without socket",
       [] {
         return CaptureMessage<AudioOutputStreamProviderClient>(
             [](AudioOutputStreamProviderClient& c) {
               // The pipe struct itself is present here and just its socket is invalid, so the
               // error is a bad handle and not the null pointer of the case before.
               c.DeliverStream(NewRemote<AudioOutputStream>(),
                               ReadWriteAudioDataPipe::New(
                                   base::UnsafeSharedMemoryRegion::Create(64),
                                   wirra::PlatformHandle()));
             });
       },
       With<AudioOutputStreamProviderClientRequestValidator>(),
       wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE, "invalid handle or interface ID in field 2"},
      {"an empty request whose header claims 16 bytes",
       [] {
         wirra::Message m = CaptureMessage<AudioOutputStream>([](AudioOutputStream& s) { s.SetVolume(1); });
         // SetVolume's 16-byte record under Command0's name.
         wirra::Message empty = CaptureMessage<AudioOutputStream>([](AudioOutputStream& s) { s.Command0(); });
         // Replaces the method name in the message header while the record stays as it was. Taking
         // the name from a captured Command0 message avoids a hard-coded number. The validator
         // then looks for an empty request and meets a 16-byte one.
         Poke<uint32_t>(m.mutable_data() + 12, empty.name());
         return m;
       },
       With<AudioOutputStreamRequestValidator>(), wi::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER,
       nullptr},
  };
  media::test::ExpectValidation(cases);
}

// The message itself is well formed but belongs to another interface. The test asks for some error
// code without fixing which, so the validator may choose how it refuses.
TEST_F(AudioStreamWirramTest, AnyRequestOnAMuterPipeFails) {
  ScopedValidationReportCapture capture;
  wirra::Message message = CaptureMessage<AudioInputStream>([](AudioInputStream& s) { s.Start(); });
  EXPECT_FALSE(LocalMuterRequestValidator().Accept(&message));
  EXPECT_NE(capture.last_code(), wi::VALIDATION_ERROR_NONE);

  // Bound through the factory, the muter is only held.
  FactoryImpl impl;
  wirra::Remote<AudioStreamFactory> remote;
  wirra::Receiver<AudioStreamFactory> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  wirra::AssociatedRemote<LocalMuter> muter;
  // The endpoint is associated, so it travels over the factory's own pipe. The remote is kept in a
  // local while the other side is examined.
  remote->BindLocalMuter(muter.BindNewEndpointAndPassReceiver(), base::UnguessableToken::Create());
  env_.RunUntilIdle();
  ASSERT_EQ(impl.muters.size(), 1u);
  EXPECT_TRUE(impl.muters[0].is_valid());
}

// Covers the errors that the validator cannot see: the message is structurally sound, but the
// pickle inside it holds a format that the parameters' Read must refuse.
TEST_F(AudioStreamWirramTest, RefusedAudioParametersFailTheRead) {
  ScopedValidationReportCapture capture;
  wirra::Message message = CaptureMessage<AudioOutputStreamProvider>([](AudioOutputStreamProvider& p) {
    p.RequestStream(StereoParams(), NewRemote<AudioOutputStreamProviderClient>());
  });
  // The pickle's first word is the format.
  uint8_t* native = Follow(message.mutable_payload() + 8);
  // Two pointers are followed, from the request to the native struct and from there to its bytes,
  // and the 8-byte header in front of those is skipped. The format is the first value that Write
  // puts in the pickle, so this overwrites it.
  Poke<int32_t>(Follow(native + 8) + 8, 0x7fff);
  // Passing here shows that the damage is invisible to validation, so the failure below must come
  // from deserialization.
  ASSERT_TRUE(AudioOutputStreamProviderRequestValidator().Accept(&message));

  // Counts calls so that the test can tell a refused message from one that was delivered with bad
  // parameters.
  class Impl : public AudioOutputStreamProvider {
   public:
    void RequestStream(const media::AudioParameters&,
                       wirra::PendingRemote<AudioOutputStreamProviderClient>) override {
      ++calls;
    }
    int calls = 0;
  } impl;
  // Dispatches directly, without a pipe, so the result and the report are available at once.
  EXPECT_FALSE(AudioOutputStreamProviderStubDispatch::Accept(&impl, &message));
  EXPECT_EQ(impl.calls, 0);
  const wirra::test::ValidationReport report = media::test::LastReport(capture);
  EXPECT_EQ(report.code, wi::VALIDATION_ERROR_DESERIALIZATION_FAILED);
  EXPECT_EQ(report.interface_name, "media.wirram.AudioOutputStreamProvider");
  // RequestStream has ordinal 0. Together with the response flag, the report identifies the exact
  // message that failed.
  EXPECT_EQ(report.method_ordinal, 0u);
  EXPECT_FALSE(report.is_response);
}

// Uses no fixture, because printing an enum value needs no task environment.
TEST(AudioStreamEnumsTest, DisconnectReasonsPrintTheirOwnNames) {
  EXPECT_EQ(ToString(AudioInputStreamObserver_DisconnectReason::kSystemPermissions),
            "kSystemPermissions");
  // A number without a name is printed with its enum's type and value, so a log line still shows
  // what arrived.
  EXPECT_EQ(ToString(static_cast<AudioOutputStreamObserver_DisconnectReason>(5)),
            "Unknown AudioOutputStreamObserver_DisconnectReason value: 5");
  EXPECT_EQ(ToString(static_cast<AudioLogComponent>(7)), "Unknown AudioLogComponent value: 7");
}

}  // namespace
}  // namespace media::wirram
