#ifndef ZELL_COMMON_RESOURCES_TRANSFERABLE_RESOURCE_H_
#define ZELL_COMMON_RESOURCES_TRANSFERABLE_RESOURCE_H_

#include <stdint.h>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "gfx/color_space.h"
#include "gfx/geometry/size.h"
#include "gfx/hdr_metadata.h"
#include "gpu/mailbox_holder.h"
#include "gpu/vulkan_ycbcr_info.h"
#include "zell_common/resources/resource_id.h"
#include "zell_common/resources/returned_resource.h"
#include "zell_common/resources/shared_image_format.h"

namespace zell {

// A resource that a client lends with a compositor frame: a shared image (a
// GPU texture, or a software bitmap when |is_software|) named by its
// mailbox, with the client's id for it and what the parent needs to draw it.
struct TransferableResource {
  // How the parent learns that the client's writes to the resource are done.
  enum class SynchronizationType : uint8_t {
    // Wait on the mailbox holder's sync token.
    kSyncToken = 0,
    // The parent waits for its own GPU commands reading the resource to
    // complete before it returns it.
    kGpuCommandsCompleted = 1,
    // The parent returns a release fence with the resource.
    kReleaseFence = 2,
    kMaxValue = kReleaseFence,
  };

  // GL_LINEAR, the default sampling filter.
  static constexpr uint32_t kDefaultFilter = 0x2601;

  TransferableResource();
  TransferableResource(const TransferableResource& other);
  TransferableResource(TransferableResource&& other) noexcept;
  TransferableResource& operator=(const TransferableResource& other);
  TransferableResource& operator=(TransferableResource&& other) noexcept;
  ~TransferableResource();

  // A GPU resource of |mailbox| (texture |texture_target|, readable after
  // |sync_token|) and a software resource of a shared bitmap |mailbox|.
  static TransferableResource MakeGpu(const gpu::Mailbox& mailbox,
                                      uint32_t texture_target,
                                      const gpu::SyncToken& sync_token,
                                      const gfx::Size& size,
                                      SharedImageFormat format,
                                      bool is_overlay_candidate);
  static TransferableResource MakeSoftware(const gpu::Mailbox& mailbox,
                                           const gfx::Size& size,
                                           SharedImageFormat format);

  // The return of one lending of this resource: its id and sync token,
  // count 1, not lost.
  ReturnedResource ToReturnedResource() const;
  // ToReturnedResource of each resource, in order.
  static std::vector<ReturnedResource> ReturnResources(
      const std::vector<TransferableResource>& resources);

  // A resource that names no image (its mailbox is zero).
  bool is_empty() const { return mailbox_holder.mailbox.IsZero(); }

  const gpu::Mailbox& mailbox() const { return mailbox_holder.mailbox; }
  const gpu::SyncToken& sync_token() const { return mailbox_holder.sync_token; }
  void set_sync_token(const gpu::SyncToken& token) {
    mailbox_holder.sync_token = token;
  }
  uint32_t texture_target() const { return mailbox_holder.texture_target; }

  // "TransferableResource(<id>, <format>, <w>x<h>, <mailbox holder>[,
  // software][, overlay candidate])".
  std::string ToString() const;

  friend bool operator==(const TransferableResource&,
                         const TransferableResource&) = default;

  // The client's id; the parent answers with it.
  ResourceId id;
  SharedImageFormat format = SharedImageFormat::SinglePlane(RGBA_8888);
  // The GL texture filter to sample with.
  uint32_t filter = kDefaultFilter;
  gfx::Size size;
  gpu::MailboxHolder mailbox_holder;
  SynchronizationType synchronization_type = SynchronizationType::kSyncToken;
  bool is_software = false;
  bool is_overlay_candidate = false;
  bool wants_promotion_hint = false;
  // The colour space of the content, and the one a sampler produces when it
  // differs (a YUV texture sampled as RGB).
  gfx::ColorSpace color_space;
  std::optional<gfx::ColorSpace> color_space_when_sampled;
  std::optional<gfx::HDRMetadata> hdr_metadata;
  std::optional<gpu::VulkanYCbCrInfo> ycbcr_info;
};

std::ostream& operator<<(std::ostream& out, const TransferableResource& resource);

}  // namespace zell

#endif  // ZELL_COMMON_RESOURCES_TRANSFERABLE_RESOURCE_H_
