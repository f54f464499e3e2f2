/*
 * Checks the renderer, its ranges and the track configuration without a real demuxer. A scripted
 * stream holds each read until the test completes it, and a recording track writes delivered cues
 * to a log in the fixture. Cues and waiting pauses finish inside the completing call, while added
 * tracks, ended reports and pauses with no read in flight need the task loop to run.
 */
#include "media/base/text_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"

namespace media {
namespace {

// A text stream whose reads the test completes by hand.
class ScriptedTextStream : public DemuxerStream {
 public:
  void Read(ReadCB read_cb) override { pending = std::move(read_cb); }
  AudioDecoderConfig audio_decoder_config() override { return {}; }
  VideoDecoderConfig video_decoder_config() override { return {}; }
  Type type() const override { return TEXT; }

  bool has_read() const { return !pending.is_null(); }
  // The callback is moved out before it runs, so the next read, which the renderer may issue from
  // within it, can be stored in `pending`.
  void Complete(Status status, scoped_refptr<DecoderBuffer> buffer = nullptr) {
    ASSERT_TRUE(pending);
    std::move(pending).Run(status, std::move(buffer));
  }
  // The explicit length 4 keeps the NUL inside the default side data, which gives the identifier
  // "id" and the settings "s". The duration is 1 s, so a start of 1 is logged as "1-2".
  void Cue(int start_s, const std::string& text, const std::string& side_data = std::string("id\0s", 4)) {
    auto buffer = DecoderBuffer::CopyFrom(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                                          reinterpret_cast<const uint8_t*>(side_data.data()),
                                          side_data.size());
    buffer->set_timestamp(base::Seconds(start_s));
    buffer->set_duration(base::Seconds(1));
    Complete(kOk, std::move(buffer));
  }
  void End() { Complete(kOk, DecoderBuffer::CreateEOSBuffer()); }

  ReadCB pending;
};

// Logs each cue as "start-end id|settings|content" in whole seconds. The log belongs to the
// fixture, since the renderer owns and destroys the track.
class RecordingTrack : public TextTrack {
 public:
  explicit RecordingTrack(std::vector<std::string>* log) : log_(log) {}
  void AddCue(base::TimeDelta start,
              base::TimeDelta end,
              const std::string& id,
              const std::string& content,
              const std::string& settings) override {
    log_->push_back(std::to_string(start.InSeconds()) + "-" + std::to_string(end.InSeconds()) +
                    " " + id + "|" + settings + "|" + content);
  }

 private:
  std::vector<std::string>* log_;
};

class TextRendererTest : public testing::Test {
 protected:
  // base::Unretained is valid because the fixture owns the renderer, which is destroyed before the
  // fixture is gone.
  TextRendererTest()
      : renderer_(std::make_unique<TextRenderer>(
            env_.GetMainThreadTaskRunner(),
            base::BindRepeating(&TextRendererTest::AddTrack, base::Unretained(this)))) {
    renderer_->Initialize(base::BindRepeating([](int* n) { ++*n; }, &ended_));
  }
  void AddTrack(const TextTrackConfig&, AddTextTrackDoneCB done) {
    std::move(done).Run(std::make_unique<RecordingTrack>(&cues_));
  }
  void Add(ScriptedTextStream* stream) {
    renderer_->AddTextStream(stream, TextTrackConfig(kTextSubtitles, "", "en", "1"));
    // The track reply is posted, so the stream joins the renderer only when the loop runs.
    env_.RunUntilIdle();
  }
  base::OnceClosure Flag(bool* done) {
    return base::BindOnce([](bool* d) { *d = true; }, done);
  }

