#ifndef MEDIA_GPU_CPU_TEXTURE_COMMAND_BUFFER_HELPER_H_
#define MEDIA_GPU_CPU_TEXTURE_COMMAND_BUFFER_HELPER_H_

#include <stdint.h>

#include <map>
#include <optional>
#include <vector>

#include "base/synchronization/lock.h"
#include "base/task/sequenced_task_runner.h"
#include "gfx/geometry/size.h"
#include "media/gpu/command_buffer_helper.h"

namespace media {

// A command buffer helper whose textures are CPU pixel stores of one byte
// per texel (a plane of a YUV picture), named by mailbox. The decode
// accelerator writes into them and tests and compositors read them back.
// Thread-safe; sync token waits complete in a task on the GPU task runner.
class CpuTextureCommandBufferHelper : public CommandBufferHelper {
 public:
  explicit CpuTextureCommandBufferHelper(scoped_refptr<base::SequencedTaskRunner> gpu_task_runner);

  struct Texture {
    gfx::Size size;
    std::vector<uint8_t> texels;  // size.width() bytes per row
  };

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

  // Copies `rows` rows of `width` bytes, `stride` apart, into the
  // texture (clipped to it); false for an unknown texture.
  bool WriteTexture(uint32_t service_id, const uint8_t* data, int stride, int width, int rows);
  std::optional<Texture> ReadTexture(const gpu::Mailbox& mailbox) const;
  size_t texture_count() const;

 private:
  ~CpuTextureCommandBufferHelper() override;

  const scoped_refptr<base::SequencedTaskRunner> gpu_task_runner_;
  mutable base::Lock lock_;
  uint32_t next_id_ = 1;
  std::map<uint32_t, Texture> textures_;
  std::map<gpu::Mailbox, uint32_t> mailboxes_;
};

}  // namespace media

#endif  // MEDIA_GPU_CPU_TEXTURE_COMMAND_BUFFER_HELPER_H_
