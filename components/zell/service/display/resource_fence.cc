/*
 * Gathers the ids of resources that wait for a fence and hands the whole set to the provider, held
 * only weakly, once the fence passes.
 */
#include "components/zell/service/display/resource_fence.h"

#include <utility>

#include "components/zell/service/display/display_resource_provider.h"

namespace zell {

ResourceFence::ResourceFence(DisplayResourceProvider* resource_provider)
    : resource_provider_(resource_provider->GetWeakPtr()) {}

ResourceFence::~ResourceFence() = default;

void ResourceFence::TrackDeferredResource(ResourceId id) {
  deferred_resources_.insert(id);
}

void ResourceFence::FencePassed() {
  if (!resource_provider_)
    return;
  base::flat_set<ResourceId> resources = std::move(deferred_resources_);
  // A moved-from set has no promised contents, so it is emptied explicitly.
  deferred_resources_.clear();
  resource_provider_->OnResourceFencePassed(this, std::move(resources));
}

}  // namespace zell
