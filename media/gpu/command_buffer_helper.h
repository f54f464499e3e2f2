#ifndef MEDIA_GPU_COMMAND_BUFFER_HELPER_H_
#define MEDIA_GPU_COMMAND_BUFFER_HELPER_H_

// What media code on the GPU thread asks of a command buffer's decoder
// context: make it current, create, clear and destroy textures, name them
// by mailbox, and wait for sync tokens.

#include <stdint.h>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "gpu/mailbox.h"
#include "gpu/sync_token.h"

namespace media {

class CommandBufferHelper : public base::RefCountedThreadSafe<CommandBufferHelper> {
 public:
  virtual bool MakeContextCurrent() = 0;
  // The texture's service id, 0 on failure.
  virtual uint32_t CreateTexture(uint32_t target,
                                 uint32_t internal_format,
                                 int width,
                                 int height,
                                 uint32_t format,
                                 uint32_t type) = 0;
  virtual void DestroyTexture(uint32_t service_id) = 0;
  virtual void SetCleared(uint32_t service_id) = 0;
  virtual gpu::Mailbox CreateLegacyMailbox(uint32_t service_id) = 0;
  // Runs `done` on the GPU thread once `token` is released.
  virtual void WaitForSyncToken(const gpu::SyncToken& token, base::OnceClosure done) = 0;

 protected:
  friend class base::RefCountedThreadSafe<CommandBufferHelper>;
  virtual ~CommandBufferHelper() = default;
};

}  // namespace media

#endif  // MEDIA_GPU_COMMAND_BUFFER_HELPER_H_
