#include "components/zell/service/display_embedder/image_context_impl.h"

#include <utility>

#include "base/check.h"
#include "base/logging.h"
#include "gpu/shared_context_state.h"
#include "gpu/shared_image_usage.h"
#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_color_type.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace zell {

namespace {

// External textures cannot be made, so they get no fallback.
constexpr uint32_t kGLTextureExternalOES = 0x8D65;

}  // namespace

ImageContextImpl::ImageContextImpl(const gpu::MailboxHolder& mailbox_holder,
                                   const gfx::Size& size,
                                   SharedImageFormat format,
                                   bool concurrent_reads_possible,
                                   const std::optional<gpu::VulkanYCbCrInfo>& ycbcr_info,
                                   kv_sp<KvColorSpace> color_space,
                                   bool keep_read_access,
                                   bool raw_draw_allowed,
                                   bool for_client_resource)
    : ImageContext(mailbox_holder, size, format, ycbcr_info, std::move(color_space)),
      concurrent_reads_possible_(concurrent_reads_possible),
      keep_read_access_(keep_read_access),
      raw_draw_allowed_(raw_draw_allowed),
      for_client_resource_(for_client_resource) {}

ImageContextImpl::~ImageContextImpl() {
  DropFallbackTextures();
  promise_textures_.clear();
  owned_promise_textures_.clear();
  read_access_.reset();
  read_representation_.reset();
}

// static
kv_sp<KvPromiseImageTexture> ImageContextImpl::Fulfil(void* plane_ref) {
  auto* ref = static_cast<PromisePlaneRef*>(plane_ref);
  const std::vector<KvPromiseImageTexture*>& textures = ref->context->promise_textures_;
  // Nothing is open and no fallback could be made: the image draws nothing.
  if (textures.empty())
    return nullptr;
  CHECK(ref->plane_index >= 0 && static_cast<size_t>(ref->plane_index) < textures.size());
  return kv_ref_sp(textures[static_cast<size_t>(ref->plane_index)]);
}

// static
void ImageContextImpl::Release(void* plane_ref) {
  delete static_cast<PromisePlaneRef*>(plane_ref);
}

void ImageContextImpl::BeginAccess(gpu::SharedContextState* context_state,
                                   gpu::SharedImageRepresentationFactory* representation_factory,
                                   gpu::MailboxManager* mailbox_manager,
                                   std::vector<ZkxBackendSemaphore>* begin_semaphores,
                                   std::vector<ZkxBackendSemaphore>* end_semaphores) {
  if (!mailbox_holder().mailbox.IsSharedImage()) {
    // Legacy mailboxes name textures of a mailbox manager, which holds none
    // here: they draw from fallback textures.
    if (promise_textures_.empty())
      MakeFallbackTextures(context_state);
    return;
  }
  if (representation_factory &&
      OpenSharedImageRead(representation_factory, begin_semaphores, end_semaphores)) {
    return;
  }
  if (promise_textures_.empty())
    MakeFallbackTextures(context_state);
}

bool ImageContextImpl::MayRead(const gpu::KelvarImageRepresentation& representation) const {
  const gpu::SharedImageInfo& info = representation.info();
  if (!(info.usage & gpu::kSharedImageUsageDisplayRead) || info.size != size())
    return false;
  // A client may only have the display draw images it made itself; a
  // mailbox of another client, or of the GPU process (render pass
  // backings, readback results), is not opened for it. Render pass
  // contexts open only the GPU process's own images.
  if (for_client_resource_)
    return client_id().has_value() && representation.client_id() == client_id();
  return !representation.client_id().has_value();
}

