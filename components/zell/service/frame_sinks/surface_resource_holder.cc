/*
 * Counts the uses of client resources and hands each one back when its last use ends.
 * ReceiveFromChild opens or extends a record, RefResources adds uses, and UnrefResources takes
 * them off and reports to the client. All three work on one map keyed by resource id. The client
 * pointer is not owned and must stay valid for as long as UnrefResources is called.
 */
#include "components/zell/service/frame_sinks/surface_resource_holder.h"

#include <utility>

namespace zell {

SurfaceResourceHolder::SurfaceResourceHolder(SurfaceResourceHolderClient* client)
    : client_(client) {
  resource_id_info_map_.max_load_factor(1.0f);
}

SurfaceResourceHolder::~SurfaceResourceHolder() = default;

// Drops the records without returning anything to the client; later unrefs of those ids find no
// record and are skipped.
void SurfaceResourceHolder::Reset() {
  resource_id_info_map_.clear();
}

void SurfaceResourceHolder::ReceiveFromChild(const std::vector<TransferableResource>& resources) {
  for (const TransferableResource& resource : resources) {
    // The first receipt creates the record with both counts at zero. Each receipt is itself a use,
    // which the service must end with an unref.
    ResourceRefs& refs = resource_id_info_map_[resource.id];
    ++refs.refs_holding_resource_alive;
    ++refs.refs_received_from_child;
  }
}

void SurfaceResourceHolder::RefResources(const std::vector<TransferableResource>& resources) {
  for (const TransferableResource& resource : resources) {
    if (IsReservedResourceId(resource.id))
      continue;
    auto it = resource_id_info_map_.find(resource.id);
    if (it == resource_id_info_map_.end())
      continue;
    ++it->second.refs_holding_resource_alive;
  }
}

void SurfaceResourceHolder::UnrefResources(std::vector<ReturnedResource> resources) {
  std::vector<ReturnedResource> to_return;
  for (ReturnedResource& resource : resources) {
    if (IsReservedResourceId(resource.id))
      continue;
    auto it = resource_id_info_map_.find(resource.id);
    if (it == resource_id_info_map_.end())
      continue;
    ResourceRefs& refs = it->second;
    refs.refs_holding_resource_alive -= resource.count;
    // An unref without a token must not wipe out one that came earlier. The latest token in call
    // order wins; release counts are not compared.
    if (resource.sync_token.HasData())
      refs.sync_token = resource.sync_token;
    if (refs.refs_holding_resource_alive == 0) {
      resource.sync_token = refs.sync_token;
      // The client gets back the number of times it sent the resource, not the count of this last
      // unref.
      resource.count = refs.refs_received_from_child;
      to_return.push_back(std::move(resource));
      resource_id_info_map_.erase(it);
    }
  }
  client_->ReturnResources(std::move(to_return));
}

}  // namespace zell
