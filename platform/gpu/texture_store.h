#ifndef GPU_TEXTURE_STORE_H_
#define GPU_TEXTURE_STORE_H_

#include <stdint.h>

#include <map>
#include <optional>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "gfx/geometry/size.h"

namespace gpu {

// The textures of a decoder context as CPU pixel stores, by service id,
// with the level-0 description the service checks (target, internal
// format, size, cleared). Texels are one byte each (one plane of a YUV
// picture, unsized formats included), or four for the sized RGBA8 and
// BGRA8 formats. Thread-safe.
class TextureStore : public base::RefCountedThreadSafe<TextureStore> {
 public:
  struct Texture {
    uint32_t target = 0;
    uint32_t internal_format = 0;
    gfx::Size size;
    bool cleared = false;
    // BytesPerTexel(internal_format) * size.width() bytes per row.
    std::vector<uint8_t> texels;
  };

  // 4 for GL_RGBA8 and GL_BGRA8_EXT, else 1.
  static int BytesPerTexel(uint32_t internal_format);

  TextureStore();

  // The new texture's service id; 0 for an empty size.
  uint32_t Create(uint32_t target, uint32_t internal_format, const gfx::Size& size);
  void Destroy(uint32_t service_id);
  // Redefines level 0 (its texels become zero and uncleared).
  bool SetLevel(uint32_t service_id, uint32_t internal_format, const gfx::Size& size);
  void SetCleared(uint32_t service_id, bool cleared);
  // Copies `rows` rows of `width` texels, `stride` bytes apart (clipped to
  // the texture); false for an unknown texture.
  bool Write(uint32_t service_id, const uint8_t* data, int stride, int width, int rows);
  std::optional<Texture> Get(uint32_t service_id) const;
  // The top-left `region` of the texels (clipped to the texture), row by
  // row; none for an unknown texture.
  std::optional<std::vector<uint8_t>> ReadRegion(uint32_t service_id, const gfx::Size& region) const;
  size_t size() const;

 private:
  friend class base::RefCountedThreadSafe<TextureStore>;
  ~TextureStore();

  mutable base::Lock lock_;
  uint32_t next_id_ = 1;
  std::map<uint32_t, Texture> textures_;
};

}  // namespace gpu

#endif  // GPU_TEXTURE_STORE_H_
