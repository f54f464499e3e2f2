// Drives a frame sink video capturer from a stream of host calls, sink
// changes, damage, copy results (in any order, failing or not), overlay
// changes and consumer releases, on the mock clock.

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <vector>

#include "base/check_op.h"
#include "base/logging.h"
#include "base/test/fuzzer_flags.h"
#include "base/test/task_environment.h"
#include "components/zell/service/frame_sinks/video_capture/frame_sink_video_capturer_impl.h"
#include "components/zell/service/frame_sinks/video_capture/test/fake_capturable_frame_sink.h"
#include "components/zell/service/frame_sinks/video_capture/test/recording_frame_sink_video_consumer.h"
#include "kelvar/core/kv_bitmap.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"

namespace zell {
namespace {

constexpr FrameSinkId kSinkId(5, 1);

// Hands out the input's bytes one at a time. Past the end Next() returns 0, so an operation whose
// arguments are cut short still completes, and only the loop in Run checks done(). The data is
// borrowed and has to outlive the reader.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), end_(data + size) {}
  bool done() const { return data_ >= end_; }
  uint8_t Next() { return done() ? 0 : *data_++; }
  // Multiples of 4 from -512 to 508: byte 0xFF is -1 and gives -4. Origins thus fall on both sides
  // of zero.
  int Signed() { return static_cast<int8_t>(Next()) * 4; }
  // Each value lies between 0 and 255/128, about 1.99, so bounds can reach past 1. The reads go
  // into named values first because the order in which function arguments are evaluated is not
  // fixed, and the same input has to give the same rectangle.
  gfx::RectF NextRectF() {
    const float x = Next() / 128.0f, y = Next() / 128.0f;
    const float width = Next() / 128.0f, height = Next() / 128.0f;
    return gfx::RectF(x, y, width, height);
  }
  gfx::Rect NextRect() {
    const int x = Signed(), y = Signed(), width = Next(), height = Next();
    return gfx::Rect(x, y, width, height);
  }

