/*
 * Checks that media values survive serialization, and that damaged messages and pickles are
 * refused. In a round trip a test calls the remote, the echo object behind the receiver hands the
 * arguments straight back, and the reply is compared once the task environment has run. The
 * validation tests use no pipe: they write one record into a message and change bytes at fixed
 * offsets, or build a pickle unit by unit, then check what validation or reading returns. Those
 * offsets follow the record layouts, so a layout change must be followed here. The last test is
 * disabled and writes fuzzer seeds.
 */
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "gpu/gpu_memory_buffer_support.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "media/base/video_frame.h"
#include "media/capture/wirram/video_capture.wirram.h"
#include "media/wirra/wirram/audio_encoder.wirram.h"
#include "media/wirra/wirram/audio_parameters_param_traits.h"
#include "media/wirra/wirram/audio_processing.wirram.h"
#include "media/wirra/wirram/decoder_wirram_traits.h"
#include "media/wirra/wirram/media_native_param_traits.h"
#include "media/wirra/wirram/media_param_traits.h"
#include "media/wirra/wirram/media_types.wirram.h"
#include "media/wirra/wirram/supported_video_decoder_config.wirram.h"
#include "media/wirra/wirram/test/media_echo.wirram.h"
#include "media/wirra/wirram/video_frame_wirram_traits.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/message_fuzzing.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace media {
namespace {

namespace wi = ::wirra::internal;
using wirra::test::ScopedValidationReportCapture;

// A file that cannot be opened gives an empty vector and no error, because the stream iterator
// then equals the end iterator at once. The tests notice it later, through the expected frame size
// or a non-empty header check.
std::vector<uint8_t> ReadSample(const char* name) {
  std::ifstream in(std::string(MEDIA_SAMPLE_DIR) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Test-side demuxing of the committed WebM sample: the video track's size
// and its frames as decoder buffers (no lacing, millisecond timecodes).
struct WebmVideo {
  // Filled by two separate elements, width and height, so it stays partly zero if one of them is
  // missing. A later video track would overwrite an earlier one.
  gfx::Size size;
  // In file order. WalkWebm sets timestamps and key flags; the durations need the following buffer
  // and are added by DemuxWebm.
  std::vector<scoped_refptr<DecoderBuffer>> buffers;
};

// Reads one EBML variable-length integer, whose length is the position of the first set bit in its
// first byte. Element ids keep that marker bit and sizes drop it: the bytes 40 02 read as 0x4002
// with keep_marker and as 2 without. On success the position moves past the integer; on failure
// neither the position nor the output changes.
bool ReadVint(const std::vector<uint8_t>& d, size_t* pos, bool keep_marker, uint64_t* out) {
  // A zero first byte has no marker bit, so the search below would not find an end. Refusing it
  // here bounds the length to 1 to 8 bytes.
  if (*pos >= d.size() || d[*pos] == 0)
    return false;
  int length = 1;
  while (!(d[*pos] & (0x80 >> (length - 1))))
    ++length;
  // The length counts the first byte too, so this covers all the bytes the loop below reads.
  if (*pos + length > d.size())
    return false;
  // For a two-byte size the mask is 0xff >> 2 = 0x3f, which removes the marker and the zeros
  // before it. For eight bytes the mask is 0 and the first byte adds nothing to the value.
  uint64_t value = keep_marker ? d[*pos] : d[*pos] & (0xff >> length);
  for (int i = 1; i < length; ++i)
    value = value << 8 | d[*pos + i];
  // A size whose value bits are all ones means the size is unknown. The single byte 0xFF leaves
  // 0x7F, which equals (1 << 7) - 1, and is reported as UINT64_MAX. Ids are exempt because they
  // keep their marker.
  const bool unknown = !keep_marker && value == (uint64_t{1} << (7 * length)) - 1;
  *pos += length;
  *out = unknown ? UINT64_MAX : value;
  return true;
}

// Reads a big-endian unsigned integer: the bytes 01 40 give 320. A size of 0 gives 0, and past
// eight bytes the leading ones are shifted out. There is no bounds check, so the caller must pass
// a range that lies inside the data.
uint64_t Uint(const std::vector<uint8_t>& d, size_t pos, size_t size) {
  uint64_t v = 0;
  for (size_t i = 0; i < size; ++i)
    v = v << 8 | d[pos + i];
  return v;
}

// Walks sibling elements from pos to end and calls itself for the containers it knows. The cluster
// time is shared through a pointer, so a block nested in a block group still sees the time read
// one level up. A malformed header ends only the current level; what was gathered before it is
// kept.
void WalkWebm(const std::vector<uint8_t>& d, size_t pos, size_t end, uint64_t* cluster_ms,
              WebmVideo* out) {
  while (pos < end) {
    uint64_t id, size;
    if (!ReadVint(d, &pos, true, &id) || !ReadVint(d, &pos, false, &size))
      return;
    // An element of unknown size runs to the end of its parent, and a known size is cut to that
    // end. Ids are matched alike at every depth, so a cluster that follows one of unknown size is
    // still walked, as if it were its child.
    const size_t body_end = size == UINT64_MAX ? end : std::min<size_t>(end, pos + size);
    switch (id) {
      case 0x18538067:  // segment
      case 0x1F43B675:  // cluster
      case 0x1654AE6B:  // tracks
      case 0xAE:        // track entry
      case 0xE0:        // video
      case 0xA0:        // block group
        WalkWebm(d, pos, body_end, cluster_ms, out);
        break;
      // The cluster's base time. It has to come before the cluster's blocks, because each block
      // adds it to its own relative time at the moment it is met.
      case 0xE7:
        *cluster_ms = Uint(d, pos, body_end - pos);
        break;
      case 0xB0:
        out->size.set_width(static_cast<int>(Uint(d, pos, body_end - pos)));
        break;
      case 0xBA:
        out->size.set_height(static_cast<int>(Uint(d, pos, body_end - pos)));
        break;
      case 0xA3:    // simple block
      case 0xA1: {  // block
        // A block body starts with the track number as a variable-length integer, then two bytes
        // of relative time and one byte of flags. The frame data is the rest, which holds only
        // because the sample uses no lacing.
        size_t p = pos;
        uint64_t track;
        if (!ReadVint(d, &p, false, &track) || p + 3 > body_end)
          return;
        // The relative time is signed: the bytes FF FB read as 65531 and become -5, so with a
        // cluster time of 1000 the frame lies at 995 ms.
        const auto relative = static_cast<int16_t>(Uint(d, p, 2));
        // Only a simple block carries the key flag, in the top bit of its flags. A block inside a
        // block group is therefore marked as not a key frame here.
        const bool key = id == 0xA3 && (d[p + 2] & 0x80);
        p += 3;
        auto buffer = DecoderBuffer::CopyFrom(d.data() + p, body_end - p);
        buffer->set_timestamp(base::Milliseconds(static_cast<int64_t>(*cluster_ms) + relative));
        buffer->set_is_key_frame(key);
        out->buffers.push_back(std::move(buffer));
        break;
      }
      default:
        break;
    }
    // Continues at the declared end whatever the body held, so skipped ids and nested walks that
    // stopped early do not shift the next element.
    pos = body_end;
  }
}

// Starts with a cluster time of 0 and treats the whole file as one level. Input that is no WebM
// gives a zero size or no buffers rather than an error, so callers check both.
WebmVideo DemuxWebm(const std::vector<uint8_t>& bytes) {
  WebmVideo video;
  uint64_t cluster_ms = 0;
  WalkWebm(bytes, 0, bytes.size(), &cluster_ms, &video);
  // A frame lasts until the next one starts: timestamps 0, 33 and 66 ms give durations of 33 and
  // 33 ms. The last buffer has no successor and keeps its default. The bound is written as i + 1 <
  // size because size - 1 would wrap for an empty list.
  for (size_t i = 0; i + 1 < video.buffers.size(); ++i)
    video.buffers[i]->set_duration(video.buffers[i + 1]->timestamp() - video.buffers[i]->timestamp());
  return video;
}

// The first packet of an Ogg stream: the codec's identification header.
std::vector<uint8_t> FirstOggPacket(const std::vector<uint8_t>& d) {
  // An Ogg page has 27 fixed header bytes, so anything shorter cannot be indexed below. Empty
  // output stands for any kind of refusal.
  if (d.size() < 27 || memcmp(d.data(), "OggS", 4) != 0)
    return {};
  // The last fixed header byte counts the lacing values that follow it; the page body starts after
  // that table.
  const size_t segments = d[26];
  size_t body = 27 + segments, length = 0;
  // The body check also keeps the reads of the lacing table inside the data, since the table ends
  // where the body starts.
  for (size_t i = 0; i < segments && body <= d.size(); ++i) {
    // A packet is the sum of its lacing values up to and including the first one below 255: the
    // values 255 and 10 make 265 bytes. A packet of exactly 255 bytes is written as 255 and 0.
    length += d[27 + i];
    if (d[27 + i] < 255)
      break;
  }
  if (body + length > d.size())
    return {};
  return std::vector<uint8_t>(d.begin() + body, d.begin() + body + length);
}

// Answers at once with the arguments it was given, so one call sends each value through the traits
// twice, in the request and in the reply. A member lost in either direction shows up in the test's
// comparison.
class EchoImpl : public media_test::wirram::MediaEcho {
 public:
  void EchoFrame(const scoped_refptr<VideoFrame>& frame, EchoFrameCallback callback) override {
    std::move(callback).Run(frame);
  }
  // The record is held by a pointer that must be moved on to the reply; the payload bytes travel
  // beside it as a separate argument.
  void EchoBuffer(wirram::DecoderBufferPtr buffer,
                  const std::vector<uint8_t>& payload,
                  EchoBufferCallback callback) override {
    std::move(callback).Run(std::move(buffer), payload);
  }
  void EchoConfigs(const AudioDecoderConfig& audio,
                   const VideoDecoderConfig& video,
                   EchoConfigsCallback callback) override {
    std::move(callback).Run(audio, video);
  }
  void EchoStatus(const DecoderStatus& status, EchoStatusCallback callback) override {
    std::move(callback).Run(status);
  }
  void EchoMetadata(const VideoFrameMetadata& metadata,
                    VideoColorSpace color_space,
                    EchoMetadataCallback callback) override {
    std::move(callback).Run(metadata, color_space);
  }
  void EchoAudioParameters(const AudioParameters& params,
                           EchoAudioParametersCallback callback) override {
    std::move(callback).Run(params);
  }
  void EchoNative(std::unique_ptr<MediaLogRecord> record,
                  const OverlayInfo& overlay,
                  const gfx::HDRMetadata& hdr,
                  EchoNativeCallback callback) override {
    std::move(callback).Run(std::move(record), overlay, hdr);
  }
  // Taken by value and moved because the buffer owns its shared memory region, which goes on to
  // the reply.
  void EchoBitstreamBuffer(BitstreamBuffer buffer, EchoBitstreamBufferCallback callback) override {
    std::move(callback).Run(std::move(buffer));
  }
  void EchoDecodeAcceleratorConfig(const VideoDecodeAccelerator::Config& config,
                                   EchoDecodeAcceleratorConfigCallback callback) override {
    std::move(callback).Run(config);
  }
  void EchoAudioProcessing(const AudioProcessingStats& stats,
                           const AudioProcessingSettings& settings,
                           EchoAudioProcessingCallback callback) override {
    std::move(callback).Run(stats, settings);
  }
  // Sends three unrelated records in one call. Only the encoded buffer is moved, since it owns its
  // bytes.
  void EchoEncoderRecords(const SupportedVideoDecoderConfig& supported,
                          const AudioEncoder::Options& options,
                          EncodedAudioBuffer buffer,
                          EchoEncoderRecordsCallback callback) override {
    std::move(callback).Run(supported, options, std::move(buffer));
  }
};

// Holds both ends of one pipe in the same process. Nothing is delivered until env_ runs its tasks,
// so each call needs RoundTrip or an explicit RunUntilIdle before its reply is looked at.
class MediaWirramTest : public testing::Test {
 protected:
  // Runs |call| with a callback that stores the reply, then runs the pipe.
  template <typename Reply, typename Call>
  std::optional<Reply> RoundTrip(Call call) {
    // Stays empty if no reply came, for example because a message was refused. For frames this
    // keeps two outcomes apart: no reply gives an empty optional, while an echoed null frame gives
    // an engaged optional that holds a null pointer.
    std::optional<Reply> reply;
    // The callback writes through a pointer to a local variable, which is why the tasks must be
    // run before this method returns.
    call(base::BindOnce([](std::optional<Reply>* out, const Reply& value) { out->emplace(value); },
                        &reply));
    env_.RunUntilIdle();
    return reply;
  }

  // Member order matters. The environment comes first so that it exists before the pipe ends and
  // outlives them, and impl_ comes before the receiver that points to it.
  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  EchoImpl impl_;
  // Must be declared before receiver_, whose initializer asks this remote for the other end of the
  // pipe.
  wirra::Remote<media_test::wirram::MediaEcho> remote_;
  wirra::Receiver<media_test::wirram::MediaEcho> receiver_{&impl_,
                                                           remote_.BindNewPipeAndPassReceiver()};
};

// Writes |value| as a DataView record into a message of its own.
template <typename DataView, typename T>
wirra::Message Write(T&& value) {
  // The record is the first thing written to the payload, so the tests can count their fixed
  // offsets from the start of the payload.
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::MessageFragment<typename DataView::Data_> fragment(message);
  // The serializer is selected by the bare type, while the value is still forwarded. Move-only and
  // const arguments both work this way.
  wi::Serializer<DataView, std::remove_cvref_t<T>>::Serialize(std::forward<T>(value), fragment);
  return message;
}

// Runs the structural checks, given the payload's bounds and the number of attached handles. It
// shows what the record's own layout rules refuse, as opposed to what the traits refuse later in
// Read.
template <typename DataView>
bool Validate(wirra::Message& message) {
  wi::ValidationContext context(message.payload(), message.payload_num_bytes(),
                                message.handles().size(), 0, &message, "media.wirram");
  return DataView::Data_::Validate(message.payload(), &context);
}

// Reads the record in place without validating it. Tests that want to pin a refusal on the traits
// assert Validate first, then expect false from here.
template <typename DataView, typename T>
bool Read(wirra::Message& message, T* out) {
  return wi::Serializer<DataView, T>::Deserialize(
      reinterpret_cast<const typename DataView::Data_*>(message.payload()), out, &message);
}

// The offset is in bytes from the start of the payload and includes the record's 8-byte header, so
// a record's first field is at 8. It is not checked against the payload's size.
template <typename W>
W* At(wirra::Message& message, size_t offset) {
  return reinterpret_cast<W*>(message.mutable_payload() + offset);
}

// The byte offset in the payload of what the pointer at |slot| points to.
size_t Follow(wirra::Message& message, size_t slot) {
  // Pointers are stored relative to their own slot: a slot at 24 that holds 40 leads to the record
  // at 64. A null pointer is stored as 0 and would lead back to the slot itself, so follow only
  // slots that are set.
  return slot + *At<uint64_t>(message, slot);
}

// Gives bytes that depend on plane, row and column, so swapped planes or a wrong stride are
// visible. Plane 1, row 2, column 3 holds 64 + 14 + 3 = 81; larger sums wrap at 256. Only
// row_bytes are written and any padding up to the stride is left alone.
void FillPattern(VideoFrame* frame) {
  for (size_t i = 0; i < VideoFrame::NumPlanes(frame->format()); ++i) {
    uint8_t* row = frame->writable_data(i);
    for (size_t y = 0; y < frame->rows(i); ++y, row += frame->stride(i)) {
      for (size_t x = 0; x < frame->row_bytes(i); ++x)
        row[x] = static_cast<uint8_t>(i * 64 + y * 7 + x);
    }
  }
}

// An ASSERT here ends this helper, not the calling test, which goes on with its next line.
void ExpectSamePixels(const VideoFrame& a, const VideoFrame& b) {
  // Has to come first and has to be fatal, since the plane count and row sizes used for both
  // frames are taken from the first one.
  ASSERT_EQ(a.format(), b.format());
  EXPECT_EQ(a.coded_size(), b.coded_size());
  EXPECT_EQ(a.visible_rect(), b.visible_rect());
  EXPECT_EQ(a.natural_size(), b.natural_size());
  EXPECT_EQ(a.timestamp(), b.timestamp());
  for (size_t i = 0; i < VideoFrame::NumPlanes(a.format()); ++i) {
    ASSERT_EQ(a.rows(i), b.rows(i));
    for (size_t y = 0; y < a.rows(i); ++y) {
      // Rows are compared one at a time, each with its own frame's stride, because the two frames
      // may pad their rows differently.
      ASSERT_EQ(memcmp(a.data(i) + y * a.stride(i), b.data(i) + y * b.stride(i), a.row_bytes(i)), 0)
          << "plane " << i << " row " << y;
    }
  }
}

// Covers the ways a frame without textures can arrive: copied into a new region, sent again from
// the region it already has, as end of stream, and as null.
TEST_F(MediaWirramTest, FramesTravelInSharedMemory) {
  const gfx::Size size(64, 48);
  // The visible rectangle is inset by two pixels on each side, so a lost origin or a rectangle
  // replaced by the full size fails the comparison.
  scoped_refptr<VideoFrame> owned =
      VideoFrame::CreateFrame(PIXEL_FORMAT_I420, size, gfx::Rect(2, 2, 60, 44), size,
                              base::Milliseconds(33));
  ASSERT_TRUE(owned);
  FillPattern(owned.get());
  owned->metadata().capture_counter = 5;
  owned->metadata().frame_rate = 30.0;
  owned->set_color_space(gfx::ColorSpace::CreateREC709());

  // A memory frame arrives as one region holding its planes back to back.
  auto first = RoundTrip<scoped_refptr<VideoFrame>>(
      [&](auto cb) { remote_->EchoFrame(owned, std::move(cb)); });
  ASSERT_TRUE(first && *first);
  EXPECT_EQ((*first)->storage_type(), VideoFrame::STORAGE_SHMEM);
  ASSERT_NE((*first)->shm_region(), nullptr);
  ExpectSamePixels(*owned, **first);
  EXPECT_EQ((*first)->metadata().capture_counter, 5);
  EXPECT_EQ((*first)->metadata().frame_rate, 30.0);
  EXPECT_EQ((*first)->ColorSpace(), gfx::ColorSpace::CreateREC709());

  // A shared-memory frame shares its region again.
  auto second = RoundTrip<scoped_refptr<VideoFrame>>(
      [&](auto cb) { remote_->EchoFrame(*first, std::move(cb)); });
  ASSERT_TRUE(second && *second);
  // Compared with the first, owned frame, so an error made in either of the two trips is caught.
  ExpectSamePixels(*owned, **second);

  // End of stream, whatever else the frame says; and a null frame.
  auto eos = RoundTrip<scoped_refptr<VideoFrame>>(
      [&](auto cb) { remote_->EchoFrame(VideoFrame::CreateEOSFrame(), std::move(cb)); });
  ASSERT_TRUE(eos && *eos);
  EXPECT_TRUE((*eos)->metadata().end_of_stream);
  auto none = RoundTrip<scoped_refptr<VideoFrame>>(
      [&](auto cb) { remote_->EchoFrame(nullptr, std::move(cb)); });
  // The reply itself must have come; the null is inside it.
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
}

// Texture frames carry no pixels, so the test checks the holders instead. The two mailboxes differ
// in their first byte, which shows a swapped or repeated plane.
TEST_F(MediaWirramTest, MailboxFramesKeepTheirHolders) {
  std::array<gpu::MailboxHolder, VideoFrame::kMaxPlanes> holders;
  holders[0].mailbox.name[0] = 1;
  holders[1].mailbox.name[0] = 2;
  holders[0].texture_target = holders[1].texture_target = 0x0DE1;
  const gfx::Size size(32, 16);
  scoped_refptr<VideoFrame> frame = VideoFrame::WrapNativeTextures(
      PIXEL_FORMAT_NV12, holders, VideoFrame::ReleaseMailboxCB(), size, gfx::Rect(size), size,
      base::Seconds(1));
  ASSERT_TRUE(frame);
  auto back = RoundTrip<scoped_refptr<VideoFrame>>(
      [&](auto cb) { remote_->EchoFrame(frame, std::move(cb)); });
  ASSERT_TRUE(back && *back);
  ASSERT_TRUE((*back)->HasTextures());
  EXPECT_EQ((*back)->mailbox_holder(0).mailbox.name[0], 1);
  EXPECT_EQ((*back)->mailbox_holder(1).mailbox.name[0], 2);
  EXPECT_EQ((*back)->mailbox_holder(1).texture_target, 0x0DE1u);
  // Nothing was set yet, so an absent value must stay absent instead of arriving as a default one.
  EXPECT_FALSE((*back)->ycbcr_info());

  // The YCbCr information of the innermost frame travels with a wrapper.
  const gpu::VulkanYCbCrInfo info(1000156003, 0x1234567890ull, 2, 1, 0, 1, 0x1F);
  // Set on the inner frame only. The wrapper made next gets none of its own, so the value that
  // arrives must have been taken from the frame it wraps.
  frame->set_ycbcr_info(info);
  scoped_refptr<VideoFrame> wrapper =
      VideoFrame::WrapVideoFrame(frame, frame->format(), gfx::Rect(16, 16), gfx::Size(16, 16));
  ASSERT_TRUE(wrapper);
  back = RoundTrip<scoped_refptr<VideoFrame>>(
      [&](auto cb) { remote_->EchoFrame(wrapper, std::move(cb)); });
  ASSERT_TRUE(back && *back);
  EXPECT_EQ((*back)->ycbcr_info(), info);
}

// Builds a frame over a shared-memory GPU buffer by hand, because the region, the stride and the
// plane offsets must agree for the received buffer to map correctly.
TEST_F(MediaWirramTest, GpuMemoryBufferFramesCarryTheirRegionAndHolders) {
  const gfx::Size size(16, 8);
  // NV12 16x8: 128 bytes of luma, 64 of interleaved chroma.
  base::UnsafeSharedMemoryRegion region = base::UnsafeSharedMemoryRegion::Create(192);
  {
    // The mapping lives in its own scope, so it is gone before the region is moved into the handle
    // below.
    base::WritableSharedMemoryMapping mapping = region.Map();
    auto* bytes = static_cast<uint8_t*>(mapping.memory());
    // Each byte holds its own offset in the region, which makes the later plane check a matter of
    // simple arithmetic.
    for (size_t i = 0; i < 192; ++i)
      bytes[i] = static_cast<uint8_t>(i);
  }
  gfx::GpuMemoryBufferHandle handle(std::move(region));
  // Luma rows are 16 bytes wide without padding, so the chroma plane starts at 16 * 8 = 128.
  handle.stride = 16;
  std::unique_ptr<gfx::GpuMemoryBuffer> buffer =
      gpu::GpuMemoryBufferSupport().CreateGpuMemoryBufferImplFromHandle(
          std::move(handle), size, gfx::BufferFormat::YUV_420_BIPLANAR,
          gfx::BufferUsage::SCANOUT_CPU_READ_WRITE, gpu::GpuMemoryBufferImpl::DestructionCallback(),
          nullptr, nullptr);
  ASSERT_TRUE(buffer);
  std::array<gpu::MailboxHolder, VideoFrame::kMaxPlanes> holders;
  holders[0].mailbox.name[0] = 9;
  scoped_refptr<VideoFrame> frame = VideoFrame::WrapExternalGpuMemoryBuffer(
      gfx::Rect(size), size, std::move(buffer), holders,
      VideoFrame::ReleaseMailboxAndGpuMemoryBufferCB(), base::Milliseconds(5));
  ASSERT_TRUE(frame);
  auto back = RoundTrip<scoped_refptr<VideoFrame>>(
      [&](auto cb) { remote_->EchoFrame(frame, std::move(cb)); });
  ASSERT_TRUE(back && *back);
  EXPECT_EQ((*back)->storage_type(), VideoFrame::STORAGE_GPU_MEMORY_BUFFER);
  EXPECT_EQ((*back)->mailbox_holder(0).mailbox.name[0], 9);
  gfx::GpuMemoryBuffer* received = (*back)->GetGpuMemoryBuffer();
  // The planes can be read only between Map and Unmap.
  ASSERT_TRUE(received && received->Map());
  // Byte 3 of plane 1 is at offset 128 + 3, and the fill above stored 131 there.
  EXPECT_EQ(static_cast<const uint8_t*>(received->memory(1))[3], 131);
  received->Unmap();
}

// Sends real coded frames and a real codec header, with side data and discard padding added, so
// the optional members are filled in too.
TEST_F(MediaWirramTest, BuffersAndConfigsOfARealFileRoundTrip) {
  const WebmVideo video = DemuxWebm(ReadSample("36_webm.webm"));
  ASSERT_EQ(video.size, gfx::Size(64, 48));
  ASSERT_EQ(video.buffers.size(), 3u);
  EXPECT_TRUE(video.buffers[0]->is_key_frame());
  // Borrows the first four bytes of the frame itself as side data; any bytes would do, as long as
  // they differ from none.
  video.buffers[1]->CopySideDataFrom(video.buffers[1]->data(), 4);
  video.buffers[2]->set_discard_padding({base::Milliseconds(1), base::Milliseconds(2)});
  std::vector<scoped_refptr<DecoderBuffer>> buffers = video.buffers;
  // The copied list holds references to the same buffers as video, plus an end-of-stream buffer
  // that has neither bytes nor side data. The data accessors are therefore used only after an
  // end_of_stream check.
  buffers.push_back(DecoderBuffer::CreateEOSBuffer());
  for (const auto& buffer : buffers) {
    std::vector<uint8_t> payload;
    if (!buffer->end_of_stream())
      payload.assign(buffer->data(), buffer->data() + buffer->data_size());
    using Reply = std::pair<wirram::DecoderBufferPtr, std::vector<uint8_t>>;
    std::optional<Reply> reply;
    // The record describes the buffer and the bytes are passed as a second argument.
    // DecoderBufferFromWire joins the two again on this side.
    remote_->EchoBuffer(DecoderBufferToWire(*buffer), payload,
                        base::BindOnce(
                            [](std::optional<Reply>* out, wirram::DecoderBufferPtr b,
                               const std::vector<uint8_t>& p) { out->emplace(std::move(b), p); },
                            &reply));
    env_.RunUntilIdle();
    ASSERT_TRUE(reply);
    scoped_refptr<DecoderBuffer> back = DecoderBufferFromWire(*reply->first, reply->second);
    ASSERT_TRUE(back);
    // Compared through the shared library's interface, which its test-only
    // matcher is not part of: every field the verbose description names,
    // and the bytes.
    EXPECT_EQ(back->AsHumanReadableString(true), buffer->AsHumanReadableString(true));
    if (!buffer->end_of_stream()) {
      EXPECT_EQ(std::vector<uint8_t>(back->data(), back->data() + back->data_size()), payload);
      auto side_data = [](const DecoderBuffer& b) {
        return std::vector<uint8_t>(b.side_data(), b.side_data() + b.side_data_size());
      };
      EXPECT_EQ(side_data(*back), side_data(*buffer));
    }
    // The bytes must be as many as the description counts.
    if (!buffer->end_of_stream()) {
      // Hands over one byte for a record that counts more, which must give no buffer instead of a
      // short one.
      EXPECT_FALSE(DecoderBufferFromWire(*reply->first, base::span(reply->second).first(1)));
    }
  }

  const std::vector<uint8_t> opus_head = FirstOggPacket(ReadSample("30_ogg.ogg"));
  ASSERT_FALSE(opus_head.empty());
  AudioDecoderConfig audio;
  // The extra data is the first Ogg packet of a sample file. The seek preroll and codec delay are
  // set to values other than zero, so losing them would show.
  audio.Initialize(AudioCodec::kOpus, kSampleFormatF32, CHANNEL_LAYOUT_STEREO, 48000, opus_head,
                   base::Milliseconds(80), 312);
  audio.disable_discard_decoder_delay();
  VideoDecoderConfig config(VideoCodec::kVP9, VP9PROFILE_PROFILE0,
                            VideoDecoderConfig::AlphaMode::kIsOpaque, VideoColorSpace::REC709(),
                            VideoTransformation(VIDEO_ROTATION_90, true), video.size,
                            gfx::Rect(video.size), video.size, {});
  config.set_level(31);
  // Both inputs are checked before they are sent, so that a later failure points to the transport
  // and not to the test's own values.
  ASSERT_TRUE(audio.IsValidConfig());
  ASSERT_TRUE(config.IsValidConfig());
  using Configs = std::pair<AudioDecoderConfig, VideoDecoderConfig>;
  std::optional<Configs> configs;
  remote_->EchoConfigs(audio, config,
                       base::BindOnce(
                           [](std::optional<Configs>* out, const AudioDecoderConfig& a,
                              const VideoDecoderConfig& v) { out->emplace(a, v); },
                           &configs));
  env_.RunUntilIdle();
  ASSERT_TRUE(configs);
  EXPECT_TRUE(configs->first.Matches(audio)) << configs->first.AsHumanReadableString();
  EXPECT_FALSE(configs->first.should_discard_decoder_delay());
  EXPECT_TRUE(configs->second.Matches(config)) << configs->second.AsHumanReadableString();
  EXPECT_EQ(configs->second.level(), 31u);
}

// The causes form a linked list inside the status payload. Each level has its own message and
// code, so a dropped, repeated or reordered link is noticed.
TEST_F(MediaWirramTest, StatusesKeepTheirCauseChain) {
  DecoderStatus status(DecoderStatus::Codes::kFailed, "outer");
  // The chain is built on a copy of the payload, and a new status is then made from that copy.
  auto payload = status.data()->copy();
  payload->cause = std::make_unique<internal::StatusData>("DecoderStatus", 3, "middle", 7);
  payload->cause->cause = std::make_unique<internal::StatusData>("DecoderStatus", 4, "inner", 8);
  payload->data = base::Value(base::Value::Dict().Set("key", 2));
  const DecoderStatus chained(std::move(payload));
  auto back = RoundTrip<DecoderStatus>(
      [&](auto cb) { remote_->EchoStatus(chained, std::move(cb)); });
  ASSERT_TRUE(back);
  ASSERT_TRUE(back->data());
  EXPECT_EQ(back->message(), "outer");
  // The failing status was created in one place and so has one frame; the trip must neither add to
  // it nor drop it.
  EXPECT_EQ(back->data()->frames.size(), 1u);
  EXPECT_EQ(back->data()->data, chained.data()->data);
  ASSERT_TRUE(back->data()->cause && back->data()->cause->cause);
  EXPECT_EQ(back->data()->cause->message, "middle");
  EXPECT_EQ(back->data()->cause->cause->code, 4);
  // The chain must also end where it ended before, without an empty cause tacked on.
  EXPECT_FALSE(back->data()->cause->cause->cause);

  // Success goes through the same call, so a status without any failure must come back as ok.
  auto ok = RoundTrip<DecoderStatus>(
      [&](auto cb) { remote_->EchoStatus(DecoderStatus(OkStatus()), std::move(cb)); });
  ASSERT_TRUE(ok);
  EXPECT_TRUE(ok->is_ok());
}

// Sends one value with every optional part set and one with none, so both the present and the
// absent form of the pickle are read back.
TEST_F(MediaWirramTest, AudioParametersTravelAsTheirLegacyPickle) {
  AudioParameters with(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                       ChannelLayoutConfig(CHANNEL_LAYOUT_STEREO, 2), 48000, 480,
                       AudioParameters::HardwareCapabilities{128, 4096, 480, false});
  with.set_effects(3);
  with.set_mic_positions({gfx::Point3F(0.1f, 0, 0), gfx::Point3F(-0.1f, 0, 0.5f)});
  with.set_latency_tag(AudioLatency::Type::kRtc);
  const AudioParameters without(AudioParameters::AUDIO_PCM_LINEAR,
                                ChannelLayoutConfig(CHANNEL_LAYOUT_MONO, 1), 16000, 160);
  for (const AudioParameters& params : {with, without}) {
    auto back = RoundTrip<AudioParameters>(
        [&](auto cb) { remote_->EchoAudioParameters(params, std::move(cb)); });
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Equals(params)) << back->AsHumanReadableString();
  }
}

TEST(MediaWirramValidationTest, AudioParameterPicklesAreBoundedByTheirBytes) {
  // format, layout (3: stereo), rate, frames, channels, effects, count,
  // points...,
  // latency, capabilities present.
  auto pickle = [](std::vector<int32_t> units) {
    // Writes just the units it is given, with no checks, so a row can stop early or hold values
    // that AudioParameters itself would not produce.
    base::Pickle p;
    for (int32_t u : units)
      p.WriteInt(u);
    return p;
  };
  // Most rows differ from the first in one unit. The count limit is the largest number of points
  // whose size fits a positive 32-bit integer: at 12 bytes a point, 178956970 points take
  // 2147483640 bytes and one more passes 2147483647. The row at the limit still fails, because the
  // points themselves are not there. In the row with one position, the three zeros after the count
  // are its coordinates.
  const struct {
    const char* name;
    std::vector<int32_t> units;
    bool reads;
  } cases[] = {
      {"no positions", {1, 3, 48000, 480, 2, 0, 0, 1, 0}, true},
      {"one position", {1, 3, 48000, 480, 2, 0, 1, 0, 0, 0, 1, 0}, true},
      {"format 257", {257, 3, 48000, 480, 2, 0, 0, 1, 0}, false},
      {"layout 34", {1, 34, 48000, 480, 2, 0, 0, 1, 0}, false},
      {"latency 5", {1, 3, 48000, 480, 2, 0, 0, 5, 0}, false},
      {"negative count", {1, 3, 48000, 480, 2, 0, -1, 1, 0}, false},
      {"count past the limit", {1, 3, 48000, 480, 2, 0, 178956971, 1, 0}, false},
      {"count at the limit, no points", {1, 3, 48000, 480, 2, 0, 178956970, 1, 0}, false},
      {"capabilities cut short", {1, 3, 48000, 480, 2, 0, 0, 1, 1, 128}, false},
      {"invalid rate", {1, 3, 10, 480, 2, 0, 0, 1, 0}, false},
  };
  for (const auto& c : cases) {
    // The iterator reads from the pickle's memory, so the pickle needs a name that outlives it.
    const base::Pickle p = pickle(c.units);
    base::PickleIterator iter(p);
    AudioParameters read;
    EXPECT_EQ(IPC::ParamTraits<AudioParameters>::Read(&p, &iter, &read), c.reads) << c.name;
  }
}

// The same numbers are spelled out as raw units in NativeStructPicklesRefuseMalformedInput, in
// pickle order. Change both together.
gfx::HDRMetadata SampleHdr() {
  gfx::ColorVolumeMetadata volume;
  volume.primaries = {0.68f, 0.32f, 0.265f, 0.69f, 0.15f, 0.06f, 0.3127f, 0.329f};
  volume.luminance_max = 1000;
  volume.luminance_min = 0.05f;
  return gfx::HDRMetadata(volume, 1000, 400);
}

// The three values share one call, but each has its own pickle. The flags in the overlay are set
// unequal, so an exchange of the two would be seen.
TEST_F(MediaWirramTest, NativeStructsTravelAsTheirLegacyPickles) {
  auto record = std::make_unique<MediaLogRecord>();
  record->id = 7;
  record->type = MediaLogRecord::Type::kMediaEventTriggered;
  record->params.Set("event", "play");
  record->params.Set("time", 1.5);
  record->time = base::TimeTicks::FromInternalValue(123456);
  OverlayInfo overlay;
  overlay.routing_token = base::UnguessableToken::Create();
  overlay.is_persistent_video = true;

  std::unique_ptr<MediaLogRecord> record_back;
  std::optional<OverlayInfo> overlay_back;
  std::optional<gfx::HDRMetadata> hdr_back;
  // The record is moved into the call, so the checks below compare with literal values instead of
  // the original.
  remote_->EchoNative(std::move(record), overlay, SampleHdr(),
                      base::BindLambdaForTesting([&](std::unique_ptr<MediaLogRecord> r,
                                                     const OverlayInfo& o,
                                                     const gfx::HDRMetadata& h) {
                        record_back = std::move(r);
                        overlay_back = o;
                        hdr_back = h;
                      }));
  // The lambda writes into locals by reference and must run before they are read.
  env_.RunUntilIdle();
  ASSERT_TRUE(record_back && overlay_back && hdr_back);
  EXPECT_EQ(record_back->id, 7);
  EXPECT_EQ(record_back->type, MediaLogRecord::Type::kMediaEventTriggered);
  EXPECT_EQ(*record_back->params.FindString("event"), "play");
  EXPECT_EQ(*record_back->params.FindDouble("time"), 1.5);
  EXPECT_EQ(record_back->time.ToInternalValue(), 123456);
  EXPECT_EQ(overlay_back->routing_token, overlay.routing_token);
  EXPECT_FALSE(overlay_back->is_fullscreen);
  EXPECT_TRUE(overlay_back->is_persistent_video);
  EXPECT_EQ(*hdr_back, SampleHdr());
}

// Shows that the received buffer maps the same contents: a byte written on this side before
// sending is read back through the region that arrives.
TEST_F(MediaWirramTest, BitstreamBuffersCarryADuplicateOfTheirRegion) {
  base::UnsafeSharedMemoryRegion region = base::UnsafeSharedMemoryRegion::Create(256);
  base::WritableSharedMemoryMapping mapping = region.Map();
  ASSERT_TRUE(mapping.IsValid());
  // Index 10 counts from the start of the region, not from the buffer's offset of 8, and the check
  // at the end counts the same way.
  mapping.GetMemoryAsSpan<uint8_t>()[10] = 0x5a;
  BitstreamBuffer buffer(5, std::move(region), 100, 8, base::Milliseconds(40));
  std::string log;
  IPC::ParamTraits<BitstreamBuffer>::Log(buffer, &log);
  // The log gives the timestamp in microseconds, so 40 ms reads 40000. The offset does not appear
  // in it.
  EXPECT_EQ(log, "id=5, size=100, presentation_timestamp=40000");

  std::optional<BitstreamBuffer> back;
  remote_->EchoBitstreamBuffer(std::move(buffer), base::BindLambdaForTesting([&](BitstreamBuffer b) {
                                 back.emplace(std::move(b));
                               }));
  env_.RunUntilIdle();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->id(), 5);
  EXPECT_EQ(back->size(), 100u);
  EXPECT_EQ(back->offset(), 8u);
  EXPECT_EQ(back->presentation_timestamp(), base::Milliseconds(40));
  base::WritableSharedMemoryMapping back_mapping = back->region().Map();
  ASSERT_TRUE(back_mapping.IsValid());
  EXPECT_EQ(back_mapping.GetMemoryAsSpan<uint8_t>()[10], 0x5a);
}

// Reads |units| (32-bit) as a pickle of T; the output must keep its old
// value when the read fails.
template <typename T>
bool ReadUnits(const std::vector<uint32_t>& units, T* out) {
  IPC::Message m;
  for (uint32_t u : units)
    m.WriteUInt32(u);
  // The iterator starts at the first unit, and a field of 64 bits takes up two of them.
  base::PickleIterator iter(m);
  return IPC::ParamTraits<T>::Read(&m, &iter, out);
}

// Copies the bits instead of converting the value: 1.0f becomes 0x3F800000, whereas a cast would
// give 1.
uint32_t FloatUnit(float f) {
  uint32_t u;
  memcpy(&u, &f, sizeof(u));
  return u;
}

// Goes through the pickled structs one after another. Each refused row also checks that the output
// was not touched, which a reader that stores fields as it goes would fail.
TEST(MediaWirramValidationTest, NativeStructPicklesRefuseMalformedInput) {
  // The units are primaries, transfer, matrix and range. The matrix value 256 would turn into the
  // accepted 0 if it were cut to eight bits before the check, so the check has to see the full
  // unit.
  const struct {
    const char* name;
    std::vector<uint32_t> units;
    bool reads;
  } color_spaces[] = {
      {"bt709 full", {1, 1, 1, 2}, true},
      {"invalid ids are ids", {0, 0, 255, 0}, true},
      {"primaries 22", {22, 1, 1, 1}, true},
      {"primaries 3", {3, 1, 1, 1}, false},
      {"primaries 13", {13, 1, 1, 1}, false},
      {"transfer 19", {1, 19, 1, 1}, false},
      {"matrix 3", {1, 1, 3, 1}, false},
      {"matrix 12", {1, 1, 12, 1}, false},
      {"matrix 256 is not 0", {1, 1, 256, 1}, false},
      {"range 4", {1, 1, 1, 4}, false},
      {"range missing", {1, 1, 1}, false},
  };
  for (const auto& c : color_spaces) {
    // Starts from a value that no refused row could produce by accident, so a partial write is
    // visible.
    VideoColorSpace out = VideoColorSpace::REC601();
    EXPECT_EQ(ReadUnits(c.units, &out), c.reads) << c.name;
    if (!c.reads) {
      EXPECT_EQ(out, VideoColorSpace::REC601()) << c.name;
    }
  }

  // The eight chromaticities, the two luminances, the two light levels.
  std::vector<uint32_t> hdr;
  // Written in the order in which the pickle holds them; the result must equal SampleHdr().
  for (float f : {0.68f, 0.32f, 0.265f, 0.69f, 0.15f, 0.06f, 0.3127f, 0.329f, 1000.f, 0.05f})
    hdr.push_back(FloatUnit(f));
  hdr.insert(hdr.end(), {1000, 400});
  gfx::HDRMetadata hdr_out;
  EXPECT_TRUE(ReadUnits(hdr, &hdr_out));
  EXPECT_EQ(hdr_out, SampleHdr());
  // Tries every proper prefix, from no units at all to 11 of the 12, so each single field is the
  // missing one once.
  for (size_t cut = 0; cut < hdr.size(); ++cut) {
    gfx::HDRMetadata untouched;
    EXPECT_FALSE(ReadUnits(std::vector<uint32_t>(hdr.begin(), hdr.begin() + cut), &untouched))
        << cut;
    EXPECT_EQ(untouched, gfx::HDRMetadata()) << cut;
  }

  // A token is a presence flag and two 64-bit halves of two units each, followed by the two flags.
  // In the row {1, 1, 0, 2, 0, 0, 1} the halves are 1 and 2 and the flags are false and true.
  // Presence and flags must be 0 or 1, and a token that is present may not be zero.
  const struct {
    const char* name;
    std::vector<uint32_t> units;
    bool reads;
  } overlays[] = {
      {"no token", {0, 1, 0}, true},
      {"token", {1, 1, 0, 2, 0, 0, 1}, true},
      {"zero token", {1, 0, 0, 0, 0, 0, 1}, false},
      {"presence 2", {2, 0, 1}, false},
      {"flag 2", {0, 2, 0}, false},
      {"token cut short", {1, 1, 0, 2}, false},
      {"second flag missing", {0, 1}, false},
  };
  for (const auto& c : overlays) {
    OverlayInfo out;
    // Marks the output. In the row that is cut inside the token, a reader storing as it goes would
    // already have changed it.
    out.is_fullscreen = true;
    EXPECT_EQ(ReadUnits(c.units, &out), c.reads) << c.name;
    if (!c.reads) {
      EXPECT_TRUE(out.is_fullscreen && !out.routing_token) << c.name;
    }
  }

  // id, type, params (a length-prefixed JSON text), time (64 bits).
  auto record_units = [](int32_t type, const std::string& json, bool with_time) {
    // The id is fixed at 9, so the loop below can tell a completed read from the 1 it puts there
    // beforehand.
    IPC::Message m;
    m.WriteInt(9);
    m.WriteInt(type);
    m.WriteString(json);
    if (with_time)
      m.WriteInt64(55);
    return m;
  };
  // Types 0 to 3 are accepted. The text must parse as JSON and its top level must be a dictionary,
  // so a list is refused although it is well-formed.
  const struct {
    const char* name;
    IPC::Message pickle;
    bool reads;
  } records[] = {
      {"message", record_units(0, R"({"a":1})", true), true},
      {"status", record_units(3, "{}", true), true},
      {"type 4", record_units(4, "{}", true), false},
      {"type -1", record_units(-1, "{}", true), false},
      {"params not a dictionary", record_units(0, "[1]", true), false},
      {"params not JSON", record_units(0, "{", true), false},
      {"time missing", record_units(0, "{}", false), false},
  };
  for (const auto& c : records) {
    MediaLogRecord out;
    out.id = 1;
    base::PickleIterator iter(c.pickle);
    EXPECT_EQ(IPC::ParamTraits<MediaLogRecord>::Read(&c.pickle, &iter, &out), c.reads) << c.name;
    // The id is the first field in the pickle and readable in every row, so finding 1 after a
    // refusal shows that nothing is stored before the whole record has been accepted.
    EXPECT_EQ(out.id, c.reads ? 9 : 1) << c.name;
  }

  // id, size, offset, timestamp, then the region's attachment index.
  IPC::Message no_region;
  // All the plain fields are well-formed. The closing index 0 names the first attachment, but the
  // message has none, so the read must fail at the region.
  no_region.WriteInt(1);
  no_region.WriteUInt64(10);
  no_region.WriteUInt64(0);
  no_region.WriteInt64(0);
  no_region.WriteInt(0);
  base::PickleIterator iter(no_region);
  BitstreamBuffer buffer;
  EXPECT_FALSE(IPC::ParamTraits<BitstreamBuffer>::Read(&no_region, &iter, &buffer));
  // A default buffer has the id -1, so the id 1 from the pickle was not stored.
  EXPECT_EQ(buffer.id(), -1);
}

// Sets members of every kind, from flags and lists to both color spaces and the HDR metadata. The
// round trip, the log check and the fuzz seeds all start from this value.
VideoDecodeAccelerator::Config SampleAcceleratorConfig() {
  VideoDecodeAccelerator::Config config;
  config.profile = H264PROFILE_HIGH;
  config.is_deferred_initialization_allowed = true;
  config.overlay_info.is_fullscreen = true;
  config.initial_expected_coded_size = gfx::Size(640, 360);
  config.output_formats = {PIXEL_FORMAT_NV12, PIXEL_FORMAT_I420};
  config.sps = {0x67, 0x64, 0x00, 0x1f};
  config.pps = {0x68, 0xee};
  config.container_color_space = VideoColorSpace::REC709();
  config.target_color_space = gfx::ColorSpace::CreateHDR10();
  config.hdr_metadata = SampleHdr();
  return config;
}

// Compares member by member. A member added to the configuration has to be added here as well, or
// its loss would go unnoticed. Of the overlay, only the fullscreen flag is compared.
void ExpectSameConfig(const VideoDecodeAccelerator::Config& a,
                      const VideoDecodeAccelerator::Config& b) {
  EXPECT_EQ(a.profile, b.profile);
  EXPECT_EQ(a.is_deferred_initialization_allowed, b.is_deferred_initialization_allowed);
  EXPECT_EQ(a.overlay_info.is_fullscreen, b.overlay_info.is_fullscreen);
  EXPECT_EQ(a.initial_expected_coded_size, b.initial_expected_coded_size);
  EXPECT_EQ(a.output_formats, b.output_formats);
  EXPECT_EQ(a.sps, b.sps);
  EXPECT_EQ(a.pps, b.pps);
  EXPECT_EQ(a.container_color_space, b.container_color_space);
  EXPECT_EQ(a.target_color_space, b.target_color_space);
  EXPECT_EQ(a.hdr_metadata, b.hdr_metadata);
}

TEST_F(MediaWirramTest, DecodeAcceleratorConfigsTravelAsTheirLegacyPickle) {
  // The second configuration covers the empty side: no HDR metadata and an empty format list.
  VideoDecodeAccelerator::Config without_hdr = SampleAcceleratorConfig();
  without_hdr.hdr_metadata.reset();
  without_hdr.output_formats.clear();
  for (const auto& config : {SampleAcceleratorConfig(), without_hdr}) {
    auto back = RoundTrip<VideoDecodeAccelerator::Config>(
        [&](auto cb) { remote_->EchoDecodeAcceleratorConfig(config, std::move(cb)); });
    ASSERT_TRUE(back);
    ExpectSameConfig(*back, config);
  }
  std::string log;
  IPC::ParamTraits<VideoDecodeAccelerator::Config>::Log(without_hdr, &log);
  // The HDR metadata is the last thing logged, so its absence shows at the very end of the text.
  EXPECT_TRUE(log.ends_with(", (unset))")) << log;
}

TEST(MediaWirramValidationTest, DecodeAcceleratorConfigPicklesAreBoundedByTheirBytes) {
  // The pickle of the sample up to its format count, then |tail| as units.
  auto pickle = [](int32_t profile, int32_t width, std::vector<int32_t> tail) {
    // Uses the overlay's own traits for that part, so the rows need to spell out only the units
    // from the format count on.
    auto p = std::make_unique<IPC::Message>();
    p->WriteInt(profile);
    p->WriteBool(false);
    IPC::ParamTraits<OverlayInfo>::Write(p.get(), OverlayInfo());
    p->WriteInt(width);
    p->WriteInt(16);
    for (int32_t u : tail)
      p->WriteInt(u);
    return p;
  };
  // An empty list, two empty byte lists, REC709, an invalid target, no HDR.
  const std::vector<int32_t> rest = {0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0};
  // Inserts 16 zero units in front of the last one. That places them between the four leading
  // units of the target color space and the HDR flag, which makes 28 units out of the 12.
  auto with_floats = [](std::vector<int32_t> units) {
    units.insert(units.end() - 1, 16, 0);
    return units;
  };
  // Formats take four bytes each, so the largest count is 536870911, which is 2147483644 bytes;
  // one more would reach 2147483648 and pass the range of a signed 32-bit size. The count at the
  // limit fails all the same, for want of data. The flagged HDR row sets the last unit to 1 with
  // nothing behind it.
  const struct {
    const char* name;
    std::unique_ptr<IPC::Message> pickle;
    bool reads;
  } cases[] = {
      {"empty format list", pickle(-1, 16, with_floats(rest)), true},
      {"profile 36", pickle(36, 16, with_floats(rest)), true},
      {"profile 37", pickle(37, 16, with_floats(rest)), false},
      {"profile -2", pickle(-2, 16, with_floats(rest)), false},
      {"negative width", pickle(1, -1, with_floats(rest)), false},
      {"format 40", pickle(1, 16, {1, 40}), false},
      {"count at the limit, short pickle", pickle(1, 16, {536870911, 1, 2}), false},
      {"count past the limit", pickle(1, 16, {536870912}), false},
      {"negative count", pickle(1, 16, {-1}), false},
      {"matrix 3 in the container space", pickle(1, 16, with_floats({0, 0, 0, 1, 1, 3, 1, 0, 0, 0, 0, 0})), false},
      {"HDR flagged, absent", pickle(1, 16, [&] {
         auto units = with_floats(rest);
         units.back() = 1;
         return units;
       }()),
       false},
  };
  for (const auto& c : cases) {
    VideoDecodeAccelerator::Config out;
    // A marker for both outcomes: an accepted pickle replaces it with its empty list, and a
    // refused one must leave it in place. That is why emptiness can be compared with the expected
    // result directly.
    out.sps = {1};
    base::PickleIterator iter(*c.pickle);
    EXPECT_EQ(IPC::ParamTraits<VideoDecodeAccelerator::Config>::Read(c.pickle.get(), &iter, &out),
              c.reads)
        << c.name;
    EXPECT_EQ(out.sps.empty(), c.reads) << c.name;
  }
}

TEST_F(MediaWirramTest, AudioProcessingValuesKeepEveryMember) {
  AudioProcessingStats stats;
  // One of the two measurements is left out, so the test sees that absence is carried for each on
  // its own.
  stats.echo_return_loss_enhancement = -3.5;
  AudioProcessingSettings settings;
  settings.noise_suppression = false;
  settings.stereo_mirroring = true;
  settings.force_apm_creation = true;
  std::optional<AudioProcessingStats> stats_back;
  std::optional<AudioProcessingSettings> settings_back;
  remote_->EchoAudioProcessing(
      stats, settings,
      base::BindLambdaForTesting([&](const AudioProcessingStats& s, const AudioProcessingSettings& t) {
        stats_back = s;
        settings_back = t;
      }));
  env_.RunUntilIdle();
  ASSERT_TRUE(stats_back && settings_back);
  EXPECT_FALSE(stats_back->echo_return_loss);
  EXPECT_EQ(stats_back->echo_return_loss_enhancement, -3.5);
  EXPECT_EQ(settings_back->ToString(), settings.ToString());

  // Doubles whose flags are clear are not measurements.
  wirra::Message message = Write<wirram::AudioProcessingStatsDataView>(AudioProcessingStats());
  *At<double>(message, 16) = 12.0;
  *At<double>(message, 24) = 7.0;
  AudioProcessingStats read;
  // Starts with a value, so the read must actively clear it and not merely leave it unset.
  read.echo_return_loss = 1.0;
  ASSERT_TRUE(Read<wirram::AudioProcessingStatsDataView>(message, &read));
  EXPECT_FALSE(read.echo_return_loss);
  EXPECT_FALSE(read.echo_return_loss_enhancement);
  *At<uint8_t>(message, 8) = 0b11;
  // The byte at 8 holds one presence bit for each double. Setting both bits turns the numbers
  // written at 16 and 24 into measurements, without touching the numbers themselves.
  ASSERT_TRUE(Read<wirram::AudioProcessingStatsDataView>(message, &read));
  EXPECT_EQ(read.echo_return_loss, 12.0);
  EXPECT_EQ(read.echo_return_loss_enhancement, 7.0);
}

AudioEncoder::Options SampleEncoderOptions() {
  AudioEncoder::Options options;
  options.codec = AudioCodec::kOpus;
  options.bitrate = 64000;
  options.channels = 2;
  options.sample_rate = 48000;
  return options;
}

// Builds a new buffer on each call, because the type owns its bytes and a test that sends one away
// needs another to compare with. 960 frames at 48000 Hz last 20 ms, which matches the duration
// given here.
EncodedAudioBuffer SampleEncodedBuffer() {
  auto bytes = std::make_unique<uint8_t[]>(3);
  bytes[0] = 0xfc;
  bytes[1] = 0xff;
  bytes[2] = 0xfe;
  return EncodedAudioBuffer(AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                            ChannelLayoutConfig(CHANNEL_LAYOUT_STEREO, 2), 48000,
                                            960),
                            std::move(bytes), 3, base::TimeTicks() + base::Milliseconds(20),
                            base::Milliseconds(20));
}

