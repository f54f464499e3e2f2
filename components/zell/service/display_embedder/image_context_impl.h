#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_IMAGE_CONTEXT_IMPL_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_IMAGE_CONTEXT_IMPL_H_

#include <memory>
#include <optional>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "components/zell/service/display/external_use_client.h"
#include "components/zell/service/service_export.h"
#include "gpu/raster_image_representation.h"
#include "gpu/shared_image_representation_factory.h"
#include "kelvar/core/kv_promise_image_texture.h"
#include "kelvar/gpu/zkx_backend_semaphore.h"
#include "kelvar/gpu/zkx_backend_surface.h"

namespace gpu {
class MailboxManager;
class SharedContextState;
namespace gles2 {
class TextureBase;
class TexturePassthrough;
}  // namespace gles2
}  // namespace gpu

namespace zell {

// The image context of one client resource or render pass backing. Made on
// the display thread, where its promise image is recorded; opened, read,
// ended and destroyed on the GPU thread, where it turns a read access of
// the shared image into the per-plane textures the promise image's fulfil
// callback hands out. When the image cannot be opened it is drawn from
// fallback textures (opaque white, grey chroma).
class ZELL_SERVICE_EXPORT ImageContextImpl final : public ExternalUseClient::ImageContext {
 public:
  // The record each promise texture callback receives: one per plane.
  struct PromisePlaneRef {
    raw_ptr<ImageContextImpl> context;
    int plane_index = 0;
  };

  // `for_client_resource`: the image was lent by a client, so only a shared
  // image that client made may be opened (see client_id()); otherwise (a
  // render pass backing) only one the GPU process made itself.
  ImageContextImpl(const gpu::MailboxHolder& mailbox_holder,
                   const gfx::Size& size,
                   SharedImageFormat format,
                   bool concurrent_reads_possible,
                   const std::optional<gpu::VulkanYCbCrInfo>& ycbcr_info,
                   kv_sp<KvColorSpace> color_space,
                   bool keep_read_access,
                   bool raw_draw_allowed,
                   bool for_client_resource);
  ImageContextImpl(const ImageContextImpl&) = delete;
  ImageContextImpl& operator=(const ImageContextImpl&) = delete;
  // GPU thread.
  ~ImageContextImpl() override;

  // The 2D library's promise callbacks over a PromisePlaneRef.
  static kv_sp<KvPromiseImageTexture> Fulfil(void* plane_ref);
  static void Release(void* plane_ref);

  // GPU thread: opens the textures for a replay. The shared image is read
  // when it can be; else fallback textures are made.
  void BeginAccess(gpu::SharedContextState* context_state,
                   gpu::SharedImageRepresentationFactory* representation_factory,
                   gpu::MailboxManager* mailbox_manager,
                   std::vector<ZkxBackendSemaphore>* begin_semaphores,
                   std::vector<ZkxBackendSemaphore>* end_semaphores);
  // GPU thread, after the replay: ends the read unless it may stay open
  // (`keep_read_access` and a representation whose reads may stay open
  // across its maker's writes).
  void EndAccess();
  // GPU thread: the state the open read leaves its image in once the frame
  // is done (none without an open read, or once taken).
  std::unique_ptr<kvgpu::MutableTextureState> TakeReadEndState();
  // GPU thread: the backend texture under each promise texture (the read's
  // planes, or the fallback textures).
  std::vector<ZkxBackendTexture> PromiseBackendTextures() const;
  // GPU thread: lets go of textures and representations without touching
  // the lost context.
  void OnContextLost() override;

  // Display thread, raw draw only: opens the read of the raster
  // representation, whose paint operations (and clear colour) the context
  // then carries in place of an image; the read stays open until the
  // context goes. True once open; false without raw draw, for an image
  // that is not the lender's raster image of this size, or one with
  // nothing recorded.
  bool BeginRawDrawAccess(gpu::SharedImageRepresentationFactory* representation_factory);

  bool concurrent_reads_possible() const { return concurrent_reads_possible_; }
  bool keep_read_access() const { return keep_read_access_; }
  bool raw_draw_allowed() const { return raw_draw_allowed_; }
  bool has_read_access() const { return read_access_ != nullptr; }
  bool has_fallback_textures() const { return !fallback_textures_.empty(); }
  const std::vector<ZkxBackendTexture>& fallback_textures() const { return fallback_textures_; }
  const std::vector<KvPromiseImageTexture*>& promise_textures() const { return promise_textures_; }

 private:
  bool OpenSharedImageRead(gpu::SharedImageRepresentationFactory* representation_factory,
                           std::vector<ZkxBackendSemaphore>* begin_semaphores,
                           std::vector<ZkxBackendSemaphore>* end_semaphores);
  // Whether the shared image of `representation` may be read here: display
  // read usage, this context's size and planes, and the right maker.
  bool MayRead(const gpu::KelvarImageRepresentation& representation) const;
  // Whether `maker` may have its images drawn for this context.
  bool MadeByLender(const std::optional<uint32_t>& maker) const;
  // A legacy mailbox's texture: read when the lender made it, from a copy
  // of its level 0 at the context's size (the bound image's pixels, else
  // its texels); the fallback when the bound level has another size. False
  // when it cannot be read at all.
  bool OpenLegacyTexture(gpu::SharedContextState* context_state,
                         gpu::gles2::TextureBase* texture);
  // Binds or copies a validated texture's unbound level-0 image; the
  // level-0 size (negative sides as 0). False for other textures, or when
  // the copy failed.
  static bool BindOrCopyLegacyTexture(gpu::gles2::TextureBase* texture, gfx::Size* size);
  ZkxBackendTexture MakeLegacyBackendTexture(const gpu::gles2::TextureBase& texture) const;
  void DropLegacyTexture();
  void MakeFallbackTextures(gpu::SharedContextState* context_state);
  void DropFallbackTextures();
  void AdoptPromiseTextures(std::vector<kv_sp<KvPromiseImageTexture>> textures);

  const bool concurrent_reads_possible_;
  const bool keep_read_access_;
  const bool raw_draw_allowed_;
  const bool for_client_resource_;

  // Not owned: the context the fallback textures were made in.
  raw_ptr<gpu::SharedContextState> fallback_context_state_ = nullptr;
  std::vector<ZkxBackendTexture> fallback_textures_;

  // The texture of a legacy mailbox: a copy this context registered, and
  // the passthrough texture kept while it is read.
  ZkxBackendTexture legacy_texture_;
  scoped_refptr<gpu::gles2::TexturePassthrough> legacy_passthrough_texture_;
  std::unique_ptr<gpu::RasterImageRepresentation> raster_representation_;
  std::unique_ptr<gpu::RasterImageRepresentation::ScopedReadAccess> raster_access_;
  std::unique_ptr<gpu::KelvarImageRepresentation> read_representation_;
  std::unique_ptr<gpu::KelvarImageRepresentation::ScopedReadAccess> read_access_;
  std::vector<kv_sp<KvPromiseImageTexture>> owned_promise_textures_;
  // Per plane; point into owned_promise_textures_, or belong to
  // read_access_.
  std::vector<KvPromiseImageTexture*> promise_textures_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_IMAGE_CONTEXT_IMPL_H_
