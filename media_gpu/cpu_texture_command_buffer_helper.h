#ifndef MEDIA_GPU_CPU_TEXTURE_COMMAND_BUFFER_HELPER_H_
#define MEDIA_GPU_CPU_TEXTURE_COMMAND_BUFFER_HELPER_H_

#include <stdint.h>

#include <map>
#include <optional>

#include "base/synchronization/lock.h"
#include "base/task/sequenced_task_runner.h"
#include "gpu/texture_store.h"
#include "media/gpu/command_buffer_helper.h"

namespace media {

// A command buffer helper over a gpu::TextureStore: its textures are CPU
// pixel stores, named by legacy mailboxes and read back by mailbox.
// Thread-safe; sync token waits complete in a task on the GPU task runner.
class CpuTextureCommandBufferHelper : public CommandBufferHelper {
 public:
  CpuTextureCommandBufferHelper(scoped_refptr<base::SequencedTaskRunner> gpu_task_runner,
                                scoped_refptr<gpu::TextureStore> textures);

  // CommandBufferHelper:
  bool MakeContextCurrent() override;
  uint32_t CreateTexture(uint32_t target,
                         uint32_t internal_format,
                         int width,
                         int height,
                         uint32_t format,
                         uint32_t type) override;
  void DestroyTexture(uint32_t service_id) override;
  void SetCleared(uint32_t service_id) override;
  gpu::Mailbox CreateLegacyMailbox(uint32_t service_id) override;
  void WaitForSyncToken(const gpu::SyncToken& token, base::OnceClosure done) override;

  const scoped_refptr<gpu::TextureStore>& textures() const { return textures_; }
  std::optional<gpu::TextureStore::Texture> ReadTexture(const gpu::Mailbox& mailbox) const;

 private:
  ~CpuTextureCommandBufferHelper() override;

  const scoped_refptr<base::SequencedTaskRunner> gpu_task_runner_;
  const scoped_refptr<gpu::TextureStore> textures_;
  mutable base::Lock lock_;
  std::map<gpu::Mailbox, uint32_t> mailboxes_;
};

}  // namespace media

#endif  // MEDIA_GPU_CPU_TEXTURE_COMMAND_BUFFER_HELPER_H_