TEST_F(MediaWirramTest, EncoderRecordsRoundTrip) {
  // The lower and upper bounds differ in both profile and size, so an exchange of the two would
  // fail.
  const SupportedVideoDecoderConfig supported(VP9PROFILE_PROFILE0, VP9PROFILE_PROFILE2,
                                              gfx::Size(2, 2), gfx::Size(4096, 2176));
  std::optional<SupportedVideoDecoderConfig> supported_back;
  std::optional<AudioEncoder::Options> options_back;
  std::optional<EncodedAudioBuffer> buffer_back;
  remote_->EchoEncoderRecords(
      supported, SampleEncoderOptions(), SampleEncodedBuffer(),
      base::BindLambdaForTesting([&](const SupportedVideoDecoderConfig& s,
                                     const AudioEncoder::Options& o, EncodedAudioBuffer b) {
        supported_back = s;
        options_back = o;
        buffer_back.emplace(std::move(b));
      }));
  env_.RunUntilIdle();
  ASSERT_TRUE(supported_back && options_back && buffer_back);
  EXPECT_EQ(supported_back->profile_min, VP9PROFILE_PROFILE0);
  EXPECT_EQ(supported_back->profile_max, VP9PROFILE_PROFILE2);
  EXPECT_EQ(supported_back->coded_size_min, gfx::Size(2, 2));
  EXPECT_EQ(supported_back->coded_size_max, gfx::Size(4096, 2176));
  EXPECT_EQ(options_back->codec, AudioCodec::kOpus);
  EXPECT_EQ(options_back->bitrate, 64000);
  EXPECT_EQ(options_back->channels, 2);
  EXPECT_EQ(options_back->sample_rate, 48000);
  // The buffer sent above was moved away; this is a second one with equal contents.
  const EncodedAudioBuffer expected = SampleEncodedBuffer();
  EXPECT_TRUE(buffer_back->params.Equals(expected.params));
  ASSERT_EQ(buffer_back->encoded_data_size, 3u);
  EXPECT_EQ(memcmp(buffer_back->encoded_data.get(), expected.encoded_data.get(), 3), 0);
  EXPECT_EQ(buffer_back->timestamp, expected.timestamp);
  EXPECT_EQ(buffer_back->duration, base::Milliseconds(20));
}

