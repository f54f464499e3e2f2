#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_SURFACE_RESOURCE_HOLDER_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_SURFACE_RESOURCE_HOLDER_H_

#include <stdint.h>

#include <unordered_map>
#include <vector>

#include "components/zell/service/frame_sinks/surface_resource_holder_client.h"
#include "components/zell/service/service_export.h"
#include "gpu/sync_token.h"
#include "zell_common/resources/resource_id.h"
#include "zell_common/resources/transferable_resource.h"

namespace zell {

// The first resource id of the range the service hands out itself (the
// copied textures of view transitions): 2^32 - 3001 up to 2^32 - 1.
inline constexpr uint32_t kFirstReservedResourceId = 4294964295u;

inline bool IsReservedResourceId(ResourceId id) {
  return id.GetUnsafeValue() >= kFirstReservedResourceId;
}

// Reference counts of the resources one client has lent the service. When
// the last use of a resource ends it goes back to the client once, with the
// number of times the client sent it and the newest sync token.
//
// Reserved ids are the service's own: RefResources and UnrefResources skip
// them. The frame sink support refuses frames whose resources use them, so
// a client never lends one.
class ZELL_SERVICE_EXPORT SurfaceResourceHolder {
 public:
  explicit SurfaceResourceHolder(SurfaceResourceHolderClient* client);
  SurfaceResourceHolder(const SurfaceResourceHolder&) = delete;
  SurfaceResourceHolder& operator=(const SurfaceResourceHolder&) = delete;
  ~SurfaceResourceHolder();

  void Reset();
  void ReceiveFromChild(const std::vector<TransferableResource>& resources);
  // Ids without a record are ignored.
  void RefResources(const std::vector<TransferableResource>& resources);
  void UnrefResources(std::vector<ReturnedResource> resources);

  size_t record_count_for_testing() const { return resource_id_info_map_.size(); }

 private:
  struct ResourceRefs {
    int32_t refs_received_from_child = 0;
    int32_t refs_holding_resource_alive = 0;
    gpu::SyncToken sync_token;
  };

  SurfaceResourceHolderClient* const client_;
  std::unordered_map<ResourceId, ResourceRefs, ResourceIdHasher> resource_id_info_map_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_SURFACE_RESOURCE_HOLDER_H_
