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
  return images_.erase(mailbox) > 0;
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
