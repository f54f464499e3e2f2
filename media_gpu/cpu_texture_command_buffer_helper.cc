/*
 * Passes texture creation, clearing and destruction on to a texture store, and keeps a locked
 * table from mailbox to service id through which ReadTexture finds a texture again.
 */
#include "media_gpu/cpu_texture_command_buffer_helper.h"

#include <utility>

#include "base/location.h"

namespace media {

CpuTextureCommandBufferHelper::CpuTextureCommandBufferHelper(
    scoped_refptr<base::SequencedTaskRunner> gpu_task_runner,
    scoped_refptr<gpu::TextureStore> textures)
    : gpu_task_runner_(std::move(gpu_task_runner)), textures_(std::move(textures)) {}

CpuTextureCommandBufferHelper::~CpuTextureCommandBufferHelper() = default;

bool CpuTextureCommandBufferHelper::MakeContextCurrent() {
  return true;
}

uint32_t CpuTextureCommandBufferHelper::CreateTexture(uint32_t target, uint32_t internal_format,
                                                      int width, int height, uint32_t, uint32_t) {
  return textures_->Create(target, internal_format, gfx::Size(width, height));
}

void CpuTextureCommandBufferHelper::DestroyTexture(uint32_t service_id) {
  textures_->Destroy(service_id);
  base::AutoLock lock(lock_);
  // Each CreateLegacyMailbox call makes a new mailbox, so one texture may have several entries;
  // the search goes by id to drop them all.
  std::erase_if(mailboxes_, [&](const auto& entry) { return entry.second == service_id; });
}

void CpuTextureCommandBufferHelper::SetCleared(uint32_t service_id) {
  textures_->SetCleared(service_id, true);
}

gpu::Mailbox CpuTextureCommandBufferHelper::CreateLegacyMailbox(uint32_t service_id) {
  const gpu::Mailbox mailbox = gpu::Mailbox::Generate();
  base::AutoLock lock(lock_);
  mailboxes_[mailbox] = service_id;
  return mailbox;
}

void CpuTextureCommandBufferHelper::WaitForSyncToken(const gpu::SyncToken&,
                                                     base::OnceClosure done) {
  // The token is not looked at. Posting means `done` does not run inside this call, so the caller
  // is not re-entered.
  gpu_task_runner_->PostTask(FROM_HERE, std::move(done));
}

std::optional<gpu::TextureStore::Texture> CpuTextureCommandBufferHelper::ReadTexture(
    const gpu::Mailbox& mailbox) const {
  uint32_t id;
  {
    // The lock covers only the lookup. The texture may be destroyed before Get(), whose answer for
    // that id is then returned.
    base::AutoLock lock(lock_);
    auto it = mailboxes_.find(mailbox);
    if (it == mailboxes_.end())
      return std::nullopt;
    id = it->second;
  }
  return textures_->Get(id);
}

}  // namespace media