TEST(MediaWirramValidationTest, AudioEncoderConfigsAreBounded) {
  // channel_count is the byte at 12, sample_rate and bitrate the units at
  // 16 and 20.
  const struct {
    uint8_t channels;
    uint32_t rate;
    uint32_t bitrate;
    bool reads;
    std::optional<int> read_bitrate;
  } cases[] = {
      {2, 3000, 0, true, std::nullopt},
      {32, 768000, 4294967295u, true, 2147483647},
      {1, 44100, 128000, true, 128000},
      {2, 2999, 0, false, std::nullopt},
      {2, 768001, 0, false, std::nullopt},
      {33, 48000, 0, false, std::nullopt},
  };
  for (const auto& c : cases) {
    wirra::Message message = Write<wirram::AudioEncoderConfigDataView>(SampleEncoderOptions());
    *At<uint8_t>(message, 12) = c.channels;
    *At<uint32_t>(message, 16) = c.rate;
    *At<uint32_t>(message, 20) = c.bitrate;
    // The layout stays valid in every row, so a refusal below comes from the range checks made
    // while reading.
    ASSERT_TRUE(Validate<wirram::AudioEncoderConfigDataView>(message));
    AudioEncoder::Options out;
    EXPECT_EQ(Read<wirram::AudioEncoderConfigDataView>(message, &out), c.reads) << c.rate;
    if (c.reads) {
      EXPECT_EQ(out.bitrate, c.read_bitrate) << c.rate;
      EXPECT_EQ(out.channels, c.channels);
    }
  }

  wirra::Message message = Write<wirram::SupportedVideoDecoderConfigDataView>(
      SupportedVideoDecoderConfig(H264PROFILE_BASELINE, H264PROFILE_HIGH, gfx::Size(), gfx::Size(8, 8)));
  SupportedVideoDecoderConfig out;
  // An empty minimum size is a legal bound and must be kept.
  EXPECT_TRUE(Read<wirram::SupportedVideoDecoderConfigDataView>(message, &out));
  EXPECT_EQ(out.coded_size_min, gfx::Size());
  *At<int32_t>(message, Follow(message, 24) + 8) = -1;  // coded_size_max.width
  // The slot at 24 points to the upper size, and 8 skips that record's header to reach the width.
  // The width is set back to 8 afterwards, so the next refusal can come only from the profile.
  EXPECT_FALSE(Read<wirram::SupportedVideoDecoderConfigDataView>(message, &out));
  *At<int32_t>(message, Follow(message, 24) + 8) = 8;
  *At<int32_t>(message, 8) = 37;  // profile_min
  EXPECT_FALSE(Read<wirram::SupportedVideoDecoderConfigDataView>(message, &out));
}

