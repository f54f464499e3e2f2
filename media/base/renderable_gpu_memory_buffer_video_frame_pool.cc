#include "media/base/renderable_gpu_memory_buffer_video_frame_pool.h"

#include <array>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "media/base/video_frame.h"

namespace media {
namespace {

// GL_TEXTURE_2D: the target of the planes' images.
constexpr uint32_t kTextureTarget = 0x0DE1;

constexpr uint32_t kPlaneUsage = gpu::kSharedImageUsageDisplayRead |
                                 gpu::kSharedImageUsageDisplayWrite |
                                 gpu::kSharedImageUsageRaster | gpu::kSharedImageUsageScanout;

// The context, shared by the pool and the frames it made, so that a frame
// outliving the pool can still release its images.
class SharedContext : public base::RefCounted<SharedContext> {
 public:
  explicit SharedContext(std::unique_ptr<RenderableGpuMemoryBufferVideoFramePool::Context> context)
      : context_(std::move(context)) {}
  SharedContext(const SharedContext&) = delete;
  SharedContext& operator=(const SharedContext&) = delete;

  RenderableGpuMemoryBufferVideoFramePool::Context* get() const { return context_.get(); }

 private:
  friend class base::RefCounted<SharedContext>;
  ~SharedContext() = default;

  std::unique_ptr<RenderableGpuMemoryBufferVideoFramePool::Context> context_;
};

// One buffer and the images over its two planes.
struct FrameResources {
  FrameResources(scoped_refptr<SharedContext> context,
                 const gfx::Size& size,
                 const gfx::ColorSpace& color_space)
      : context(std::move(context)), size(size), color_space(color_space) {}
  FrameResources(const FrameResources&) = delete;
  FrameResources& operator=(const FrameResources&) = delete;
  ~FrameResources() {
    for (const gpu::Mailbox& mailbox : mailboxes) {
      if (!mailbox.IsZero())
        context->get()->ReleaseSharedImage(release_token, mailbox);
    }
  }

  bool Allocate() {
    buffer = context->get()->MakeGpuMemoryBuffer(size, gfx::BufferFormat::YUV_420_BIPLANAR,
                                                  gfx::BufferUsage::SCANOUT_CPU_READ_WRITE);
    if (!buffer || buffer->GetSize() != size ||
        buffer->GetFormat() != gfx::BufferFormat::YUV_420_BIPLANAR) {
      return false;
    }
    const gfx::BufferFormat plane_formats[] = {gfx::BufferFormat::R_8, gfx::BufferFormat::RG_88};
    for (size_t plane = 0; plane < 2; ++plane) {
      context->get()->MakeSharedImage(buffer.get(), plane_formats[plane], color_space,
                                      gpu::SurfaceOrigin::kTopLeft, kPremul_KvAlphaType,
                                      kPlaneUsage, mailboxes[plane], sync_tokens[plane]);
      if (mailboxes[plane].IsZero())
        return false;
    }
    return true;
  }

  const scoped_refptr<SharedContext> context;
  const gfx::Size size;
  const gfx::ColorSpace color_space;
  std::unique_ptr<gfx::GpuMemoryBuffer> buffer;
  gpu::Mailbox mailboxes[2];
  gpu::SyncToken sync_tokens[2];
  // The token after which the last frame's use of the images is done.
  gpu::SyncToken release_token;
};

class RenderableGpuMemoryBufferVideoFramePoolImpl : public RenderableGpuMemoryBufferVideoFramePool {
 public:
  explicit RenderableGpuMemoryBufferVideoFramePoolImpl(std::unique_ptr<Context> context)
      : context_(base::MakeRefCounted<SharedContext>(std::move(context))) {}
  ~RenderableGpuMemoryBufferVideoFramePoolImpl() override = default;

  scoped_refptr<VideoFrame> MaybeCreateVideoFrame(const gfx::Size& coded_size,
                                                  const gfx::ColorSpace& color_space) override {
    if (coded_size.width() < 2 || coded_size.height() < 2 || coded_size.width() % 2 != 0 ||
        coded_size.height() % 2 != 0) {
      return nullptr;
    }
    std::unique_ptr<FrameResources> resources;
    // Free resources of another size or colour space are not kept for later.
    while (!available_.empty()) {
      std::unique_ptr<FrameResources> candidate = std::move(available_.back());
      available_.pop_back();
      if (candidate->size == coded_size && candidate->color_space == color_space) {
        resources = std::move(candidate);
        break;
      }
    }
    if (!resources) {
      resources = std::make_unique<FrameResources>(context_, coded_size, color_space);
      if (!resources->Allocate())
        return nullptr;
    }

    std::array<gpu::MailboxHolder, VideoFrame::kMaxPlanes> holders{};
    for (size_t plane = 0; plane < 2; ++plane) {
      holders[plane] = gpu::MailboxHolder(resources->mailboxes[plane],
                                          resources->sync_tokens[plane], kTextureTarget);
    }
    std::unique_ptr<gfx::GpuMemoryBuffer> buffer = std::move(resources->buffer);
    FrameResources* const raw = resources.release();
    scoped_refptr<VideoFrame> frame = VideoFrame::WrapExternalGpuMemoryBuffer(
        gfx::Rect(coded_size), coded_size, std::move(buffer), holders,
        base::BindOnce(&RenderableGpuMemoryBufferVideoFramePoolImpl::OnFrameReleased,
                       weak_factory_.GetWeakPtr(), base::Owned(raw)),
        base::TimeDelta());
    if (!frame)
      return nullptr;
    frame->set_color_space(color_space);
    return frame;
  }

 private:
  // Runs when the frame goes. `resources` is owned by the callback: taken
  // back into the pool while it lives, freed with the callback otherwise.
  static void OnFrameReleased(base::WeakPtr<RenderableGpuMemoryBufferVideoFramePoolImpl> pool,
                              FrameResources* resources,
                              const gpu::SyncToken& release_token,
                              std::unique_ptr<gfx::GpuMemoryBuffer> buffer) {
    // A frame nobody read gives no token: the images are then free after
    // what the frame's users were to wait on, which the entry still holds.
    if (release_token.HasData()) {
      resources->release_token = release_token;
      for (gpu::SyncToken& sync_token : resources->sync_tokens)
        sync_token = release_token;
    }
    resources->buffer = std::move(buffer);
    if (!pool || !resources->buffer)
      return;
    // The entry goes back with its token: whatever drops it later (another
    // size or colour space, the pool's end) destroys its images after it.
    auto reclaimed = std::make_unique<FrameResources>(resources->context, resources->size,
                                                      resources->color_space);
    std::swap(reclaimed->buffer, resources->buffer);
    for (size_t plane = 0; plane < 2; ++plane) {
      std::swap(reclaimed->mailboxes[plane], resources->mailboxes[plane]);
      reclaimed->sync_tokens[plane] = resources->sync_tokens[plane];
    }
    reclaimed->release_token = resources->release_token;
    pool->available_.push_back(std::move(reclaimed));
  }

  const scoped_refptr<SharedContext> context_;
  std::vector<std::unique_ptr<FrameResources>> available_;
  base::WeakPtrFactory<RenderableGpuMemoryBufferVideoFramePoolImpl> weak_factory_{this};
};

}  // namespace

// static
std::unique_ptr<RenderableGpuMemoryBufferVideoFramePool>
RenderableGpuMemoryBufferVideoFramePool::Create(std::unique_ptr<Context> context) {
  if (!context)
    return nullptr;
  return std::make_unique<RenderableGpuMemoryBufferVideoFramePoolImpl>(std::move(context));
}

}  // namespace media
