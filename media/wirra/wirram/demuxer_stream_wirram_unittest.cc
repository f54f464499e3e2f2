/*
 * Exercises the DemuxerStream interface at two levels. One test plays a real file from a server to
 * a reader over a message pipe and compares each buffer with the file's bytes. The others work on
 * single messages: a stub implementation produces a reply, the test changes its bytes if needed,
 * and then hands it to the validator or a waiting remote. Nothing runs in the background, so a
 * test must run the task environment until idle before it looks at the outcome of a pipe call.
 */
#include <stdint.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "media/base/decoder_buffer.h"
#include "media/base/test/packet_file_demuxer.h"
#include "media/wirra/wirram/decoder_wirram_traits.h"
#include "media/wirra/wirram/demuxer_stream.wirram.h"
#include "media/wirra/wirram/test/demuxer_stream_over_pipe.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/system/message_pipe.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace media {
namespace {

namespace wi = ::wirra::internal;
using wirra::test::ScopedValidationReportCapture;
using Stream = wirram::DemuxerStream;

// The directory macro must expand to a string literal, since it is joined to the file name at
// compile time. The demuxer and the byte comparison both open this path.
constexpr char kWebm[] = MEDIA_PLAYBACK_DATA_DIR "/playback_vp9_opus.webm";

// Replies with fixed values, for the bytes of a reply.
class FixedStream : public Stream {
 public:
  void Initialize(InitializeCallback callback) override {
    wirra::ScopedDataPipeProducerHandle producer;
    wirra::ScopedDataPipeConsumerHandle consumer;
    // Nothing is ever written to this pipe, and its producer end closes when the method returns.
    // The tests care only whether the reply carries a valid consumer handle.
    wirra::CreateDataPipe(64, producer, consumer);
    std::move(callback).Run(media::DemuxerStream::VIDEO, with_pipe ? std::move(consumer)
                                                            : wirra::ScopedDataPipeConsumerHandle(),
                            std::nullopt, video);
  }
  void Read(ReadCallback callback) override {
    // The buffer is cloned so that the stub keeps its own and can answer several reads. A null
    // buffer is sent as null.
    std::move(callback).Run(status, buffer ? buffer.Clone() : nullptr, std::nullopt, video);
  }
  void EnableBitstreamConverter() override {}

