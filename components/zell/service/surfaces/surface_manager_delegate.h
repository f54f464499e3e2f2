#ifndef COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_MANAGER_DELEGATE_H_
#define COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_MANAGER_DELEGATE_H_

#include <string_view>

#include "zell_common/surfaces/frame_sink_id.h"

namespace zell {

// The owner of a surface manager (the frame sink manager).
class SurfaceManagerDelegate {
 public:
  virtual ~SurfaceManagerDelegate() = default;
  virtual std::string_view GetFrameSinkDebugLabel(const FrameSinkId& frame_sink_id) const = 0;
  virtual void AggregatedFrameSinksChanged() = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_MANAGER_DELEGATE_H_