  // Members are destroyed in reverse order: the renderer goes first, while the environment, the
  // log and the counter it can reach still exist.
  base::test::SingleThreadTaskEnvironment env_;
  std::vector<std::string> cues_;
  int ended_ = 0;
  std::unique_ptr<TextRenderer> renderer_;
};

TEST_F(TextRendererTest, CuesAreNotDeliveredTwiceAcrossSeeks) {
  ScriptedTextStream stream;
  Add(&stream);
  EXPECT_TRUE(renderer_->HasTracks());
  renderer_->StartPlaying();
  stream.Cue(1, "one");
  stream.Cue(2, "two");
  // Flush as a seek back would; the pause waits for the read in flight.
  bool paused = false;
  // Delivering "two" started a third read, so the pause waits until that one is aborted.
  renderer_->Pause(Flag(&paused));
  stream.Complete(DemuxerStream::kAborted);
  EXPECT_TRUE(paused);
  bool flushed = false;
  renderer_->Flush(Flag(&flushed));
  env_.RunUntilIdle();
  EXPECT_TRUE(flushed);
  renderer_->StartPlaying();
  // The range left by the first pass is 1 to 2 s. Start 1 falls inside it and 2 repeats its last
  // time, so both are dropped; 3 extends it and is delivered.
  stream.Cue(1, "one");
  stream.Cue(2, "two");
  stream.Cue(3, "three");
  stream.End();
  env_.RunUntilIdle();
  EXPECT_EQ(cues_, (std::vector<std::string>{"1-2 id|s|one", "2-3 id|s|two", "3-4 id|s|three"}));
  EXPECT_EQ(ended_, 1);
}

TEST_F(TextRendererTest, EndedRunsOnceWhenEveryStreamEnded) {
  ScriptedTextStream a, b;
  Add(&a);
  Add(&b);
  renderer_->StartPlaying();
  // Stream b has not ended, so nothing is reported, and a is not read again.
  a.End();
  env_.RunUntilIdle();
  EXPECT_EQ(ended_, 0);
  b.End();
  env_.RunUntilIdle();
  EXPECT_EQ(ended_, 1);
  EXPECT_FALSE(a.has_read());
}

// No stream was added, so no read is in flight and the closure is posted: it has not run when
// Pause() returns.
TEST_F(TextRendererTest, PauseWithoutReadsInFlightPostsAtOnce) {
  bool paused = false;
  renderer_->Pause(Flag(&paused));
  EXPECT_FALSE(paused);
  env_.RunUntilIdle();
  EXPECT_TRUE(paused);
}

TEST_F(TextRendererTest, DestroyingWhilePausePendingRunsThePause) {
  ScriptedTextStream stream;
  Add(&stream);
  renderer_->StartPlaying();
  bool paused = false;
  renderer_->Pause(Flag(&paused));
  EXPECT_FALSE(paused);
  // The read is never answered, so only the destructor can run the closure.
  renderer_.reset();
  EXPECT_TRUE(paused);
  stream.Complete(DemuxerStream::kAborted);  // dropped: the renderer is gone
}

TEST_F(TextRendererTest, SideDataWithoutNulsIsReadWithinItsBounds) {
  ScriptedTextStream stream;
  Add(&stream);
  renderer_->StartPlaying();
  // With no NUL all 12 bytes become the identifier, and the settings start at the end of the data
  // and are empty.
  stream.Cue(1, "a", "unterminated");
  // Length 18 is 2 for "id", 1 for the NUL and 15 for the settings, which run to the end of the
  // data.
  stream.Cue(2, "b", std::string("id\0settings-no-nul", 18));
  stream.Cue(3, "c", "");
  stream.End();
  EXPECT_EQ(cues_, (std::vector<std::string>{"1-2 unterminated||a", "2-3 id|settings-no-nul|b",
                                             "3-4 ||c"}));
}

TEST_F(TextRendererTest, ReadsWithoutABufferAreHandled) {
  ScriptedTextStream stream;
  Add(&stream);
  renderer_->StartPlaying();
  // A configuration change delivers nothing and reads on.
  stream.Complete(DemuxerStream::kConfigChanged);
  ASSERT_TRUE(stream.has_read());
  stream.Cue(1, "x");
  // An error ends the stream like its end of stream would.
  stream.Complete(DemuxerStream::kError);
  env_.RunUntilIdle();
  EXPECT_EQ(cues_, (std::vector<std::string>{"1-2 id|s|x"}));
  EXPECT_EQ(ended_, 1);
  EXPECT_FALSE(stream.has_read());

  // An error while a pause waits completes the pause.
  ScriptedTextStream other;
  // Puts the first stream back among those yet to end. The renderer is still in its ended state,
  // so the added stream is not read until StartPlaying().
  renderer_->Flush(base::DoNothing());
  Add(&other);
  renderer_->StartPlaying();
  bool paused = false;
  renderer_->Pause(Flag(&paused));
  // Both streams have a read in flight. The error lowers the count from 2 to 1, and the
  // configuration change lowers it to 0, which completes the pause without another read.
  other.Complete(DemuxerStream::kError);
  stream.Complete(DemuxerStream::kConfigChanged);
  EXPECT_TRUE(paused);
}

TEST_F(TextRendererTest, RemovingAStreamWithAReadInFlight) {
  ScriptedTextStream a, b;
  Add(&a);
  Add(&b);
  renderer_->StartPlaying();
  bool paused = false;
  renderer_->Pause(Flag(&paused));
  // One of two reads is done, so the pause still waits for the read of a.
  b.Complete(DemuxerStream::kAborted);
  renderer_->RemoveTextStream(&a);  // its read no longer holds the pause
  EXPECT_TRUE(paused);
  // The late reply finds no entry for a in the map and is dropped.
  a.Complete(DemuxerStream::kOk, DecoderBuffer::CreateEOSBuffer());
  ScriptedTextStream never;
  EXPECT_DEATH(renderer_->RemoveTextStream(&never), "never added");
}

// Each case feeds `pass1`, where every cue is new, resets, and then checks the answers for `pass2`
// and the number of ranges left. In the first case 1 and 2 lie within the range 1 to 3, and 4
// extends it, so one range remains.
TEST(TextRangesTest, Table) {
  const struct {
    const char* what;
    std::vector<int> pass1, pass2;
    std::vector<bool> expect2;
    size_t ranges;
  } kCases[] = {
      {"re-read after reset", {1, 2, 3}, {1, 2, 4}, {false, false, true}, 1},
      {"same start twice", {5, 5}, {5, 5, 5}, {false, false, true}, 1},
  };
  for (const auto& c : kCases) {
    TextRanges ranges;
    for (int t : c.pass1)
      EXPECT_TRUE(ranges.AddCue(base::Seconds(t))) << c.what;
    ranges.Reset();
    for (size_t i = 0; i < c.pass2.size(); ++i)
      EXPECT_EQ(ranges.AddCue(base::Seconds(c.pass2[i])), c.expect2[i]) << c.what << " " << i;
    EXPECT_EQ(ranges.RangeCountForTesting(), c.ranges) << c.what;
  }

  // Ranges 0..2 and 3..4 merge when a pass reads 2 then 3.
  TextRanges ranges;
  EXPECT_TRUE(ranges.AddCue(base::Seconds(0)));
  EXPECT_TRUE(ranges.AddCue(base::Seconds(2)));
  ranges.Reset();
  // After a reset, 3 lies outside 0 to 2 and opens its own range, since this pass has not read on
  // from 2.
  EXPECT_TRUE(ranges.AddCue(base::Seconds(3)));
  EXPECT_TRUE(ranges.AddCue(base::Seconds(4)));
  EXPECT_EQ(ranges.RangeCountForTesting(), 2u);
  ranges.Reset();
  EXPECT_FALSE(ranges.AddCue(base::Seconds(2)));
  // Going from 2 straight to 3, the start of the next range, joins the two into 0 to 4. Then 4
  // repeats the last time, and 5 extends the range and is new.
  EXPECT_FALSE(ranges.AddCue(base::Seconds(3)));
  EXPECT_EQ(ranges.RangeCountForTesting(), 1u);
  EXPECT_FALSE(ranges.AddCue(base::Seconds(4)));
  EXPECT_TRUE(ranges.AddCue(base::Seconds(5)));
}

// Kind names match with case, and an unknown or empty name gives kTextNone. A different language
// alone is enough to make two configurations not match.
TEST(TextTrackConfigTest, KindsAndMatching) {
  EXPECT_EQ(TextTrackConfig::ConvertKind("captions"), kTextCaptions);
  EXPECT_EQ(TextTrackConfig::ConvertKind("Captions"), kTextNone);
  EXPECT_EQ(TextTrackConfig::ConvertKind(""), kTextNone);
  EXPECT_EQ(TextTrackConfig::ConvertKind("chapters"), kTextChapters);
  const TextTrackConfig a(kTextSubtitles, "l", "en", "1");
  EXPECT_TRUE(a.Matches(TextTrackConfig(kTextSubtitles, "l", "en", "1")));
  EXPECT_FALSE(a.Matches(TextTrackConfig(kTextSubtitles, "l", "fr", "1")));
  EXPECT_FALSE(a.Matches(TextTrackConfig()));
  EXPECT_EQ(TextTrackConfig().kind(), kTextNone);
}

}  // namespace
}  // namespace media
