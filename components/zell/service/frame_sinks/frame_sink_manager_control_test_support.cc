/*
 * Lets tests run the video detector on a clock and task runner of their own and reach a root sink
 * by its id.
 */
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"

#include "components/zell/service/frame_sinks/root_compositor_frame_sink_impl.h"
#include "components/zell/service/frame_sinks/video_detector.h"

namespace zell {

VideoDetector* FrameSinkManagerImpl::CreateVideoDetectorForTesting(
    const base::TickClock* tick_clock,
    scoped_refptr<base::SequencedTaskRunner> task_runner) {
  // The old detector is destroyed before its successor is built, so a pointer returned by an
  // earlier call is no longer valid.
  video_detector_.reset();
  video_detector_ = std::make_unique<VideoDetector>(GetRegisteredFrameSinkIds(), &surface_manager_,
                                                    tick_clock, std::move(task_runner));
  return video_detector_.get();
}

RootCompositorFrameSinkImpl* FrameSinkManagerImpl::GetRootSinkForTesting(
    const FrameSinkId& frame_sink_id) const {
  auto it = root_sink_map_.find(frame_sink_id);
  return it == root_sink_map_.end() ? nullptr : it->second.get();
}

}  // namespace zell
