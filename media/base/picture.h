/*
 * Plain value types that describe decode buffers and the pictures decoded into them. A picture
 * refers to its buffer by number, not by pointer, so whoever receives it has to look the buffer
 * up. Shared images are attached to a picture per plane and are reference counted: copies of a
 * picture share them, and an image's closure runs after the last holder has let go.
 */
#ifndef MEDIA_BASE_PICTURE_H_
#define MEDIA_BASE_PICTURE_H_

// The buffers a video decode accelerator decodes into and the pictures it
// reports in them.

#include <stdint.h>

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "gfx/color_space.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "gfx/hdr_metadata.h"
#include "gpu/mailbox_holder.h"
#include "media/base/video_types.h"

namespace media {

// One buffer: its textures (client and service ids, one per plane).
class PictureBuffer {
 public:
  using TextureIds = std::vector<uint32_t>;

  // Gives an ID of -1, no textures and an unknown pixel format.
  PictureBuffer() = default;
  // The vectors are taken by value and moved in, so a caller that is done with them can move them
  // and avoid a copy. Their lengths are not compared with each other or with the format's plane
  // count.
  PictureBuffer(int32_t id,
                const gfx::Size& size,
                std::vector<gfx::Size> texture_sizes,
                TextureIds client_texture_ids,
                TextureIds service_texture_ids,
                uint32_t texture_target,
                VideoPixelFormat pixel_format)
      : id_(id),
        size_(size),
        texture_sizes_(std::move(texture_sizes)),
        client_texture_ids_(std::move(client_texture_ids)),
        service_texture_ids_(std::move(service_texture_ids)),
        texture_target_(texture_target),
        pixel_format_(pixel_format) {}

  int32_t id() const { return id_; }
  const gfx::Size& size() const { return size_; }
  const std::vector<gfx::Size>& texture_sizes() const { return texture_sizes_; }
  const TextureIds& client_texture_ids() const { return client_texture_ids_; }
  const TextureIds& service_texture_ids() const { return service_texture_ids_; }
  uint32_t texture_target() const { return texture_target_; }
  VideoPixelFormat pixel_format() const { return pixel_format_; }

 private:
  int32_t id_ = -1;
  gfx::Size size_;
  std::vector<gfx::Size> texture_sizes_;
  TextureIds client_texture_ids_;
  TextureIds service_texture_ids_;
  uint32_t texture_target_ = 0;
  VideoPixelFormat pixel_format_ = PIXEL_FORMAT_UNKNOWN;
};

// A decoded picture in a picture buffer.
class Picture {
 public:
  // A shared image delivered with a picture; runs its destruction callback
  // when the last reference goes.
  class ScopedSharedImage : public base::RefCountedThreadSafe<ScopedSharedImage> {
   public:
    // The closure may be null when nobody has to learn of the release.
    ScopedSharedImage(const gpu::MailboxHolder& holder, base::OnceClosure destroyed)
        : holder_(holder), destroyed_(std::move(destroyed)) {}
    const gpu::MailboxHolder& holder() const { return holder_; }

   private:
    friend class base::RefCountedThreadSafe<ScopedSharedImage>;
    // Private, so that only the reference count can delete the image. It runs on whichever thread
    // drops the last reference, and the closure must cope with that.
    ~ScopedSharedImage() {
      if (destroyed_)
        std::move(destroyed_).Run();
    }
    gpu::MailboxHolder holder_;
    base::OnceClosure destroyed_;
  };

  // Sets what is known for each picture; the flags below start out false, and HDR metadata and
  // shared images start out absent until their setters are called.
  Picture(int32_t picture_buffer_id,
          int32_t bitstream_buffer_id,
          const gfx::Rect& visible_rect,
          const gfx::ColorSpace& color_space,
          bool allow_overlay)
      : picture_buffer_id_(picture_buffer_id),
        bitstream_buffer_id_(bitstream_buffer_id),
        visible_rect_(visible_rect),
        color_space_(color_space),
        allow_overlay_(allow_overlay) {}

  int32_t picture_buffer_id() const { return picture_buffer_id_; }
  int32_t bitstream_buffer_id() const { return bitstream_buffer_id_; }
  const gfx::Rect& visible_rect() const { return visible_rect_; }
  const gfx::ColorSpace& color_space() const { return color_space_; }
  bool allow_overlay() const { return allow_overlay_; }
  bool read_lock_fences_enabled() const { return read_lock_fences_enabled_; }
  void set_read_lock_fences_enabled(bool v) { read_lock_fences_enabled_ = v; }
  bool size_changed() const { return size_changed_; }
  void set_size_changed(bool v) { size_changed_ = v; }
  bool texture_owner() const { return texture_owner_; }
  void set_texture_owner(bool v) { texture_owner_ = v; }
  bool wants_promotion_hint() const { return wants_promotion_hint_; }
  void set_wants_promotion_hint(bool v) { wants_promotion_hint_ = v; }
  bool is_webgpu_compatible() const { return is_webgpu_compatible_; }
  void set_is_webgpu_compatible(bool v) { is_webgpu_compatible_ = v; }
  // Empty when no HDR metadata has been set.
  const std::optional<gfx::HDRMetadata>& hdr_metadata() const { return hdr_metadata_; }
  void set_hdr_metadata(const std::optional<gfx::HDRMetadata>& hdr) { hdr_metadata_ = hdr; }
  // The plane must be 0 to 3, as the array is indexed without a check. The result is a null
  // reference for a plane that has no image. It refers into this picture, so copy it to keep the
  // image alive longer than the picture.
  const scoped_refptr<ScopedSharedImage>& scoped_shared_image(size_t plane) const {
    return shared_images_[plane];
  }
  // Replaces the image of the plane, with the same index range as the getter. If the picture held
  // the last reference to the previous image, that image's closure runs inside this call.
  void set_scoped_shared_image(scoped_refptr<ScopedSharedImage> image, size_t plane) {
    shared_images_[plane] = std::move(image);
  }

 private:
  // Matches the id() of the PictureBuffer that holds the picture.
  int32_t picture_buffer_id_;
  int32_t bitstream_buffer_id_;
  gfx::Rect visible_rect_;
  gfx::ColorSpace color_space_;
  bool allow_overlay_;
  bool read_lock_fences_enabled_ = false;
  bool size_changed_ = false;
  bool texture_owner_ = false;
  bool wants_promotion_hint_ = false;
  bool is_webgpu_compatible_ = false;
  std::optional<gfx::HDRMetadata> hdr_metadata_;
  // One slot for each plane, four at most; unused slots stay null.
  std::array<scoped_refptr<ScopedSharedImage>, 4> shared_images_;
};

}  // namespace media

#endif  // MEDIA_BASE_PICTURE_H_
