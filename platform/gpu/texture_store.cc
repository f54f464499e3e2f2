/*
 * Keeps each texture's texels in a zero-filled byte vector and its budget charge equal to that
 * vector's size. Create() and SetLevel() compute the byte count first and charge the budget before
 * they touch the map, so a refusal changes nothing. Write() and ReadRegion() then copy row by row,
 * clipped to the stored size. One lock guards the map and the id counter.
 */
#include "gpu/texture_store.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <utility>

namespace gpu {

namespace {

constexpr uint32_t kGLRed = 0x1903;
constexpr uint32_t kGLAlpha = 0x1906;
constexpr uint32_t kGLRGB = 0x1907;
constexpr uint32_t kGLRGBA = 0x1908;
constexpr uint32_t kGLLuminance = 0x1909;
constexpr uint32_t kGLLuminanceAlpha = 0x190A;
constexpr uint32_t kGLBGRA = 0x80E1;
constexpr uint32_t kGLR8 = 0x8229;
constexpr uint32_t kGLRGBA8 = 0x8058;
constexpr uint32_t kGLBGRA8 = 0x93A1;

size_t RowBytes(const TextureStore::Texture& t) {
  return static_cast<size_t>(TextureStore::BytesPerTexel(t.internal_format)) * t.size.width();
}

}  // namespace

// static
int TextureStore::BytesPerTexel(uint32_t internal_format) {
  // The one list of accepted formats: BytesOf() takes 0 as a refusal. A 4x4 GL_RGBA texture takes
  // 16 bytes here, a GL_RGBA8 one 64.
  switch (internal_format) {
    case kGLRed:
    case kGLAlpha:
    case kGLRGB:
    case kGLRGBA:
    case kGLLuminance:
    case kGLLuminanceAlpha:
    case kGLBGRA:
    case kGLR8:
      return 1;
    case kGLRGBA8:
    case kGLBGRA8:
      return 4;
  }
  return 0;
}

// static
std::optional<uint64_t> TextureStore::BytesOf(uint32_t internal_format, const gfx::Size& size) {
  const int texel = BytesPerTexel(internal_format);
  if (!texel || size.IsEmpty())
    return std::nullopt;
  // Both sides are below 2^31: the texel count is below 2^62.
  const uint64_t texels = static_cast<uint64_t>(size.width()) * static_cast<uint64_t>(size.height());
  // Dividing the limit avoids overflow in the product. At four bytes a texel the bound is 2^61
  // texels, so 0x7fffffff x 0x7fffffff, nearly 2^62, is refused.
  if (texels > (uint64_t{1} << 63) / static_cast<uint64_t>(texel))
    return std::nullopt;
  return texels * static_cast<uint64_t>(texel);
}

TextureStore::TextureStore(scoped_refptr<ChannelBudget> budget) : budget_(std::move(budget)) {}

TextureStore::~TextureStore() {
  // No lock is taken: the last reference is gone, so no other holder can be in a method.
  if (!budget_)
    return;
  for (const auto& [id, texture] : textures_)
    budget_->ReleaseBytes(texture.texels.size());
}

uint32_t TextureStore::Create(uint32_t target, uint32_t internal_format, const gfx::Size& size) {
  const std::optional<uint64_t> bytes = BytesOf(internal_format, size);
  // Where size_t is 32 bits, a larger count would be cut short by the cast in assign().
  if (!bytes || *bytes > SIZE_MAX)
    return 0;
  if (budget_ && !budget_->TryChargeBytes(*bytes))
    return 0;
  base::AutoLock lock(lock_);
  const uint32_t id = next_id_++;
  Texture& t = textures_[id];
  t.target = target;
  t.internal_format = internal_format;
  t.size = size;
  t.texels.assign(static_cast<size_t>(*bytes), 0);
  return id;
}

void TextureStore::Destroy(uint32_t service_id) {
  base::AutoLock lock(lock_);
  auto it = textures_.find(service_id);
  if (it == textures_.end())
    return;
  // The charge is read from the entry, so this has to come before the erase.
  if (budget_)
    budget_->ReleaseBytes(it->second.texels.size());
  textures_.erase(it);
}

bool TextureStore::SetLevel(uint32_t service_id, uint32_t internal_format, const gfx::Size& size) {
  const std::optional<uint64_t> bytes = BytesOf(internal_format, size);
  if (!bytes || *bytes > SIZE_MAX)
    return false;
  base::AutoLock lock(lock_);
  auto it = textures_.find(service_id);
  if (it == textures_.end())
    return false;
  Texture& t = it->second;
  const uint64_t old_bytes = t.texels.size();
  // Only the growth is charged, and before any field changes: going from 36 to 80 bytes asks for
  // 44 more, and a refusal keeps the old level. Shrinking from 64 to 16 gives back 48.
  if (budget_ && *bytes > old_bytes && !budget_->TryChargeBytes(*bytes - old_bytes))
    return false;
  if (budget_ && *bytes < old_bytes)
    budget_->ReleaseBytes(old_bytes - *bytes);
  t.internal_format = internal_format;
  t.size = size;
  t.cleared = false;
  t.texels.assign(static_cast<size_t>(*bytes), 0);
  return true;
}

void TextureStore::SetCleared(uint32_t service_id, bool cleared) {
  base::AutoLock lock(lock_);
  auto it = textures_.find(service_id);
  if (it != textures_.end())
    it->second.cleared = cleared;
}

bool TextureStore::Write(uint32_t service_id, const uint8_t* data, int stride, int row_bytes, int rows) {
  // With row_bytes not negative, the last test also rules out a negative stride, so the casts to
  // size_t below keep their values.
  if (row_bytes < 0 || rows < 0 || stride < row_bytes)
    return false;
  base::AutoLock lock(lock_);
  auto it = textures_.find(service_id);
  if (it == textures_.end())
    return false;
  Texture& t = it->second;
  const size_t texture_row = RowBytes(t);
  const size_t bytes = std::min(static_cast<size_t>(row_bytes), texture_row);
  const int copied_rows = std::min(rows, t.size.height());
  for (int y = 0; y < copied_rows; ++y) {
    // The two sides step by different lengths. For a 3x2 GL_RGBA8 texture and a source with stride
    // 3, the second row goes from offset 3 to offset 12, and the other nine bytes of each texture
    // row are kept.
    memcpy(t.texels.data() + static_cast<size_t>(y) * texture_row,
           data + static_cast<size_t>(y) * static_cast<size_t>(stride), bytes);
  }
  return true;
}

std::optional<TextureStore::Texture> TextureStore::Get(uint32_t service_id) const {
  base::AutoLock lock(lock_);
  auto it = textures_.find(service_id);
  if (it == textures_.end())
    return std::nullopt;
  // Copies the texels too, so the result stays valid after the lock is released and doesn't follow
  // later writes.
  return it->second;
}

std::optional<std::vector<uint8_t>> TextureStore::ReadRegion(uint32_t service_id,
                                                             const gfx::Size& region) const {
  base::AutoLock lock(lock_);
  auto it = textures_.find(service_id);
  if (it == textures_.end())
    return std::nullopt;
  const Texture& t = it->second;
  // Negative region sides clamp to 0, which gives an empty vector rather than none. An 8x8 region
  // of a 2x1 one-byte texture gives two bytes.
  const size_t bytes = static_cast<size_t>(BytesPerTexel(t.internal_format)) *
                       static_cast<size_t>(std::clamp(region.width(), 0, t.size.width()));
  const int rows = std::clamp(region.height(), 0, t.size.height());
  std::vector<uint8_t> out;
  out.reserve(bytes * rows);
  for (int y = 0; y < rows; ++y) {
    // Steps by the full texture row, not by the clipped length in `bytes`.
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
