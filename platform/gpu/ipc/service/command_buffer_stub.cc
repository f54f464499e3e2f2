/*
 * Keeps one command buffer's map from client texture ids to service ids and answers its client's
 * texture messages. CreateTexture checks the client's numbers, has the store make the texture and
 * only then records the id, which ReadTexture later looks up. Media requests are handed on to the
 * channel. Destruction tells the observers while the members still exist.
 */
#include "gpu/ipc/service/command_buffer_stub.h"

#include <algorithm>
#include <string>
#include <utility>

#include "gpu/ipc/service/gpu_channel_manager.h"
#include "wirra/public/cpp/bindings/message.h"

namespace gpu {

CommandBufferStub::CommandBufferStub(GpuChannel* channel,
                                     scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                                     scoped_refptr<TextureStore> textures,
                                     ChannelBudget::Ticket ticket)
    : channel_(channel),
      ticket_(std::move(ticket)),
      task_runner_(std::move(task_runner)),
      textures_(std::move(textures)) {}

CommandBufferStub::~CommandBufferStub() {
  // An observer may remove itself (or another) while being told.
  while (!observers_.empty()) {
    // Taken off the list before the call, so an observer that removes itself finds nothing left to
    // erase and each pass shortens the list. The last one added is told first.
    DestructionObserver* observer = observers_.back();
    observers_.pop_back();
    observer->OnWillDestroyStub(true);
  }
}

void CommandBufferStub::AddDestructionObserver(DestructionObserver* observer) {
  // Adding an observer twice has no effect, so it is told once and one removal is enough.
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

void CommandBufferStub::BindReceiver(wirra::PendingAssociatedReceiver<wirram::CommandBuffer> receiver,
                                     base::OnceClosure on_closed) {
  receiver_.Bind(std::move(receiver), task_runner_);
  receiver_.set_disconnect_handler(std::move(on_closed));
}

void CommandBufferStub::CreateTexture(uint32_t client_texture_id,
                                      uint32_t target,
                                      uint32_t internal_format,
                                      int32_t width,
                                      int32_t height) {
  // The first test that matches names the refusal. The missing store comes first because the
  // message could not be served whatever its numbers are.
  const char* refusal = nullptr;
  if (!textures_)
    refusal = "a command buffer without a context group has no textures";
  else if (client_texture_id == 0 || client_textures_.count(client_texture_id))
    refusal = "a texture id that is zero or taken";
  else if (width <= 0 || height <= 0 || width > kMaxTextureSize || height > kMaxTextureSize)
    refusal = "a texture size that is empty or over the largest texture";
  else if (TextureStore::BytesPerTexel(internal_format) != 1)
    refusal = "a format whose texels are not one byte";
  if (refusal) {
    wirra::ReportBadMessage(std::string("CreateTexture: ") + refusal);
    return;
  }
  // With both sides at most 8192 and one byte per texel, a texture takes at most 8192 * 8192 =
  // 67108864 bytes, which fits in 32 bits.
  const uint32_t service_id = textures_->Create(target, internal_format, gfx::Size(width, height));
  if (!service_id) {
    // Everything else was checked: the texels would pass the budget.
    const ChannelBudget* budget = channel_->budget().get();
    wirra::ReportBadMessage("CreateTexture: " + std::to_string(width) + "x" +
                            std::to_string(height) + " texels past the channel's limit of " +
                            std::to_string(budget->limits().texture_bytes) + " bytes (" +
                            std::to_string(budget->bytes()) + " held)");
    return;
  }
  BindClientTexture(client_texture_id, service_id);
}

void CommandBufferStub::ReadTexture(uint32_t client_texture_id,
                                    int32_t width,
                                    int32_t height,
                                    ReadTextureCallback callback) {
  const uint32_t service_id = GetServiceTextureId(client_texture_id);
  // An id the map does not know comes back as 0 and is answered with no data, not reported as a
  // bad message. A width or height of 0 passes here, unlike in CreateTexture, and goes on to the
  // store.
  if (!textures_ || !service_id || width < 0 || height < 0 || width > kMaxTextureSize ||
      height > kMaxTextureSize) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  std::move(callback).Run(textures_->ReadRegion(service_id, gfx::Size(width, height)));
}

void CommandBufferStub::BindMediaReceiver(wirra::GenericPendingAssociatedReceiver receiver) {
  channel_->BindCommandBufferMediaReceiver(this, std::move(receiver));
}

}  // namespace gpu