  // The defaults produce an Initialize reply with a pipe and a successful Read reply with no
  // buffer or configuration. Tests change these fields between calls to shape the next reply.
  bool with_pipe = true;
  media::DemuxerStream::Status status = media::DemuxerStream::kOk;
  wirra::StructPtr<wirram::DecoderBuffer> buffer;
  std::optional<VideoDecoderConfig> video;
};

// Turns a call into the reply message that impl gives to it: send makes the call on a capturing
// stream, and the captured request is then dispatched to impl. The reply is returned as a message
// and not delivered to the callback that send passed, so base::DoNothing() is enough there.
template <typename Send>
wirra::Message ReplyOf(Stream* impl, Send send) {
  wirra::Message request = wirra::test::CaptureMessage<Stream>(send);
  return wirra::test::DispatchForReply<Stream>(impl, request);
}

class DemuxerStreamWirramTest : public testing::Test {
 protected:
  // As a fixture member it outlives the pipes and remotes that are local to a test body.
  base::test::TaskEnvironment env_;
};

// The VP9 stream of the committed file, read through a pipe whose data
// pipe holds less than the key frame: every buffer arrives with its bytes,
// times and key flag; a configuration change comes as its own read.
TEST_F(DemuxerStreamWirramTest, PacketsCrossThePipeWithAConfigChange) {
  test::PacketFileDemuxer demuxer(kWebm);
  test::PacketFileStream* source = demuxer.stream(DemuxerStream::VIDEO);
  ASSERT_TRUE(source);
  // Guards the premise of the test: the first packet must exceed the 1024-byte data pipe created
  // below, so that its bytes cannot cross in one go. A packet of 5000 bytes, for example, needs
  // the pipe filled at least five times.
  ASSERT_GT(source->packets.front().size, 1024u);
  wirra::Remote<Stream> remote;
  // The source belongs to the demuxer, which is declared earlier and so is destroyed after the
  // server. Binding the receiver here must also come before remote.Unbind() hands the other end to
  // the reader.
  test::DemuxerStreamServer server(source, remote.BindNewPipeAndPassReceiver(), 1024);
  test::DemuxerStreamReader reader(remote.Unbind());

  // An optional tells a callback that never ran from one that reported false.
  std::optional<bool> initialized;
  reader.Initialize(base::BindOnce([](std::optional<bool>* out, bool ok) { *out = ok; },
                                   &initialized));
  env_.RunUntilIdle();
  ASSERT_EQ(initialized, true);
  EXPECT_EQ(reader.type(), DemuxerStream::VIDEO);
  EXPECT_TRUE(reader.video_decoder_config().Matches(source->video_config));

  const VideoDecoderConfig& old = source->video_config;
  // Differs from the file's configuration only in visible rectangle and natural size, so an 80x60
  // rectangle at the reader proves that the new configuration arrived.
  const VideoDecoderConfig changed(old.codec(), old.profile(), old.alpha_mode(), old.color_space_info(),
                                   old.video_transformation(), old.coded_size(),
                                   gfx::Rect(0, 0, 80, 60), gfx::Size(80, 60), old.extra_data());
  // The file's raw bytes, against which each packet is checked by its offset and size.
  std::vector<uint8_t> file;
  {
    std::ifstream in(kWebm, std::ios::binary);
    file.assign(std::istreambuf_iterator<char>(in), {});
  }
  size_t served = 0;
  int config_changes = 0;
  // One read per pass. The loop ends at end of stream, and served counts only buffers that carry a
  // packet.
  for (;;) {
    // The change is requested once. A change read leaves served at 5, so without the second
    // condition every later pass would request another and the loop would not advance. Reads one
    // to five bring packets 0 to 4, the sixth reports the change, and the seventh brings packet 5.
    if (served == 5 && config_changes == 0)
      server.ChangeVideoConfigBeforeNextRead(changed);
    std::optional<DemuxerStream::Status> status;
    scoped_refptr<DecoderBuffer> buffer;
    reader.Read(base::BindOnce(
        [](std::optional<DemuxerStream::Status>* s, scoped_refptr<DecoderBuffer>* b,
           DemuxerStream::Status status, scoped_refptr<DecoderBuffer> buffer) {
          *s = status;
          *b = std::move(buffer);
        },
        &status, &buffer));
    // The callback writes to locals of this pass, so it has to run before the pass ends; the
    // assertion that follows stops the test if it did not.
    env_.RunUntilIdle();
    ASSERT_TRUE(status.has_value()) << served;
    if (*status == DemuxerStream::kConfigChanged) {
      EXPECT_EQ(served, 5u);
      EXPECT_EQ(++config_changes, 1);
      EXPECT_FALSE(buffer);
      EXPECT_EQ(reader.video_decoder_config().visible_rect(), gfx::Rect(0, 0, 80, 60));
      continue;
    }
    ASSERT_EQ(*status, DemuxerStream::kOk);
    ASSERT_TRUE(buffer);
    // Checked before the packet lookup, because the end-of-stream buffer has no entry in the
    // packet list.
    if (buffer->end_of_stream())
      break;
    const test::PacketInfo& p = source->packets.at(served++);
    // Must be an assertion that stops the test: the comparison below reads p.size bytes from the
    // buffer.
    ASSERT_EQ(buffer->data_size(), p.size);
    EXPECT_TRUE(std::equal(buffer->data(), buffer->data() + p.size, file.begin() + p.offset));
    EXPECT_EQ(buffer->timestamp(), p.pts);
    EXPECT_EQ(buffer->is_key_frame(), p.key);
  }
  // The loop would also end on an early end of stream; this catches packets missing from the tail.
  EXPECT_EQ(served, source->packets.size());
  EXPECT_EQ(config_changes, 1);

  reader.EnableBitstreamConverter();
  // The request has no reply to wait for, so the loop is run to let it reach the server before
  // counting.
  env_.RunUntilIdle();
  EXPECT_EQ(server.bitstream_converter_requests(), 1);
}

// Reply validation: the pipe of Initialize is required; a read reply may
// carry nothing; a bad buffer pointer is found before the configurations.
TEST_F(DemuxerStreamWirramTest, RepliesAreValidatedBeforeTheyAreRead) {
  ScopedValidationReportCapture capture;
  wirram::DemuxerStreamResponseValidator validator;
  FixedStream impl;

  impl.with_pipe = false;
  wirra::Message no_pipe = ReplyOf(&impl, [](Stream& s) { s.Initialize(base::DoNothing()); });
  EXPECT_FALSE(validator.Accept(&no_pipe));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE);

  wirra::Message empty = ReplyOf(&impl, [](Stream& s) { s.Read(base::DoNothing()); });
  EXPECT_TRUE(validator.Accept(&empty));
  // Views the payload in place as its wire struct, so that encoded pointers can be inspected here
  // and overwritten below. An offset of 0 stands for null.
  auto* params =
      reinterpret_cast<wirram::internal::DemuxerStream_Read_ResponseParams_Data*>(
          empty.mutable_payload());
  EXPECT_EQ(params->buffer.offset, 0u);
  EXPECT_EQ(params->video_config.offset, 0u);

