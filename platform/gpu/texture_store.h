#ifndef GPU_TEXTURE_STORE_H_
#define GPU_TEXTURE_STORE_H_

#include <stdint.h>

#include <map>
#include <optional>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "gfx/geometry/size.h"
#include "gpu/channel_budget.h"

namespace gpu {

// The textures of a decoder context as CPU pixel stores, by service id,
// with the level-0 description the service checks (target, internal
// format, size, cleared). Texels are one byte each (one plane of a YUV
// picture, unsized formats included), or four for the sized RGBA8 and
// BGRA8 formats; other formats it cannot hold. A store made for a
// client's channel charges its texels to the channel's budget and gives
// them back as its textures go. Thread-safe.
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

  // 1 for the unsized formats (GL_ALPHA, GL_RGB, GL_RGBA, GL_LUMINANCE,
  // GL_LUMINANCE_ALPHA, GL_RED, GL_BGRA_EXT) and GL_R8, 4 for GL_RGBA8 and
  // GL_BGRA8_EXT; 0 for a format the store cannot hold.
  static int BytesPerTexel(uint32_t internal_format);

  // `budget` null: nothing is counted.
  explicit TextureStore(scoped_refptr<ChannelBudget> budget = nullptr);

  // The new texture's service id; 0 for an empty size, a format the store
  // cannot hold or texels past the budget.
  uint32_t Create(uint32_t target, uint32_t internal_format, const gfx::Size& size);
  void Destroy(uint32_t service_id);
  // Redefines level 0 (its texels become zero and uncleared); false, and
  // the level kept, for an unknown texture, an empty size, a format the
  // store cannot hold or texels past the budget.
  bool SetLevel(uint32_t service_id, uint32_t internal_format, const gfx::Size& size);
  void SetCleared(uint32_t service_id, bool cleared);
  // Copies `rows` rows of `row_bytes` bytes each, `stride` bytes apart in
  // `data`, into the texture's rows from the top-left: no more of a source
  // row than `row_bytes` is read, and what passes the texture's rows or
  // their length is left out. False for an unknown texture, or a negative
  // length or a stride shorter than a row.
  bool Write(uint32_t service_id, const uint8_t* data, int stride, int row_bytes, int rows);
  std::optional<Texture> Get(uint32_t service_id) const;
  // The top-left `region` of the texels (clipped to the texture), row by
  // row; none for an unknown texture.
  std::optional<std::vector<uint8_t>> ReadRegion(uint32_t service_id, const gfx::Size& region) const;
  size_t size() const;

 private:
  friend class base::RefCountedThreadSafe<TextureStore>;
  ~TextureStore();

  // The texels of `size` in `internal_format`; none for a format the
  // store cannot hold, an empty size or a count past 2^63.
  static std::optional<uint64_t> BytesOf(uint32_t internal_format, const gfx::Size& size);

  const scoped_refptr<ChannelBudget> budget_;
  mutable base::Lock lock_;
  uint32_t next_id_ = 1;
  std::map<uint32_t, Texture> textures_;
};

}  // namespace gpu

#endif  // GPU_TEXTURE_STORE_H_
