#include "components/zell/service/display_embedder/image_context_impl.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/check.h"
#include "base/logging.h"
#include "gpu/mailbox_manager.h"
#include "gpu/shared_context_state.h"
#include "gpu/shared_image_usage.h"
#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_color_type.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_rect.h"
#include "kelvar/gpu/zkx_direct_context.h"
#include "zell_common/resources/resource_format_utils.h"

namespace zell {

namespace {

// External textures cannot be made, so they get no fallback.
constexpr uint32_t kGLTextureExternalOES = 0x8D65;
constexpr uint32_t kGLTexture2D = 0x0DE1;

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
  DropLegacyTexture();
  raster_access_.reset();
  read_access_.reset();
  raster_representation_.reset();
  read_representation_.reset();
  legacy_passthrough_texture_.reset();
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
  // Raw draw plays the operations back; there is no texture to open.
  if (raster_access_)
    return;
  if (!mailbox_holder().mailbox.IsSharedImage()) {
    if (!promise_textures_.empty())
      return;
    // Legacy mailboxes name textures of the mailbox manager, which the GPU
    // half passes on GL only.
    gpu::gles2::TextureBase* texture =
        mailbox_manager ? mailbox_manager->ConsumeTexture(mailbox_holder().mailbox) : nullptr;
    if (!texture || !OpenLegacyTexture(context_state, texture))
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
  // Each plane the promise image reads must be one of the image's, laid
  // out as the format says: a multi-plane resource reads only an image of
  // its own planes, and a single-plane one no multi-plane image.
  const std::vector<gpu::SharedImagePlaneLayout> layouts =
      gpu::SharedImagePlaneLayouts(info.format, info.size);
  if (format().is_multi_plane()) {
    gfx::BufferFormat expected;
    if (!BufferFormatForSharedImageFormat(format(), &expected) || expected != info.format)
      return false;
  } else if (layouts.size() > 1) {
    return false;
  }
  return MadeByLender(representation.client_id());
}

bool ImageContextImpl::MadeByLender(const std::optional<uint32_t>& maker) const {
  // A client may only have the display draw images it made itself; a
  // mailbox of another client, or of the GPU process (render pass
  // backings, readback results), is not opened for it. Render pass
  // contexts open only the GPU process's own images.
  if (for_client_resource_)
    return client_id().has_value() && maker == client_id();
  return !maker.has_value();
}

bool ImageContextImpl::OpenLegacyTexture(gpu::SharedContextState* context_state,
                                         gpu::gles2::TextureBase* texture) {
  if (!MadeByLender(texture->client_id())) {
    LOG(ERROR) << "Texture of mailbox " << mailbox_holder().mailbox.ToDebugString()
               << " may not be read by the display.";
    return false;
  }
  gfx::Size bound_size;
  // A failed bind or copy still leaves the texture to read.
  if (BindOrCopyLegacyTexture(texture, &bound_size) && bound_size != size()) {
    MakeFallbackTextures(context_state);
    return true;
  }
  ZkxBackendTexture backend_texture = MakeLegacyBackendTexture(*texture);
  if (!backend_texture.isValid())
    return false;
  std::vector<kv_sp<KvPromiseImageTexture>> textures;
  textures.push_back(KvPromiseImageTexture::Make(backend_texture));
  legacy_texture_ = backend_texture;
  if (!textures[0])
    return false;
  AdoptPromiseTextures(std::move(textures));
  if (texture->kind() == gpu::gles2::TextureBase::Kind::kPassthrough)
    legacy_passthrough_texture_ = static_cast<gpu::gles2::TexturePassthrough*>(texture);
  return true;
}

// static
bool ImageContextImpl::BindOrCopyLegacyTexture(gpu::gles2::TextureBase* texture,
                                               gfx::Size* size) {
  if (texture->kind() != gpu::gles2::TextureBase::Kind::kValidated)
    return false;
  auto* validated = static_cast<gpu::gles2::Texture*>(texture);
  gpu::gles2::Texture::ImageState state;
  if (validated->GetLevelImage(kGLTexture2D, &state) &&
      state == gpu::gles2::Texture::ImageState::kUnbound) {
    if (validated->image_copy_required()) {
      validated->SetLevelImageState(kGLTexture2D, gpu::gles2::Texture::ImageState::kCopied);
      if (!validated->CopyLevelImage()) {
        LOG(ERROR) << "Failed to copy a gl image to texture.";
        return false;
      }
    } else {
      validated->SetLevelImageState(kGLTexture2D, gpu::gles2::Texture::ImageState::kBound);
    }
  }
  const gfx::Size level = validated->GetLevelSize(texture->target()).value_or(gfx::Size());
  *size = gfx::Size(std::max(level.width(), 0), std::max(level.height(), 0));
  return true;
}

ZkxBackendTexture ImageContextImpl::MakeLegacyBackendTexture(
    const gpu::gles2::TextureBase& texture) const {
  // The context's size of level 0: an image bound to it, else its texels.
  KvBitmap store;
  gpu::gles2::Texture::ImageState state = gpu::gles2::Texture::ImageState::kUnbound;
  const gl::GLImage* image =
      texture.kind() == gpu::gles2::TextureBase::Kind::kValidated
          ? static_cast<const gpu::gles2::Texture&>(texture).GetLevelImage(kGLTexture2D, &state)
          : nullptr;
  if (image && state == gpu::gles2::Texture::ImageState::kBound) {
    if (!image->pixels().extractSubset(&store, KvIRect::MakeWH(size().width(), size().height())))
      return ZkxBackendTexture();
  } else {
    std::optional<gpu::TextureStore::Texture> level =
        texture.store() ? texture.store()->Get(texture.service_id()) : std::nullopt;
    if (!level || level->size.width() < size().width() || level->size.height() < size().height())
      return ZkxBackendTexture();
    const int bytes = gpu::TextureStore::BytesPerTexel(level->internal_format);
    const KvImageInfo info =
        KvImageInfo::Make(size().width(), size().height(),
                          bytes == 4 ? kRGBA_8888_KvColorType : kAlpha_8_KvColorType,
                          kPremul_KvAlphaType);
    if (!store.tryAllocPixels(info))
      return ZkxBackendTexture();
    for (int y = 0; y < size().height(); ++y) {
      memcpy(store.getAddr(0, y),
             level->texels.data() + static_cast<size_t>(y) * bytes * level->size.width(),
             info.minRowBytes());
    }
  }
  const uint32_t id = ZkxTextureRegistry::Register(store);
  if (!id)
    return ZkxBackendTexture();
  return ZkxBackendTexture(
      size().width(), size().height(), ZkxMipmapped::kNo,
      ZkxGLTextureInfo{texture.target(), id, ZkxColorTypeToGLFormat(store.colorType())});
}

void ImageContextImpl::DropLegacyTexture() {
  ZkxGLTextureInfo info;
  if (legacy_texture_.getGLTextureInfo(&info))
    ZkxTextureRegistry::Unregister(info.fID);
  legacy_texture_ = ZkxBackendTexture();
}

bool ImageContextImpl::BeginRawDrawAccess(
    gpu::SharedImageRepresentationFactory* representation_factory) {
  if (raster_source())
    return true;
  if (!raw_draw_allowed_ || !representation_factory ||
      !mailbox_holder().mailbox.IsSharedImage()) {
    return false;
  }
  std::unique_ptr<gpu::RasterImageRepresentation> representation =
      representation_factory->ProduceRaster(mailbox_holder().mailbox);
  if (!representation || representation->info().size != size() ||
      !MadeByLender(representation->client_id())) {
    return false;
  }
  std::unique_ptr<gpu::RasterImageRepresentation::ScopedReadAccess> access =
      representation->BeginScopedReadAccess();
  if (!access)
    return false;
  raster_representation_ = std::move(representation);
  raster_access_ = std::move(access);
  set_raster_source(raster_access_->paint_op_buffer());
  set_raster_clear_color(raster_access_->clear_color());
  return true;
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
  // The access's texture of each plane of the format; MayRead saw that the
  // image has exactly those planes.
  const int planes = format().is_multi_plane() ? format().NumberOfPlanes() : 1;
  std::vector<KvPromiseImageTexture*> textures;
  for (int plane = 0; plane < planes && plane < read_access_->plane_count(); ++plane) {
    if (!read_access_->promise_texture(plane))
      break;
    textures.push_back(read_access_->promise_texture(plane));
  }
  if (textures.size() != static_cast<size_t>(planes)) {
    read_access_.reset();
    read_representation_.reset();
    return false;
  }
  owned_promise_textures_.clear();
  promise_textures_ = std::move(textures);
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
    // One texel a plane, whatever size the client declared: a flat colour
    // reads the same at any size, and the 2D library samples past a
    // texture's edge as its edge.
    ZkxBackendTexture texture = zkx_context->createBackendTexture(
        1, 1, backend_formats()[plane], color, ZkxMipmapped::kNo, ZkxRenderable::kYes);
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
  // A read stays open from frame to frame only where the client's writes
  // need not wait for it.
  if (keep_read_access_ && read_representation_->SupportsMultipleConcurrentReadAccess())
    return;
  promise_textures_.clear();
  owned_promise_textures_.clear();
  read_access_.reset();
}

std::unique_ptr<kvgpu::MutableTextureState> ImageContextImpl::TakeReadEndState() {
  return read_access_ ? read_access_->TakeEndState() : nullptr;
}

std::vector<ZkxBackendTexture> ImageContextImpl::PromiseBackendTextures() const {
  if (!read_access_)
    return fallback_textures_;
  std::vector<ZkxBackendTexture> textures;
  for (size_t plane = 0; plane < promise_textures_.size(); ++plane)
    textures.push_back(read_access_->backend_texture(static_cast<int>(plane)));
  return textures;
}

void ImageContextImpl::OnContextLost() {
  if (legacy_passthrough_texture_) {
    legacy_passthrough_texture_->MarkContextLost();
    legacy_passthrough_texture_.reset();
  }
  if (read_representation_) {
    // The access's textures go with it; a kept read ends here too.
    if (read_access_)
      promise_textures_.clear();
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