  // The temporary vector lives until the end of this statement, long enough for CopyFrom. The
  // record keeps the size, 2, but not the two bytes.
  impl.buffer = DecoderBufferToWire(*DecoderBuffer::CopyFrom(std::vector<uint8_t>{1, 2}.data(), 2));
  // A default config will do: the getters write it without asking whether it is valid, and this
  // reply is never read back into a config.
  impl.video = VideoDecoderConfig();
  wirra::Message both = ReplyOf(&impl, [](Stream& s) { s.Read(base::DoNothing()); });
  params = reinterpret_cast<wirram::internal::DemuxerStream_Read_ResponseParams_Data*>(
      both.mutable_payload());
  // An offset of 4 GiB, and 8 GiB for the configuration, points far beyond the end of this small
  // message.
  params->buffer.offset = uint64_t{1} << 32;
  params->video_config.offset = uint64_t{1} << 33;
  // Drops the report from the reply without a pipe, so the count below covers this message alone.
  // A single report for two bad pointers shows that validation stops at the first.
  capture.Clear();
  EXPECT_FALSE(validator.Accept(&both));
  ASSERT_EQ(capture.reports().size(), 1u);
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_ILLEGAL_POINTER);
}

// A stream type or status outside 0..3 fails the read of the reply (code
// 17, reported as a reply of that method) and the callback never runs.
TEST_F(DemuxerStreamWirramTest, UnknownTypeOrStatusIsRefusedOnReading) {
  // The value is also the method's ordinal, 0 for Initialize and 1 for Read, and is compared with
  // the one in the report.
  for (const uint32_t method : {0u, 1u}) {
    SCOPED_TRACE(method);
    ScopedValidationReportCapture capture;
    // The test keeps the second handle and plays the server by hand, which lets it answer with an
    // altered message.
    wirra::MessagePipe pipe;
    wirra::Remote<Stream> remote(wirra::PendingRemote<Stream>(std::move(pipe.handle0), 0));
    bool ran = false;
    if (method == 0) {
      remote->Initialize(base::BindOnce(
          [](bool* ran, DemuxerStream::Type, wirra::ScopedDataPipeConsumerHandle,
             const std::optional<AudioDecoderConfig>&,
             const std::optional<VideoDecoderConfig>&) { *ran = true; },
          &ran));
    } else {
      remote->Read(base::BindOnce(
          [](bool* ran, DemuxerStream::Status, wirra::StructPtr<wirram::DecoderBuffer>,
             const std::optional<AudioDecoderConfig>&,
             const std::optional<VideoDecoderConfig>&) { *ran = true; },
          &ran));
    }
    env_.RunUntilIdle();
    wirra::Message request;
    // Only the request's id is needed from this message.
    ASSERT_TRUE(wirra::ReadMessage(pipe.handle1.get(), &request));

    FixedStream impl;
    wirra::Message reply = method == 0
        ? ReplyOf(&impl, [](Stream& s) { s.Initialize(base::DoNothing()); })
        : ReplyOf(&impl, [](Stream& s) { s.Read(base::DoNothing()); });
    // Both replies hold the native enum at offset 8.
    reinterpret_cast<int32_t*>(reply.mutable_payload())[2] = 4;
    // The reply was made for a different, captured request. It needs the id of the one the remote
    // is waiting on, or it would not be matched to that callback.
    reply.set_request_id(request.request_id());
    ASSERT_TRUE(wirra::WriteMessage(pipe.handle1.get(), std::move(reply)));
    env_.RunUntilIdle();

    EXPECT_FALSE(ran);
    // Stops the test before back() is called on an empty list.
    ASSERT_FALSE(capture.reports().empty());
    const auto report = capture.reports().back();
    EXPECT_EQ(report.code, wi::VALIDATION_ERROR_DESERIALIZATION_FAILED);
    EXPECT_EQ(report.interface_name, "media.wirram.DemuxerStream");
    EXPECT_EQ(report.method_ordinal, method);
    EXPECT_TRUE(report.is_response);
  }
}

// The converter request carries nothing and expects nothing back.
TEST_F(DemuxerStreamWirramTest, EnableBitstreamConverterIsOneWay) {
  wirra::Message m = wirra::test::CaptureMessage<Stream>(
      [](Stream& s) { s.EnableBitstreamConverter(); });
  // Fields start at offset 8, as in the replies above, so a payload of 8 bytes has no room for
  // any.
  EXPECT_EQ(m.payload_num_bytes(), 8u);
  EXPECT_FALSE(m.has_flag(wirra::kMessageExpectsResponse));
  FixedStream impl;
  EXPECT_TRUE(wirra::test::Dispatch<Stream>(&impl, m));
}

}  // namespace
}  // namespace media
