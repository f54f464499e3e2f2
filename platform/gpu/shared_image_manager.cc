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
