#include "components/zell/service/display/display_resource_provider_null.h"

#include <utility>

namespace zell {

DisplayResourceProviderNull::DisplayResourceProviderNull()
    : DisplayResourceProvider(kGpuResources) {}

DisplayResourceProviderNull::~DisplayResourceProviderNull() {
  Destroy();
}

std::vector<ReturnedResource>
DisplayResourceProviderNull::DeleteAndReturnUnusedResourcesToChildImpl(
    Child& child_info,
    DeleteStyle style,
    const std::vector<ResourceId>& unused) {
  std::vector<ReturnedResource> to_return;
  to_return.reserve(unused.size());
  for (ResourceId local_id : unused) {
    auto it = resources_.find(local_id);
    CHECK(it != resources_.end());
    ChildResource& resource = it->second;
    const ResourceId child_id = resource.transferable.id;
    to_return.emplace_back(child_id, resource.sync_token(), std::move(resource.release_fence),
                           resource.imported_count, /*lost=*/false);
    child_info.child_to_parent_map.erase(child_id);
    resource.imported_count = 0;
    resources_.erase(it);
  }
  return to_return;
}

}  // namespace zell
