// Feeds arbitrary messages to a receiver of the media echo interface, so
// every validator and reader of the media types module (frames, buffers,
// configurations, statuses, metadata) meets hostile input through the pipe.
// Input: the message format of wirra::test::RunFuzzInput (the first byte,
// which chooses a receiver, is ignored: there is one).
#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <utility>
#include <vector>

#include "media/wirra/wirram/test/media_echo.wirram.h"
#include "wirra/public/cpp/test/message_fuzzing.h"

namespace {

class EchoImpl : public media_test::wirram::MediaEcho {
 public:
  void EchoFrame(const scoped_refptr<media::VideoFrame>& frame,
                 EchoFrameCallback callback) override {
    // Touch every plane the reader accepted.
    if (frame && frame->IsMappable()) {
      for (size_t i = 0; i < media::VideoFrame::NumPlanes(frame->format()); ++i) {
        const uint8_t* row = frame->data(i);
        const size_t rows = frame->rows(i);
        for (size_t y = 0; y < rows; ++y, row += frame->stride(i))
          sum += row[0] + row[frame->row_bytes(i) - 1];
      }
    }
    std::move(callback).Run(frame);
  }
  void EchoBuffer(media::wirram::DecoderBufferPtr buffer,
                  const std::vector<uint8_t>& payload,
                  EchoBufferCallback callback) override {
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
  size_t sum = 0;
};

void Run(uint8_t, std::vector<wirra::Message> messages) {
  wirra::test::FeedNewReceiver<media_test::wirram::MediaEcho, EchoImpl>(std::move(messages));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wirra::test::RunFuzzInput(data, size, &Run);
  return 0;
}
