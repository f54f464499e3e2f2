/*
 * Drives a real renderer with one stream and one track, answering each read with a status and
 * buffer cut from the input. The loop goes on only while the renderer keeps asking: an abort, an
 * error or the end of the input stops it. Tasks are run to idle after each reply, so posted work
 * is done before the next chunk.
 */
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "media/base/text_renderer.h"

// Feeds one text buffer per chunk of the input to a playing text renderer:
// byte 0 of a chunk chooses the read status, byte 1 the side-data length,
// then come the side data and a payload of up to 64 bytes.
namespace {

class Stream : public media::DemuxerStream {
 public:
  void Read(ReadCB read_cb) override { pending = std::move(read_cb); }
  media::AudioDecoderConfig audio_decoder_config() override { return {}; }
  media::VideoDecoderConfig video_decoder_config() override { return {}; }
  Type type() const override { return TEXT; }
  ReadCB pending;
};

class Track : public media::TextTrack {
 public:
  void AddCue(base::TimeDelta, base::TimeDelta, const std::string& id, const std::string& content,
              const std::string& settings) override {
    total += id.size() + content.size() + settings.size();
  }
  size_t total = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The stream is declared before the renderer and so outlives it, as the renderer keeps a raw
  // pointer to it.
  base::test::SingleThreadTaskEnvironment env;
  Stream stream;
  media::TextRenderer renderer(
      env.GetMainThreadTaskRunner(),
      base::BindRepeating([](const media::TextTrackConfig&, media::AddTextTrackDoneCB done) {
        std::move(done).Run(std::make_unique<Track>());
      }));
  renderer.Initialize(base::DoNothing());
  renderer.AddTextStream(&stream, media::TextTrackConfig());
  // Delivers the posted track reply; without it StartPlaying() would find no stream to read and
  // the loop would not start.
  env.RunUntilIdle();
  renderer.StartPlaying();
  size_t pos = 0;
  int64_t t = 0;
  while (pos + 2 <= size && stream.pending) {
    // Remainder 4 is folded to 0, so the status is 0 to 3.
    const auto status = static_cast<media::DemuxerStream::Status>(data[pos] % 5 == 4 ? 0 : data[pos] % 5);
    // The loop condition guarantees two bytes here, so the subtraction cannot wrap; a length byte
    // beyond the input is cut to what is left.
    const size_t side = std::min<size_t>(data[pos + 1], size - pos - 2);
    const uint8_t* side_data = data + pos + 2;
    pos += 2 + side;
    const size_t payload = std::min<size_t>(64, size - pos);
    scoped_refptr<media::DecoderBuffer> buffer;
    if (status == media::DemuxerStream::kOk) {
      // Gives the copy a valid pointer when a part has zero length, as `data + pos` may then be
      // the end of the input.
      static const uint8_t kEmpty = 0;
      buffer = media::DecoderBuffer::CopyFrom(payload ? data + pos : &kEmpty, payload,
                                              side ? side_data : &kEmpty, side);
      // `pos` is already past the side data, so this index is the chunk's length byte. A value of
      // 7 adds 1 ms; a multiple of 3 adds nothing and repeats the start time.
      buffer->set_timestamp(base::Milliseconds(t += data[pos - 1 - side] % 3));
      buffer->set_duration(base::Milliseconds(100));
    }
    pos += payload;
    std::move(stream.pending).Run(status, std::move(buffer));
    env.RunUntilIdle();
  }
  return 0;
}
