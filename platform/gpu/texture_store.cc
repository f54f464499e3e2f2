#include "gpu/texture_store.h"

#include <string.h>

#include <algorithm>

namespace gpu {

namespace {

constexpr uint32_t kGLRGBA8 = 0x8058;
constexpr uint32_t kGLBGRA8 = 0x93A1;

size_t RowBytes(const TextureStore::Texture& t) {
  return static_cast<size_t>(TextureStore::BytesPerTexel(t.internal_format)) * t.size.width();
}

}  // namespace

// static
int TextureStore::BytesPerTexel(uint32_t internal_format) {
  return internal_format == kGLRGBA8 || internal_format == kGLBGRA8 ? 4 : 1;
}

TextureStore::TextureStore() = default;
TextureStore::~TextureStore() = default;

uint32_t TextureStore::Create(uint32_t target, uint32_t internal_format, const gfx::Size& size) {
  if (size.IsEmpty())
    return 0;
  base::AutoLock lock(lock_);
  const uint32_t id = next_id_++;
  Texture& t = textures_[id];
  t.target = target;
  t.internal_format = internal_format;
  t.size = size;
  t.texels.assign(RowBytes(t) * size.height(), 0);
  return id;
}

void TextureStore::Destroy(uint32_t service_id) {
  base::AutoLock lock(lock_);
  textures_.erase(service_id);
}

bool TextureStore::SetLevel(uint32_t service_id, uint32_t internal_format, const gfx::Size& size) {
  base::AutoLock lock(lock_);
  auto it = textures_.find(service_id);
  if (it == textures_.end())
    return false;
  it->second.internal_format = internal_format;
  it->second.size = size;
  it->second.cleared = false;
  it->second.texels.assign(RowBytes(it->second) * size.height(), 0);
  return true;
}

void TextureStore::SetCleared(uint32_t service_id, bool cleared) {
  base::AutoLock lock(lock_);
  auto it = textures_.find(service_id);
  if (it != textures_.end())
    it->second.cleared = cleared;
}

bool TextureStore::Write(uint32_t service_id, const uint8_t* data, int stride, int width, int rows) {
  base::AutoLock lock(lock_);
  auto it = textures_.find(service_id);
  if (it == textures_.end())
    return false;
  Texture& t = it->second;
  const size_t row_bytes = RowBytes(t);
  const size_t bytes = static_cast<size_t>(BytesPerTexel(t.internal_format)) *
                       static_cast<size_t>(std::clamp(width, 0, t.size.width()));
  for (int y = 0; y < std::min(rows, t.size.height()); ++y)
    memcpy(t.texels.data() + y * row_bytes, data + static_cast<size_t>(y) * stride, bytes);
  return true;
}

std::optional<TextureStore::Texture> TextureStore::Get(uint32_t service_id) const {
  base::AutoLock lock(lock_);
  auto it = textures_.find(service_id);
  if (it == textures_.end())
    return std::nullopt;
  return it->second;
}

std::optional<std::vector<uint8_t>> TextureStore::ReadRegion(uint32_t service_id,
                                                             const gfx::Size& region) const {
  base::AutoLock lock(lock_);
  auto it = textures_.find(service_id);
  if (it == textures_.end())
    return std::nullopt;
  const Texture& t = it->second;
  const size_t bytes = static_cast<size_t>(BytesPerTexel(t.internal_format)) *
                       static_cast<size_t>(std::clamp(region.width(), 0, t.size.width()));
  const int rows = std::clamp(region.height(), 0, t.size.height());
  std::vector<uint8_t> out;
  out.reserve(bytes * rows);
  for (int y = 0; y < rows; ++y) {
    const uint8_t* row = t.texels.data() + y * RowBytes(t);
    out.insert(out.end(), row, row + bytes);
  }
  return out;
}

size_t TextureStore::size() const {
  base::AutoLock lock(lock_);
  return textures_.size();
}

}  // namespace gpu
