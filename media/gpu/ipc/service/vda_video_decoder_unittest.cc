/*
 * Runs the decoder against a scripted accelerator, with the current thread serving as both parent
 * and GPU thread, so each hop between them is a queued task that RunUntilIdle drains. What the
 * decoder asks for lands in a log owned by the fixture; what the accelerator reports is played by
 * calling the client pointer captured in that log. Statuses, frames and messages are collected in
 * vectors and mostly compared whole, which checks order as well as content. A test initializes
 * first, since the accelerator and client exist only after that, and drains the loop before
 * reading results.
 */
#include "media/gpu/ipc/service/vda_video_decoder.h"

#include <stdint.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "media/gpu/test/fake_command_buffer_helper.h"

namespace media {
namespace {

constexpr uint32_t kTarget2D = 0x0DE1;

// Keeps its messages where the test can read them after the decoder has
// taken the log.
class RecordingMediaLog : public MediaLog {
 public:
  // The decoder owns the log, so `out` must outlive the decoder; the fixture's vector does.
  explicit RecordingMediaLog(std::vector<std::string>* out) : out_(out) {}
  // Detaches the log while this class's override still exists, so that no later record is
  // dispatched to a half-destroyed object.
  ~RecordingMediaLog() override { InvalidateLog(); }

 protected:
  void AddLogRecordLocked(std::unique_ptr<MediaLogRecord> record) override {
    for (auto [key, value] : record->params) {
      // Keys and non-string values are dropped, so the last entry is the text of the latest string
      // parameter.
      if (value.is_string())
        out_->push_back(value.GetString());
    }
  }

 private:
  std::vector<std::string>* out_;
};

// Records what the decoder asks; the test plays the accelerator's reports.
class FakeVda : public VideoDecodeAccelerator {
 public:
  // Kept outside the accelerator because the decoder owns that object; the test can read the log
  // whatever the accelerator's lifetime.
  struct Log {
    std::vector<int32_t> decoded;
    int flushes = 0;
    int resets = 0;
    std::vector<PictureBuffer> assigned;
    std::vector<int32_t> reused;
    // Null until the factory callback runs, then the decoder itself; usable only while the decoder
    // lives.
    Client* client = nullptr;
    int created = 0;
  };
  explicit FakeVda(Log* log) : log_(log) {}
  // Only the id is kept and nothing is reported back, so a decode stays pending until the test
  // answers it through the client.
  void Decode(scoped_refptr<DecoderBuffer>, int32_t id) override { log_->decoded.push_back(id); }
  void AssignPictureBuffers(const std::vector<PictureBuffer>& buffers) override {
    log_->assigned.insert(log_->assigned.end(), buffers.begin(), buffers.end());
  }
  void ReusePictureBuffer(int32_t id) override { log_->reused.push_back(id); }
  void Flush() override { ++log_->flushes; }
  void Reset() override { ++log_->resets; }

 private:
  Log* log_;
};

class VdaVideoDecoderTest : public testing::Test {
 protected:
  VdaVideoDecoderTest() {
    VideoDecodeAccelerator::Capabilities caps;
    // The 4096x4096 configuration used below exceeds this size limit. VP8 is listed too, so that
    // switching codec is not refused merely as an unsupported profile.
    caps.supported_profiles.push_back({VP9PROFILE_PROFILE0, gfx::Size(1920, 1088), gfx::Size(16, 16)});
    caps.supported_profiles.push_back({VP8PROFILE_ANY, gfx::Size(1920, 1088), gfx::Size(16, 16)});
    decoder_ = VdaVideoDecoder::Create(
        base::SequencedTaskRunner::GetCurrentDefault(),
        base::SequencedTaskRunner::GetCurrentDefault(),
        std::make_unique<RecordingMediaLog>(&messages_), gfx::ColorSpace::CreateSRGB(),
        VideoDecodeAccelerator::OutputMode::kAllocate, caps,
        base::BindOnce([](scoped_refptr<CommandBufferHelper> h) { return h; },
                       scoped_refptr<CommandBufferHelper>(helper_)),
        base::BindRepeating(
            [](FakeVda::Log* log, scoped_refptr<CommandBufferHelper>,
               VideoDecodeAccelerator::Client* client, MediaLog*,
               const VideoDecodeAccelerator::Config&) -> std::unique_ptr<VideoDecodeAccelerator> {
              log->client = client;
              ++log->created;
              return std::make_unique<FakeVda>(log);
            },
            &vda_));
  }

