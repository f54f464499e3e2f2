/*
 * Checks that an encoder destroyed straight after an encode call still finishes that work and
 * answers on the caller's sequence. A fake encoder counts encodes and notes where it is destroyed;
 * the test's callbacks note where they run. The fake writes through pointers to the test's locals,
 * so those must outlive the work sequence's last task. A second test pins two option defaults.
 */
#include "media/base/offloading_video_encoder.h"

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/run_loop.h"
#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"
#include "media/base/video_frame.h"

namespace media {
namespace {

// Records which sequence each call runs on and answers at once.
class RecordingEncoder : public VideoEncoder {
 public:
  // Both pointers are borrowed and are written from the work sequence, hence the atomics.
  RecordingEncoder(std::atomic<int>* encodes, std::atomic<bool>* destroyed_on_work)
      : encodes_(encodes), destroyed_on_work_(destroyed_on_work) {}
  // True is stored when destruction happens anywhere but on the sequence that built this object.
  ~RecordingEncoder() override {
    *destroyed_on_work_ = !main_runner_->RunsTasksInCurrentSequence();
  }
  void Initialize(VideoCodecProfile,
                  const Options&,
                  OutputCB output_cb,
                  EncoderStatusCB done_cb) override {
    // Kept for later, as Encode emits its output through it; Initialize must therefore come first.
    output_cb_ = std::move(output_cb);
    std::move(done_cb).Run(OkStatus());
  }
  // Emits the output before the completion, echoing the key frame flag and the timestamp of the
  // input.
  void Encode(scoped_refptr<VideoFrame> frame, bool key_frame, EncoderStatusCB done_cb) override {
    ++*encodes_;
    VideoEncoderOutput output;
    output.key_frame = key_frame;
    output.timestamp = frame->timestamp();
    output_cb_.Run(std::move(output), std::nullopt);
    std::move(done_cb).Run(OkStatus());
  }
  void ChangeOptions(const Options&, OutputCB, EncoderStatusCB done_cb) override {
    std::move(done_cb).Run(OkStatus());
  }
  void Flush(EncoderStatusCB done_cb) override { std::move(done_cb).Run(OkStatus()); }

 private:
  std::atomic<int>* encodes_;
  std::atomic<bool>* destroyed_on_work_;
  // Evaluated during construction, so the fake has to be built on the test's main sequence.
  scoped_refptr<base::SequencedTaskRunner> main_runner_ =
      base::SequencedTaskRunner::GetCurrentDefault();
  OutputCB output_cb_;
};

TEST(OffloadingVideoEncoderTest, EncodeThenDestroyStillDeliversOnTheCallerSequence) {
  base::test::TaskEnvironment env;
  std::atomic<int> encodes{0};
  std::atomic<bool> destroyed_on_work{false};
  auto main_runner = base::SequencedTaskRunner::GetCurrentDefault();
  auto encoder = std::make_unique<OffloadingVideoEncoder>(
      std::make_unique<RecordingEncoder>(&encodes, &destroyed_on_work));

  // Plain variables are enough here: the callbacks that change them are expected on this same
  // sequence.
  int outputs = 0, dones = 0;
  bool outputs_on_main = true, dones_on_main = true;
  encoder->Initialize(VP9PROFILE_PROFILE0, VideoEncoder::Options(),
                      base::BindRepeating(
                          [](int* n, bool* on_main, scoped_refptr<base::SequencedTaskRunner> main,
                             VideoEncoderOutput output, std::optional<std::vector<uint8_t>>) {
                            ++*n;
                            *on_main &= main->RunsTasksInCurrentSequence();
                            EXPECT_TRUE(output.key_frame);
                          },
                          &outputs, &outputs_on_main, main_runner),
                      base::DoNothing());
  base::RunLoop run_loop;
  encoder->Encode(VideoFrame::CreateBlackFrame(gfx::Size(4, 4)), true,
                  base::BindOnce(
                      [](int* n, bool* on_main, scoped_refptr<base::SequencedTaskRunner> main,
                         base::OnceClosure quit, EncoderStatus status) {
                        ++*n;
                        *on_main &= main->RunsTasksInCurrentSequence();
                        EXPECT_TRUE(status.is_ok());
                        std::move(quit).Run();
                      },
                      &dones, &dones_on_main, main_runner, run_loop.QuitClosure()));
  // Destroys the offloading encoder while its two calls may still be queued or running, and before
  // any reply has been handled.
  encoder.reset();
  // Returns once the completion of Encode has run the quit closure.
  run_loop.Run();
  // The wrapped encoder's deletion may come after that completion, so let it finish before
  // destroyed_on_work is read.
  env.RunUntilIdle();
  EXPECT_EQ(encodes, 1);
  EXPECT_EQ(outputs, 1);
  EXPECT_EQ(dones, 1);
  EXPECT_TRUE(outputs_on_main);
  EXPECT_TRUE(dones_on_main);
  EXPECT_TRUE(destroyed_on_work);
}

TEST(OffloadingVideoEncoderTest, OptionsDefaults) {
  const VideoEncoder::Options options;
  EXPECT_EQ(options.keyframe_interval, 10000);
  EXPECT_FALSE(options.bitrate);
}

}  // namespace
}  // namespace media
