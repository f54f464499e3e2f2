/*
 * Builds, moves and prints the record that hands a lent resource back to its client. The fence
 * makes the record move-only, so it passes from the constructor's argument into the member and on
 * with each move of the record.
 */
#include "zell_common/resources/returned_resource.h"

#include <ostream>
#include <utility>

#include "base/strings/stringprintf.h"

namespace zell {

ReturnedResource::ReturnedResource() = default;

// The fence is taken by value and moved into the member, so a caller gives up its handle by moving
// it in.
ReturnedResource::ReturnedResource(ResourceId id,
                                   const gpu::SyncToken& sync_token,
                                   gfx::GpuFenceHandle release_fence,
                                   int32_t count,
                                   bool lost)
    : id(id),
      sync_token(sync_token),
      release_fence(std::move(release_fence)),
      count(count),
      lost(lost) {}

ReturnedResource::ReturnedResource(ReturnedResource&& other) noexcept = default;
ReturnedResource& ReturnedResource::operator=(ReturnedResource&& other) noexcept =
    default;
ReturnedResource::~ReturnedResource() = default;

// Tells only whether a fence is present, not which one; ", lost" appears only for lost content.
std::string ReturnedResource::ToString() const {
  return base::StringPrintf("ReturnedResource(%u, %s, fence: %s, count: %d%s)",
                            id.GetUnsafeValue(),
                            sync_token.ToDebugString().c_str(),
                            release_fence.is_null() ? "no" : "yes", count,
                            lost ? ", lost" : "");
}

std::ostream& operator<<(std::ostream& out, const ReturnedResource& resource) {
  return out << resource.ToString();
}

}  // namespace zell