 private:
  const uint8_t* data_;
  const uint8_t* const end_;
};

// Plays one input against a fresh capturer, one operation per turn of the loop: the first byte
// modulo 16 picks the operation, which then reads its own arguments. Host calls go through the
// pipe, while damage and copy answers are given directly.
void Run(base::test::TaskEnvironment& env, const uint8_t* data, size_t size) {
  FakeCapturableFrameSink sink(kSinkId, gfx::Size(64, 48));
  FakeFrameSinkVideoCapturerManager manager;
  manager.sink = &sink;
  wirra::Remote<wirram::FrameSinkVideoCapturer> remote;
  // The null context provider makes SetFormat refuse NV12, and YV12 is refused as unsupported, so
  // captures here run through shared memory frames.
  auto capturer = std::make_unique<FrameSinkVideoCapturerImpl>(
      &manager, nullptr, remote.BindNewPipeAndPassReceiver(),
      std::make_unique<media::VideoCaptureOracle>(true), true);
  RecordingFrameSinkVideoConsumer consumer;
  wirra::Receiver<wirram::FrameSinkVideoConsumer> consumer_receiver(&consumer);
  std::vector<wirra::Remote<wirram::FrameSinkVideoCaptureOverlay>> overlays;

  Input in(data, size);
  while (!in.done()) {
    switch (in.Next() % 16) {
      case 0: {
        static constexpr media::VideoPixelFormat kFormats[] = {
            media::PIXEL_FORMAT_I420, media::PIXEL_FORMAT_ARGB, media::PIXEL_FORMAT_NV12,
            media::PIXEL_FORMAT_YV12};
        remote->SetFormat(kFormats[in.Next() % 4]);
        break;
      }
      case 1:
        remote->SetMinCapturePeriod(base::Milliseconds(in.Next()));
        break;
      case 2: {
        // Minimum sides go up to 255 and maximum sides up to 510, so inputs produce zero sides and
        // minimums above the maximum as well as valid pairs.
        const int min_width = in.Next(), min_height = in.Next();
        const int max_width = in.Next() * 2, max_height = in.Next() * 2;
        const gfx::Size min(min_width, min_height);
        const gfx::Size max(max_width, max_height);
        remote->SetResolutionConstraints(min, max, in.Next() & 1);
        break;
      }
      case 3: {
        const uint8_t kind = in.Next() % 4;
        const uint32_t crop_version = in.Next() % 3;
        if (kind == 0)
          remote->ChangeTarget(std::nullopt, crop_version);
        else if (kind == 1)
          remote->ChangeTarget(VideoCaptureTarget(kSinkId), crop_version);
        else if (kind == 2)
          remote->ChangeTarget(VideoCaptureTarget(kSinkId, SubtreeCaptureId(1u)), crop_version);
        else
          remote->ChangeTarget(VideoCaptureTarget(kSinkId, base::Token(1, 1)), crop_version);
        break;
      }
      case 4:
        // A bound receiver cannot be bound a second time, so the previous consumer pipe is closed
        // before a new one is made.
        consumer_receiver.reset();
        remote->Start(consumer_receiver.BindNewPipeAndPassRemote(),
                      wirram::BufferFormatPreference::kDefault);
        break;
      case 5:
        remote->Stop();
        break;
      case 6:
        // The clock moves before the damage is reported, by 0 to 255 ms, so that damage arrives
        // both too soon for the oracle and late enough to be captured.
        env.FastForwardBy(base::Milliseconds(in.Next()));
        capturer->OnFrameDamaged(sink.frame_region.size(), in.NextRect(), base::TimeTicks::Now(),
                                 sink.metadata);
        break;
      case 7: {
        // The added 1 keeps the divisor above zero when no request waits, and lets the index be
        // one past the last request, which Answer has to accept.
        const size_t request = in.Next() % (sink.requests.size() + 1);
        sink.Answer(request, in.Next() & 1);
        break;
      }
      case 8:
        sink.frame_region = in.NextRect();
        break;
      case 9:
        // Set independently of the frame region, so a capture region can be empty or stick out of
        // the frame. The scale factor ranges from 0 to about 3.98, which includes the zero that
        // region capture must not divide by.
        sink.sub_target_region = in.NextRect();
        sink.metadata.device_scale_factor = in.Next() / 64.0f;
        break;
      case 10:
        remote->RequestRefreshFrame();
        break;
      case 11: {
        overlays.emplace_back();
        remote->CreateOverlay(in.Next() % 4, overlays.back().BindNewPipeAndPassReceiver());
        break;
      }
      case 12:
        if (!overlays.empty()) {
          auto& overlay = overlays[in.Next() % overlays.size()];
          if (overlay.is_bound())
            overlay->SetBounds(in.NextRectF());
        }
        break;
      case 13:
        if (!overlays.empty()) {
          auto& overlay = overlays[in.Next() % overlays.size()];
          if (overlay.is_bound()) {
            auto image = kelvar::wirram::BitmapN32::New();
            image->image_info = kelvar::wirram::BitmapN32ImageInfo::New();
            image->image_info->alpha_type = kPremul_KvAlphaType;
            image->image_info->width = in.Next() % 16;
            image->image_info->height = in.Next() % 16;
            // The last bit may add one stray byte: a 3x2 image gets 24 or 25 bytes, so pixel data
            // that does not match the stated size is sent too.
            const size_t length =
                static_cast<size_t>(image->image_info->width) * image->image_info->height * 4 +
                (in.Next() & 1);
            const std::vector<uint8_t> pixels(length, in.Next());
            image->pixel_data = wirra_base::BigBuffer(base::span<const uint8_t>(pixels));
            overlay->SetImageAndBounds(std::move(image), in.NextRectF());
          }
        }
        break;
      case 14:
        if (!consumer.frames.empty()) {
          const size_t index = in.Next() % consumer.frames.size();
          // A consumer either says it is done or just drops the pipe. Entries stay in the list, so
          // a later turn can pick one whose pipe is already closed.
          if (in.Next() & 1) {
            if (consumer.frames[index].callbacks.is_bound())
              consumer.frames[index].callbacks->Done();
          } else {
            consumer.frames[index].callbacks.reset();
          }
        }
        break;
      case 15:
        env.FastForwardBy(base::Milliseconds(in.Next() * 4));
        break;
    }
    // Lets the pipe messages of this operation arrive before the next one, which may index the
    // requests and frames they produced. Delayed tasks wait for the operations that advance the
    // clock.
    env.RunUntilIdle();
  }
  // Destroyed while the sink, manager and consumer still exist, since its destructor detaches from
  // the sink and tells the consumer that it stopped.
  capturer.reset();
  env.RunUntilIdle();
}

}  // namespace
}  // namespace zell

// Each input touches thousands of features; libFuzzer's rare-feature
// bookkeeping (entropic) then took two thirds of the time, and five-minute
// runs without it reach more coverage. `-entropic=1` turns it back on.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  base::test::PrependFuzzerFlags(argc, argv, {"-entropic=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One environment for every run: making one starts threads, which took
  // most of the time an input spent.
  static base::test::TaskEnvironment* env = [] {
    // Refused formats and constraints log an error each.
    logging::SetMinLogLevel(logging::LOGGING_FATAL);
    return new base::test::TaskEnvironment(base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  }();
  zell::Run(*env, data, size);
  // What the input's objects posted as they went, so that the next run
  // starts with no task.
  env->FastForwardUntilNoTasksRemain();
  CHECK_EQ(env->GetPendingMainThreadTaskCount(), 0u);
  return 0;
}
