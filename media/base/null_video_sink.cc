/*
 * Drives the render callback from a task that posts itself again. Start posts the first
 * CallRender; each run asks for a frame, reports it if it differs from last_frame_, and schedules
 * the next run until Stop cancels the worker. current_render_time_ is the start of the interval to
 * render next, and last_now_ is the clock reading the last scheduling was based on.
 * PaintSingleFrame shares last_frame_, so a frame painted there is not reported again when the
 * next render returns it.
 */
#include "media/base/null_video_sink.h"

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/time/default_tick_clock.h"
#include "media/base/video_frame.h"

namespace media {

NullVideoSink::NullVideoSink(bool clockless,
                             base::TimeDelta interval,
                             const NewFrameCB& new_frame_cb,
                             const scoped_refptr<base::SingleThreadTaskRunner>& task_runner)
    : clockless_(clockless),
      interval_(interval),
      new_frame_cb_(new_frame_cb),
      task_runner_(task_runner),
      tick_clock_(base::DefaultTickClock::GetInstance()) {}

NullVideoSink::~NullVideoSink() = default;

void NullVideoSink::Start(RenderCallback* callback) {
  callback_ = callback;
  started_ = true;
  last_now_ = current_render_time_ = tick_clock_->NowTicks();
  cancelable_worker_.Reset(base::BindRepeating(&NullVideoSink::CallRender, base::Unretained(this)));
  task_runner_->PostTask(FROM_HERE, cancelable_worker_.callback());
}

void NullVideoSink::Stop() {
  cancelable_worker_.Cancel();
  started_ = false;
  // Moving the closure out empties stop_cb_, so a second Stop does not run it again.
  if (stop_cb_)
    std::move(stop_cb_).Run();
}

void NullVideoSink::CallRender() {
  const base::TimeTicks end_of_interval = current_render_time_ + interval_;
  scoped_refptr<VideoFrame> new_frame =
      callback_->Render(current_render_time_, end_of_interval,
                        background_render_ ? RenderCallback::RenderingMode::kBackground
                                           : RenderCallback::RenderingMode::kNormal);
  // Compares frame pointers, not pictures: a new frame object with the same content counts as new.
  const bool is_new_frame = new_frame != last_frame_;
  last_frame_ = new_frame;
  if (is_new_frame && new_frame_cb_)
    new_frame_cb_.Run(new_frame);

  current_render_time_ += interval_;
  // Stopped from inside Render or the frame callback: no further runs.
  if (!started_)
    return;
  if (clockless_) {
    task_runner_->PostTask(FROM_HERE, cancelable_worker_.callback());
    return;
  }

  // Read after Render and the frame callback, so the time they took shortens the delay.
  const base::TimeTicks now = tick_clock_->NowTicks();
  base::TimeDelta delay;
  if (last_now_ == now) {
    delay = interval_;
    current_render_time_ = now;
  } else {
    delay = current_render_time_ - now;
    if (delay.is_negative()) {
      // Late: the next interval boundary after now; the remainder keeps the
      // delay's sign.
      if (!delay.is_inf() && !interval_.is_zero() && !interval_.is_inf()) {
        // With a 16 ms interval and a run 40 ms late, -40 % 16 is -8, so the delay is 16 - 8 = 8
        // ms. Exactly 32 ms late leaves no remainder and waits a full 16 ms. The condition above
        // keeps a zero interval out of the modulo.
        delay = interval_ + base::Microseconds(delay.InMicroseconds() % interval_.InMicroseconds());
      } else {
        delay = interval_ + delay;
      }
    }
    // The next run renders from the moment it is due, so intervals missed by a late run are
    // skipped rather than caught up.
    current_render_time_ = now + delay;
    last_now_ = now;
  }
  task_runner_->PostDelayedTask(FROM_HERE, cancelable_worker_.callback(), delay);
}

void NullVideoSink::PaintSingleFrame(scoped_refptr<VideoFrame> frame,
                                     bool repaint_duplicate_frame) {
  if (!repaint_duplicate_frame && frame == last_frame_)
    return;
  last_frame_ = frame;
  if (new_frame_cb_)
    new_frame_cb_.Run(std::move(frame));
}

}  // namespace media
