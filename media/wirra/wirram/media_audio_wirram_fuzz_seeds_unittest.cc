// Writes the seed corpus of media_audio_wirram_fuzzer: run
// media_audio_wirram_unittests with MEDIA_AUDIO_WIRRAM_SEED_DIR=<dir>,
// --gtest_also_run_disabled_tests and --gtest_filter='*WriteFuzzSeeds'.
#include <stdint.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/callback_helpers.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "media/gpu/wirram/video_encode_accelerator.wirram.h"
#include "media/learning/wirra/public/wirram/learning_task_controller.wirram.h"
#include "media/wirra/wirram/audio_stream_factory.wirram.h"
#include "media/wirra/wirram/dcomp_surface_registry.wirram.h"
#include "media/wirra/wirram/media_foundation_service.wirram.h"
#include "media/wirra/wirram/speech_recognition.wirram.h"
#include "media/wirra/wirram/speech_recognition_service.wirram.h"
#include "media/wirra/wirram/test/wire_bytes.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/message_fuzzing.h"

namespace media::wirram {
namespace {

using media::test::NewReceiver;
using media::test::NewRemote;

// Stereo at 48000 Hz with 480 frames per buffer, which is 10 ms of audio: 480 / 48000 = 0.01 s.
media::AudioParameters Params() {
  return media::AudioParameters(media::AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                media::ChannelLayoutConfig::Stereo(), 48000, 480);
}

// Writes one file per seed call, each holding the messages recorded from a proxy in call order.
// Adding a seed takes one more call with its receiver byte, a file name not yet used and a lambda
// that makes the calls.
TEST(MediaAudioWirramSeeds, DISABLED_WriteFuzzSeeds) {
  const char* dir = std::getenv("MEDIA_AUDIO_WIRRAM_SEED_DIR");
  ASSERT_TRUE(dir);
  base::test::TaskEnvironment env;
  // |target| is the fuzz target's receiver byte.
  auto seed = [&]<typename Interface>(uint8_t target, const char* name, auto send) {
    // Filled by the proxy below, which takes it as the destination for its messages. No
    // implementation is involved, so the reply callbacks in the lambdas can do nothing.
    wirra::test::MessageCapture capture;
    typename Interface::Proxy_ proxy(&capture);
    send(proxy);
    const std::vector<uint8_t> out = wirra::test::WriteFuzzInput(target, capture.messages);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    // Binary mode keeps newline bytes from being expanded on Windows.
    std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  };
  // One token serves the whole test, so the stream factory's output, loopback and association
  // messages refer to the same id. It is random, so seeds holding it differ between runs.
  const base::UnguessableToken token = base::UnguessableToken::Create();
  seed.operator()<AudioStreamFactory>(0, "stream_factory", [&](AudioStreamFactory& f) {
    f.CreateInputStream(NewReceiver<AudioInputStream>(), NewRemote<AudioInputStreamClient>(), {},
                        {}, "default", Params(), 4, true, {}, nullptr, base::DoNothing());
    f.CreateOutputStream(NewReceiver<AudioOutputStream>(), {}, {}, "default", Params(), token,
                         base::DoNothing());
    f.CreateLoopbackStream(NewReceiver<AudioInputStream>(), NewRemote<AudioInputStreamClient>(),
                           NewRemote<AudioInputStreamObserver>(), Params(), 2, token,
                           base::DoNothing());
    f.AssociateToken(token, "group");
  });
  seed.operator()<AudioLog>(1, "log", [&](AudioLog& l) {
    l.LogParameters(Params(), "opened");
    l.LogText1("started");
    l.LogVolume(0.5);
  });
  seed.operator()<AudioLogFactory>(2, "log_factory", [&](AudioLogFactory& f) {
    f.CreateLog(AudioLogComponent::kOutputStream, 3, NewReceiver<AudioLog>());
  });
  seed.operator()<AudioOutputStreamProviderClient>(
      3, "provider_client", [&](AudioOutputStreamProviderClient& c) {
        c.DeliverStream(NewRemote<AudioOutputStream>(),
                        ReadWriteAudioDataPipe::New(base::UnsafeSharedMemoryRegion::Create(64),
                                                    wirra::PlatformHandle()));
      });
  // A transcript from 0 to 900 ms in two parts, which start at 0 and 500 ms. Two seeds build on
  // it, the second through a copy.
  media::SpeechRecognitionResult result{
      "hello world", true,
      media::TimingInformation{base::Milliseconds(0), base::Milliseconds(900),
                               std::vector<media::HypothesisParts>{
                                   {{"hello"}, base::Milliseconds(0)},
                                   {{"world"}, base::Milliseconds(500)}}}};
  seed.operator()<SpeechRecognitionRecognizerClient>(
      4, "recognizer_client", [&](SpeechRecognitionRecognizerClient& c) {
        c.OnSpeechRecognitionRecognitionEvent(result, base::DoNothing());
        c.Method3(LanguageIdentificationEvent::New("en-US", ConfidenceLevel::kConfident));
      });
  // An open-ended segment, and one that starts at infinity (refused).
  seed.operator()<SpeechRecognitionRecognizerClient>(
      4, "recognizer_client_infinite_times", [&](SpeechRecognitionRecognizerClient& c) {
        // A copy, so result keeps its finite end time. Both recognizer client seeds go to receiver
        // 4 and therefore need different file names, or the second would overwrite the first.
        media::SpeechRecognitionResult open = result;
        open.timing_information->audio_end_time = base::TimeDelta::Max();
        c.OnSpeechRecognitionRecognitionEvent(open, base::DoNothing());
        // Changed only after the first event has gone out, so that one still starts at 0 ms and
        // the file holds an open-ended segment followed by the refused one.
        open.timing_information->audio_start_time = base::TimeDelta::Max();
        c.OnSpeechRecognitionRecognitionEvent(open, base::DoNothing());
      });
  seed.operator()<SpeechRecognitionRecognizer>(5, "recognizer", [&](SpeechRecognitionRecognizer& r) {
    // Four samples for two channels of two frames each: 2 x 2 = 4, so the counts agree with the
    // data.
    r.Method0(AudioData::New(2, 16000, 2, std::vector<int16_t>{1, -1, 2, -2}));
    r.Method2("en-US");
  });
  seed.operator()<SpeechRecognitionService>(6, "speech_service", [&](SpeechRecognitionService& s) {
    s.SetRecognitionPaths(base::FilePath(FILE_PATH_LITERAL("/lib/speech")),
                          {{"en-US", base::FilePath(FILE_PATH_LITERAL("/lib/speech/en"))},
                           {"fr-FR", base::FilePath(FILE_PATH_LITERAL("/lib/speech/fr"))}},
                          "config");
  });
  seed.operator()<AudioSourceSpeechRecognitionContext>(
      7, "audio_source_context", [&](AudioSourceSpeechRecognitionContext& c) {
        c.BindAudioSourceFetcher(NewReceiver<AudioSourceFetcher>(),
                                 NewRemote<SpeechRecognitionRecognizerClient>(),
                                 SpeechRecognitionOptions::New(SpeechRecognitionMode::kCaption,
                                                               true, "en-US", false,
                                                               RecognizerClientType::kLiveCaption),
                                 base::DoNothing());
      });
  seed.operator()<AudioSourceFetcher>(8, "fetcher", [&](AudioSourceFetcher& f) {
    f.Start(NewRemote<AudioStreamFactory>(), "default", Params());
    f.Stop();
  });
  seed.operator()<DCOMPSurfaceRegistry>(9, "surface_registry", [&](DCOMPSurfaceRegistry& r) {
    r.UnregisterDCOMPSurfaceHandle(token);
  });
  seed.operator()<MediaFoundationServiceBroker>(10, "service_broker",
                                                [&](MediaFoundationServiceBroker& b) {
    b.UpdateGpuInfo(gpu::GPUInfo(), base::DoNothing());
    b.GetServiceForPath(base::FilePath(FILE_PATH_LITERAL("/store")), NewReceiver<MediaFoundationService>());
  });
  // The one spatial layer repeats the 640 by 360 size, the 30 frames per second and the 500000
  // target of the variable bitrate, whose peak is 800000; change them together to keep the config
  // consistent.
  media::VideoEncodeAccelerator::Config config(
      media::PIXEL_FORMAT_I420, gfx::Size(640, 360), media::VP9PROFILE_PROFILE0,
      media::Bitrate::VariableBitrate(500000, 800000), 30u, 120u, std::nullopt, false,
      std::nullopt, media::VideoEncodeAccelerator::Config::ContentType::kCamera,
      {{640, 360, 500000, 30, 56, 3}});
  media::VideoBitrateAllocation allocation;
  // Only layers 0/0 and 1/2 are set, 300000 in total, so the allocation has gaps between its
  // entries. SetBitrate returns false for an index or sum out of range, and the assertion then
  // stops the test before this seed, with the earlier ones already written.
  ASSERT_TRUE(allocation.SetBitrate(0, 0, 100000));
  ASSERT_TRUE(allocation.SetBitrate(1, 2, 200000));
  seed.operator()<VideoEncodeAccelerator>(11, "encoder", [&](VideoEncodeAccelerator& e) {
    e.Initialize(config, {}, {}, base::DoNothing());
    e.SetBitrateAndFramerate(media::Bitrate::VariableBitrate(5, 4), 30);
    e.SetBitrateAllocationAndFramerate(allocation, 30);
    e.Flush(base::DoNothing());
  });
  media::BitstreamBufferMetadata metadata;
  metadata.payload_size_bytes = 100;
  // The vp9 part is optional and has to be created before its fields can be reached on the next
  // line.
  metadata.vp9 = media::Vp9Metadata();
  metadata.vp9->spatial_layer_resolutions = {gfx::Size(320, 180)};
  media::VideoEncoderInfo info;
  info.implementation_name = "encoder";
  info.fps_allocation[0] = {255};
  // One limit entry with the different values 1, 2 and 3, so the fields can be told apart in the
  // bytes.
  info.resolution_bitrate_limits = {{gfx::Size(1280, 720), 1, 2, 3}};
  seed.operator()<VideoEncodeAcceleratorClient>(12, "encoder_client",
                                                [&](VideoEncodeAcceleratorClient& c) {
    c.NotifyBufferRequirements(3, gfx::Size(640, 360), 4096);
    c.NotifyOutputBufferReady(0, metadata);
    c.ReportEncoderInfo(info);
    c.ReportError(media::VideoEncodeAccelerator::kPlatformFailureError);
  });
  seed.operator()<media::learning::wirram::LearningTaskController>(
      13, "learning", [&](media::learning::wirram::LearningTaskController& l) {
        // Start and finish carry the same token, which ties the completion to its observation. The
        // observation has two feature values and the prediction one, so arrays of both lengths are
        // in the seed.
        l.StartObservation(token, {media::learning::Value(1), media::learning::Value(2)},
                           std::nullopt);
        l.FinishObservation(token, media::learning::ObservationCompletion(media::learning::Value(3)));
        l.PredictDistribution({media::learning::Value(1)}, base::DoNothing());
      });
}

}  // namespace
}  // namespace media::wirram
