/*
 * Keeps one media channel per client id, with two maps that lead from token to client and back.
 * Adding and removing update all three together, so a removed client's token no longer resolves.
 * The GPU channels stay with the channel manager and are looked up there by id.
 */
#include "media/gpu/ipc/service/media_gpu_channel_manager.h"

#include <utility>

namespace media {

MediaGpuChannelManager::MediaGpuChannelManager(gpu::GpuChannelManager* channel_manager,
                                               PlatformDecodeAccelerators accelerators)
    : channel_manager_(channel_manager), accelerators_(std::move(accelerators)) {
  media_gpu_channels_.max_load_factor(1.0f);
}

MediaGpuChannelManager::~MediaGpuChannelManager() {
  decoder_hook_.Reset();
  token_to_client_.clear();
  client_to_token_.clear();
  media_gpu_channels_.clear();
  weak_factory_.InvalidateWeakPtrs();
}

void MediaGpuChannelManager::AddMediaChannel(int32_t client_id,
                                             const base::UnguessableToken& channel_token) {
  gpu::GpuChannel* channel = channel_manager_->LookupChannel(client_id);
  // Assigning the new channel directly would build it while the old one and its providers still
  // lived.
  media_gpu_channels_[client_id] = nullptr;  // The old channel goes first.
  media_gpu_channels_[client_id] = std::make_unique<MediaGpuChannel>(channel, accelerators_, decoder_hook_);
  // A re-added id drops its old token: it must not find the new channel.
  auto old = client_to_token_.find(client_id);
  // If client 7 comes back with token B instead of A, A is erased here, then 7 leads to B and B to
  // 7.
  if (old != client_to_token_.end())
    token_to_client_.erase(old->second);
  client_to_token_[client_id] = channel_token;
  token_to_client_[channel_token] = client_id;
}

void MediaGpuChannelManager::RemoveMediaChannel(int32_t client_id) {
  media_gpu_channels_.erase(client_id);
  auto it = client_to_token_.find(client_id);
  if (it != client_to_token_.end()) {
    // Reads the token through `it`, so this must come before `it` is erased.
    token_to_client_.erase(it->second);
    client_to_token_.erase(it);
  }
}

void MediaGpuChannelManager::RemoveAllMediaChannels() {
  media_gpu_channels_.clear();
  token_to_client_.clear();
  client_to_token_.clear();
}

// Null for an unknown token, and also when the channel manager's lookup finds nothing for the id.
gpu::GpuChannel* MediaGpuChannelManager::FindGpuChannelByToken(
    const base::UnguessableToken& channel_token) const {
  auto it = token_to_client_.find(channel_token);
  return it == token_to_client_.end() ? nullptr : channel_manager_->LookupChannel(it->second);
}

// The map keeps ownership: the pointer dangles once the client is removed or re-added.
MediaGpuChannel* MediaGpuChannelManager::GetMediaChannel(int32_t client_id) const {
  auto it = media_gpu_channels_.find(client_id);
  return it == media_gpu_channels_.end() ? nullptr : it->second.get();
}

}  // namespace media
