// Feeds arbitrary messages to receivers of the audio stream, log and
// factory modules, the speech recognition, surface registry and media
// service broker modules, the video encoder and the learning task
// controller, so their validators and readers (the audio parameters pickle,
// the recognition timing rules, the encoder records) meet hostile input
// through the pipe. Input: the message format of wirra::test::RunFuzzInput;
// the first byte chooses the receiver (kTargets below).
#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/unguessable_token.h"
#include "media/gpu/wirram/video_encode_accelerator.wirram.h"
#include "media/learning/wirra/public/wirram/learning_task_controller.wirram.h"
#include "media/wirra/wirram/audio_stream_factory.wirram.h"
#include "media/wirra/wirram/dcomp_surface_registry.wirram.h"
#include "media/wirra/wirram/media_foundation_service.wirram.h"
#include "media/wirra/wirram/speech_recognition.wirram.h"
#include "media/wirra/wirram/speech_recognition_service.wirram.h"
#include "wirra/public/cpp/test/message_fuzzing.h"

namespace {

namespace mw = media::wirram;

// The three methods that take a callback run it before they return, with null in place of a
// stream, so each such request also produces a reply to be written. The pending ends and handles
// arrive by value and are not stored, so they are gone once the call is over.
class StreamFactory : public mw::AudioStreamFactory {
 public:
  void CreateInputStream(wirra::PendingReceiver<mw::AudioInputStream>,
                         wirra::PendingRemote<mw::AudioInputStreamClient>,
                         wirra::PendingRemote<mw::AudioInputStreamObserver>,
                         wirra::PendingRemote<mw::AudioLog>,
                         const std::string&,
                         const media::AudioParameters& params,
                         int32_t,
                         bool flag,
                         base::ReadOnlySharedMemoryRegion region,
                         mw::AudioProcessingConfigPtr,
                         CreateInputStreamCallback callback) override {
    // Uses a value from the parameters that were read from the message, so their reader's result
    // is consumed and not merely built. CreateOutputStream adds to the same total.
    frames += params.frames_per_buffer();
    // The flag is tested first, so the region is asked for its validity when the flag is true. A
    // true flag with an invalid region answers false, as does a false flag with a valid region.
    // The optional last value stays empty.
    std::move(callback).Run(nullptr, flag && region.IsValid(), std::nullopt);
  }
  void AssociateToken(base::UnguessableToken, const std::string&) override {}
  void CreateOutputStream(wirra::PendingReceiver<mw::AudioOutputStream>,
                          wirra::PendingAssociatedRemote<mw::AudioOutputStreamObserver>,
                          wirra::PendingRemote<mw::AudioLog>,
                          const std::string&,
                          const media::AudioParameters& params,
                          base::UnguessableToken,
                          CreateOutputStreamCallback callback) override {
    frames += params.frames_per_buffer();
    std::move(callback).Run(nullptr);
  }
  void BindLocalMuter(wirra::PendingAssociatedReceiver<mw::LocalMuter>,
                      base::UnguessableToken) override {}
  // The parameters have no name here and add nothing to frames. They are still read from the
  // message, since an argument must exist before the body of the call can run.
  void CreateLoopbackStream(wirra::PendingReceiver<mw::AudioInputStream>,
                            wirra::PendingRemote<mw::AudioInputStreamClient>,
                            wirra::PendingRemote<mw::AudioInputStreamObserver>,
                            const media::AudioParameters&,
                            int32_t,
                            base::UnguessableToken,
                            CreateLoopbackStreamCallback callback) override {
    std::move(callback).Run(nullptr);
  }
  int frames = 0;
};

// One class serves both log interfaces, so Run can name it under either one. The text of a message
// is consumed through its length, which is added to size.
class Log : public mw::AudioLog, public mw::AudioLogFactory {
 public:
  void LogParameters(const media::AudioParameters& params, const std::string& text) override {
    // The channel count is cast to size_t so that the sum is done in one unsigned type: a text of
    // 3 characters with 2 channels adds 5.
    size += text.size() + static_cast<size_t>(params.channels());
  }
  void LogEvent1() override {}
  void LogEvent2() override {}
  void LogEvent3() override {}
  void LogEvent4() override {}
  void LogVolume(double) override {}
  void LogText1(const std::string& text) override { size += text.size(); }
  void LogText2(const std::string& text) override { size += text.size(); }
  // The receiver is not bound to an implementation here, so it is destroyed with the call and the
  // requested log is not served.
  void CreateLog(mw::AudioLogComponent, int32_t, wirra::PendingReceiver<mw::AudioLog>) override {}
  size_t size = 0;
};

class ProviderClient : public mw::AudioOutputStreamProviderClient {
 public:
  // The order of the tests matters: the record pointer may be null, so it is checked before its
  // member, and the region is checked before it is mapped. The mapping is a temporary whose size
  // is added to mapped; it is released at the end of that statement, so mappings do not pile up
  // over a long run of messages.
  void DeliverStream(wirra::PendingRemote<mw::AudioOutputStream>,
                     mw::ReadWriteAudioDataPipePtr pipe) override {
    // Map what arrived, as a stream would.
    if (pipe && pipe->shared_memory.IsValid())
      mapped += pipe->shared_memory.Map().size();
  }
  size_t mapped = 0;
};

// Five interfaces share this one object type and its counter. Run feeds a new receiver through one
// interface at a time, which is why five cases of its switch name this class.
class Speech : public mw::SpeechRecognitionRecognizerClient,
               public mw::SpeechRecognitionRecognizer,
               public mw::SpeechRecognitionService,
               public mw::AudioSourceSpeechRecognitionContext,
               public mw::AudioSourceFetcher {
 public:
  void OnSpeechRecognitionRecognitionEvent(
      const media::SpeechRecognitionResult& result,
      OnSpeechRecognitionRecognitionEventCallback callback) override {
    // Sends a field of the decoded result back, so the reply depends on what the message held.
    std::move(callback).Run(result.is_final);
  }
  void Method1() override {}
  void Method2() override {}
  void Method3(mw::LanguageIdentificationEventPtr) override {}
  // Counts the elements of data, whatever the channel count: a buffer whose data holds 960
  // elements adds 960.
  void Method0(mw::AudioDataPtr buffer) override { samples += buffer->data.size(); }
  // Shares its name with the method without parameters above. The parameter list decides which
  // virtual function each of the two overrides, so a changed signature here would no longer match
  // its interface.
  void Method2(const std::string&) override {}
  void BindSpeechRecognitionContext(wirra::PendingReceiver<mw::SpeechRecognitionContext>) override {}
  void BindAudioSourceSpeechRecognitionContext(
      wirra::PendingReceiver<mw::AudioSourceSpeechRecognitionContext>) override {}
  void SetRecognitionPaths(const base::FilePath&,
                           const base::flat_map<std::string, base::FilePath>& paths,
                           const std::string&) override {
    // A flat_map keeps one entry per key, so equal keys are counted once: entries for "en", "en"
    // and "de" would add 2.
    samples += paths.size();
  }
  void BindAudioSourceFetcher(wirra::PendingReceiver<mw::AudioSourceFetcher>,
                              wirra::PendingRemote<mw::SpeechRecognitionRecognizerClient>,
                              mw::SpeechRecognitionOptionsPtr,
                              BindAudioSourceFetcherCallback callback) override {
    // The answer is fixed and does not depend on the arguments; the receiver and the client remote
    // are released with the call.
    std::move(callback).Run(true);
  }
  void Start(wirra::PendingRemote<mw::AudioStreamFactory>,
             const std::string&,
             const media::AudioParameters&) override {}
  void Stop() override {}
  size_t samples = 0;
};

class Windows : public mw::DCOMPSurfaceRegistry, public mw::MediaFoundationServiceBroker {
 public:
  void RegisterDCOMPSurfaceHandle(wirra::PlatformHandle,
                                  RegisterDCOMPSurfaceHandleCallback callback) override {
    // Creates a new random token for each call and stores neither it nor the handle, so
    // unregistering has nothing to look up and can stay empty.
    std::move(callback).Run(base::UnguessableToken::Create());
  }
  void UnregisterDCOMPSurfaceHandle(base::UnguessableToken) override {}
  void UpdateGpuInfo(const gpu::GPUInfo&, UpdateGpuInfoCallback callback) override {
    // The call that fills the remote also returns the receiving end. The cast to void discards
    // that end, which closes it, so the reply carries a valid remote whose peer is already gone.
    // That suffices to pass a pipe handle through the reply's writer.
    wirra::PendingRemote<mw::GpuInfoObserver> observer;
    (void)observer.InitWithNewPipeAndPassReceiver();
    std::move(callback).Run(std::move(observer));
  }
  void GetServiceForPath(const base::FilePath&,
                         wirra::PendingReceiver<mw::MediaFoundationService>) override {}
};

// Plays both sides of the encoder interface. The values taken from requests and notices go into
// one 64-bit unsigned sum, where a wrap past the maximum is well defined.
class Encoder : public mw::VideoEncodeAccelerator, public mw::VideoEncodeAcceleratorClient {
 public:
  void Initialize(const media::VideoEncodeAccelerator::Config& config,
                  wirra::PendingAssociatedRemote<mw::VideoEncodeAcceleratorClient>,
                  wirra::PendingRemote<mw::MediaLog>,
                  InitializeCallback callback) override {
    // The answer follows the message: true when the configuration lists at least one spatial
    // layer, false for an empty list.
    std::move(callback).Run(!config.spatial_layers.empty());
  }
  void Encode(const scoped_refptr<media::VideoFrame>&, bool, EncodeCallback callback) override {
    std::move(callback).Run();
  }
  void ProvideOutputBitstreamBuffer(int32_t, base::UnsafeSharedMemoryRegion) override {}
  void SetBitrateAllocationAndFramerate(const media::VideoBitrateAllocation& allocation,
                                        uint32_t) override {
    sum += allocation.GetSumBps();
  }
  void SetBitrateAndFramerate(media::Bitrate bitrate, uint32_t) override {
    sum += bitrate.peak_bps();
  }
  void IsFlushSupported(IsFlushSupportedCallback callback) override {
    std::move(callback).Run(true);
  }
  // Answers false although IsFlushSupported answers true. Both are constants, with no state that
  // links them.
  void Flush(FlushCallback callback) override { std::move(callback).Run(false); }
  void NotifyBufferRequirements(uint32_t, gfx::Size, uint32_t) override {}
  void NotifyOutputBufferReady(int32_t, const media::BitstreamBufferMetadata& metadata) override {
    // The VP9 part is optional, so it is tested before it is read: three layer resolutions add 3,
    // and a missing part adds 0.
    sum += metadata.vp9 ? metadata.vp9->spatial_layer_resolutions.size() : 0;
  }
  void ReportError(media::VideoEncodeAccelerator::Error) override {}
  void ReportEncoderInfo(const media::VideoEncoderInfo& info) override {
    sum += info.resolution_bitrate_limits.size();
  }
  uint64_t sum = 0;
};

class Learning : public media::learning::wirram::LearningTaskController {
 public:
  void StartObservation(base::UnguessableToken,
                        const std::vector<media::learning::Value>& features,
                        std::optional<media::learning::Value>) override {
    count += features.size();
  }
  void FinishObservation(base::UnguessableToken,
                         const media::learning::ObservationCompletion&) override {}
  void AbandonObservation(base::UnguessableToken) override {}
  void UpdateObservationTarget(base::UnguessableToken,
                               std::optional<media::learning::Value>) override {}
  void PredictDistribution(const std::vector<media::learning::Value>& features,
                           PredictDistributionCallback callback) override {
    // Builds the reply from the request, so values that were just read are written out again. Each
    // feature is added with a count of 1, and an empty list answers with an empty histogram.
    media::learning::TargetHistogram histogram;
    for (const media::learning::Value& feature : features)
      histogram.Add(feature, 1);
    std::move(callback).Run(histogram);
  }
  size_t count = 0;
};

// The position of a name is its value, starting at 0, so the last entry, kTargets, equals the
// number of receivers: 14. New receivers belong just before it. An insertion further up would
// renumber the later ones and make stored inputs reach other receivers.
enum Target : uint8_t {
  kStreamFactory,
  kLog,
  kLogFactory,
  kProviderClient,
  kRecognizerClient,
  kRecognizer,
  kSpeechService,
  kAudioSourceContext,
  kFetcher,
  kSurfaceRegistry,
  kServiceBroker,
  kEncoder,
  kEncoderClient,
  kLearning,
  kTargets,
};

// Reduces the byte to a valid target, so no input is wasted on an unknown number: 20 % 14 is 6,
// which is kSpeechService. Each case pairs the interface whose messages are read with the class
// that handles them, and gives the messages away by move.
void Run(uint8_t target, std::vector<wirra::Message> messages) {
  using wirra::test::FeedNewReceiver;
  switch (target % kTargets) {
    case kStreamFactory:
      return FeedNewReceiver<mw::AudioStreamFactory, StreamFactory>(std::move(messages));
    case kLog:
      return FeedNewReceiver<mw::AudioLog, Log>(std::move(messages));
    case kLogFactory:
      return FeedNewReceiver<mw::AudioLogFactory, Log>(std::move(messages));
    case kProviderClient:
      return FeedNewReceiver<mw::AudioOutputStreamProviderClient, ProviderClient>(
          std::move(messages));
    case kRecognizerClient:
      return FeedNewReceiver<mw::SpeechRecognitionRecognizerClient, Speech>(std::move(messages));
    case kRecognizer:
      return FeedNewReceiver<mw::SpeechRecognitionRecognizer, Speech>(std::move(messages));
    case kSpeechService:
      return FeedNewReceiver<mw::SpeechRecognitionService, Speech>(std::move(messages));
    case kAudioSourceContext:
      return FeedNewReceiver<mw::AudioSourceSpeechRecognitionContext, Speech>(std::move(messages));
    case kFetcher:
      return FeedNewReceiver<mw::AudioSourceFetcher, Speech>(std::move(messages));
    case kSurfaceRegistry:
      return FeedNewReceiver<mw::DCOMPSurfaceRegistry, Windows>(std::move(messages));
    case kServiceBroker:
      return FeedNewReceiver<mw::MediaFoundationServiceBroker, Windows>(std::move(messages));
    case kEncoder:
      return FeedNewReceiver<mw::VideoEncodeAccelerator, Encoder>(std::move(messages));
    case kEncoderClient:
      return FeedNewReceiver<mw::VideoEncodeAcceleratorClient, Encoder>(std::move(messages));
    // Stands for kLearning. The remainder is below 14 and the cases above cover 0 to 12, so 13 is
    // the one value left. A receiver added to the enum without a case of its own would land here
    // too.
    default:
      return FeedNewReceiver<media::learning::wirram::LearningTaskController, Learning>(
          std::move(messages));
  }
}

}  // namespace

// libFuzzer looks this function up by its plain C name, hence extern "C", and calls it once per
// input. The bytes belong to the fuzzer and are valid during the call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wirra::test::RunFuzzInput(data, size, &Run);
  // Zero tells libFuzzer that the input was handled and may be kept in the corpus.
  return 0;
}
