#ifndef MEDIA_GPU_IPC_SERVICE_PICTURE_BUFFER_MANAGER_H_
#define MEDIA_GPU_IPC_SERVICE_PICTURE_BUFFER_MANAGER_H_

#include <stdint.h>

#include <array>
#include <map>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "gpu/mailbox_holder.h"
#include "gpu/sync_token.h"
#include "media/base/video_frame.h"
#include "media/gpu/command_buffer_helper.h"
#include "media/base/picture.h"

namespace media {

// The picture buffers a decode accelerator decodes into: creates them (and
// their textures, when asked to), wraps each decoded picture into a frame,
// and gives a buffer back to the decoder only once no frame of it is out
// and every released frame's sync token has passed. Dismissed buffers are
// destroyed once nothing uses them. Frames may be released on any thread;
// all GPU work and every reuse happen on the GPU task runner.
class PictureBufferManager : public base::RefCountedThreadSafe<PictureBufferManager> {
 public:
  using ReusePictureBufferCB = base::RepeatingCallback<void(int32_t)>;

  // Allocation mode of the accelerator in which the manager creates the
  // textures; in the others the accelerator delivers shared images.
  static constexpr uint32_t kAllocateTextures = 1;
  // Ids take the low 30 bits and wrap to 0.
  static constexpr int32_t kIdMask = 0x3fffffff;

  static scoped_refptr<PictureBufferManager> Create(bool import_mode,
                                                    ReusePictureBufferCB reuse_picture_buffer_cb);

  virtual void Initialize(scoped_refptr<base::SequencedTaskRunner> gpu_task_runner,
                          scoped_refptr<CommandBufferHelper> command_buffer_helper);
  virtual bool CanReadWithoutStalling();
  // GPU thread. Empty on failure.
  virtual std::vector<PictureBuffer> CreatePictureBuffers(uint32_t count,
                                                          VideoPixelFormat pixel_format,
                                                          uint32_t planes,
                                                          gfx::Size texture_size,
                                                          uint32_t texture_target,
                                                          uint32_t allocation_mode);
  virtual bool DismissPictureBuffer(int32_t picture_buffer_id);
  virtual void DismissAllPictureBuffers();
  // Any thread. Null for an unknown or dismissed buffer.
  virtual scoped_refptr<VideoFrame> CreateVideoFrame(Picture picture,
                                                     base::TimeDelta timestamp,
                                                     gfx::Rect visible_rect,
                                                     gfx::Size natural_size);

  // For tests: the entry's counters, or false when there is none.
  bool GetCountsForTesting(int32_t id, int* output_count, int* release_wait_count, bool* dismissed);
  void SetNextIdForTesting(int32_t id);

 protected:
  PictureBufferManager(bool import_mode, ReusePictureBufferCB reuse_picture_buffer_cb);
  virtual ~PictureBufferManager();

 private:
  friend class base::RefCountedThreadSafe<PictureBufferManager>;

  struct PictureBufferEntry {
    VideoPixelFormat pixel_format = PIXEL_FORMAT_UNKNOWN;
    gfx::Size texture_size;
    std::vector<uint32_t> service_ids;
    std::array<gpu::MailboxHolder, VideoFrame::kMaxPlanes> mailbox_holders;
    std::vector<gfx::Size> texture_sizes;
    std::array<scoped_refptr<Picture::ScopedSharedImage>, VideoFrame::kMaxPlanes> shared_images;
    bool dismissed = false;
    int output_count = 0;
    int release_wait_count = 0;
  };

  void OnVideoFrameDestroyed(int32_t picture_buffer_id, const gpu::SyncToken& release_token);
  void OnReleaseWaitDone(int32_t picture_buffer_id);
  void DestroyPictureBuffer(int32_t picture_buffer_id);
  bool DismissLocked(int32_t picture_buffer_id);

  const bool import_mode_;
  const ReusePictureBufferCB reuse_picture_buffer_cb_;
  scoped_refptr<base::SequencedTaskRunner> gpu_task_runner_;
  scoped_refptr<CommandBufferHelper> command_buffer_helper_;
  int32_t next_picture_buffer_id_ = 0;

  base::Lock lock_;
  std::map<int32_t, PictureBufferEntry> picture_buffers_;
};

}  // namespace media

#endif  // MEDIA_GPU_IPC_SERVICE_PICTURE_BUFFER_MANAGER_H_
