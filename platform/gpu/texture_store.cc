#include "gpu/texture_store.h"

#include <string.h>

#include <algorithm>

namespace gpu {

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
  t.texels.assign(static_cast<size_t>(size.width()) * size.height(), 0);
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
  it->second.texels.assign(static_cast<size_t>(size.width()) * size.height(), 0);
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
  width = std::min(width, t.size.width());
  for (int y = 0; y < std::min(rows, t.size.height()); ++y) {
    memcpy(t.texels.data() + static_cast<size_t>(y) * t.size.width(),
           data + static_cast<size_t>(y) * stride, width);
  }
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
  const int width = std::min(region.width(), t.size.width());
  const int rows = std::min(region.height(), t.size.height());
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(std::max(width, 0)) * std::max(rows, 0));
  for (int y = 0; y < rows; ++y) {
    const uint8_t* row = t.texels.data() + static_cast<size_t>(y) * t.size.width();
    out.insert(out.end(), row, row + width);
  }
  return out;
}

size_t TextureStore::size() const {
  base::AutoLock lock(lock_);
  return textures_.size();
}

}  // namespace gpu
