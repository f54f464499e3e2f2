/*
 * Checks the offloading wrapper with a small fake encoder, and the callback and packet helpers
 * that encoders share. The first test destroys the wrapper right after queueing its calls and
 * expects the answers on the caller's sequence and the fake's destruction away from it. The second
 * uses the fake directly, with posting turned off, and then moves a packet to see what stays
 * behind.
 */
#include "media/base/offloading_audio_encoder.h"

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "media/base/audio_bus.h"

namespace media {
namespace {

// Emits one packet per bus, answering synchronously when posting is off.
class PacketEncoder : public AudioEncoder {
 public:
  // The flag may be null when a test does not care where the encoder is destroyed.
  explicit PacketEncoder(std::atomic<bool>* destroyed_on_work) : destroyed_on_work_(destroyed_on_work) {}
  ~PacketEncoder() override {
    // main_runner_ is captured at construction, so the fake must be built on the test's main
    // sequence for this comparison to mean anything.
    if (destroyed_on_work_)
      *destroyed_on_work_ = !main_runner_->RunsTasksInCurrentSequence();
  }
  void Initialize(const Options& options, OutputCB output_cb, EncoderStatusCB done_cb) override {
    options_ = options;
    // Bound during Initialize, so with posting on, packets go first to the sequence that
    // Initialize ran on.
    output_cb_ = BindCallbackToCurrentLoopIfNeeded(std::move(output_cb));
    BindCallbackToCurrentLoopIfNeeded(std::move(done_cb)).Run(OkStatus());
  }
  void Encode(std::unique_ptr<AudioBus> bus, base::TimeTicks capture_time,
              EncoderStatusCB done_cb) override {
    auto data = std::make_unique<uint8_t[]>(4);
    // The packet is emitted before the completion callback is run, and takes over the data buffer.
    output_cb_.Run(EncodedAudioBuffer(AudioParameters(), std::move(data), 4, capture_time),
                   std::nullopt);
    BindCallbackToCurrentLoopIfNeeded(std::move(done_cb)).Run(OkStatus());
  }
  void Flush(EncoderStatusCB done_cb) override {
    // Encode holds nothing back, so there is nothing to drain and Flush just reports success.
    BindCallbackToCurrentLoopIfNeeded(std::move(done_cb)).Run(OkStatus());
  }

 private:
  // Atomic because the destructor may write it on the work sequence while the test reads it on the
  // main one.
  std::atomic<bool>* destroyed_on_work_;
  scoped_refptr<base::SequencedTaskRunner> main_runner_ =
      base::SequencedTaskRunner::GetCurrentDefault();
};

TEST(OffloadingAudioEncoderTest, CallsBeforeDestructionStillAnswerOnTheCallerSequence) {
  // Must come first: it provides the default task runner and the thread pool that the lines below
  // depend on, and being declared first it is destroyed last.
  base::test::TaskEnvironment env;
  std::atomic<bool> destroyed_on_work{false};
  auto main_runner = base::SequencedTaskRunner::GetCurrentDefault();
  auto encoder = std::make_unique<OffloadingAudioEncoder>(
      std::make_unique<PacketEncoder>(&destroyed_on_work));
  int packets = 0;
  // Starts as true and is and-ed in each callback, so a single call on the wrong sequence leaves
  // it false.
  bool on_main = true;
  AudioEncoder::Options options;
  options.codec = AudioCodec::kOpus;
  options.channels = 2;
  options.sample_rate = 48000;
  encoder->Initialize(options,
                      base::BindRepeating(
                          [](int* n, bool* main_ok, scoped_refptr<base::SequencedTaskRunner> main,
                             EncodedAudioBuffer packet, std::optional<std::vector<uint8_t>>) {
                            ++*n;
                            *main_ok &= main->RunsTasksInCurrentSequence();
                            EXPECT_EQ(packet.encoded_data_size, 4u);
                          },
                          &packets, &on_main, main_runner),
                      base::DoNothing());
  encoder->Encode(AudioBus::Create(2, 480), base::TimeTicks(), base::DoNothing());
  base::RunLoop run_loop;
  encoder->Flush(base::BindOnce(
      [](bool* main_ok, scoped_refptr<base::SequencedTaskRunner> main, base::OnceClosure quit,
         EncoderStatus status) {
        *main_ok &= main->RunsTasksInCurrentSequence();
        EXPECT_TRUE(status.is_ok());
        std::move(quit).Run();
      },
      &on_main, main_runner, run_loop.QuitClosure()));
  // Destroys the wrapper before the main loop has run, so no answer has been delivered yet. If the
  // pending Flush lost its callback, the loop below would not quit.
  encoder.reset();
  run_loop.Run();
  // The fake's destruction on the work sequence can come after the Flush answer, so the pool is
  // drained before the flag is read.
  env.RunUntilIdle();
  EXPECT_EQ(packets, 1);
  EXPECT_TRUE(on_main);
  EXPECT_TRUE(destroyed_on_work);
}

TEST(OffloadingAudioEncoderTest, UnpostedCallbacksRunSynchronouslyAndMovedPacketsAreEmpty) {
  base::test::TaskEnvironment env;
  PacketEncoder encoder(nullptr);
  encoder.DisablePostedCallbacks();
  bool done = false;
  encoder.Initialize(AudioEncoder::Options(), base::DoNothing(),
                     base::BindOnce([](bool* d, EncoderStatus) { *d = true; }, &done));
  // No loop has run since Initialize, so this holds only if the callback ran in place.
  EXPECT_TRUE(done);

  EncodedAudioBuffer packet(AudioParameters(), std::make_unique<uint8_t[]>(8), 8, base::TimeTicks());
  EncodedAudioBuffer moved(std::move(packet));
  EXPECT_FALSE(packet.encoded_data);
  // The moved-from packet must also drop its size, or it would still claim 8 bytes with no data
  // behind them.
  EXPECT_EQ(packet.encoded_data_size, 0u);
  EXPECT_EQ(moved.encoded_data_size, 8u);
}

}  // namespace
}  // namespace media