TEST(MediaWirramValidationTest, ARefusedNativeStructLeavesTheMessageAsItArrived) {
  OverlayInfo overlay;
  overlay.routing_token = base::UnguessableToken::Create();
  wirra::Message message = Write<wirra::native::NativeStructDataView>(overlay);
  ASSERT_TRUE(Validate<wirra::native::NativeStructDataView>(message));
  // The payload's first unit is the token's presence flag: 2 is no boolean.
  const size_t bytes = Follow(message, 8);
  *At<uint32_t>(message, bytes + 8) = 2;
  // Taken after the flag was damaged, so it is the state in which the reader meets the message.
  const std::vector<uint8_t> before(message.payload(),
                                    message.payload() + message.payload_num_bytes());
  OverlayInfo out;
  EXPECT_FALSE(Read<wirra::native::NativeStructDataView>(message, &out));
  // The refusal must leave each payload byte as it was, including anything the reader might change
  // while it works.
  EXPECT_EQ(std::vector<uint8_t>(message.payload(), message.payload() + message.payload_num_bytes()),
            before);
  *At<uint32_t>(message, bytes + 8) = 1;
  // Mending the one flag is enough for the same message to be read, with the token it was given at
  // first.
  EXPECT_TRUE(Read<wirra::native::NativeStructDataView>(message, &out));
  EXPECT_EQ(out.routing_token, overlay.routing_token);
}

