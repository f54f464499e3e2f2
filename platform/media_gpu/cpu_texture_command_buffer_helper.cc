/*
 * Keeps textures as byte arrays under numeric ids, with a second map from mailbox to id. A writer
 * addresses a texture by id and a reader by mailbox, so a read goes through both maps. One lock
 * guards the maps and the id counter.
 */
#include "media_gpu/cpu_texture_command_buffer_helper.h"

#include <string.h>

#include <algorithm>
#include <utility>

#include "base/location.h"

namespace media {

CpuTextureCommandBufferHelper::CpuTextureCommandBufferHelper(
    scoped_refptr<base::SequencedTaskRunner> gpu_task_runner)
    : gpu_task_runner_(std::move(gpu_task_runner)) {}

CpuTextureCommandBufferHelper::~CpuTextureCommandBufferHelper() = default;

bool CpuTextureCommandBufferHelper::MakeContextCurrent() {
  return true;
}

uint32_t CpuTextureCommandBufferHelper::CreateTexture(uint32_t, uint32_t, int width, int height,
                                                      uint32_t, uint32_t) {
  // Ids start at 1, which leaves 0 to report a failure.
  if (width <= 0 || height <= 0)
    return 0;
  base::AutoLock lock(lock_);
  const uint32_t id = next_id_++;
  Texture& texture = textures_[id];
  texture.size = gfx::Size(width, height);
  // The cast makes the product a size_t, so a large size does not overflow int.
  texture.texels.assign(static_cast<size_t>(width) * height, 0);
  return id;
}

void CpuTextureCommandBufferHelper::DestroyTexture(uint32_t service_id) {
  base::AutoLock lock(lock_);
  textures_.erase(service_id);
  // Mailboxes naming the texture go with it. erase() returns the next entry, so the loop steps
  // forward only when it keeps one.
  for (auto it = mailboxes_.begin(); it != mailboxes_.end();) {
    if (it->second == service_id)
      it = mailboxes_.erase(it);
    else
      ++it;
  }
}

void CpuTextureCommandBufferHelper::SetCleared(uint32_t) {}

gpu::Mailbox CpuTextureCommandBufferHelper::CreateLegacyMailbox(uint32_t service_id) {
  const gpu::Mailbox mailbox = gpu::Mailbox::Generate();
  base::AutoLock lock(lock_);
  // The id is not checked here; a mailbox for an unknown id simply reads back as nullopt.
  mailboxes_[mailbox] = service_id;
  return mailbox;
}

void CpuTextureCommandBufferHelper::WaitForSyncToken(const gpu::SyncToken&,
                                                     base::OnceClosure done) {
  // The token is not examined. Posting means `done` does not run inside this call.
  gpu_task_runner_->PostTask(FROM_HERE, std::move(done));
}

bool CpuTextureCommandBufferHelper::WriteTexture(uint32_t service_id,
                                                 const uint8_t* data,
                                                 int stride,
                                                 int width,
                                                 int rows) {
  base::AutoLock lock(lock_);
  auto it = textures_.find(service_id);
  if (it == textures_.end())
    return false;
  Texture& t = it->second;
  // Rows are clipped to the texture but keep their own spacing. With a texture 4 wide, width 6 and
  // stride 8, row 1 copies 4 bytes from source byte 8 to texel 4.
  width = std::min(width, t.size.width());
  for (int y = 0; y < std::min(rows, t.size.height()); ++y)
    memcpy(t.texels.data() + static_cast<size_t>(y) * t.size.width(), data + static_cast<size_t>(y) * stride, width);
  return true;
}

std::optional<CpuTextureCommandBufferHelper::Texture> CpuTextureCommandBufferHelper::ReadTexture(
    const gpu::Mailbox& mailbox) const {
  base::AutoLock lock(lock_);
  auto m = mailboxes_.find(mailbox);
  if (m == mailboxes_.end())
    return std::nullopt;
  auto t = textures_.find(m->second);
  if (t == textures_.end())
    return std::nullopt;
  // A copy made under the lock, so later writes do not change what the caller holds.
  return t->second;
}

size_t CpuTextureCommandBufferHelper::texture_count() const {
  base::AutoLock lock(lock_);
  return textures_.size();
}

}  // namespace media
