#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"

#include "components/zell/service/frame_sinks/video_detector.h"

namespace zell {

VideoDetector* FrameSinkManagerImpl::CreateVideoDetectorForTesting(
    const base::TickClock* tick_clock,
    scoped_refptr<base::SequencedTaskRunner> task_runner) {
  video_detector_.reset();
  video_detector_ = std::make_unique<VideoDetector>(GetRegisteredFrameSinkIds(), &surface_manager_,
                                                    tick_clock, std::move(task_runner));
  return video_detector_.get();
}

}  // namespace zell