// Nesting is limited to 200 records. The deepest chain allowed must also be readable, not only
// valid.
TEST(MediaWirramValidationTest, StatusCausesStopAtTheNestingLimit) {
  // A payload with |depth| records: each cause nests one level deeper.
  auto chain = [](int depth) {
    internal::StatusData root("DecoderStatus", 1, "0", 0);
    internal::StatusData* last = &root;
    // Counts from 1 because the root is itself a record: a depth of 200 means 199 causes below it.
    for (int i = 1; i < depth; ++i) {
      last->cause = std::make_unique<internal::StatusData>("DecoderStatus", 1, "", 0);
      last = last->cause.get();
    }
    return root;
  };
  // Has to exist before the failing validation, since it records the error code that is checked at
  // the end.
  ScopedValidationReportCapture capture;
  wirra::Message fits = Write<wirram::StatusDataDataView>(chain(200));
  EXPECT_TRUE(Validate<wirram::StatusDataDataView>(fits));
  internal::StatusData read;
  EXPECT_TRUE(Read<wirram::StatusDataDataView>(fits, &read));
  wirra::Message deep = Write<wirram::StatusDataDataView>(chain(201));
  EXPECT_FALSE(Validate<wirram::StatusDataDataView>(deep));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_MAX_RECURSION_DEPTH);
}

