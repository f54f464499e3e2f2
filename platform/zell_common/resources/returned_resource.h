#ifndef ZELL_COMMON_RESOURCES_RETURNED_RESOURCE_H_
#define ZELL_COMMON_RESOURCES_RETURNED_RESOURCE_H_

#include <stdint.h>

#include <iosfwd>
#include <string>
#include <vector>

#include "gfx/gpu_fence_handle.h"
#include "gpu/sync_token.h"
#include "zell_common/resources/resource_id.h"

namespace zell {

// A resource that the parent gives back to the client that lent it: the
// client's id, the sync token after which the client may reuse it, an
// optional fence for the same purpose, how many lendings it answers and
// whether its content was lost. Move-only: it owns the fence.
struct ReturnedResource {
  ReturnedResource();
  ReturnedResource(ResourceId id,
                   const gpu::SyncToken& sync_token,
                   gfx::GpuFenceHandle release_fence,
                   int32_t count,
                   bool lost);
  ReturnedResource(ReturnedResource&& other) noexcept;
  ReturnedResource& operator=(ReturnedResource&& other) noexcept;
  ReturnedResource(const ReturnedResource&) = delete;
  ReturnedResource& operator=(const ReturnedResource&) = delete;
  ~ReturnedResource();

  // "ReturnedResource(<id>, <sync token>, fence: <yes|no>, count: <n>[, lost])".
  std::string ToString() const;

  ResourceId id;
  gpu::SyncToken sync_token;
  // Null when the client need not wait on a fence.
  gfx::GpuFenceHandle release_fence;
  // The number of lendings this return answers (each frame that listed the
  // resource counts once).
  int32_t count = 0;
  bool lost = false;
};

using ReturnedResourceList = std::vector<ReturnedResource>;

std::ostream& operator<<(std::ostream& out, const ReturnedResource& resource);

}  // namespace zell

#endif  // ZELL_COMMON_RESOURCES_RETURNED_RESOURCE_H_
