#include "gpu/shared_image_manager.h"

namespace gpu {

SharedImageManager::SharedImageManager(bool thread_safe, bool display_context_on_another_thread)
    : thread_safe_(thread_safe),
      display_context_on_another_thread_(display_context_on_another_thread) {}

SharedImageManager::~SharedImageManager() = default;

bool SharedImageManager::Register(const Mailbox& mailbox, const SharedImageInfo& info) {
  if (mailbox.IsZero() || !mailbox.IsSharedImage())
    return false;
  base::AutoLock lock(lock_);
  return images_.emplace(mailbox, info).second;
}

bool SharedImageManager::Unregister(const Mailbox& mailbox) {
  base::AutoLock lock(lock_);
  pixels_.erase(mailbox);
  return images_.erase(mailbox) > 0;
}

namespace {

KvBitmap CopyOf(const KvBitmap& source) {
  KvBitmap copy;
  if (!source.drawsNothing() && copy.tryAllocPixels(source.info()))
    source.readPixels(copy.pixmap(), 0, 0);
  return copy;
}

}  // namespace

bool SharedImageManager::SetPixels(const Mailbox& mailbox, const KvBitmap& pixels) {
  KvBitmap copy = CopyOf(pixels);
  base::AutoLock lock(lock_);
  auto it = images_.find(mailbox);
  if (it == images_.end() || copy.drawsNothing() ||
      gfx::Size(copy.width(), copy.height()) != it->second.size) {
    return false;
  }
  pixels_[mailbox] = std::move(copy);
  return true;
}

KvBitmap SharedImageManager::GetPixels(const Mailbox& mailbox) const {
  base::AutoLock lock(lock_);
  auto it = pixels_.find(mailbox);
  return it == pixels_.end() ? KvBitmap() : CopyOf(it->second);
}

std::optional<SharedImageInfo> SharedImageManager::GetInfo(const Mailbox& mailbox) const {
  base::AutoLock lock(lock_);
  auto it = images_.find(mailbox);
  if (it == images_.end())
    return std::nullopt;
  return it->second;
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
