#include "gpu/ipc/service/command_buffer_stub.h"

#include <algorithm>
#include <utility>

namespace gpu {

CommandBufferStub::CommandBufferStub(GpuChannel* channel,
                                     scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                                     scoped_refptr<TextureStore> textures)
    : channel_(channel), task_runner_(std::move(task_runner)), textures_(std::move(textures)) {}

CommandBufferStub::~CommandBufferStub() {
  // An observer may remove itself (or another) while being told.
  while (!observers_.empty()) {
    DestructionObserver* observer = observers_.back();
    observers_.pop_back();
    observer->OnWillDestroyStub(true);
  }
}

void CommandBufferStub::AddDestructionObserver(DestructionObserver* observer) {
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void CommandBufferStub::RemoveDestructionObserver(DestructionObserver* observer) {
  std::erase(observers_, observer);
}

void CommandBufferStub::BindClientTexture(uint32_t client_id, uint32_t service_id) {
  client_textures_[client_id] = service_id;
}

uint32_t CommandBufferStub::GetServiceTextureId(uint32_t client_id) const {
  auto it = client_textures_.find(client_id);
  return it == client_textures_.end() ? 0 : it->second;
}

}  // namespace gpu
