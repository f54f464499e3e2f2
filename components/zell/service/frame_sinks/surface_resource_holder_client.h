/*
 * Receives the resources SurfaceResourceHolder is done with, as one batch for each UnrefResources
 * call; the batch is empty when no resource reached its last use.
 */
#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_SURFACE_RESOURCE_HOLDER_CLIENT_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_SURFACE_RESOURCE_HOLDER_CLIENT_H_

#include <vector>

#include "zell_common/resources/returned_resource.h"

namespace zell {

class SurfaceResourceHolderClient {
 public:
  virtual ~SurfaceResourceHolderClient() = default;
  virtual void ReturnResources(std::vector<ReturnedResource> resources) = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_SURFACE_RESOURCE_HOLDER_CLIENT_H_
