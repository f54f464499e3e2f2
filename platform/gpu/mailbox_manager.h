#ifndef GPU_MAILBOX_MANAGER_H_
#define GPU_MAILBOX_MANAGER_H_

#include <stdint.h>

#include <map>
#include <optional>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/synchronization/lock.h"
#include "gfx/geometry/size.h"
#include "gpu/gl/gl_image.h"
#include "gpu/mailbox.h"
#include "gpu/texture_store.h"

namespace gpu {

namespace gles2 {

// A texture of a decoder context that a legacy (non-shared-image) mailbox
// may name: its texels live in the context's texture store under its
// service id. Made and used on the GPU thread; the store outlives it.
class TextureBase {
 public:
  enum class Kind { kValidated, kPassthrough };

  TextureBase(const TextureBase&) = delete;
  TextureBase& operator=(const TextureBase&) = delete;
  virtual ~TextureBase();

  Kind kind() const { return kind_; }
  uint32_t target() const { return target_; }
  uint32_t service_id() const { return service_id_; }
  TextureStore* store() const { return store_.get(); }
  // The client whose context made the texture; none for the GPU process.
  const std::optional<uint32_t>& client_id() const { return client_id_; }

 protected:
  TextureBase(Kind kind,
              uint32_t target,
              uint32_t service_id,
              scoped_refptr<TextureStore> store,
              std::optional<uint32_t> client_id);

 private:
  const Kind kind_;
  const uint32_t target_;
  const uint32_t service_id_;
  const scoped_refptr<TextureStore> store_;
  const std::optional<uint32_t> client_id_;
};

// A texture whose state the decoder validates: its level 0 may be backed
// by an image, which is bound (read in place) or copied into the texels.
class Texture : public TextureBase {
 public:
  enum class ImageState { kUnbound, kBound, kCopied };

  Texture(uint32_t target,
          uint32_t service_id,
          scoped_refptr<TextureStore> store,
          std::optional<uint32_t> client_id);
  ~Texture() override;

  // Attaches `image` to level 0 of `target` in `state`; null detaches.
  // `copy_required`: the image cannot be read in place, only copied.
  void SetLevelImage(uint32_t target,
                     scoped_refptr<gl::GLImage> image,
                     ImageState state,
                     bool copy_required = false);
  // The level-0 image of `target` and its state; null without one.
  gl::GLImage* GetLevelImage(uint32_t target, ImageState* state) const;
  bool image_copy_required() const { return copy_required_; }
  void SetLevelImageState(uint32_t target, ImageState state);
  // Copies the level-0 image into the texels (the level takes its size).
  // False without an image or a texture in the store.
  bool CopyLevelImage();
  // The level-0 size of `target` in the store; none for another target or
  // a texture the store no longer holds.
  std::optional<gfx::Size> GetLevelSize(uint32_t target) const;

 private:
  uint32_t image_target_ = 0;
  scoped_refptr<gl::GLImage> image_;
  ImageState image_state_ = ImageState::kUnbound;
  bool copy_required_ = false;
};

// A texture of a passthrough decoder: the driver validates it. Counted, so
// that a reader keeps it alive; a lost context is recorded on it.
class TexturePassthrough : public TextureBase,
                           public base::RefCountedThreadSafe<TexturePassthrough> {
 public:
  TexturePassthrough(uint32_t target,
                     uint32_t service_id,
                     scoped_refptr<TextureStore> store,
                     std::optional<uint32_t> client_id);

  void MarkContextLost() { context_lost_ = true; }
  bool is_context_lost() const { return context_lost_; }

 private:
  friend class base::RefCountedThreadSafe<TexturePassthrough>;
  ~TexturePassthrough() override;

  bool context_lost_ = false;
};

}  // namespace gles2

// The textures that legacy mailboxes name, shared between the decoder
// contexts of the GPU process. Thread-safe; the textures are not owned and
// must be removed before they go.
class MailboxManager {
 public:
  MailboxManager();
  MailboxManager(const MailboxManager&) = delete;
  MailboxManager& operator=(const MailboxManager&) = delete;
  virtual ~MailboxManager();

  // Lets `mailbox` name `texture`. False for the zero mailbox, a shared
  // image mailbox, a null texture or a mailbox already bound.
  bool ProduceTexture(const Mailbox& mailbox, gles2::TextureBase* texture);
  // The texture `mailbox` names; null for none.
  gles2::TextureBase* ConsumeTexture(const Mailbox& mailbox) const;
  // Forgets every mailbox of `texture`.
  void TextureDeleted(gles2::TextureBase* texture);

 private:
  mutable base::Lock lock_;
  std::map<Mailbox, gles2::TextureBase*> textures_;
};

}  // namespace gpu

#endif  // GPU_MAILBOX_MANAGER_H_
