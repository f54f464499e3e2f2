#ifndef MEDIA_WIRRA_WIRRAM_TEST_DEMUXER_STREAM_OVER_PIPE_H_
#define MEDIA_WIRRA_WIRRAM_TEST_DEMUXER_STREAM_OVER_PIPE_H_

// A media::DemuxerStream served over a pipe and read back on the other
// side: DemuxerStreamServer answers the demuxer stream interface from a
// local stream, writing each buffer's bytes into the data pipe it handed
// over at Initialize; DemuxerStreamReader is a media::DemuxerStream over a
// remote of that interface, taking each buffer's bytes out of the pipe.
// Test-side helpers of the end-to-end decoding tests, benchmarks and demo.

#include <stdint.h>

#include <deque>
#include <optional>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "media/base/demuxer_stream.h"
#include "media/wirra/wirram/demuxer_stream.wirram.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/system/data_pipe.h"

namespace media::test {

class DemuxerStreamServer : public wirram::DemuxerStream {
 public:
  // `stream` must outlive the server; `pipe_capacity` is the data pipe's.
  DemuxerStreamServer(media::DemuxerStream* stream,
                      wirra::PendingReceiver<wirram::DemuxerStream> receiver,
                      uint32_t pipe_capacity = 64 * 1024);
  ~DemuxerStreamServer() override;

  // The configuration the next read reports with config_changed before it
  // serves its buffer; the stream's own one from then on.
  void ChangeVideoConfigBeforeNextRead(const VideoDecoderConfig& config);
  int bitstream_converter_requests() const { return converter_requests_; }

  // wirram::DemuxerStream:
  void Initialize(InitializeCallback callback) override;
  void Read(ReadCallback callback) override;
  void EnableBitstreamConverter() override;

 private:
  void OnBufferRead(ReadCallback callback,
                    media::DemuxerStream::Status status,
                    scoped_refptr<DecoderBuffer> buffer);
  void WritePending();

  media::DemuxerStream* const stream_;
  wirra::Receiver<wirram::DemuxerStream> receiver_;
  const uint32_t capacity_;
  wirra::ScopedDataPipeProducerHandle producer_;
  std::deque<uint8_t> pending_;
  std::optional<VideoDecoderConfig> next_video_config_;
  int converter_requests_ = 0;
  base::WeakPtrFactory<DemuxerStreamServer> weak_factory_{this};
};

class DemuxerStreamReader : public media::DemuxerStream {
 public:
  explicit DemuxerStreamReader(wirra::PendingRemote<wirram::DemuxerStream> remote);
  ~DemuxerStreamReader() override;

  // Asks for the stream's type, pipe and configurations; `done` runs with
  // whether a valid answer came.
  void Initialize(base::OnceCallback<void(bool)> done);

  // media::DemuxerStream: a config_changed read updates the configuration
  // before its callback runs; a buffer whose bytes do not arrive in full
  // completes the read with kError.
  void Read(ReadCB read_cb) override;
  AudioDecoderConfig audio_decoder_config() override { return audio_config_; }
  VideoDecoderConfig video_decoder_config() override { return video_config_; }
  Type type() const override { return type_; }
  void EnableBitstreamConverter() override;

 private:
  void OnInitialized(base::OnceCallback<void(bool)> done,
                     Type type,
                     wirra::ScopedDataPipeConsumerHandle pipe,
                     const std::optional<AudioDecoderConfig>& audio_config,
                     const std::optional<VideoDecoderConfig>& video_config);
  void OnRead(Status status,
              wirra::StructPtr<wirram::DecoderBuffer> buffer,
              const std::optional<AudioDecoderConfig>& audio_config,
              const std::optional<VideoDecoderConfig>& video_config);
  void ReadPayload();
  void Complete(Status status, scoped_refptr<DecoderBuffer> buffer);

  wirra::Remote<wirram::DemuxerStream> remote_;
  wirra::ScopedDataPipeConsumerHandle consumer_;
  Type type_ = UNKNOWN;
  AudioDecoderConfig audio_config_;
  VideoDecoderConfig video_config_;
  ReadCB read_cb_;
  wirra::StructPtr<wirram::DecoderBuffer> pending_buffer_;
  std::vector<uint8_t> payload_;
  base::WeakPtrFactory<DemuxerStreamReader> weak_factory_{this};
};

}  // namespace media::test

#endif  // MEDIA_WIRRA_WIRRAM_TEST_DEMUXER_STREAM_OVER_PIPE_H_
