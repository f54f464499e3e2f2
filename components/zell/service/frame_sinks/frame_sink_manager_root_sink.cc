// The root compositor frame sinks of the frame sink manager: creation,
// destruction and the two operations the manager asks of a root sink.
// Root sinks (with their displays) are not built here yet: a request is
// refused, which closes the endpoints its params carry.

#include <utility>

#include "base/logging.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"

namespace zell {

void FrameSinkManagerImpl::RootSinkDeleter::operator()(
    RootCompositorFrameSinkImpl* root_sink) const {
  // No root sink is ever stored, so there is none to delete.
  CHECK(!root_sink);
}

void FrameSinkManagerImpl::CreateRootCompositorFrameSink(
    wirra::StructPtr<wirram::RootCompositorFrameSinkParams> params) {
  LOG(ERROR) << "Root compositor frame sink refused: no display can be created for "
             << (params ? params->frame_sink_id.ToString() : std::string("(none)"));
  // Dropping the params closes every endpoint they hold.
}

void FrameSinkManagerImpl::RootSinkDidEvictSurface(const FrameSinkId& frame_sink_id,
                                                   const SurfaceId& surface_id) {}

base::ScopedClosureRunner FrameSinkManagerImpl::GetRootSinkCacheBackBufferCb(
    const FrameSinkId& frame_sink_id) {
  return base::ScopedClosureRunner();
}

}  // namespace zell
