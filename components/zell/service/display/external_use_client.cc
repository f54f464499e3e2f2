#include "components/zell/service/display/external_use_client.h"

#include <utility>

namespace zell {

ExternalUseClient::ImageContext::ImageContext(const gpu::MailboxHolder& mailbox_holder,
                                              const gfx::Size& size,
                                              SharedImageFormat format,
                                              const std::optional<gpu::VulkanYCbCrInfo>& ycbcr_info,
                                              kv_sp<KvColorSpace> color_space)
    : mailbox_holder_(mailbox_holder),
      size_(size),
      format_(format),
      color_space_(std::move(color_space)),
      ycbcr_info_(ycbcr_info) {}

ExternalUseClient::ImageContext::~ImageContext() = default;

void ExternalUseClient::ImageContext::OnContextLost() {}

void ExternalUseClient::ImageContext::SetImage(kv_sp<KvImage> image,
                                               std::vector<ZkxBackendFormat> backend_formats) {
  image_ = std::move(image);
  backend_formats_ = std::move(backend_formats);
}

}  // namespace zell
