// Feeds arbitrary messages to receivers of the media modules' interfaces, so
// every validator and reader of the media types module (frames, buffers,
// configurations, statuses, metadata, through the media echo interface)
// and of the video capture modules meets hostile input through the pipe.
// Input: the message format of wirra::test::RunFuzzInput; the first byte
// chooses the receiver (echo, capture host, capture observer).
#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <utility>
#include <vector>

#include "media/capture/wirram/video_capture.wirram.h"
#include "media/wirra/wirram/test/media_echo.wirram.h"
#include "wirra/public/cpp/test/message_fuzzing.h"

namespace {

// Answers each request with the values it was given, so whatever the readers accept also goes
// through the writers of the reply.
class EchoImpl : public media_test::wirram::MediaEcho {
 public:
  void EchoFrame(const scoped_refptr<media::VideoFrame>& frame,
                 EchoFrameCallback callback) override {
    // Touch every plane the reader accepted.
    if (frame && frame->IsMappable()) {
      // Reads the first and last byte of each row, stepping by the stride. With a stride of 8 and
      // rows of 4 bytes, that is bytes 0 and 3, then 8 and 11. A plane whose claimed layout
      // exceeds its memory would thus be touched outside it, which a sanitizer build can report.
      for (size_t i = 0; i < media::VideoFrame::NumPlanes(frame->format()); ++i) {
        const uint8_t* row = frame->data(i);
        const size_t rows = frame->rows(i);
        for (size_t y = 0; y < rows; ++y, row += frame->stride(i))
          sum += row[0] + row[frame->row_bytes(i) - 1];
      }
    }
    // A null frame, or one that is not mappable, skips the loop and is echoed as it came.
    std::move(callback).Run(frame);
  }
  void EchoBuffer(media::wirram::DecoderBufferPtr buffer,
                  const std::vector<uint8_t>& payload,
                  EchoBufferCallback callback) override {
    // Builds the library's buffer from the wire record and the separate payload, which exercises
    // the conversion itself. It must run before the reply, because the reply moves the record
    // away.
    if (media::DecoderBufferFromWire(*buffer, payload))
      ++sum;
    std::move(callback).Run(std::move(buffer), payload);
  }
  void EchoConfigs(const media::AudioDecoderConfig& audio,
                   const media::VideoDecoderConfig& video,
                   EchoConfigsCallback callback) override {
    std::move(callback).Run(audio, video);
  }
  void EchoStatus(const media::DecoderStatus& status, EchoStatusCallback callback) override {
    std::move(callback).Run(status);
  }
  void EchoMetadata(const media::VideoFrameMetadata& metadata,
                    media::VideoColorSpace color_space,
                    EchoMetadataCallback callback) override {
    std::move(callback).Run(metadata, color_space);
  }
  void EchoAudioParameters(const media::AudioParameters& params,
                           EchoAudioParametersCallback callback) override {
    std::move(callback).Run(params);
  }
  // The record is held by pointer since it can be neither copied nor moved; passing on the pointer
  // hands the same object to the reply.
  void EchoNative(std::unique_ptr<media::MediaLogRecord> record,
                  const media::OverlayInfo& overlay,
                  const gfx::HDRMetadata& hdr,
                  EchoNativeCallback callback) override {
    std::move(callback).Run(std::move(record), overlay, hdr);
  }
  // Taken by value and moved on, so the buffer that was read is the one handed to the reply.
  void EchoBitstreamBuffer(media::BitstreamBuffer buffer,
                           EchoBitstreamBufferCallback callback) override {
    std::move(callback).Run(std::move(buffer));
  }
  void EchoDecodeAcceleratorConfig(const media::VideoDecodeAccelerator::Config& config,
                                   EchoDecodeAcceleratorConfigCallback callback) override {
    std::move(callback).Run(config);
  }
  void EchoAudioProcessing(const media::AudioProcessingStats& stats,
                           const media::AudioProcessingSettings& settings,
                           EchoAudioProcessingCallback callback) override {
    std::move(callback).Run(stats, settings);
  }
  void EchoEncoderRecords(const media::SupportedVideoDecoderConfig& supported,
                          const media::AudioEncoder::Options& options,
                          media::EncodedAudioBuffer buffer,
                          EchoEncoderRecordsCallback callback) override {
    std::move(callback).Run(supported, options, std::move(buffer));
  }
  // Gives the reads above a result that is stored, so they are not dead code. Its value is not
  // examined, and overflow merely wraps because size_t is unsigned.
  size_t sum = 0;
};

namespace mw = media::wirram;

// Most methods do nothing, since reading their arguments is already the work under test; the two
// queries reply so that their response writers run.
class HostImpl : public mw::VideoCaptureHost {
 public:
  void Method0(base::UnguessableToken, base::UnguessableToken, mw::VideoCaptureParamsPtr,
               wirra::PendingRemote<mw::VideoCaptureObserver> observer) override {
    // Stored so that the remote outlives this call instead of being destroyed with the argument.
    observers.push_back(std::move(observer));
  }
  void Method1(base::UnguessableToken) override {}
  void Method2(base::UnguessableToken) override {}
  void Method3(base::UnguessableToken, base::UnguessableToken, mw::VideoCaptureParamsPtr) override {}
  void Method4(base::UnguessableToken) override {}
  void Method5(base::UnguessableToken, int32_t, mw::VideoCaptureFeedbackPtr) override {}
  void GetDeviceSupportedFormats(base::UnguessableToken, base::UnguessableToken,
                                 GetDeviceSupportedFormatsCallback callback) override {
    // One complete format makes the reply a non-empty list with a nested record, while the query
    // below covers the empty list.
    std::vector<mw::VideoCaptureFormatPtr> formats;
    formats.push_back(mw::VideoCaptureFormat::New(gfx::Size(4, 4), 30.0f,
                                                  media::PIXEL_FORMAT_I420));
    std::move(callback).Run(std::move(formats));
  }
  void GetDeviceFormatsInUse(base::UnguessableToken, base::UnguessableToken,
                             GetDeviceFormatsInUseCallback callback) override {
    std::move(callback).Run({});
  }
  void Method8(base::UnguessableToken, mw::VideoCaptureFrameDropReason) override {}
  void Method9(base::UnguessableToken, const std::string&) override {}
  std::vector<wirra::PendingRemote<mw::VideoCaptureObserver>> observers;
};

// Keeps the handles and the first ready buffer of each call, so what was read stays alive until
// the implementation is destroyed; the other arguments are dropped on return.
class ObserverImpl : public mw::VideoCaptureObserver {
 public:
  void Method0(mw::VideoCaptureResultPtr) override {}
  void Method1(int32_t, mw::VideoBufferHandlePtr handle) override {
    handles.push_back(std::move(handle));
  }
  void Method2(mw::ReadyBufferPtr buffer, std::vector<mw::ReadyBufferPtr>) override {
    buffers.push_back(std::move(buffer));
  }
  void Method3(int32_t) override {}
  void Method4(int32_t) override {}
  std::vector<mw::VideoBufferHandlePtr> handles;
  std::vector<mw::ReadyBufferPtr> buffers;
};

// Called by RunFuzzInput with the chosen target and the messages decoded from the input.
void Run(uint8_t target, std::vector<wirra::Message> messages) {
  // The remainder gives every byte a receiver: 4 selects the host, 5 the observer and 6 the echo.
  // Changing the divisor or the cases changes what existing corpus inputs exercise.
  switch (target % 3) {
    case 1:
      wirra::test::FeedNewReceiver<mw::VideoCaptureHost, HostImpl>(std::move(messages));
      break;
    case 2:
      wirra::test::FeedNewReceiver<mw::VideoCaptureObserver, ObserverImpl>(std::move(messages));
      break;
    default:
      wirra::test::FeedNewReceiver<media_test::wirram::MediaEcho, EchoImpl>(std::move(messages));
      break;
  }
}

}  // namespace

// The entry point libFuzzer calls once per input. The implementations are named only as template
// arguments in Run, so none of their state is kept in this file between inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wirra::test::RunFuzzInput(data, size, &Run);
  // Zero is libFuzzer's ordinary result; it does not signal a failure.
  return 0;
}
