#include "gpu/shared_image_manager.h"

#include "base/check.h"
#include "kelvar/core/kv_color.h"

namespace gpu {

namespace {

// The pixel layout of the formats a CPU store holds; unknown for others.
KvColorType ColorTypeOf(gfx::BufferFormat format) {
  switch (format) {
    case gfx::BufferFormat::RGBA_8888:
    case gfx::BufferFormat::RGBX_8888:
      return kRGBA_8888_KvColorType;
    case gfx::BufferFormat::BGRA_8888:
    case gfx::BufferFormat::BGRX_8888:
      return kBGRA_8888_KvColorType;
    case gfx::BufferFormat::R_8:
      return kAlpha_8_KvColorType;
    case gfx::BufferFormat::RG_88:
      return kR8G8_unorm_KvColorType;
    case gfx::BufferFormat::RGBA_F16:
      return kRGBA_F16_KvColorType;
    case gfx::BufferFormat::RGBA_1010102:
      return kRGBA_1010102_KvColorType;
    default:
      return kUnknown_KvColorType;
  }
}

}  // namespace

SharedImageBacking::SharedImageBacking(const SharedImageInfo& info,
                                       std::optional<uint32_t> client_id)
    : info_(info), client_id_(client_id) {}

SharedImageBacking::SharedImageBacking(const SharedImageInfo& info,
                                       std::optional<uint32_t> client_id,
                                       base::UnsafeSharedMemoryRegion region,
                                       size_t offset,
                                       size_t stride)
    : info_(info), client_id_(client_id) {
  const KvColorType color_type = ColorTypeOf(info_.format);
  if (color_type == kUnknown_KvColorType || info_.size.IsEmpty() || !region.IsValid())
    return;
  const KvImageInfo image_info = KvImageInfo::Make(info_.size.width(), info_.size.height(),
                                                   color_type, info_.alpha_type);
  const size_t row_bytes = image_info.minRowBytes();
  if (stride < row_bytes || stride > region.GetSize())
    return;
  // The last row needs only its own bytes; image sides are small enough
  // that the sum fits in 64 bits.
  const uint64_t needed = uint64_t{offset} +
                          uint64_t{stride} * static_cast<uint64_t>(info_.size.height() - 1) +
                          row_bytes;
  if (row_bytes == 0 || needed > region.GetSize())
    return;
  mapping_ = region.Map();
  if (!mapping_.IsValid())
    return;
  if (!pixels_.installPixels(image_info, static_cast<uint8_t*>(mapping_.memory()) + offset,
                             stride)) {
    mapping_ = base::WritableSharedMemoryMapping();
    return;
  }
  cleared_ = true;
}

SharedImageBacking::~SharedImageBacking() = default;

bool SharedImageBacking::BeginWrite() {
  base::AutoLock lock(lock_);
  if (writing_ || readers_ > 0)
    return false;
  if (pixels_.drawsNothing()) {
    const KvColorType color_type = ColorTypeOf(info_.format);
    if (color_type == kUnknown_KvColorType || info_.size.IsEmpty() ||
        !pixels_.tryAllocPixels(KvImageInfo::Make(info_.size.width(), info_.size.height(),
                                                  color_type, info_.alpha_type))) {
      return false;
    }
    pixels_.eraseColor(KV_ColorTRANSPARENT);
  }
  writing_ = true;
  return true;
}

void SharedImageBacking::EndWrite() {
  base::AutoLock lock(lock_);
  CHECK(writing_) << "no write access is open";
  writing_ = false;
  cleared_ = true;
}

bool SharedImageBacking::BeginRead() {
  base::AutoLock lock(lock_);
  if (writing_ || !cleared_)
    return false;
  ++readers_;
  return true;
}

void SharedImageBacking::EndRead() {
  base::AutoLock lock(lock_);
  CHECK(readers_ > 0) << "no read access is open";
  --readers_;
}

bool SharedImageBacking::cleared() const {
  base::AutoLock lock(lock_);
  return cleared_;
}

SharedImageManager::SharedImageManager(bool thread_safe, bool display_context_on_another_thread)
    : thread_safe_(thread_safe),
      display_context_on_another_thread_(display_context_on_another_thread) {}

SharedImageManager::~SharedImageManager() = default;

bool SharedImageManager::Register(const Mailbox& mailbox,
                                  const SharedImageInfo& info,
                                  std::optional<uint32_t> client_id) {
  if (mailbox.IsZero() || !mailbox.IsSharedImage())
    return false;
  base::AutoLock lock(lock_);
  if (images_.contains(mailbox))
    return false;
  images_.emplace(mailbox, std::make_shared<SharedImageBacking>(info, client_id));
  return true;
}

bool SharedImageManager::RegisterOverMemory(const Mailbox& mailbox,
                                            const SharedImageInfo& info,
                                            std::optional<uint32_t> client_id,
                                            base::UnsafeSharedMemoryRegion region,
                                            size_t offset,
                                            size_t stride) {
  if (mailbox.IsZero() || !mailbox.IsSharedImage())
    return false;
  auto backing =
      std::make_shared<SharedImageBacking>(info, client_id, std::move(region), offset, stride);
  if (!backing->has_pixels())
    return false;
  base::AutoLock lock(lock_);
  if (images_.contains(mailbox))
    return false;
  images_.emplace(mailbox, std::move(backing));
  return true;
}

bool SharedImageManager::Unregister(const Mailbox& mailbox) {
  base::AutoLock lock(lock_);
  return images_.erase(mailbox) > 0;
}

std::optional<SharedImageInfo> SharedImageManager::GetInfo(const Mailbox& mailbox) const {
  base::AutoLock lock(lock_);
  auto it = images_.find(mailbox);
  if (it == images_.end())
    return std::nullopt;
  return it->second->info();
}

std::shared_ptr<SharedImageBacking> SharedImageManager::GetBacking(const Mailbox& mailbox) const {
  base::AutoLock lock(lock_);
  auto it = images_.find(mailbox);
  return it == images_.end() ? nullptr : it->second;
}

bool SharedImageManager::IsRegistered(const Mailbox& mailbox) const {
  base::AutoLock lock(lock_);
  return images_.find(mailbox) != images_.end();
}

size_t SharedImageManager::image_count() const {
  base::AutoLock lock(lock_);
  return images_.size();
}

}  // namespace gpu
