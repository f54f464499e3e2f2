// Feeds arbitrary messages to receivers of the decoding modules' interfaces,
// so that every validator and reader of their records (decoder buffers and
// configurations, statuses, frames, supported configurations, playback
// events, the renderer's URL parameters, and the stable decoder types) meets hostile input through the
// pipe. Input: the message format of wirra::test::RunFuzzInput; the first
// byte chooses the receiver.
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "media/wirra/wirram/audio_decoder.wirram.h"
#include "media/wirra/wirram/audio_encoder.wirram.h"
#include "media/wirra/wirram/playback_events_recorder.wirram.h"
#include "media/wirra/wirram/renderer.wirram.h"
#include "media/wirra/wirram/stable/stable_video_decoder.wirram.h"
#include "media/wirra/wirram/video_decoder.wirram.h"
#include "wirra/public/cpp/test/message_fuzzing.h"

namespace {

namespace mw = media::wirram;
namespace sw = media::stable::wirram;

// Answers with fixed success values as soon as a request arrives, so the writers of the replies
// run along with the readers of the requests. No decoder stands behind it, and the data pipe is
// neither stored nor read.
class AudioDecoderImpl : public mw::AudioDecoder {
 public:
  void Connect(wirra::PendingAssociatedRemote<mw::AudioDecoderClient>) override {}
  void Initialize(const media::AudioDecoderConfig&,
                  std::optional<base::UnguessableToken>,
                  InitializeCallback callback) override {
    // The false says that no bitstream conversion is needed; the decoder type is a valid
    // enumerator, so the reply can be written.
    std::move(callback).Run(media::DecoderStatus(media::OkStatus()), false,
                            media::AudioDecoderType::kFFmpeg);
  }
  void SetDataPipe(wirra::ScopedDataPipeConsumerHandle) override {}
  void Decode(mw::DecoderBufferPtr, DecodeCallback callback) override {
    std::move(callback).Run(media::DecoderStatus(media::OkStatus()));
  }
  void Reset(ResetCallback callback) override { std::move(callback).Run(); }
};

// Works like the audio decoder above, with the larger argument lists of video. Overlay information
// and the target colour space are read from the message before the empty handlers run.
class VideoDecoderImpl : public mw::VideoDecoder {
 public:
  void GetSupportedConfigs(GetSupportedConfigsCallback callback) override {
    // An empty list of configurations is a complete reply; the decoder type travels beside it.
    std::move(callback).Run({}, media::VideoDecoderType::kVpx);
  }
  void Connect(wirra::PendingAssociatedRemote<mw::VideoDecoderClient>,
               wirra::PendingRemote<mw::MediaLog>,
               wirra::PendingReceiver<mw::VideoFrameHandleReleaser>,
               wirra::ScopedDataPipeConsumerHandle,
               mw::CommandBufferIdPtr,
               const gfx::ColorSpace&) override {}
  void Initialize(const media::VideoDecoderConfig&,
                  bool,
                  std::optional<base::UnguessableToken>,
                  InitializeCallback callback) override {
    // The 1 is the number of decode requests the caller may have outstanding.
    std::move(callback).Run(media::DecoderStatus(media::OkStatus()), false, 1,
                            media::VideoDecoderType::kVpx);
  }
  void Decode(mw::DecoderBufferPtr, DecodeCallback callback) override {
    std::move(callback).Run(media::DecoderStatus(media::OkStatus()));
  }
  void Reset(ResetCallback callback) override { std::move(callback).Run(); }
  void SetOverlayInfo(const media::OverlayInfo&) override {}
};

class VideoClientImpl : public mw::VideoDecoderClient {
 public:
  void OnVideoFrameDecoded(const scoped_refptr<media::VideoFrame>& frame,
                           bool,
                           std::optional<base::UnguessableToken>) override {
    // Keeps a reference to the frame, so it outlives the message that brought it and is released
    // with this object.
    frames.push_back(frame);
  }
  void OnWaiting(media::WaitingReason) override {}
  void RequestOverlayInfo(bool) override {}
  std::vector<scoped_refptr<media::VideoFrame>> frames;
};

// This interface sends no replies, so empty handlers are enough: the statuses, sizes and
// statistics have been read by the time a handler is entered.
class RecorderImpl : public mw::PlaybackEventsRecorder {
 public:
  void OnEventA() override {}
  void OnEventB() override {}
  void OnEventC() override {}
  void OnEventD() override {}
  void OnStatus(const media::PipelineStatus&) override {}
  void OnEventE() override {}
  void OnEventF() override {}
  void OnSize(gfx::Size) override {}
  void OnStatistics(const media::PipelineStatistics&) override {}
};

class EncoderClientImpl : public mw::AudioEncoderClient {
 public:
  void OnEncodedBuffer(media::EncodedAudioBuffer, const std::vector<uint8_t>&) override {}
};

// The stable interface differs in its types: Decode takes a reference-counted media::DecoderBuffer
// instead of a wire record, and Initialize takes a 64-bit number where the other interface has an
// optional token. It therefore needs its own class and cannot share VideoDecoderImpl.
class StableDecoderImpl : public sw::StableVideoDecoder {
 public:
  void GetSupportedConfigs(GetSupportedConfigsCallback callback) override {
    std::move(callback).Run({}, media::VideoDecoderType::kTesting);
  }
  void Connect(wirra::PendingAssociatedRemote<sw::VideoDecoderClient>,
               wirra::PendingRemote<sw::MediaLog>,
               wirra::PendingReceiver<sw::VideoFrameHandleReleaser>,
               wirra::ScopedDataPipeConsumerHandle,
               gfx::ColorSpace) override {}
  void Initialize(const media::VideoDecoderConfig&,
                  bool,
                  int64_t,
                  InitializeCallback callback) override {
    std::move(callback).Run(media::DecoderStatus(media::OkStatus()), false, 1,
                            media::VideoDecoderType::kTesting);
  }
  void Decode(const scoped_refptr<media::DecoderBuffer>& buffer, DecodeCallback callback) override {
    // The reference is stored before the reply is run and holds the buffer until this object goes
    // away.
    buffers.push_back(buffer);
    std::move(callback).Run(media::DecoderStatus(media::OkStatus()));
  }
  void Reset(ResetCallback callback) override { std::move(callback).Run(); }
  std::vector<scoped_refptr<media::DecoderBuffer>> buffers;
};

// The token of a decoded frame is mandatory here, while VideoClientImpl receives an optional one.
// As there, frames are kept referenced for the life of the object.
class StableClientImpl : public sw::VideoDecoderClient, public sw::MediaLog {
 public:
  void OnVideoFrameDecoded(const scoped_refptr<media::VideoFrame>& frame,
                           bool,
                           base::UnguessableToken) override {
    frames.push_back(frame);
  }
  void OnWaiting(media::WaitingReason) override {}
  void AddLogRecord(std::unique_ptr<media::MediaLogRecord>) override {}
  std::vector<scoped_refptr<media::VideoFrame>> frames;
};

class RendererImpl : public mw::Renderer {
 public:
  void Initialize(wirra::PendingAssociatedRemote<mw::RendererClient>,
                  std::optional<std::vector<wirra::PendingRemote<mw::DemuxerStream>>>,
                  mw::MediaUrlParamsPtr,
                  InitializeCallback callback) override {
    // Reports success whether the message carried demuxer streams, URL parameters or neither,
    // since both may be absent.
    std::move(callback).Run(true);
  }
  void Flush(FlushCallback callback) override { std::move(callback).Run(); }
  void StartPlayingAt(base::TimeDelta) override {}
  void SetPlaybackRate(double) override {}
  void SetVolume(float) override {}
};

// A one-way interface like the recorder: the work lies in reading the configurations, statistics
// and statuses that its messages carry.
class RendererClientImpl : public mw::RendererClient {
 public:
  void OnMediaTimeUpdate(base::TimeDelta, base::TimeDelta, base::TimeTicks) override {}
  void OnBufferingStateChange(media::BufferingState, media::BufferingStateChangeReason) override {}
  void OnEnded() override {}
  void OnError(const media::PipelineStatus&) override {}
  void OnAudioConfigChange(const media::AudioDecoderConfig&) override {}
  void OnVideoConfigChange(const media::VideoDecoderConfig&) override {}
  void OnVideoNaturalSizeChange(gfx::Size) override {}
  void OnVideoOpacityChange(bool) override {}
  void OnStatisticsUpdate(const media::PipelineStatistics&) override {}
  void OnWaiting(media::WaitingReason) override {}
};

// Maps the byte to one of nine receivers: 9 % 9 gives the audio decoder again, and 17 % 9 is 8,
// the renderer client. WriteFuzzSeeds in media_decode_wirram_unittest.cc writes its seeds with
// these same numbers. A changed order would send old seeds to the wrong reader, and a new receiver
// needs both its own case and a larger divisor.
void Run(uint8_t target, std::vector<wirra::Message> messages) {
  using wirra::test::FeedNewReceiver;
  switch (target % 9) {
    case 0:
      FeedNewReceiver<mw::AudioDecoder, AudioDecoderImpl>(std::move(messages));
      break;
    case 1:
      FeedNewReceiver<mw::VideoDecoder, VideoDecoderImpl>(std::move(messages));
      break;
    case 2:
      FeedNewReceiver<mw::VideoDecoderClient, VideoClientImpl>(std::move(messages));
      break;
    case 3:
      FeedNewReceiver<mw::PlaybackEventsRecorder, RecorderImpl>(std::move(messages));
      break;
    case 4:
      FeedNewReceiver<mw::AudioEncoderClient, EncoderClientImpl>(std::move(messages));
      break;
    case 5:
      FeedNewReceiver<sw::StableVideoDecoder, StableDecoderImpl>(std::move(messages));
      break;
    case 6:
      FeedNewReceiver<sw::VideoDecoderClient, StableClientImpl>(std::move(messages));
      break;
    case 7:
      FeedNewReceiver<mw::Renderer, RendererImpl>(std::move(messages));
      break;
    // Takes the remainder 8, the one value without a case.
    default:
      FeedNewReceiver<mw::RendererClient, RendererClientImpl>(std::move(messages));
      break;
  }
}

}  // namespace

// The entry point libFuzzer calls for each input, exported with C linkage so that it is found by
// name. It hands the raw bytes to RunFuzzInput, which calls Run with the target byte and the
// messages.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wirra::test::RunFuzzInput(data, size, &Run);
  return 0;
}
