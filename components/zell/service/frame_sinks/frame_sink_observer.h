/*
 * Declares the callbacks through which code in the service can follow a sink's id, its compositor
 * frame sink, its hierarchy edges, its begin frames and the start of capture. An implementer
 * overrides just the events it needs and should mark them override, since a mismatched signature
 * would leave the empty base version in place.
 */
#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_FRAME_SINK_OBSERVER_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_FRAME_SINK_OBSERVER_H_

#include "zell_common/frame_sinks/begin_frame_args.h"
#include "zell_common/surfaces/frame_sink_id.h"

namespace zell {

// Frame sink events of the frame sink manager, for code inside the
// service. Every operation does nothing by default.
class FrameSinkObserver {
 public:
  virtual ~FrameSinkObserver() = default;
  virtual void OnFrameSinkIdRegistered(const FrameSinkId& frame_sink_id) {}
  virtual void OnFrameSinkIdInvalidated(const FrameSinkId& frame_sink_id) {}
  virtual void OnCompositorFrameSinkCreated(const FrameSinkId& frame_sink_id, bool is_root) {}
  virtual void OnDestroyedCompositorFrameSink(const FrameSinkId& frame_sink_id) {}
  // The parent comes first, as in the manager's own hierarchy calls.
  virtual void OnFrameSinkHierarchyRegistered(const FrameSinkId& parent, const FrameSinkId& child) {}
  virtual void OnFrameSinkHierarchyUnregistered(const FrameSinkId& parent,
                                                const FrameSinkId& child) {}
  // The arguments arrive by reference, so an observer that needs them later should copy them.
  virtual void OnFrameSinkDidBeginFrame(const FrameSinkId& frame_sink_id,
                                        const BeginFrameArgs& args) {}
  virtual void OnFrameSinkDidFinishFrame(const FrameSinkId& frame_sink_id,
                                         const BeginFrameArgs& args) {}
  virtual void OnFrameSinkCaptureStarted(const FrameSinkId& frame_sink_id) {}
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_FRAME_SINK_OBSERVER_H_
