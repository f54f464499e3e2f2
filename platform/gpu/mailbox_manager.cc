/*
 * Keeps decoder textures and the table through which legacy mailboxes name them. A texture object
 * holds only ids and a reference to its TextureStore; sizes and texels are read from and written
 * to that store by service id. A validated Texture can also carry an image, which CopyLevelImage
 * converts to RGBA and uploads. MailboxManager maps names to raw pointers under its lock, so
 * TextureDeleted has to run before a produced texture is destroyed.
 */
#include "gpu/mailbox_manager.h"

#include <cstring>
#include <utility>

#include "kelvar/core/kv_image_info.h"

namespace gpu {

namespace gles2 {

namespace {

constexpr uint32_t kGLRGBA8 = 0x8058;

}  // namespace

TextureBase::TextureBase(Kind kind,
                         uint32_t target,
                         uint32_t service_id,
                         scoped_refptr<TextureStore> store,
                         std::optional<uint32_t> client_id)
    : kind_(kind),
      target_(target),
      service_id_(service_id),
      store_(std::move(store)),
      client_id_(client_id) {}

TextureBase::~TextureBase() = default;

Texture::Texture(uint32_t target,
                 uint32_t service_id,
                 scoped_refptr<TextureStore> store,
                 std::optional<uint32_t> client_id)
    : TextureBase(Kind::kValidated, target, service_id, std::move(store), client_id) {}

Texture::~Texture() = default;

void Texture::SetLevelImage(uint32_t target,
                            scoped_refptr<gl::GLImage> image,
                            ImageState state,
                            bool copy_required) {
  // Without an image the target falls back to 0 and copy_required_ to false, so nothing from a
  // detached image lingers in them.
  image_target_ = image ? target : 0;
  image_ = std::move(image);
  image_state_ = state;
  copy_required_ = image_ && copy_required;
}

gl::GLImage* Texture::GetLevelImage(uint32_t target, ImageState* state) const {
  // On this path *state is not written, so callers must test the returned pointer before using it.
  if (!image_ || target != image_target_)
    return nullptr;
  if (state)
    *state = image_state_;
  return image_.get();
}

void Texture::SetLevelImageState(uint32_t target, ImageState state) {
  if (image_ && target == image_target_)
    image_state_ = state;
}

// Leaves image_state_ alone; a caller that wants the copy recorded does so through
// SetLevelImageState.
bool Texture::CopyLevelImage() {
  if (!image_ || !store())
    return false;
  // The texels are RGBA bytes of the image's size.
  const KvBitmap& pixels = image_->pixels();
  const KvImageInfo info = KvImageInfo::Make(pixels.width(), pixels.height(),
                                             kRGBA_8888_KvColorType, kPremul_KvAlphaType);
  // Rows are packed at four bytes a pixel: a 4x2 image has 16-byte rows and needs 32 bytes. An
  // image without pixels gives an empty buffer and fails below.
  std::vector<uint8_t> rgba(info.computeMinByteSize());
  if (rgba.empty() || !pixels.readPixels(info, rgba.data(), info.minRowBytes(), 0, 0))
    return false;
  const gfx::Size size(pixels.width(), pixels.height());
  // SetLevel gives the level its format and size before Write fills it; if it fails, the upload is
  // skipped.
  return store()->SetLevel(service_id(), kGLRGBA8, size) &&
         store()->Write(service_id(), rgba.data(), static_cast<int>(info.minRowBytes()),
                        static_cast<int>(info.minRowBytes()), size.height());
}

std::optional<gfx::Size> Texture::GetLevelSize(uint32_t target) const {
  if (target != this->target() || !store())
    return std::nullopt;
  std::optional<TextureStore::Texture> texture = store()->Get(service_id());
  if (!texture)
    return std::nullopt;
  return texture->size;
}

TexturePassthrough::TexturePassthrough(uint32_t target,
                                       uint32_t service_id,
                                       scoped_refptr<TextureStore> store,
                                       std::optional<uint32_t> client_id)
    : TextureBase(Kind::kPassthrough, target, service_id, std::move(store), client_id) {}

TexturePassthrough::~TexturePassthrough() = default;

}  // namespace gles2

MailboxManager::MailboxManager() = default;

MailboxManager::~MailboxManager() = default;

bool MailboxManager::ProduceTexture(const Mailbox& mailbox, gles2::TextureBase* texture) {
  if (mailbox.IsZero() || mailbox.IsSharedImage() || !texture)
    return false;
  base::AutoLock lock(lock_);
  // emplace does not overwrite, so a second texture under a bound mailbox is refused and the first
  // stays.
  return textures_.emplace(mailbox, texture).second;
}

gles2::TextureBase* MailboxManager::ConsumeTexture(const Mailbox& mailbox) const {
  base::AutoLock lock(lock_);
  auto it = textures_.find(mailbox);
  // The lock covers the lookup only; the returned pointer carries no ownership and does not keep
  // the texture alive.
  return it == textures_.end() ? nullptr : it->second;
}

void MailboxManager::TextureDeleted(gles2::TextureBase* texture) {
  base::AutoLock lock(lock_);
  // Searches by value, since one texture may have been produced under several mailboxes.
  std::erase_if(textures_, [texture](const auto& entry) { return entry.second == texture; });
}

}  // namespace gpu
