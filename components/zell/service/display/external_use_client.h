#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EXTERNAL_USE_CLIENT_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EXTERNAL_USE_CLIENT_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "components/zell/service/service_export.h"
#include "gfx/geometry/size.h"
#include "gpu/mailbox_holder.h"
#include "gpu/sync_token.h"
#include "gpu/vulkan_ycbcr_info.h"
#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_color_space.h"
#include "kelvar/core/kv_color_type.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/gpu/zkx_backend_surface.h"
#include "zell_common/resources/shared_image_format.h"

namespace lamc {
class PaintOpBuffer;
}  // namespace lamc

namespace zell {

// What the GPU renderer's resource provider needs of the GPU output surface:
// image contexts that turn a resource into a 2D-library promise image, and
// their release on the GPU thread.
class ZELL_SERVICE_EXPORT ExternalUseClient {
 public:
  // The display-side record of one resource or render pass backing used by
  // the GPU thread. The GPU-side implementation derives from it.
  class ZELL_SERVICE_EXPORT ImageContext {
   public:
    ImageContext(const gpu::MailboxHolder& mailbox_holder,
                 const gfx::Size& size,
                 SharedImageFormat format,
                 const std::optional<gpu::VulkanYCbCrInfo>& ycbcr_info,
                 kv_sp<KvColorSpace> color_space);
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;
    virtual ~ImageContext();

    virtual void OnContextLost();

    // Replaces the image (dropping the old reference) and copies `formats`.
    void SetImage(kv_sp<KvImage> image, std::vector<ZkxBackendFormat> backend_formats);

    const gpu::MailboxHolder& mailbox_holder() const { return mailbox_holder_; }
    // Once waited for, the token is not waited for again.
    void clear_sync_token() { mailbox_holder_.sync_token = gpu::SyncToken(); }
    const gfx::Size& size() const { return size_; }
    SharedImageFormat format() const { return format_; }
    // A new reference to the colour space (may be null).
    kv_sp<KvColorSpace> color_space() const { return color_space_; }
    KvAlphaType alpha_type() const { return alpha_type_; }
    void set_alpha_type(KvAlphaType alpha_type) { alpha_type_ = alpha_type; }
    ZkxSurfaceOrigin origin() const { return origin_; }
    void set_origin(ZkxSurfaceOrigin origin) { origin_ = origin; }
    const std::optional<gpu::VulkanYCbCrInfo>& ycbcr_info() const { return ycbcr_info_; }
    const kv_sp<KvImage>& image() const { return image_; }
    const std::vector<ZkxBackendFormat>& backend_formats() const { return backend_formats_; }
    // The paint operations of a raw-draw resource, drawn in place of an
    // image; not owned (the GPU side keeps them while the context lives).
    const lamc::PaintOpBuffer* raster_source() const { return raster_source_; }
    void set_raster_source(const lamc::PaintOpBuffer* raster_source) {
      raster_source_ = raster_source;
    }
    const std::optional<KvColor4f>& raster_clear_color() const { return raster_clear_color_; }
    void set_raster_clear_color(const std::optional<KvColor4f>& color) {
      raster_clear_color_ = color;
    }
    // The frame sink client that lent the resource, when known: the GPU side
    // opens only shared images that client made.
    const std::optional<uint32_t>& client_id() const { return client_id_; }
    void set_client_id(std::optional<uint32_t> client_id) { client_id_ = client_id; }

   private:
    gpu::MailboxHolder mailbox_holder_;
    const gfx::Size size_;
    const SharedImageFormat format_;
    kv_sp<KvColorSpace> color_space_;
    KvAlphaType alpha_type_ = kPremul_KvAlphaType;
    ZkxSurfaceOrigin origin_ = kTopLeft_ZkxSurfaceOrigin;
    const std::optional<gpu::VulkanYCbCrInfo> ycbcr_info_;
    kv_sp<KvImage> image_;
    std::vector<ZkxBackendFormat> backend_formats_;
    const lamc::PaintOpBuffer* raster_source_ = nullptr;
    std::optional<KvColor4f> raster_clear_color_;
    std::optional<uint32_t> client_id_;
  };

  // A new image context over the resource; does not fail.
  // `maybe_concurrent_reads` and `raw_draw_is_possible` pass through to the
  // GPU side.
  virtual std::unique_ptr<ImageContext> CreateImageContext(
      const gpu::MailboxHolder& holder,
      const gfx::Size& size,
      SharedImageFormat format,
      bool maybe_concurrent_reads,
      const std::optional<gpu::VulkanYCbCrInfo>& ycbcr_info,
      kv_sp<KvColorSpace> color_space,
      bool raw_draw_is_possible) = 0;

  // Hands `image_contexts` to the GPU thread; the returned token is released
  // once they are gone (empty for an empty list).
  virtual gpu::SyncToken ReleaseImageContexts(
      std::vector<std::unique_ptr<ImageContext>> image_contexts) = 0;

 protected:
  virtual ~ExternalUseClient() = default;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EXTERNAL_USE_CLIENT_H_