bool ImageContextImpl::OpenSharedImageRead(
    gpu::SharedImageRepresentationFactory* representation_factory,
    std::vector<ZkxBackendSemaphore>* begin_semaphores,
    std::vector<ZkxBackendSemaphore>* end_semaphores) {
  // Fallback textures already stand in, or the read is still open.
  if (read_access_ || !promise_textures_.empty())
    return true;
  if (!read_representation_) {
    read_representation_ = representation_factory->ProduceKelvar(mailbox_holder().mailbox);
    if (!read_representation_)
      return false;
    if (!MayRead(*read_representation_)) {
      LOG(ERROR) << "Shared image " << mailbox_holder().mailbox.ToDebugString()
                 << " may not be read by the display.";
      read_representation_.reset();
      return false;
    }
  }
  // The stand-in's reads wait on nothing and signal nothing: the semaphore
  // lists stay as they are.
  read_access_ = read_representation_->BeginScopedReadAccess();
  if (!read_access_) {
    read_representation_.reset();
    return false;
  }
  kv_sp<KvPromiseImageTexture> texture = KvPromiseImageTexture::Make(read_access_->bitmap());
  if (!texture) {
    read_access_.reset();
    read_representation_.reset();
    return false;
  }
  std::vector<kv_sp<KvPromiseImageTexture>> textures;
  textures.push_back(std::move(texture));
  AdoptPromiseTextures(std::move(textures));
  return true;
}

void ImageContextImpl::MakeFallbackTextures(gpu::SharedContextState* context_state) {
  ZkxDirectContext* zkx_context = context_state ? context_state->zkx_context() : nullptr;
  if (!zkx_context || backend_formats().empty() ||
      backend_formats()[0].textureType() == kGLTextureExternalOES) {
    return;
  }
  fallback_context_state_ = context_state;
  const bool multi_plane = format().is_multi_plane();
  const bool alpha_plane_last =
      multi_plane && format().plane_config() == SharedImageFormat::PlaneConfig::kY_UV_A;
  for (size_t plane = 0; plane < backend_formats().size(); ++plane) {
    const bool grey = plane > 0 && !(alpha_plane_last && plane == 2);
    const float value = grey ? 0.5f : 1.f;
    // Single-channel planes keep their value in alpha.
    const bool alpha_only =
        KvColorTypeChannelFlags(backend_formats()[plane].colorType()) == kAlpha_KvColorChannelFlag;
    const KvColor4f color{value, value, value, alpha_only ? value : 1.f};
    // Each texture is the size of the plane it stands for.
    const gfx::Size plane_size =
        multi_plane ? format().GetPlaneSize(static_cast<int>(plane), size()) : size();
    ZkxBackendTexture texture = zkx_context->createBackendTexture(
        plane_size.width(), plane_size.height(), backend_formats()[plane], color, ZkxMipmapped::kNo,
        ZkxRenderable::kYes);
    if (!texture.isValid()) {
      DropFallbackTextures();
      return;
    }
    fallback_textures_.push_back(texture);
  }
  std::vector<kv_sp<KvPromiseImageTexture>> textures;
  for (const ZkxBackendTexture& texture : fallback_textures_) {
    kv_sp<KvPromiseImageTexture> promise = KvPromiseImageTexture::Make(texture);
    if (!promise) {
      DropFallbackTextures();
      return;
    }
    textures.push_back(std::move(promise));
  }
  AdoptPromiseTextures(std::move(textures));
}

void ImageContextImpl::DropFallbackTextures() {
  if (fallback_context_state_ && fallback_context_state_->zkx_context()) {
    for (const ZkxBackendTexture& texture : fallback_textures_)
      fallback_context_state_->zkx_context()->deleteBackendTexture(texture);
  }
  fallback_context_state_ = nullptr;
  fallback_textures_.clear();
}

void ImageContextImpl::AdoptPromiseTextures(std::vector<kv_sp<KvPromiseImageTexture>> textures) {
  owned_promise_textures_ = std::move(textures);
  promise_textures_.clear();
  for (const kv_sp<KvPromiseImageTexture>& texture : owned_promise_textures_)
    promise_textures_.push_back(texture.get());
}

void ImageContextImpl::EndAccess() {
  if (raster_source() || !read_access_)
    return;
  // The stand-in's images are not written while read, so a read kept open
  // would hold off the client's next write: it always ends here.
  read_access_.reset();
  promise_textures_.clear();
  owned_promise_textures_.clear();
}

void ImageContextImpl::OnContextLost() {
  if (read_representation_) {
    read_access_.reset();
    read_representation_.reset();
  }
  if (fallback_context_state_) {
    // The textures go with the lost context; nothing is deleted in it.
    fallback_context_state_ = nullptr;
    fallback_textures_.clear();
  }
}

}  // namespace zell