// A shared-memory frame record of an I420 16x8 frame whose rows are
// |stride| bytes (planes of stride, stride / 2 and stride / 2 bytes a row),
// as the traits write it: one region holding the planes back to back.
wirra::Message SharedMemoryWireFrame(int stride = 16) {
  // For a stride of 16 this is 128 bytes of luma and two planes of 32, 192 in total; for a stride
  // of 32 it is 256 and two of 64, which makes 384.
  std::vector<uint8_t> pixels(stride * 8 + 2 * (stride / 2) * 4, 0x80);
  uint8_t* y = pixels.data();
  // The frame only points into the local pixels, so it has to be written to the message before
  // this function returns.
  scoped_refptr<VideoFrame> frame = VideoFrame::WrapExternalYuvData(
      PIXEL_FORMAT_I420, gfx::Size(16, 8), gfx::Rect(16, 8), gfx::Size(16, 8), stride, stride / 2,
      stride / 2, y, y + stride * 8, y + stride * 8 + (stride / 2) * 4, base::TimeDelta());
  return Write<wirram::VideoFrameDataView>(frame);
}

// The strides and offsets arrays of a shared-memory frame record: {byte
// size, count} headers and their elements.
struct PlaneArrays {
  // Points into the message given to Planes(), as the other members do, so writing through it
  // changes the record itself. The element count is at index 1; lowering it hides elements without
  // moving any.
  uint32_t* strides_header;
  int32_t* strides;
  uint32_t* offsets_header;
  uint32_t* offsets;
};

PlaneArrays Planes(wirra::Message& m) {
  // The slot at 56 is the pointer of the storage union, so this works only for a frame whose
  // storage is shared memory. Inside that record the strides are at 16 and the offsets at 24.
  const size_t storage = Follow(m, 56);
  const size_t strides = Follow(m, storage + 16), offsets = Follow(m, storage + 24);
  return {At<uint32_t>(m, strides), At<int32_t>(m, strides + 8), At<uint32_t>(m, offsets),
          At<uint32_t>(m, offsets + 8)};
}