  ~VdaVideoDecoderTest() override {
    // Destruction finishes in a task on the GPU thread.
    decoder_.reset();
    // Drained here, while the log, the messages and the helper still exist for the remaining
    // tasks.
    env_.RunUntilIdle();
  }

  static VideoDecoderConfig Config(VideoCodec codec = VideoCodec::kVP9,
                                   VideoCodecProfile profile = VP9PROFILE_PROFILE0,
                                   gfx::Size size = gfx::Size(160, 120)) {
    return VideoDecoderConfig(codec, profile, VideoDecoderConfig::AlphaMode::kIsOpaque,
                              VideoColorSpace::REC601(), VideoTransformation(), size,
                              gfx::Rect(size), size, {});
  }

  // Returns nullopt if the callback has not run, so comparing with kOk also catches a missing
  // answer. The loop is drained before returning because the callback writes to a local.
  std::optional<DecoderStatus::Codes> Init(const VideoDecoderConfig& config) {
    std::optional<DecoderStatus::Codes> result;
    decoder_->Initialize(
        config, false,
        base::BindOnce([](std::optional<DecoderStatus::Codes>* r, DecoderStatus s) { *r = s.code(); },
                       &result),
        base::BindRepeating([](std::vector<scoped_refptr<VideoFrame>>* out,
                               scoped_refptr<VideoFrame> f) { out->push_back(std::move(f)); },
                            &frames_),
        base::DoNothing());
    env_.RunUntilIdle();
    return result;
  }

  // Decodes a buffer (end of stream when `eos`); its status lands in
  // statuses_ under `name`.
  void Decode(const std::string& name, base::TimeDelta ts, bool eos = false) {
    scoped_refptr<DecoderBuffer> buffer = eos ? DecoderBuffer::CreateEOSBuffer()
                                              : DecoderBuffer::CopyFrom(std::vector<uint8_t>{1}.data(), 1);
    // An end-of-stream buffer carries no timestamp, so `ts` is ignored for it.
    if (!eos)
      buffer->set_timestamp(ts);
    decoder_->Decode(buffer, base::BindOnce(
                                 [](std::vector<std::string>* out, std::string name, DecoderStatus s) {
                                   // A status reads as name and numeric code: "a:0" is buffer a
                                   // decoded successfully.
                                   out->push_back(name + ":" +
                                                  std::to_string(static_cast<int>(s.code())));
                                 },
                                 &statuses_, name));
  }

  VdaVideoDecoder* vda_decoder() {
    // The cast is valid because Create hands out its decoder wrapped in this holder.
    return static_cast<VdaVideoDecoderHolder*>(decoder_.get())->decoder();
  }

