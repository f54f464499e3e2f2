#ifndef GPU_IPC_SERVICE_COMMAND_BUFFER_STUB_H_
#define GPU_IPC_SERVICE_COMMAND_BUFFER_STUB_H_

#include <stdint.h>

#include <map>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/single_thread_task_runner.h"
#include "gpu/texture_store.h"

namespace gpu {

class GpuChannel;

// One command buffer of a client's channel, as media code on the GPU side
// sees it: its task runner, its decoder context (the client's texture ids
// mapped to textures of a store, and whether it has a context group) and
// the observers told before it goes. Used on its task runner.
class CommandBufferStub {
 public:
  class DestructionObserver {
   public:
    virtual void OnWillDestroyStub(bool have_context) = 0;

   protected:
    virtual ~DestructionObserver() = default;
  };

  CommandBufferStub(const CommandBufferStub&) = delete;
  CommandBufferStub& operator=(const CommandBufferStub&) = delete;
  // Tells every observer OnWillDestroyStub(true).
  ~CommandBufferStub();

  GpuChannel* channel() const { return channel_; }
  const scoped_refptr<base::SingleThreadTaskRunner>& task_runner() const { return task_runner_; }
  bool has_context_group() const { return textures_ != nullptr; }
  TextureStore* texture_store() const { return textures_.get(); }

  void AddDestructionObserver(DestructionObserver* observer);
  void RemoveDestructionObserver(DestructionObserver* observer);
  size_t observer_count() const { return observers_.size(); }

  // The decoder context's client texture ids.
  void BindClientTexture(uint32_t client_id, uint32_t service_id);
  // The service id of a client texture, 0 when the context does not know it.
  uint32_t GetServiceTextureId(uint32_t client_id) const;

  base::WeakPtr<CommandBufferStub> AsWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  friend class GpuChannel;
  // Made by its channel (GpuChannel::CreateCommandBuffer), which owns it.
  // `textures` null: the decoder context has no context group.
  CommandBufferStub(GpuChannel* channel,
                    scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                    scoped_refptr<TextureStore> textures);

  GpuChannel* const channel_;
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  const scoped_refptr<TextureStore> textures_;
  std::vector<DestructionObserver*> observers_;
  std::map<uint32_t, uint32_t> client_textures_;
  base::WeakPtrFactory<CommandBufferStub> weak_factory_{this};
};

}  // namespace gpu

#endif  // GPU_IPC_SERVICE_COMMAND_BUFFER_STUB_H_
