/*
 * Keeps a table of picture buffers by id and counts two kinds of use on each: frames that are out,
 * and released frames whose sync token has not passed yet. Wrapping a picture raises the first
 * count, destroying the frame moves that use to the second, and the end of the token wait drops
 * it. When both counts reach zero the buffer goes back to the decoder, or is destroyed if it was
 * dismissed meanwhile. One lock guards the table and the next id. GL work and the reuse callback
 * run outside that lock, on the GPU task runner.
 */
#include "media/gpu/ipc/service/picture_buffer_manager.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"

namespace media {

namespace {
constexpr uint32_t kGlRgba = 0x1908;
constexpr uint32_t kGlUnsignedByte = 0x1401;
}  // namespace

// static
scoped_refptr<PictureBufferManager> PictureBufferManager::Create(
    bool import_mode,
    ReusePictureBufferCB reuse_picture_buffer_cb) {
  // The constructor is protected, so base::MakeRefCounted could not call it.
  return base::WrapRefCounted(
      new PictureBufferManager(import_mode, std::move(reuse_picture_buffer_cb)));
}

PictureBufferManager::PictureBufferManager(bool import_mode,
                                           ReusePictureBufferCB reuse_picture_buffer_cb)
    : import_mode_(import_mode), reuse_picture_buffer_cb_(std::move(reuse_picture_buffer_cb)) {}

PictureBufferManager::~PictureBufferManager() = default;

// Must run before buffers are created, since dismissals and frame releases post to this task
// runner. The helper may be null: then textures cannot be allocated here, and a released frame
// waits for no sync token.
void PictureBufferManager::Initialize(scoped_refptr<base::SequencedTaskRunner> gpu_task_runner,
                                      scoped_refptr<CommandBufferHelper> command_buffer_helper) {
  gpu_task_runner_ = std::move(gpu_task_runner);
  command_buffer_helper_ = std::move(command_buffer_helper);
}

// One undismissed buffer without a frame out is enough: output counts of 1 and 0 give true, 1 and
// 2 give false. With no undismissed buffer at all the answer is true, so reads are not held back
// before the decoder has asked for buffers. Pending release waits are not looked at, so true does
// not mean that a buffer has already gone back to the decoder.
bool PictureBufferManager::CanReadWithoutStalling() {
  base::AutoLock lock(lock_);
  bool has_live = false;
  for (const auto& [id, entry] : picture_buffers_) {
    if (entry.dismissed)
      continue;
    has_live = true;
    if (entry.output_count == 0)
      return true;
  }
  return !has_live;
}

std::vector<PictureBuffer> PictureBufferManager::CreatePictureBuffers(
    uint32_t count,
    VideoPixelFormat pixel_format,
    uint32_t planes,
    gfx::Size texture_size,
    uint32_t texture_target,
    uint32_t allocation_mode) {
  const bool allocate = allocation_mode == kAllocateTextures;
  // The context is made current before any texture call and before an id is used up, so a failure
  // here leaves the table as it was.
  if (allocate && (!command_buffer_helper_ || !command_buffer_helper_->MakeContextCurrent()))
    return {};
  if (count == 0 || import_mode_)
    return {};

  std::vector<PictureBuffer> result;
  for (uint32_t i = 0; i < count; ++i) {
    std::vector<uint32_t> service_ids;
    std::vector<gfx::Size> plane_sizes;
    std::array<gpu::MailboxHolder, VideoFrame::kMaxPlanes> holders;
    if (allocate) {
      // The plane limit also bounds the index into the fixed-size holder array, whatever number of
      // planes the caller asks for.
      for (uint32_t p = 0; p < planes && p < VideoFrame::kMaxPlanes; ++p) {
        // Each plane gets its own size: a 16x8 I420 buffer has a 16x8 first plane and two planes
        // of 8x4.
        const gfx::Size size(
            static_cast<int>(VideoFrame::Columns(p, pixel_format, texture_size.width())),
            static_cast<int>(VideoFrame::Rows(p, pixel_format, texture_size.height())));
        const uint32_t service_id = command_buffer_helper_->CreateTexture(
            texture_target, kGlRgba, size.width(), size.height(), kGlRgba, kGlUnsignedByte);
        service_ids.push_back(service_id);
        plane_sizes.push_back(size);
        command_buffer_helper_->SetCleared(service_id);
        holders[p] = gpu::MailboxHolder(command_buffer_helper_->CreateLegacyMailbox(service_id),
                                        gpu::SyncToken(), texture_target);
      }
    }
    int32_t id;
    {
      base::AutoLock lock(lock_);
      id = next_picture_buffer_id_;
      // After 0x3fffffff the sum is 0x40000000, which the mask turns into 0, so ids never become
      // negative.
      next_picture_buffer_id_ = (next_picture_buffer_id_ + 1) & kIdMask;
      PictureBufferEntry& entry = picture_buffers_[id];
      entry = PictureBufferEntry();
      entry.pixel_format = pixel_format;
      entry.texture_size = texture_size;
      entry.service_ids = service_ids;
      entry.mailbox_holders = holders;
      entry.texture_sizes = plane_sizes;
    }
    result.emplace_back(id, texture_size, plane_sizes, service_ids, service_ids, texture_target,
                        pixel_format);
  }
  return result;
}

bool PictureBufferManager::DismissPictureBuffer(int32_t picture_buffer_id) {
  base::AutoLock lock(lock_);
  return DismissLocked(picture_buffer_id);
}

// The caller holds the lock. False means the id is unknown or was dismissed before. If a frame is
// out or a release is still waiting, only the flag is set here, and the last release wait to end
// destroys the buffer.
bool PictureBufferManager::DismissLocked(int32_t picture_buffer_id) {
  auto it = picture_buffers_.find(picture_buffer_id);
  if (it == picture_buffers_.end() || it->second.dismissed)
    return false;
  it->second.dismissed = true;
  if (it->second.output_count <= 0 && it->second.release_wait_count <= 0) {
    // Posted even from the GPU thread, because destruction takes the lock held here and base::Lock
    // cannot be taken twice. The bound reference keeps the manager alive until the task has run.
    gpu_task_runner_->PostTask(FROM_HERE,
                               base::BindOnce(&PictureBufferManager::DestroyPictureBuffer,
                                              base::WrapRefCounted(this), picture_buffer_id));
  }
  return true;
}

// The ids are collected first because each dismissal takes the lock itself. A buffer that another
// thread dismisses in between just returns false.
void PictureBufferManager::DismissAllPictureBuffers() {
  std::vector<int32_t> ids;
  {
    base::AutoLock lock(lock_);
    for (const auto& [id, entry] : picture_buffers_) {
      if (!entry.dismissed)
        ids.push_back(id);
    }
  }
  for (int32_t id : ids)
    DismissPictureBuffer(id);
}

scoped_refptr<VideoFrame> PictureBufferManager::CreateVideoFrame(Picture picture,
                                                                 base::TimeDelta timestamp,
                                                                 gfx::Rect visible_rect,
                                                                 gfx::Size natural_size) {
  // Replaced shared images are let go after the lock.
  std::array<scoped_refptr<Picture::ScopedSharedImage>, VideoFrame::kMaxPlanes> replaced;
  // Locals are destroyed in reverse order, so this lock, declared after `replaced`, is let go
  // before the old images are.
  base::AutoLock lock(lock_);
  const int32_t id = picture.picture_buffer_id();
  auto it = picture_buffers_.find(id);
  if (it == picture_buffers_.end() || it->second.dismissed)
    return nullptr;
  PictureBufferEntry& entry = it->second;
  const gfx::Rect bounds(entry.texture_size);
  // A 64x64 rect on a 16x8 texture becomes 16x8; one that lies wholly outside becomes empty.
  if (!bounds.Contains(visible_rect))
    visible_rect.Intersect(bounds);

  for (size_t p = 0; p < VideoFrame::kMaxPlanes; ++p) {
    const scoped_refptr<Picture::ScopedSharedImage>& image = picture.scoped_shared_image(p);
    // A plane without a shared image keeps the holder it has, which for textures made by the
    // manager is the mailbox from creation.
    if (image)
      entry.mailbox_holders[p] = image->holder();
    // The entry holds the image until the next picture in this buffer or until destruction, so the
    // frame's mailbox keeps its backing while it is shown.
    replaced[p] = std::exchange(entry.shared_images[p], image);
  }
  // The callback owns a reference to the manager, so a frame can outlive the decoder and still be
  // counted back.
  scoped_refptr<VideoFrame> frame = VideoFrame::WrapNativeTextures(
      entry.pixel_format, entry.mailbox_holders,
      base::BindOnce(&PictureBufferManager::OnVideoFrameDestroyed, base::WrapRefCounted(this), id),
      entry.texture_size, visible_rect, natural_size, timestamp);
  if (!frame)
    return nullptr;  // Nothing was counted out: the buffer stays free.
  // Lookup and count happen under one lock. Otherwise a dismissal in between could find both
  // counts at zero and post the destruction of a buffer that now has a frame.
  ++entry.output_count;

  frame->set_color_space(picture.color_space());
  frame->metadata().allow_overlay = picture.allow_overlay();
  frame->metadata().read_lock_fences_enabled = picture.read_lock_fences_enabled();
  frame->metadata().is_webgpu_compatible = picture.is_webgpu_compatible();
  frame->metadata().power_efficient = true;
  return frame;
}

// Both counts change in one locked step, so no other thread can see the buffer as unused before
// its release token has been waited for.
void PictureBufferManager::OnVideoFrameDestroyed(int32_t picture_buffer_id,
                                                 const gpu::SyncToken& release_token) {
  base::AutoLock lock(lock_);
  auto it = picture_buffers_.find(picture_buffer_id);
  if (it == picture_buffers_.end())
    return;
  --it->second.output_count;
  ++it->second.release_wait_count;
  if (command_buffer_helper_) {
    gpu_task_runner_->PostTask(
        FROM_HERE,
        base::BindOnce(
            [](scoped_refptr<CommandBufferHelper> helper, gpu::SyncToken token,
               base::OnceClosure done) { helper->WaitForSyncToken(token, std::move(done)); },
            command_buffer_helper_, release_token,
            base::BindOnce(&PictureBufferManager::OnReleaseWaitDone, base::WrapRefCounted(this),
                           picture_buffer_id)));
  } else {
    // With no helper there is no token to wait for, but the last step is still posted so that
    // reuse happens on the GPU task runner and not on the releasing thread.
    gpu_task_runner_->PostTask(FROM_HERE,
                               base::BindOnce(&PictureBufferManager::OnReleaseWaitDone,
                                              base::WrapRefCounted(this), picture_buffer_id));
  }
}

// With two frames of one buffer out, the first release leaves one out and none waiting, so nothing
// happens. The second brings both counts to zero, and the buffer is handed on once.
void PictureBufferManager::OnReleaseWaitDone(int32_t picture_buffer_id) {
  bool dismissed;
  bool idle;
  {
    base::AutoLock lock(lock_);
    auto it = picture_buffers_.find(picture_buffer_id);
    if (it == picture_buffers_.end())
      return;
    --it->second.release_wait_count;
    // Copied under the lock and acted on after it, since destruction takes the lock again and the
    // reuse callback leaves this class.
    dismissed = it->second.dismissed;
    idle = it->second.output_count <= 0 && it->second.release_wait_count <= 0;
  }
  // The decoder may write into the buffer again only once no frame of it
  // is out and no release is still waiting.
  if (!idle)
    return;
  if (dismissed)
    DestroyPictureBuffer(picture_buffer_id);
  else
    reuse_picture_buffer_cb_.Run(picture_buffer_id);
}

void PictureBufferManager::DestroyPictureBuffer(int32_t picture_buffer_id) {
  std::vector<uint32_t> service_ids;
  std::array<scoped_refptr<Picture::ScopedSharedImage>, VideoFrame::kMaxPlanes> images;
  {
    base::AutoLock lock(lock_);
    auto it = picture_buffers_.find(picture_buffer_id);
    if (it == picture_buffers_.end())
      return;
    // Textures and images are moved out so that the entry disappears under the lock while the GL
    // calls and the last image references wait until after it.
    service_ids = std::move(it->second.service_ids);
    images = std::move(it->second.shared_images);
    picture_buffers_.erase(it);
  }
  // Textures are deleted only with the context current; otherwise just the entry and its image
  // references go.
  if (!service_ids.empty() && command_buffer_helper_ &&
      command_buffer_helper_->MakeContextCurrent()) {
    for (uint32_t service_id : service_ids)
      command_buffer_helper_->DestroyTexture(service_id);
  }
}

// The outputs are left untouched when there is no entry.
bool PictureBufferManager::GetCountsForTesting(int32_t id,
                                               int* output_count,
                                               int* release_wait_count,
                                               bool* dismissed) {
  base::AutoLock lock(lock_);
  auto it = picture_buffers_.find(id);
  if (it == picture_buffers_.end())
    return false;
  *output_count = it->second.output_count;
  *release_wait_count = it->second.release_wait_count;
  *dismissed = it->second.dismissed;
  return true;
}

void PictureBufferManager::SetNextIdForTesting(int32_t id) {
  base::AutoLock lock(lock_);
  next_picture_buffer_id_ = id & kIdMask;
}

}  // namespace media
