/*
 * Declares the timer-driven sink together with the state that CallRender carries from one run to
 * the next. The mode, the interval and the frame callback are fixed at construction, while the
 * setters change the clock, the stop closure and the rendering mode afterwards. Start and Stop
 * bracket the rendering, and PaintSingleFrame delivers a frame outside the timer.
 */
#ifndef MEDIA_BASE_NULL_VIDEO_SINK_H_
#define MEDIA_BASE_NULL_VIDEO_SINK_H_

#include "base/functional/callback.h"
#include "base/functional/cancelable_callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/single_thread_task_runner.h"
#include "base/time/time.h"
#include "media/base/media_export.h"
#include "media/base/video_renderer_sink.h"

namespace base {
class TickClock;
}

namespace media {

// A sink without a display: renders from a timer every `interval` (or back
// to back when clockless) and hands each new frame to `new_frame_cb`.
// Everything runs on `task_runner`.
class MEDIA_EXPORT NullVideoSink : public VideoRendererSink {
 public:
  using NewFrameCB = base::RepeatingCallback<void(scoped_refptr<VideoFrame>)>;

  // In clockless mode `interval` still sets the length of the window passed to Render and the step
  // between windows; it just adds no waiting.
  NullVideoSink(bool clockless,
                base::TimeDelta interval,
                const NewFrameCB& new_frame_cb,
                const scoped_refptr<base::SingleThreadTaskRunner>& task_runner);
  NullVideoSink(const NullVideoSink&) = delete;
  NullVideoSink& operator=(const NullVideoSink&) = delete;
  ~NullVideoSink() override;

  // Keeps `callback` as a raw pointer, so it must stay alive until Stop.
  void Start(RenderCallback* callback) override;
  void Stop() override;
  // With `repaint_duplicate_frame` false, a frame equal to the last one rendered or painted is
  // ignored.
  void PaintSingleFrame(scoped_refptr<VideoFrame> frame, bool repaint_duplicate_frame) override;

  // The clock is not owned. Set it before Start, which takes the first render time from it.
  void set_tick_clock_for_testing(const base::TickClock* tick_clock) { tick_clock_ = tick_clock; }
  // Runs once, at the next Stop, and must be set again to be told of a later one.
  void set_stop_cb(base::OnceClosure stop_cb) { stop_cb_ = std::move(stop_cb); }
  void set_background_render(bool is_background) { background_render_ = is_background; }

 private:
  void CallRender();

  const bool clockless_;
  const base::TimeDelta interval_;
  const NewFrameCB new_frame_cb_;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  bool started_ = false;
  RenderCallback* callback_ = nullptr;
  // Holds the repeating task, so that Stop can cancel a run that is already posted.
  base::CancelableRepeatingClosure cancelable_worker_;
  scoped_refptr<VideoFrame> last_frame_;
  base::TimeTicks current_render_time_;
  base::TimeTicks last_now_;
  const base::TickClock* tick_clock_;
  base::OnceClosure stop_cb_;
  bool background_render_ = false;
};

}  // namespace media

#endif  // MEDIA_BASE_NULL_VIDEO_SINK_H_
