/*
 * Simulates an audio device's clock. Start stores the callback and posts the first tick; each tick
 * then runs the callback and posts the next one at a time worked out from the frames elapsed. Stop
 * clears the callback under a lock at once and posts the cancellation of the pending tick. Apart
 * from the callback, the changing state is used on the worker sequence.
 */
#include "media/base/fake_audio_worker.h"

#include "base/check.h"
#include "base/check_op.h"
#include "base/functional/bind.h"
#include "base/functional/cancelable_callback.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "base/task/delay_policy.h"
#include "media/base/audio_parameters.h"
#include "media/base/audio_timestamp_helper.h"

namespace media {

// Reference counted because posted start and cancel tasks may outlive the FakeAudioWorker that
// made them.
class FakeAudioWorker::Worker : public base::RefCountedThreadSafe<FakeAudioWorker::Worker> {
 public:
  Worker(const scoped_refptr<base::SequencedTaskRunner>& worker_task_runner,
         const AudioParameters& params)
      : worker_task_runner_(worker_task_runner),
        sample_rate_(params.sample_rate()),
        buffer_frames_(params.frames_per_buffer()) {
    CHECK_GT(sample_rate_, 0);
    CHECK_GT(buffer_frames_, 0);
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  bool IsStopped() {
    base::AutoLock scoped_lock(worker_cb_lock_);
    return !worker_cb_;
  }

  void Start(Callback worker_cb) {
    {
      base::AutoLock scoped_lock(worker_cb_lock_);
      // A second Start needs a Stop in between.
      CHECK(!worker_cb_);
      worker_cb_ = std::move(worker_cb);
    }
    worker_task_runner_->PostTask(FROM_HERE, base::BindOnce(&Worker::DoStart, base::WrapRefCounted(this)));
  }

  // Waits on the lock for a callback in progress, so once it returns none can run. A repeated Stop
  // finds no callback and posts nothing.
  void Stop() {
    {
      base::AutoLock scoped_lock(worker_cb_lock_);
      if (!worker_cb_)
        return;
      worker_cb_.Reset();
    }
    worker_task_runner_->PostTask(FROM_HERE, base::BindOnce(&Worker::DoCancel, base::WrapRefCounted(this)));
  }

  const scoped_refptr<base::SequencedTaskRunner>& runner() const { return worker_task_runner_; }

 private:
  friend class base::RefCountedThreadSafe<Worker>;
  ~Worker() = default;

  void DoStart() {
    first_read_time_ = base::TimeTicks::Now();
    frames_elapsed_ = 0;
    // Unretained avoids a reference cycle, as this object owns the task; destroying the task also
    // cancels its pending callbacks.
    worker_task_.Reset(base::BindRepeating(&Worker::DoRead, base::Unretained(this)));
    DoRead();
  }

  void DoCancel() { worker_task_.Cancel(); }

  void DoRead() {
    // Computed from the total frame count, so rounding of one period does not build up over many
    // ticks.
    const base::TimeTicks read_time =
        first_read_time_ + AudioTimestampHelper::FramesToTime(frames_elapsed_, sample_rate_);
    frames_elapsed_ += buffer_frames_;
    base::TimeTicks next_read_time =
        first_read_time_ + AudioTimestampHelper::FramesToTime(frames_elapsed_, sample_rate_);
    base::TimeTicks now;
    {
      // Held while the callback runs, which is what Stop relies on; the callback must therefore
      // not call Start or Stop itself.
      base::AutoLock scoped_lock(worker_cb_lock_);
      now = base::TimeTicks::Now();
      if (worker_cb_)
        worker_cb_.Run(read_time, now);
    }
    if (next_read_time <= now) {
      // Late: skip to the next whole buffer after now.
      frames_elapsed_ = AudioTimestampHelper::TimeToFrames(now - first_read_time_, sample_rate_);
      // With 480 frames at 48000 Hz and now 25 ms after the start, 1200 / 480 gives 2, plus 1 is 3
      // buffers: 1440 frames, or 30 ms. The ticks at 10 and 20 ms are dropped.
      frames_elapsed_ = buffer_frames_ * (frames_elapsed_ / buffer_frames_ + 1);
      next_read_time =
          first_read_time_ + AudioTimestampHelper::FramesToTime(frames_elapsed_, sample_rate_);
    }
    worker_task_runner_->PostDelayedTaskAt(FROM_HERE, worker_task_.callback(), next_read_time,
                                           base::subtle::DelayPolicy::kPrecise);
  }

  const scoped_refptr<base::SequencedTaskRunner> worker_task_runner_;
  const int sample_rate_;
  const int buffer_frames_;
  // Guards `worker_cb_` alone, which is set and cleared on the caller's thread and run on the
  // worker sequence.
  base::Lock worker_cb_lock_;
  Callback worker_cb_;
  base::TimeTicks first_read_time_;
  int64_t frames_elapsed_ = 0;
  base::CancelableRepeatingClosure worker_task_;
};

FakeAudioWorker::FakeAudioWorker(
    const scoped_refptr<base::SequencedTaskRunner>& worker_task_runner,
    const AudioParameters& params)
    : worker_(base::MakeRefCounted<Worker>(worker_task_runner, params)) {}

FakeAudioWorker::~FakeAudioWorker() {
  CHECK(worker_->IsStopped());
  // The core's tick machinery belongs to the worker sequence.
  scoped_refptr<base::SequencedTaskRunner> runner = worker_->runner();
  // Releasing there lets queued tasks finish first. The runner was copied beforehand because the
  // move empties `worker_`.
  runner->ReleaseSoon(FROM_HERE, std::move(worker_));
}

void FakeAudioWorker::Start(Callback worker_cb) {
  worker_->Start(std::move(worker_cb));
}

void FakeAudioWorker::Stop() {
  worker_->Stop();
}

base::TimeDelta FakeAudioWorker::ComputeFakeOutputDelay(const AudioParameters& params) {
  // For 480 frames at 48000 Hz this is 960 / 48000, or 20 ms.
  return AudioTimestampHelper::FramesToTime(2 * params.frames_per_buffer(), params.sample_rate());
}

}  // namespace media
