#ifndef MEDIA_GPU_IPC_SERVICE_MEDIA_GPU_CHANNEL_MANAGER_H_
#define MEDIA_GPU_IPC_SERVICE_MEDIA_GPU_CHANNEL_MANAGER_H_

#include <stdint.h>

#include <map>
#include <memory>
#include <unordered_map>

#include "base/memory/weak_ptr.h"
#include "base/unguessable_token.h"
#include "gpu/ipc/service/gpu_channel_manager.h"
#include "media/gpu/ipc/service/media_gpu_channel.h"

namespace media {

// The media GPU channels, one beside each client's GPU channel, and the
// map between client ids and channel tokens. GPU main thread.
class MediaGpuChannelManager {
 public:
  // Every media channel's decoders make their accelerators through
  // `accelerators`.
  MediaGpuChannelManager(gpu::GpuChannelManager* channel_manager,
                         PlatformDecodeAccelerators accelerators);
  MediaGpuChannelManager(const MediaGpuChannelManager&) = delete;
  MediaGpuChannelManager& operator=(const MediaGpuChannelManager&) = delete;
  ~MediaGpuChannelManager();

  // A media channel for the client's GPU channel (replacing an earlier
  // one), with a copy of the decoder hook; a token the id held before no
  // longer finds it. Without a GPU channel for the id the media channel
  // takes no request and its token finds nothing.
  void AddMediaChannel(int32_t client_id, const base::UnguessableToken& channel_token);
  void RemoveMediaChannel(int32_t client_id);
  void RemoveAllMediaChannels();
  gpu::GpuChannel* FindGpuChannelByToken(const base::UnguessableToken& channel_token) const;
  MediaGpuChannel* GetMediaChannel(int32_t client_id) const;

  // The hook of the media channels added from now on; those added before
  // keep theirs.
  void SetDecoderHook(DecoderHook hook) { decoder_hook_ = std::move(hook); }
  DecoderHook GetDecoderHook() const { return decoder_hook_; }

  base::WeakPtr<MediaGpuChannelManager> AsWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  gpu::GpuChannelManager* const channel_manager_;
  const PlatformDecodeAccelerators accelerators_;
  std::unordered_map<int32_t, std::unique_ptr<MediaGpuChannel>> media_gpu_channels_;
  std::map<base::UnguessableToken, int32_t> token_to_client_;
  std::map<int32_t, base::UnguessableToken> client_to_token_;
  DecoderHook decoder_hook_;
  base::WeakPtrFactory<MediaGpuChannelManager> weak_factory_{this};
};

}  // namespace media

#endif  // MEDIA_GPU_IPC_SERVICE_MEDIA_GPU_CHANNEL_MANAGER_H_