  // Declared first so that it is destroyed last: the other members may rely on its task runner.
  base::test::TaskEnvironment env_;
  scoped_refptr<test::FakeCommandBufferHelper> helper_ =
      base::MakeRefCounted<test::FakeCommandBufferHelper>();
  FakeVda::Log vda_;
  std::vector<std::string> messages_;
  std::vector<std::string> statuses_;
  std::vector<scoped_refptr<VideoFrame>> frames_;
  std::unique_ptr<VideoDecoder> decoder_;
};

// Buffers get ids from 0 that wrap after 2^30 - 1; a picture becomes a
// frame with its buffer's timestamp; a released frame's buffer goes back
// to the accelerator.
TEST_F(VdaVideoDecoderTest, DecodesPicturesIntoFramesAndRecyclesBuffers) {
  ASSERT_EQ(Init(Config()), DecoderStatus::Codes::kOk);
  EXPECT_EQ(decoder_->GetDecoderType(), VideoDecoderType::kVda);
  EXPECT_EQ(decoder_->GetMaxDecodeRequests(), 4);
  EXPECT_FALSE(decoder_->NeedsBitstreamConversion());
  // Starting at 2^30 - 1 = 1073741823 makes the very next buffer wrap to id 0.
  vda_decoder()->SetNextBitstreamIdForTesting(VdaVideoDecoder::kIdMask);
  Decode("a", base::Milliseconds(10));
  Decode("b", base::Milliseconds(20));
  env_.RunUntilIdle();
  EXPECT_EQ(vda_.decoded, (std::vector<int32_t>{(1 << 30) - 1, 0}));

  vda_.client->ProvidePictureBuffers(2, PIXEL_FORMAT_I420, 3, gfx::Size(160, 120), kTarget2D);
  env_.RunUntilIdle();
  ASSERT_EQ(vda_.assigned.size(), 2u);
  // Picture buffer ids are chosen on the decoder's side, so the test reads one back instead of
  // assuming it.
  const int32_t buffer = vda_.assigned[1].id();
  // Bitstream id 0 belongs to "b", hence the 20 ms expected below; the empty visible rectangle
  // makes the decoder use the configuration's.
  vda_.client->PictureReady(Picture(buffer, 0, gfx::Rect(), gfx::ColorSpace::CreateREC709(), false));
  // Ended in the reverse of submission order, to show that statuses follow the accelerator's
  // reports.
  vda_.client->NotifyEndOfBitstreamBuffer(0);
  vda_.client->NotifyEndOfBitstreamBuffer((1 << 30) - 1);
  env_.RunUntilIdle();
  ASSERT_EQ(frames_.size(), 1u);
  EXPECT_EQ(frames_[0]->timestamp(), base::Milliseconds(20));
  EXPECT_EQ(frames_[0]->visible_rect(), gfx::Rect(160, 120));  // the configuration's
  EXPECT_EQ(statuses_, (std::vector<std::string>{"b:0", "a:0"}));

  // Set before the frame is released, so the wait that precedes reuse completes without further
  // help from the test.
  helper_->finish_waits_at_once = true;
  frames_.clear();
  env_.RunUntilIdle();
  EXPECT_EQ(vda_.reused, std::vector<int32_t>{buffer});
}

// Only the newest 128 ids keep a timestamp.
TEST_F(VdaVideoDecoderTest, OldTimestampsAreForgotten) {
  ASSERT_EQ(Init(Config()), DecoderStatus::Codes::kOk);
  // Ids 0 to 129 carry timestamps of id + 1 ms; keeping 128 of them leaves 2 to 129.
  for (int i = 0; i < 130; ++i)
    Decode("d", base::Milliseconds(1 + i));
  vda_.client->ProvidePictureBuffers(1, PIXEL_FORMAT_I420, 3, gfx::Size(160, 120), kTarget2D);
  env_.RunUntilIdle();
  const int32_t buffer = vda_.assigned.at(0).id();
  // Id 1 is the newest one forgotten, 2 the oldest kept and 129 the latest, which tests both sides
  // of the limit.
  for (int32_t id : {1, 2, 129}) {
    vda_.client->PictureReady(Picture(buffer, id, gfx::Rect(160, 120), gfx::ColorSpace(), false));
  }
  env_.RunUntilIdle();
  ASSERT_EQ(frames_.size(), 3u);
  // A forgotten id still produces a frame, with a zero timestamp instead of an error.
  EXPECT_EQ(frames_[0]->timestamp(), base::TimeDelta());
  EXPECT_EQ(frames_[1]->timestamp(), base::Milliseconds(3));
  EXPECT_EQ(frames_[2]->timestamp(), base::Milliseconds(130));
}

// Two ends of stream while a flush is pending are both answered, in order;
// a reset answers pending decodes in id order with code 2, then the
// pending end of stream, then runs its closure.
TEST_F(VdaVideoDecoderTest, FlushesQueueAndResetAbortsInOrder) {
  ASSERT_EQ(Init(Config()), DecoderStatus::Codes::kOk);
  Decode("eos1", {}, true);
  Decode("eos2", {}, true);
  env_.RunUntilIdle();
  // Each end of stream is passed on as its own flush; the second does not wait for the first to
  // finish.
  EXPECT_EQ(vda_.flushes, 2);
  vda_.client->NotifyFlushDone();
  env_.RunUntilIdle();
  // One completion answers only the oldest pending end of stream.
  EXPECT_EQ(statuses_, std::vector<std::string>{"eos1:0"});
  vda_.client->NotifyFlushDone();
  env_.RunUntilIdle();
  EXPECT_EQ(statuses_, (std::vector<std::string>{"eos1:0", "eos2:0"}));

  statuses_.clear();
  Decode("x", base::Milliseconds(1));
  Decode("y", base::Milliseconds(2));
  Decode("z", base::Milliseconds(3));
  Decode("eos", {}, true);
  bool reset = false;
  decoder_->Reset(base::BindOnce(
      [](bool* r, std::vector<std::string>* s) {
        *r = true;
        // Written to the same vector as the statuses, so its place after them can be checked.
        s->push_back("reset");
      },
      &reset, &statuses_));
  env_.RunUntilIdle();
  EXPECT_EQ(vda_.resets, 1);
  // No flush completion is played here, so the end of stream can only be answered by the reset.
  vda_.client->NotifyResetDone();
  env_.RunUntilIdle();
  EXPECT_EQ(statuses_, (std::vector<std::string>{"x:2", "y:2", "z:2", "eos:2", "reset"}));
}

// Refused configurations and accelerator faults end in the error state:
// pending and later calls answer code 1.
TEST_F(VdaVideoDecoderTest, FailuresEndInTheErrorState) {
  EXPECT_EQ(Init(Config(VideoCodec::kVP9, VP9PROFILE_PROFILE0, gfx::Size(4096, 4096))),
            DecoderStatus::Codes::kFailed);
  EXPECT_EQ(messages_.back(), "Unsupported profile");
  // A valid configuration is refused as well, because the earlier failure sticks.
  EXPECT_EQ(Init(Config()), DecoderStatus::Codes::kFailed);
  EXPECT_EQ(vda_.created, 0);
}

TEST_F(VdaVideoDecoderTest, UnknownBitstreamIdIsAnError) {
  ASSERT_EQ(Init(Config()), DecoderStatus::Codes::kOk);
  // The same codec reinitialises at once, without a new accelerator.
  EXPECT_EQ(Init(Config()), DecoderStatus::Codes::kOk);
  EXPECT_EQ(vda_.created, 1);

  Decode("a", base::Milliseconds(1));
  Decode("b", base::Milliseconds(2));
  env_.RunUntilIdle();
  // Only ids 0 and 1 were issued, so 77 matches no pending decode.
  vda_.client->NotifyEndOfBitstreamBuffer(77);
  env_.RunUntilIdle();
  EXPECT_EQ(statuses_, (std::vector<std::string>{"a:1", "b:1"}));
  Decode("late", base::Milliseconds(3));
  bool reset = false;
  decoder_->Reset(base::BindOnce([](bool* r) { *r = true; }, &reset));
  env_.RunUntilIdle();
  EXPECT_EQ(statuses_.back(), "late:1");
  EXPECT_TRUE(reset);
  // In the error state the reset closure still runs, but the accelerator is not asked to reset.
  EXPECT_EQ(vda_.resets, 0);
}

TEST_F(VdaVideoDecoderTest, AnotherCodecCannotFollow) {
  ASSERT_EQ(Init(Config()), DecoderStatus::Codes::kOk);
  EXPECT_EQ(Init(Config(VideoCodec::kVP8, VP8PROFILE_ANY)), DecoderStatus::Codes::kFailed);
  EXPECT_EQ(messages_.back(), "Codec cannot be changed");
}

TEST_F(VdaVideoDecoderTest, AcceleratorErrorIsLoggedAndFailsPendingDecodes) {
  ASSERT_EQ(Init(Config()), DecoderStatus::Codes::kOk);
  Decode("a", base::Milliseconds(1));
  env_.RunUntilIdle();
  vda_.client->NotifyError(VideoDecodeAccelerator::PLATFORM_FAILURE);
  env_.RunUntilIdle();
  // The message ends in the error's numeric value.
  EXPECT_EQ(messages_.back(), "VDA Error 4");
  EXPECT_EQ(statuses_, std::vector<std::string>{"a:1"});
  // Nothing reaches the accelerator any more.
  Decode("b", base::Milliseconds(2));
  env_.RunUntilIdle();
  // The single entry is "a".
  EXPECT_EQ(vda_.decoded.size(), 1u);
}

}  // namespace
}  // namespace media
