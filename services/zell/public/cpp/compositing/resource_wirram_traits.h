/*
 * Describes to the bindings how resources handed over for compositing, and those given back, are
 * written to and read from a message. When writing, the static accessors supply the fields from
 * the C++ struct; when reading, Read fills a struct from a data view and returns false to refuse
 * it. The synchronization type goes through the EnumTraits here, while nested types such as the
 * mailbox holder, format and colour spaces rely on the traits headers included above the
 * declarations.
 */
#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_RESOURCE_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_RESOURCE_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <optional>

#include "gfx/color_space.h"
#include "gfx/geometry/size.h"
#include "gfx/gpu_fence_handle.h"
#include "gfx/hdr_metadata.h"
#include "gpu/mailbox_holder.h"
#include "gpu/sync_token.h"
#include "gpu/vulkan_ycbcr_info.h"
#include "gpu/wirram/mailbox_holder_wirram_traits.h"
#include "gpu/wirram/sync_token_wirram_traits.h"
#include "gpu/wirram/vulkan_ycbcr_info_wirram_traits.h"
#include "services/zell/public/cpp/compositing/resource_id_wirram_traits.h"
#include "services/zell/public/cpp/compositing/shared_image_format_wirram_traits.h"
#include "services/zell/public/wirram/compositing/returned_resource.wirram-shared.h"
#include "services/zell/public/wirram/compositing/transferable_resource.wirram-shared.h"
#include "ui/gfx/wirram/color_space_wirram_traits.h"
#include "ui/gfx/wirram/geometry_wirram_traits.h"
#include "ui/gfx/wirram/gpu_fence_handle_wirram_traits.h"
#include "ui/gfx/wirram/hdr_metadata_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "zell_common/resources/returned_resource.h"
#include "zell_common/resources/shared_image_format.h"
#include "zell_common/resources/transferable_resource.h"

namespace wirra {

// The two directions are not symmetric: ToWirram has to return some wire value for whatever it is
// given, while FromWirram can refuse an input by returning false.
template <>
struct EnumTraits<zell::wirram::SynchronizationType,
                  zell::TransferableResource::SynchronizationType> {
  static zell::wirram::SynchronizationType ToWirram(
      zell::TransferableResource::SynchronizationType type);
  static bool FromWirram(zell::wirram::SynchronizationType input,
                         zell::TransferableResource::SynchronizationType* out);
};

// Refused with its size (negative), format, mailbox holder, colour spaces,
// id or synchronization type; `is_backed_by_surface_texture` is written as
// false and not read.
template <>
struct StructTraits<zell::wirram::TransferableResourceDataView, zell::TransferableResource> {
  using R = zell::TransferableResource;
  static const zell::ResourceId& id(const R& r) { return r.id; }
  static const zell::SharedImageFormat& format(const R& r) { return r.format; }
  // Travels as a bare number; Read copies it back without a range check.
  static uint32_t filter(const R& r) { return r.filter; }
  static const gfx::Size& size(const R& r) { return r.size; }
  static const gpu::MailboxHolder& mailbox_holder(const R& r) { return r.mailbox_holder; }
  // Returns the C++ enum, which EnumTraits::ToWirram turns into the wire enum.
  static R::SynchronizationType synchronization_type(const R& r) { return r.synchronization_type; }
  static bool is_software(const R& r) { return r.is_software; }
  static bool is_overlay_candidate(const R& r) { return r.is_overlay_candidate; }
  static bool is_backed_by_surface_texture(const R&) { return false; }
  static bool wants_promotion_hint(const R& r) { return r.wants_promotion_hint; }
  static const gfx::ColorSpace& color_space(const R& r) { return r.color_space; }
  // An empty optional is a valid state of its own, as it is for the HDR metadata and the YCbCr
  // info below.
  static const std::optional<gfx::ColorSpace>& color_space_when_sampled(const R& r) {
    return r.color_space_when_sampled;
  }
  static const std::optional<gfx::HDRMetadata>& hdr_metadata(const R& r) { return r.hdr_metadata; }
  static const std::optional<gpu::VulkanYCbCrInfo>& ycbcr_info(const R& r) { return r.ycbcr_info; }
  // Fills `*out` field by field, so its contents are to be used only after a true return.
  static bool Read(zell::wirram::TransferableResourceDataView data, R* out);
};

// Writing moves the release fence out of the resource. The count is copied
// as it stands (the client's provider bounds it).
template <>
struct StructTraits<zell::wirram::ReturnedResourceDataView, zell::ReturnedResource> {
  static const zell::ResourceId& id(const zell::ReturnedResource& r) { return r.id; }
  static const gpu::SyncToken& sync_token(const zell::ReturnedResource& r) { return r.sync_token; }
  // Takes a non-const reference because the handle is moved out. A const ReturnedResource
  // therefore cannot be written, and a resource that has been written no longer holds its fence.
  static gfx::GpuFenceHandle& release_fence(zell::ReturnedResource& r) { return r.release_fence; }
  static int32_t count(const zell::ReturnedResource& r) { return r.count; }
  static bool lost(const zell::ReturnedResource& r) { return r.lost; }
  // Assigns `*out` only after all the fields have been read.
  static bool Read(zell::wirram::ReturnedResourceDataView data, zell::ReturnedResource* out);
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_RESOURCE_WIRRAM_TRAITS_H_
