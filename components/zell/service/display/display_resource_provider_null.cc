/*
 * Provides the return step for a display that draws nothing: each unused id is looked up, turned
 * into a return record and erased, whatever the delete style.
 */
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
    // TakeReturnedResource erases the entry, so an id listed twice would stop here.
    CHECK(it != resources_.end());
    to_return.push_back(TakeReturnedResource(child_info, it, /*lost=*/false));
  }
  return to_return;
}

}  // namespace zell
