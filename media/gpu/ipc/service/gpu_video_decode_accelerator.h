#ifndef MEDIA_GPU_IPC_SERVICE_GPU_VIDEO_DECODE_ACCELERATOR_H_
#define MEDIA_GPU_IPC_SERVICE_GPU_VIDEO_DECODE_ACCELERATOR_H_

#include <stdint.h>

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/task/single_thread_task_runner.h"
#include "gfx/geometry/size.h"
#include "gpu/ipc/service/command_buffer_stub.h"
#include "media/base/video_decode_accelerator.h"
#include "media/wirra/wirram/gpu_accelerated_video_decoder.wirram.h"
#include "media/gpu/ipc/service/platform_decode_accelerators.h"

namespace media {

// A hook that the media GPU channels hand to every decoder they create;
// nothing here runs it.
using DecoderHook = base::RepeatingClosure;

// The GPU-process end of one client's accelerated video decoder: serves
// media.wirram.GpuAcceleratedVideoDecoder on the channel's IO thread,
// drives the platform accelerator on the main thread (where the stub and
// its textures live) and reports to the client. Shuts down when the stub
// goes or the client disconnects; it then deletes itself.
class GpuVideoDecodeAccelerator : public VideoDecodeAccelerator::Client,
                                  public gpu::CommandBufferStub::DestructionObserver {
 public:
  // Largest accepted picture buffer side and area.
  static constexpr int kMaxDimension = 32767;
  static constexpr int64_t kMaxArea = int64_t{1} << 28;

  // `accelerators` makes the platform accelerator at Initialize.
  GpuVideoDecodeAccelerator(gpu::CommandBufferStub* stub,
                            scoped_refptr<base::SingleThreadTaskRunner> io_task_runner,
                            PlatformDecodeAccelerators accelerators,
                            DecoderHook decoder_hook = DecoderHook());
  GpuVideoDecodeAccelerator(const GpuVideoDecodeAccelerator&) = delete;
  GpuVideoDecodeAccelerator& operator=(const GpuVideoDecodeAccelerator&) = delete;

  static VideoDecodeAccelerator::Capabilities GetCapabilities(
      const PlatformDecodeAccelerators& accelerators,
      const gpu::GpuPreferences& preferences,
      const gpu::GpuDriverBugWorkarounds& workarounds);

  // Main thread. On success the decoder owns itself; on failure nothing
  // was bound and the caller destroys it with DestroyUninitialized().
  bool Initialize(const VideoDecodeAccelerator::Config& config,
                  wirra::PendingAssociatedReceiver<wirram::GpuAcceleratedVideoDecoder> receiver,
                  wirra::PendingAssociatedRemote<wirram::GpuAcceleratedVideoDecoderClient> client);
  void DestroyUninitialized();

  // VideoDecodeAccelerator::Client (main thread):
  void NotifyInitializationStatus(const DecoderStatus& status) override;
  MEDIA_VIDEO_DECODE_ACCELERATOR_CLIENT_OVERRIDES;

  // gpu::CommandBufferStub::DestructionObserver:
  void OnWillDestroyStub(bool have_context) override;

 private:
  class IoReceiver;
  friend class IoReceiver;
  using ClientCall = base::OnceCallback<void(wirram::GpuAcceleratedVideoDecoderClient*)>;

  ~GpuVideoDecodeAccelerator() override;

  void CallClient(ClientCall call);
  void Decode(BitstreamBuffer buffer);
  void AssignPictureBuffers(std::vector<wirram::PictureBufferAssignmentPtr> assignments);
  void ReusePictureBuffer(int32_t id);
  void OnFlush(base::OnceClosure done);
  void OnReset(base::OnceClosure done);
  void SetOverlayInfo(const OverlayInfo& info);

  GpuVideoDecodeGLClient gl_client_;
  const PlatformDecodeAccelerators accelerators_;
  gpu::CommandBufferStub* stub_;
  std::unique_ptr<VideoDecodeAccelerator> accelerator_;
  struct PendingReset {
    base::OnceClosure done;
    std::deque<base::OnceClosure> aborted_flushes;
  };
  std::deque<base::OnceClosure> pending_flushes_;
  std::deque<PendingReset> pending_resets_;
  gfx::Size texture_dimensions_;
  uint32_t texture_target_ = 0;
  VideoPixelFormat pixel_format_ = PIXEL_FORMAT_UNKNOWN;
  uint32_t textures_per_buffer_ = 0;
  scoped_refptr<IoReceiver> receiver_;
  const scoped_refptr<base::SingleThreadTaskRunner> main_task_runner_;
  const scoped_refptr<base::SingleThreadTaskRunner> io_task_runner_;
  const DecoderHook decoder_hook_;
  // Its place among its channel's decoders, taken by Initialize.
  gpu::ChannelBudget::Ticket ticket_;
  // Service ids of each picture buffer's textures not yet marked cleared.
  std::map<int32_t, std::vector<uint32_t>> uncleared_textures_;
};

}  // namespace media

#endif  // MEDIA_GPU_IPC_SERVICE_GPU_VIDEO_DECODE_ACCELERATOR_H_
