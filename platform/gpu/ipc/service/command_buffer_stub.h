#ifndef GPU_IPC_SERVICE_COMMAND_BUFFER_STUB_H_
#define GPU_IPC_SERVICE_COMMAND_BUFFER_STUB_H_

#include <stdint.h>

#include <map>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/single_thread_task_runner.h"
#include "gpu/channel_budget.h"
#include "gpu/texture_store.h"
#include "platform/gpu/ipc/common/gpu_channel.wirram.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"

namespace gpu {

class GpuChannel;

// One command buffer of a client's channel, as media code on the GPU side
// sees it: its task runner, its decoder context (the client's texture ids
// mapped to textures of a store, and whether it has a context group) and
// the observers told before it goes. Used on its task runner, where it
// also reads its client's messages when it was made by one.
class CommandBufferStub : public wirram::CommandBuffer {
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
  ~CommandBufferStub() override;

  // The largest width and height of a texture a client may make.
  static constexpr int32_t kMaxTextureSize = 8192;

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

  // Reads the client's messages for this command buffer on its task
  // runner; `on_closed` runs there when the client's end goes.
  void BindReceiver(wirra::PendingAssociatedReceiver<wirram::CommandBuffer> receiver,
                    base::OnceClosure on_closed);

 private:
  // wirram::CommandBuffer:
  void CreateTexture(uint32_t client_texture_id,
                     uint32_t target,
                     uint32_t internal_format,
                     int32_t width,
                     int32_t height) override;
  void ReadTexture(uint32_t client_texture_id,
                   int32_t width,
                   int32_t height,
                   ReadTextureCallback callback) override;
  void BindMediaReceiver(wirra::GenericPendingAssociatedReceiver receiver) override;

  friend class GpuChannel;
  // Made by its channel (GpuChannel::CreateCommandBuffer), which owns it.
  // `textures` null: the decoder context has no context group.
  CommandBufferStub(GpuChannel* channel,
                    scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                    scoped_refptr<TextureStore> textures,
                    ChannelBudget::Ticket ticket);

  GpuChannel* const channel_;
  // Its place among the channel's command buffers.
  const ChannelBudget::Ticket ticket_;
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  const scoped_refptr<TextureStore> textures_;
  std::vector<DestructionObserver*> observers_;
  std::map<uint32_t, uint32_t> client_textures_;
  wirra::AssociatedReceiver<wirram::CommandBuffer> receiver_{this};
  base::WeakPtrFactory<CommandBufferStub> weak_factory_{this};
};

}  // namespace gpu

#endif  // GPU_IPC_SERVICE_COMMAND_BUFFER_STUB_H_