TEST(MediaWirramValidationTest, SharedMemoryFramesMustDescribeTheirPlanesInsideTheRegion) {
  {
    wirra::Message tight = SharedMemoryWireFrame();
    PlaneArrays p = Planes(tight);
    // Settles the undamaged layout on which the rows below rely. The first plane takes 16 * 8 =
    // 128 bytes and each of the others 8 * 4 = 32, hence offsets of 128 and 160.
    ASSERT_EQ(p.strides_header[1], 3u);
    EXPECT_EQ(std::vector<int32_t>(p.strides, p.strides + 3), (std::vector<int32_t>{16, 8, 8}));
    EXPECT_EQ(std::vector<uint32_t>(p.offsets, p.offsets + 3), (std::vector<uint32_t>{0, 128, 160}));
  }
  // I420 16x8 in a region of 192 bytes: planes at 0, 128 and 160.
  struct Case {
    const char* name;
    int stride;
    // Edits the record in place after it was written correctly, so each row breaks one property of
    // an otherwise good frame.
    std::function<void(PlaneArrays&)> damage;
    bool reads;
  };
  // The numbers follow from the region's 192 bytes. A last plane at 170 would end at 202, and
  // eight rows of 24 bytes would run past the next plane at 128. Padded rows are fine, because the
  // offsets and the region grow with the stride.
  const Case cases[] = {
      {"tight planes", 16, [](PlaneArrays&) {}, true},
      {"padded rows", 32, [](PlaneArrays&) {}, true},
      {"fewer strides than planes", 16, [](PlaneArrays& p) { p.strides_header[1] = 2; }, false},
      {"fewer planes than the format", 16,
       [](PlaneArrays& p) { p.offsets_header[1] = p.strides_header[1] = 2; }, false},
      {"no planes", 16, [](PlaneArrays& p) { p.offsets_header[1] = p.strides_header[1] = 0; },
       false},
      {"offsets going back", 16, [](PlaneArrays& p) { std::swap(p.offsets[1], p.offsets[2]); },
       false},
      {"two planes at one offset", 16, [](PlaneArrays& p) { p.offsets[2] = 128; }, false},
      {"offset past the region", 16, [](PlaneArrays& p) { p.offsets[2] = 4096; }, false},
      {"plane wrapping 32 bits", 16, [](PlaneArrays& p) { p.offsets[1] = 0xFFFFFF00u; }, false},
      {"last plane short", 16, [](PlaneArrays& p) { p.offsets[2] = 170; }, false},
      {"stride narrower than a row", 16, [](PlaneArrays& p) { p.strides[0] = 8; }, false},
      {"negative stride", 16, [](PlaneArrays& p) { p.strides[1] = -8; }, false},
      {"rows past the next plane", 16, [](PlaneArrays& p) { p.strides[0] = 24; }, false},
  };
  for (const Case& c : cases) {
    // Every row gets its own message, since the damage is permanent.
    wirra::Message message = SharedMemoryWireFrame(c.stride);
    PlaneArrays planes = Planes(message);
    c.damage(planes);
    // The damage is of a kind the layout rules accept, lowered counts included. The refusal must
    // therefore come from the frame checks made while reading.
    ASSERT_TRUE(Validate<wirram::VideoFrameDataView>(message)) << c.name;
    scoped_refptr<VideoFrame> frame;
    EXPECT_EQ(Read<wirram::VideoFrameDataView>(message, &frame), c.reads) << c.name;
    // A refused read must not hand out a partly built frame.
    EXPECT_EQ(!!frame, c.reads) << c.name;
  }
  // A visible rect outside the coded size.
  wirra::Message message = SharedMemoryWireFrame();
  *At<int32_t>(message, Follow(message, 24) + 16) = 17;
  ASSERT_TRUE(Validate<wirram::VideoFrameDataView>(message));
  scoped_refptr<VideoFrame> frame;
  // The visible rectangle starts at 0 and is now 17 wide, one more than the coded width of 16.
  EXPECT_FALSE(Read<wirram::VideoFrameDataView>(message, &frame));
}

