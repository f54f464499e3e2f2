/*
 * Rebuilds transferable and returned resources from their wire form and maps the synchronization
 * type in both directions. Each Read returns false as soon as one field cannot be read. The
 * transferable resource is filled in place, the returned one through a local copy, so they differ
 * in what the caller's object holds after a failure.
 */
#include "services/zell/public/cpp/compositing/resource_wirram_traits.h"

#include "services/zell/public/wirram/compositing/returned_resource.wirram.h"
#include "services/zell/public/wirram/compositing/transferable_resource.wirram.h"

namespace wirra {

using WireSync = zell::wirram::SynchronizationType;
using Sync = zell::TransferableResource::SynchronizationType;

// static
WireSync EnumTraits<WireSync, Sync>::ToWirram(Sync type) {
  switch (type) {
    case Sync::kGpuCommandsCompleted:
      return WireSync::kGpuCommandsCompleted;
    case Sync::kReleaseFence:
      return WireSync::kReleaseFence;
    // Covers kSyncToken and every value without a case above, since this direction cannot report
    // failure. A new enumerator needs its own case here, or it arrives as kSyncToken.
    default:
      return WireSync::kSyncToken;
  }
}

// static
bool EnumTraits<WireSync, Sync>::FromWirram(WireSync input, Sync* out) {
  switch (input) {
    case WireSync::kSyncToken:
      *out = Sync::kSyncToken;
      return true;
    case WireSync::kGpuCommandsCompleted:
      *out = Sync::kGpuCommandsCompleted;
      return true;
    case WireSync::kReleaseFence:
      *out = Sync::kReleaseFence;
      return true;
  }
  // Reached when the input matches no case; `*out` is then left as it was.
  return false;
}

// static
bool StructTraits<zell::wirram::TransferableResourceDataView, zell::TransferableResource>::Read(
    zell::wirram::TransferableResourceDataView data,
    zell::TransferableResource* out) {
  // These reads write straight into `*out` and stop at the first failure, so after false the
  // earlier fields are already overwritten.
  if (!data.ReadSize(&out->size) || !data.ReadFormat(&out->format) ||
      !data.ReadMailboxHolder(&out->mailbox_holder) || !data.ReadColorSpace(&out->color_space) ||
      !data.ReadColorSpaceWhenSampled(&out->color_space_when_sampled) ||
      !data.ReadHdrMetadata(&out->hdr_metadata) || !data.ReadYcbcrInfo(&out->ycbcr_info) ||
      !data.ReadId(&out->id) || !data.ReadSynchronizationType(&out->synchronization_type)) {
    return false;
  }
  out->filter = data.filter();
  out->is_software = data.is_software();
  out->is_overlay_candidate = data.is_overlay_candidate();
  out->wants_promotion_hint = data.wants_promotion_hint();
  return true;
}

// static
bool StructTraits<zell::wirram::ReturnedResourceDataView, zell::ReturnedResource>::Read(
    zell::wirram::ReturnedResourceDataView data,
    zell::ReturnedResource* out) {
  // Filled locally and moved out at the end, so a failed read leaves `*out` untouched.
  zell::ReturnedResource resource;
  if (!data.ReadId(&resource.id) || !data.ReadSyncToken(&resource.sync_token) ||
      !data.ReadReleaseFence(&resource.release_fence)) {
    return false;
  }
  resource.count = data.count();
  resource.lost = data.lost();
  *out = std::move(resource);
  return true;
}

}  // namespace wirra
