// Feeds arbitrary messages to receivers of the accelerated video decoder
// and demuxer stream interfaces, so their validators and readers (picture
// records, assignments, native configurations, bitstream buffers and
// overlay information) meet hostile input through the pipe.
// Input: the message format of wirra::test::RunFuzzInput; the first byte
// chooses the receiver (decoder, decoder client, provider, demuxer stream).
#include <stddef.h>
#include <stdint.h>

#include <utility>
#include <vector>

#include "media/wirra/wirram/demuxer_stream.wirram.h"
#include "media/wirra/wirram/gpu_accelerated_video_decoder.wirram.h"
#include "wirra/public/cpp/test/message_fuzzing.h"

namespace {

namespace mw = media::wirram;

class DecoderImpl : public mw::GpuAcceleratedVideoDecoder {
 public:
  void Decode(media::BitstreamBuffer buffer) override { sum += buffer.size(); }
  void AssignPictureBuffers(std::vector<mw::PictureBufferAssignmentPtr> list) override {
    // Entries are dereferenced without a null check: a message with a null among its assignments
    // is refused before dispatch, which the unit test checks with the second of three.
    for (const auto& a : list)
      sum += a->texture_ids.size();
  }
  // A negative id is converted to size_t and the sum wraps around, which is defined for unsigned
  // types: -1 takes one off.
  void ReusePictureBuffer(int32_t id) override { sum += id; }
  void Flush(FlushCallback callback) override { std::move(callback).Run(); }
  void Reset(ResetCallback callback) override { std::move(callback).Run(); }
  void SetOverlayInfo(const media::OverlayInfo&) override {}
  size_t sum = 0;
};

class ClientImpl : public mw::GpuAcceleratedVideoDecoderClient {
 public:
  void NotifyInitializationDone(bool) override {}
  void NotifyEndOfBitstreamBuffer(int32_t) override {}
  void ProvidePictureBuffers(uint32_t, media::VideoPixelFormat, uint32_t, gfx::Size size,
                             uint32_t) override {
    // The size comes from the peer: its area may not fit an int.
    sum += size.GetCheckedArea().ValueOrDefault(0);
  }
  void PictureReady(mw::PicturePtr picture) override { sum += picture->visible_rect.width(); }
  void DismissPictureBuffer(int32_t) override {}
  void NotifyError(int32_t) override {}
  size_t sum = 0;
};

class ProviderImpl : public mw::GpuAcceleratedVideoDecoderProvider {
 public:
  // The two endpoints are left unnamed and dropped on return, so no decoder is bound here; only
  // the reply depends on the input, through the profile.
  void CreateAcceleratedVideoDecoder(const media::VideoDecodeAccelerator::Config& config,
                                     wirra::PendingAssociatedReceiver<mw::GpuAcceleratedVideoDecoder>,
                                     wirra::PendingAssociatedRemote<mw::GpuAcceleratedVideoDecoderClient>,
                                     CreateAcceleratedVideoDecoderCallback callback) override {
    std::move(callback).Run(config.profile == media::VP9PROFILE_PROFILE0);
  }
};

class StreamImpl : public mw::DemuxerStream {
 public:
  void Initialize(InitializeCallback callback) override {
    wirra::ScopedDataPipeProducerHandle producer;
    wirra::ScopedDataPipeConsumerHandle consumer;
    // The producer end closes when this method returns, so the reply carries a real consumer
    // handle to a 64-byte pipe that will never hold data.
    wirra::CreateDataPipe(64, producer, consumer);
    std::move(callback).Run(media::DemuxerStream::VIDEO, std::move(consumer), std::nullopt,
                            std::nullopt);
  }
  // Answers at once with kOk and a null buffer; nothing is written to the pipe made in Initialize.
  void Read(ReadCallback callback) override {
    std::move(callback).Run(media::DemuxerStream::kOk, nullptr, std::nullopt, std::nullopt);
  }
  void EnableBitstreamConverter() override {}
};

// Picks the interface the messages are parsed as. The remainder gives every byte value a receiver,
// so 4 acts like 0 and 7 reaches the demuxer stream. The order is shared with the seed writer in
// the unit test: changing a case here without its number there would feed seeds to the wrong
// interface.
void Run(uint8_t target, std::vector<wirra::Message> messages) {
  switch (target % 4) {
    case 0:
      wirra::test::FeedNewReceiver<mw::GpuAcceleratedVideoDecoder, DecoderImpl>(std::move(messages));
      break;
    case 1:
      wirra::test::FeedNewReceiver<mw::GpuAcceleratedVideoDecoderClient, ClientImpl>(
          std::move(messages));
      break;
    case 2:
      wirra::test::FeedNewReceiver<mw::GpuAcceleratedVideoDecoderProvider, ProviderImpl>(
          std::move(messages));
      break;
    default:
      wirra::test::FeedNewReceiver<mw::DemuxerStream, StreamImpl>(std::move(messages));
      break;
  }
}

}  // namespace

// Called by libFuzzer once per input; RunFuzzInput hands the receiver byte and the messages to
// Run, and nothing here is kept between calls.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wirra::test::RunFuzzInput(data, size, &Run);
  return 0;
}