// Each row damages a record and names the exact code that validation must report, so a refusal for
// some other reason counts as a failure.
TEST(MediaWirramValidationTest, RecordsGiveTheirValidationCodes) {
  ScopedValidationReportCapture capture;
  struct Case {
    const char* name;
    std::function<wirra::Message()> make;
    std::function<bool(wirra::Message&)> validate;
    wi::ValidationError code;
  };
  auto frame_message = [] {
    return SharedMemoryWireFrame();
  };
  // The records are written correctly first and then altered, because some of these states cannot
  // be expressed in the typed values. The row with three holders is the exception: its wrong array
  // length is written directly.
  const Case cases[] = {
      {"rotation 4",
       [] {
         wirra::Message m = Write<wirram::VideoTransformationDataView>(VideoTransformation());
         *At<int32_t>(m, 8) = 4;
         return m;
       },
       Validate<wirram::VideoTransformationDataView>, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"rotation -1",
       [] {
         wirra::Message m = Write<wirram::VideoTransformationDataView>(VideoTransformation());
         *At<int32_t>(m, 8) = -1;
         return m;
       },
       Validate<wirram::VideoTransformationDataView>, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"null frame storage",
       [&] {
         wirra::Message m = frame_message();
         *At<uint32_t>(m, 48) = 0;
         *At<uint64_t>(m, 64) = 0;  // metadata null too: the storage is reported first
         return m;
       },
       Validate<wirram::VideoFrameDataView>, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"frame storage tag 4",
       [&] {
         wirra::Message m = frame_message();
         *At<uint32_t>(m, 52) = 4;
         return m;
       },
       Validate<wirram::VideoFrameDataView>, wi::VALIDATION_ERROR_UNKNOWN_UNION_TAG},
      {"three mailbox holders",
       [] {
         return Write<wirram::MailboxVideoFrameDataDataView>(
             *wirram::MailboxVideoFrameData::New(std::vector<gpu::MailboxHolder>(3), std::nullopt));
       },
       Validate<wirram::MailboxVideoFrameDataDataView>, wi::VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER},
      {"null audio extra data",
       [] {
         AudioDecoderConfig audio(AudioCodec::kOpus, kSampleFormatF32, CHANNEL_LAYOUT_STEREO,
                                  48000, {});
         wirra::Message m = Write<wirram::AudioDecoderConfigDataView>(audio);
         *At<uint64_t>(m, 24) = 0;
         return m;
       },
       Validate<wirram::AudioDecoderConfigDataView>, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  for (const Case& c : cases) {
    // Without this, the code of the row before could make a row pass that reported nothing.
    capture.Clear();
    wirra::Message message = c.make();
    EXPECT_FALSE(c.validate(message)) << c.name;
    EXPECT_EQ(capture.last_code(), c.code) << c.name;
  }
  capture.Clear();
  wirra::Message message = frame_message();
  *At<uint64_t>(message, 80) = 0;  // no HDR metadata
  // The counterpart to the null cases above: this pointer may be null, so the frame stays valid.
  EXPECT_TRUE(Validate<wirram::VideoFrameDataView>(message));
}

TEST(MediaWirramValidationTest, ColorSpaceIdsAreReadAlikeOnEveryPath) {
  VideoDecoderConfig config(VideoCodec::kVP9, VP9PROFILE_PROFILE0,
                            VideoDecoderConfig::AlphaMode::kIsOpaque, VideoColorSpace::REC709(),
                            VideoTransformation(), gfx::Size(64, 48), gfx::Rect(64, 48),
                            gfx::Size(64, 48), {});
  // {field offset in VideoColorSpace, value, accepted}
  const struct {
    size_t offset;
    int32_t value;
    bool reads;
  } cases[] = {
      {8, 22, true},   {8, 3, false},   {8, 13, false},  {12, 18, true}, {12, 3, false},
      {12, 0x1FF, false}, {16, 255, true}, {16, 12, false}, {20, 3, true}, {20, 4, false},
  };
  for (const auto& c : cases) {
    // The record on its own. A fresh message per row keeps one row's value out of the next.
    wirra::Message alone = Write<wirram::VideoColorSpaceDataView>(VideoColorSpace::REC709());
    *At<int32_t>(alone, c.offset) = c.value;
    VideoColorSpace space;
    EXPECT_EQ(Read<wirram::VideoColorSpaceDataView>(alone, &space), c.reads)
        << c.offset << " " << c.value;

    // The same record inside a decoder configuration, reached through the pointer at 72. The
    // offset counts from the start of the color space record, so it applies here unchanged.
    wirra::Message inside = Write<wirram::VideoDecoderConfigDataView>(config);
    *At<int32_t>(inside, Follow(inside, 72) + c.offset) = c.value;
    VideoDecoderConfig read;
    EXPECT_EQ(Read<wirram::VideoDecoderConfigDataView>(inside, &read), c.reads)
        << c.offset << " " << c.value;
  }
}

// The unit read back through an enum's legacy traits; nothing when refused.
template <typename E>
std::optional<int64_t> ReadEnumUnit(int32_t unit) {
  E value{};
  if (!wi::NativeEnumSerializer<E>::Read(unit, &value))
    return std::nullopt;
  // Writes the value back instead of returning the input, so that any narrowing done by the reader
  // becomes visible to the caller.
  int32_t written;
  wi::NativeEnumSerializer<E>::Write(value, &written);
  return written;
}

// The enums' pickles log the value zero-extended, in decimal.
TEST(MediaWirramValidationTest, NativeEnumsLogTheirValues) {
  std::string log;
  // Each call appends to the string, so one comparison covers all four. The profile -1 is printed
  // as its 32 bits without a sign, 4294967295.
  wirra::NativeEnumParamTraits<ChannelLayout>::Log(static_cast<ChannelLayout>(33), &log);
  log += " ";
  wirra::NativeEnumParamTraits<VideoCodecProfile>::Log(static_cast<VideoCodecProfile>(-1), &log);
  log += " ";
  wirra::NativeEnumParamTraits<PipelineStatusCodes>::Log(static_cast<PipelineStatusCodes>(24), &log);
  log += " ";
  wirra::NativeEnumParamTraits<VideoRotation>::Log(static_cast<VideoRotation>(270), &log);
  EXPECT_EQ(log, "33 4294967295 24 270");
}

TEST(MediaWirramValidationTest, NativeEnumsAcceptOnlyTheirRanges) {
  using Reader = std::optional<int64_t> (*)(int32_t);
  // Most rows come in pairs, the last accepted value and the first refused one. Rotations are
  // checked as a range, so 45 passes although it is no quarter turn. The pipeline value 0x10005
  // keeps only its low 16 bits and is read as 5, whereas the primaries value 0x116 is refused and
  // not cut to 22.
  const struct {
    const char* name;
    // A plain function pointer with one signature for all enums, which lets different types share
    // the table.
    Reader read;
    int32_t unit;
    std::optional<int64_t> read_as;
  } cases[] = {
      {"codec", &ReadEnumUnit<AudioCodec>, 19, 19},
      {"codec", &ReadEnumUnit<AudioCodec>, 20, std::nullopt},
      {"codec", &ReadEnumUnit<AudioCodec>, -1, std::nullopt},
      {"profile", &ReadEnumUnit<VideoCodecProfile>, -1, -1},
      {"profile", &ReadEnumUnit<VideoCodecProfile>, -2, std::nullopt},
      {"profile", &ReadEnumUnit<VideoCodecProfile>, 36, 36},
      {"profile", &ReadEnumUnit<VideoCodecProfile>, 37, std::nullopt},
      {"rotation", &ReadEnumUnit<VideoRotation>, 45, 45},
      {"rotation", &ReadEnumUnit<VideoRotation>, 270, 270},
      {"rotation", &ReadEnumUnit<VideoRotation>, 271, std::nullopt},
      {"rotation", &ReadEnumUnit<VideoRotation>, -90, std::nullopt},
      {"pipeline", &ReadEnumUnit<PipelineStatusCodes>, 0x10005, 5},
      {"pipeline", &ReadEnumUnit<PipelineStatusCodes>, 24, 24},
      {"pipeline", &ReadEnumUnit<PipelineStatusCodes>, 25, std::nullopt},
      {"pipeline", &ReadEnumUnit<PipelineStatusCodes>, -1, std::nullopt},
      {"device", &ReadEnumUnit<OutputDeviceStatus>, 4, 4},
      {"device", &ReadEnumUnit<OutputDeviceStatus>, 5, std::nullopt},
      {"latency", &ReadEnumUnit<AudioLatency::Type>, 4, 4},
      {"latency", &ReadEnumUnit<AudioLatency::Type>, 5, std::nullopt},
      {"format", &ReadEnumUnit<AudioParameters::Format>, 256, 256},
      {"format", &ReadEnumUnit<AudioParameters::Format>, 257, std::nullopt},
      {"buffering", &ReadEnumUnit<BufferingState>, 1, 1},
      {"buffering", &ReadEnumUnit<BufferingState>, 2, std::nullopt},
      {"reason", &ReadEnumUnit<BufferingStateChangeReason>, 3, 3},
      {"reason", &ReadEnumUnit<BufferingStateChangeReason>, 4, std::nullopt},
      {"status", &ReadEnumUnit<DemuxerStream::Status>, 3, 3},
      {"status", &ReadEnumUnit<DemuxerStream::Status>, 4, std::nullopt},
      {"stream", &ReadEnumUnit<DemuxerStream::Type>, 3, 3},
      {"stream", &ReadEnumUnit<DemuxerStream::Type>, 4, std::nullopt},
      {"content", &ReadEnumUnit<MediaContentType>, 3, 3},
      {"content", &ReadEnumUnit<MediaContentType>, 4, std::nullopt},
      {"log", &ReadEnumUnit<MediaLogRecord::Type>, 3, 3},
      {"log", &ReadEnumUnit<MediaLogRecord::Type>, 4, std::nullopt},
      {"waiting", &ReadEnumUnit<WaitingReason>, 2, 2},
      {"waiting", &ReadEnumUnit<WaitingReason>, 3, std::nullopt},
      {"key", &ReadEnumUnit<WatchTimeKey>, 65, 65},
      {"key", &ReadEnumUnit<WatchTimeKey>, 66, std::nullopt},
      {"container", &ReadEnumUnit<container_names::MediaContainerName>, 39, 39},
      {"container", &ReadEnumUnit<container_names::MediaContainerName>, 40, std::nullopt},
      {"primaries", &ReadEnumUnit<VideoColorSpace::PrimaryID>, 22, 22},
      {"primaries", &ReadEnumUnit<VideoColorSpace::PrimaryID>, 0x116, std::nullopt},
      {"matrix", &ReadEnumUnit<VideoColorSpace::MatrixID>, 255, 255},
      {"matrix", &ReadEnumUnit<VideoColorSpace::MatrixID>, 3, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.read(c.unit), c.read_as) << c.name << " " << c.unit;
}

// Writes the seed corpus of media_types_wirram_fuzzer: the requests of
// every echo method as the proxy writes them, into the directory
// MEDIA_WIRRAM_SEED_DIR names. Run by hand when the module changes.
TEST(MediaWirramSeeds, DISABLED_WriteFuzzSeeds) {
  // The name's prefix keeps the test out of normal runs, and the assertion stops a manual run that
  // has no target directory before any file is written.
  const char* dir = std::getenv("MEDIA_WIRRAM_SEED_DIR");
  ASSERT_TRUE(dir);
  base::test::TaskEnvironment env;
  // Hands the callback a proxy whose messages are captured instead of sent, then writes them all
  // into one file. The target number goes into the file with them: 0 for the echo interface, 1 for
  // the capture host and 2 for the capture observer.
  auto seed_for = [&]<typename Proxy>(uint8_t target, const char* name, auto send) {
    wirra::test::MessageCapture capture;
    Proxy proxy(&capture);
    send(proxy);
    const std::vector<uint8_t> out = wirra::test::WriteFuzzInput(target, capture.messages);
    std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), out.size());
  };
  auto seed = [&](const char* name, auto send) {
    // The proxy type cannot be deduced from the arguments, so the call operator is named in order
    // to pass it explicitly.
    seed_for.operator()<media_test::wirram::MediaEchoProxy>(0, name, send);
  };
  const WebmVideo video = DemuxWebm(ReadSample("36_webm.webm"));
  seed("buffers", [&](auto& p) {
    for (const auto& b : video.buffers) {
      p.EchoBuffer(DecoderBufferToWire(*b), std::vector<uint8_t>(b->data(), b->data() + b->data_size()),
                   base::DoNothing());
    }
  });
  seed("configs", [&](auto& p) {
    p.EchoConfigs(AudioDecoderConfig(AudioCodec::kOpus, kSampleFormatF32, CHANNEL_LAYOUT_STEREO,
                                     48000, FirstOggPacket(ReadSample("30_ogg.ogg"))),
                  VideoDecoderConfig(VideoCodec::kVP9, VP9PROFILE_PROFILE0,
                                     VideoDecoderConfig::AlphaMode::kIsOpaque,
                                     VideoColorSpace::REC709(), VideoTransformation(), video.size,
                                     gfx::Rect(video.size), video.size, {}),
                  base::DoNothing());
  });
  // One frame for each form of storage the echo tests send without a GPU buffer: textures, end of
  // stream and plain memory.
  seed("frames", [&](auto& p) {
    std::array<gpu::MailboxHolder, VideoFrame::kMaxPlanes> holders;
    p.EchoFrame(VideoFrame::WrapNativeTextures(PIXEL_FORMAT_NV12, holders,
                                               VideoFrame::ReleaseMailboxCB(), gfx::Size(8, 8),
                                               gfx::Rect(8, 8), gfx::Size(8, 8), base::TimeDelta()),
                base::DoNothing());
    p.EchoFrame(VideoFrame::CreateEOSFrame(), base::DoNothing());
    p.EchoFrame(VideoFrame::CreateFrame(PIXEL_FORMAT_I420, gfx::Size(16, 8), gfx::Rect(16, 8),
                                        gfx::Size(16, 8), base::TimeDelta()),
                base::DoNothing());
  });
  seed("statuses", [&](auto& p) {
    DecoderStatus status(DecoderStatus::Codes::kFailed, "outer");
    auto payload = status.data()->copy();
    payload->cause = std::make_unique<internal::StatusData>("DecoderStatus", 3, "inner", 7);
    p.EchoStatus(DecoderStatus(std::move(payload)), base::DoNothing());
    VideoFrameMetadata metadata;
    metadata.capture_counter = 3;
    metadata.transformation = VideoTransformation(VIDEO_ROTATION_180);
    metadata.source_size = gfx::Size(4, 4);
    // The echo tests above do not call this method, so these metadata values appear only in the
    // seeds.
    p.EchoMetadata(metadata, VideoColorSpace::REC709(), base::DoNothing());
    AudioParameters audio(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                          ChannelLayoutConfig(CHANNEL_LAYOUT_STEREO, 2), 48000, 480,
                          AudioParameters::HardwareCapabilities{128, 4096, 480, false});
    audio.set_mic_positions({gfx::Point3F(0.1f, 0, 0)});
    p.EchoAudioParameters(audio, base::DoNothing());
  });
  seed("native", [&](auto& p) {
    auto record = std::make_unique<MediaLogRecord>();
    record->type = MediaLogRecord::Type::kMediaPropertyChange;
    record->params.Set("width", 640);
    OverlayInfo overlay;
    overlay.routing_token = base::UnguessableToken::Create();
    p.EchoNative(std::move(record), overlay, SampleHdr(), base::DoNothing());
    p.EchoBitstreamBuffer(
        BitstreamBuffer(3, base::UnsafeSharedMemoryRegion::Create(64), 32, 0, base::Milliseconds(20)),
        base::DoNothing());
    p.EchoDecodeAcceleratorConfig(SampleAcceleratorConfig(), base::DoNothing());
    AudioProcessingStats stats;
    stats.echo_return_loss = 20.0;
    p.EchoAudioProcessing(stats, AudioProcessingSettings(), base::DoNothing());
    p.EchoEncoderRecords(SupportedVideoDecoderConfig(VP8PROFILE_ANY, VP8PROFILE_ANY, gfx::Size(),
                                                     gfx::Size(1920, 1080)),
                         SampleEncoderOptions(), SampleEncodedBuffer(), base::DoNothing());
  });
  // Random on each run, so the capture seeds differ from run to run even when nothing else has
  // changed.
  const base::UnguessableToken token = base::UnguessableToken::Create();
  seed_for.operator()<wirram::VideoCaptureHostProxy>(1, "capture_host", [&](auto& p) {
    wirra::PendingRemote<wirram::VideoCaptureObserver> observer;
    // Creates the pipe and lets its receiving end go at once. Nobody answers, but the remote end
    // is there to be written into the message.
    std::ignore = observer.InitWithNewPipeAndPassReceiver();
    p.Method0(token, token,
              wirram::VideoCaptureParams::New(
                  wirram::VideoCaptureFormat::New(gfx::Size(4, 4), 30.0f, PIXEL_FORMAT_I420),
                  wirram::VideoCaptureBufferType::kSharedMemory,
                  wirram::ResolutionChangePolicy::FIXED_RESOLUTION,
                  wirram::PowerLineFrequency::HZ_50, true),
              std::move(observer));
    p.Method5(token, 3,
              wirram::VideoCaptureFeedback::New(0.5, 30.0f, 1000, false,
                                                std::vector<gfx::Size>{gfx::Size(2, 2)}, 4, true));
    p.GetDeviceSupportedFormats(token, token, base::DoNothing());
    p.Method8(token, wirram::VideoCaptureFrameDropReason::kCropVersionNotCurrent);
    p.Method9(token, "log");
  });
  seed_for.operator()<wirram::VideoCaptureObserverProxy>(2, "capture_observer", [&](auto& p) {
    p.Method0(wirram::VideoCaptureResult::NewState(wirram::VideoCaptureState::STARTED));
    auto handle = wirram::VideoBufferHandle::New();
    // The region is attached to the message as a handle, so this seed covers a message with an
    // attachment.
    handle->set_read_only_shmem_region(base::ReadOnlySharedMemoryRegion::Create(64).region);
    p.Method1(1, std::move(handle));
    auto info = wirram::VideoFrameInfo::New();
    info->coded_size = gfx::Size(4, 4);
    info->visible_rect = gfx::Rect(4, 4);
    info->strides = wirram::PlaneStrides::New(std::vector<uint32_t>{4, 2, 2, 0});
    // Passes the same number as the calls before and after it, so the three messages refer to one
    // buffer.
    p.Method2(wirram::ReadyBuffer::New(1, std::move(info)), {});
    p.Method3(1);
  });
}

}  // namespace
}  // namespace media
