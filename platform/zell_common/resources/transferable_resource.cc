/*
 * Builds the descriptions of resources that a client lends, for GPU textures or software bitmaps,
 * and turns them into the records that give them back. Both factories fill a default-constructed
 * object and leave its id for the caller to set. The return path copies that id and the sync
 * token, so the id must be set before a return can name the right resource.
 */
#include "zell_common/resources/transferable_resource.h"

#include <ostream>

#include "base/strings/stringprintf.h"

namespace zell {

TransferableResource::TransferableResource() = default;
TransferableResource::TransferableResource(const TransferableResource& other) =
    default;
TransferableResource::TransferableResource(TransferableResource&& other) noexcept =
    default;
TransferableResource& TransferableResource::operator=(
    const TransferableResource& other) = default;
TransferableResource& TransferableResource::operator=(
    TransferableResource&& other) noexcept = default;
TransferableResource::~TransferableResource() = default;

// static
TransferableResource TransferableResource::MakeGpu(
    const gpu::Mailbox& mailbox,
    uint32_t texture_target,
    const gpu::SyncToken& sync_token,
    const gfx::Size& size,
    SharedImageFormat format,
    bool is_overlay_candidate) {
  TransferableResource resource;
  // The holder takes the sync token before the texture target, the reverse of this function's
  // parameters.
  resource.mailbox_holder = gpu::MailboxHolder(mailbox, sync_token, texture_target);
  resource.size = size;
  resource.format = format;
  resource.is_overlay_candidate = is_overlay_candidate;
  return resource;
}

// static
TransferableResource TransferableResource::MakeSoftware(
    const gpu::Mailbox& mailbox,
    const gfx::Size& size,
    SharedImageFormat format) {
  TransferableResource resource;
  // Only the mailbox is set; the sync token and texture target keep their defaults, as the caller
  // supplies neither.
  resource.mailbox_holder.mailbox = mailbox;
  resource.size = size;
  resource.format = format;
  resource.is_software = true;
  return resource;
}

// Answers exactly one lending, with no fence and the content intact. The token is the one the
// resource arrived with, so the client waits for nothing newer.
ReturnedResource TransferableResource::ToReturnedResource() const {
  return ReturnedResource(id, mailbox_holder.sync_token, gfx::GpuFenceHandle(),
                          /*count=*/1, /*lost=*/false);
}

// static
std::vector<ReturnedResource> TransferableResource::ReturnResources(
    const std::vector<TransferableResource>& resources) {
  // One entry per input, in the same order and without merging: an id listed twice yields two
  // entries of count 1, not one of count 2.
  std::vector<ReturnedResource> result;
  result.reserve(resources.size());
  for (const TransferableResource& resource : resources)
    result.push_back(resource.ToReturnedResource());
  return result;
}

// The flags are appended only when set, so a resource with neither ends after the mailbox holder's
// text.
std::string TransferableResource::ToString() const {
  return base::StringPrintf("TransferableResource(%u, %s, %dx%d, %s%s%s)",
                            id.GetUnsafeValue(), format.ToString().c_str(),
                            size.width(), size.height(),
                            mailbox_holder.ToDebugString().c_str(),
                            is_software ? ", software" : "",
                            is_overlay_candidate ? ", overlay candidate" : "");
}

std::ostream& operator<<(std::ostream& out, const TransferableResource& resource) {
  return out << resource.ToString();
}

}  // namespace zell
