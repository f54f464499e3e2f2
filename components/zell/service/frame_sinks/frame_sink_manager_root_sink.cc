// The root compositor frame sinks of the frame sink manager: creation,
// destruction and the two operations the manager asks of a root sink.

#include <utility>

#include "base/logging.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/frame_sinks/root_compositor_frame_sink_impl.h"

namespace zell {

void FrameSinkManagerImpl::RootSinkDeleter::operator()(
    RootCompositorFrameSinkImpl* root_sink) const {
  delete root_sink;
}

void FrameSinkManagerImpl::CreateRootCompositorFrameSink(
    wirra::StructPtr<wirram::RootCompositorFrameSinkParams> params) {
  if (!params)
    return;
  const FrameSinkId frame_sink_id = params->frame_sink_id;
  // A replacement under the same id destroys the old sink (and its
  // display) first.
  root_sink_map_.erase(frame_sink_id);
  std::unique_ptr<RootCompositorFrameSinkImpl> root_sink = RootCompositorFrameSinkImpl::Create(
      std::move(params), this, output_surface_provider(), restart_id(),
      wait_for_all_surfaces_before_draw(), debug_settings(), hint_session_factory());
  if (!root_sink) {
    LOG(ERROR) << "Root compositor frame sink refused: no output surface for "
               << frame_sink_id.ToString();
    return;
  }
  root_sink_map_[frame_sink_id] =
      std::unique_ptr<RootCompositorFrameSinkImpl, RootSinkDeleter>(root_sink.release());
}

void FrameSinkManagerImpl::RootSinkDidEvictSurface(const FrameSinkId& frame_sink_id,
                                                   const SurfaceId& surface_id) {
  auto it = root_sink_map_.find(frame_sink_id);
  if (it != root_sink_map_.end())
    it->second->DidEvictSurface(surface_id);
}

base::ScopedClosureRunner FrameSinkManagerImpl::GetRootSinkCacheBackBufferCb(
    const FrameSinkId& frame_sink_id) {
  auto it = root_sink_map_.find(frame_sink_id);
  if (it == root_sink_map_.end())
    return base::ScopedClosureRunner();
  return it->second->GetCacheBackBufferCb();
}

}  // namespace zell
