/*
 * Exercises both frame pools through their public interface, mostly by reserving frames, dropping
 * them and checking what the next reservation gets. The shared memory tests need no set-up beyond
 * the pool. The GPU memory buffer tests run the real inner pool over in-process buffers and shared
 * images, supplied by a provider that records each context's loss callback and each image release.
 * Running such a callback plays the part of a lost GPU context. Several tests destroy the pool
 * before its frames to check what the frames keep alive.
 */
#include "components/zell/service/frame_sinks/video_capture/video_frame_pool.h"

#include <map>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "components/zell/service/display_embedder/in_process_gpu_memory_buffer_manager.h"
#include "components/zell/service/frame_sinks/gmb_video_frame_pool_context_provider.h"
#include "gpu/gpu_memory_buffer_factory.h"
#include "gpu/shared_image_interface_in_process.h"
#include "gpu/shared_image_manager.h"
#include "gpu/sync_point_manager.h"
#include "gpu/surface_handle.h"

namespace zell {
namespace {

// With capacity 0 there is nothing free to reuse and 0 >= 0 refuses a new buffer. Utilization must
// come out as 0 and not as a division by zero.
TEST(SharedMemoryVideoFramePoolTest, NegativeCapacityGivesNothing) {
  SharedMemoryVideoFramePool pool(-3);
  EXPECT_EQ(pool.capacity(), 0u);
  EXPECT_FALSE(pool.ReserveVideoFrame(media::PIXEL_FORMAT_I420, gfx::Size(16, 16)));
  EXPECT_EQ(pool.GetUtilization(), 0.0f);
}

TEST(SharedMemoryVideoFramePoolTest, CapacityBoundsReservationsAndFreedBuffersAreReused) {
  SharedMemoryVideoFramePool pool(11);
  std::vector<scoped_refptr<media::VideoFrame>> frames;
  for (int i = 0; i < 11; ++i) {
    frames.push_back(pool.ReserveVideoFrame(media::PIXEL_FORMAT_I420, gfx::Size(64, 48)));
    ASSERT_TRUE(frames.back());
  }
  // The twelfth request finds 11 buffers in use and none free.
  EXPECT_FALSE(pool.ReserveVideoFrame(media::PIXEL_FORMAT_I420, gfx::Size(64, 48)));
  EXPECT_EQ(pool.GetNumberOfReservedFrames(), 11u);
  EXPECT_FLOAT_EQ(pool.GetUtilization(), 1.0f);

  // Kept only to compare addresses; it is not read through after the frame has gone.
  const uint8_t* released_memory = frames.back()->data(0);
  frames.pop_back();
  EXPECT_EQ(pool.free_buffer_count_for_testing(), 1u);
  // A smaller frame of another format fits the freed buffer.
  scoped_refptr<media::VideoFrame> reused =
      pool.ReserveVideoFrame(media::PIXEL_FORMAT_ARGB, gfx::Size(32, 24));
  ASSERT_TRUE(reused);
  // The I420 frame of 64x48 took 64 * 48 * 3 / 2 = 4608 bytes and ARGB at 32x24 needs 32 * 24 * 4
  // = 3072, so the buffer fits. The address is the same because the mapping is moved between frame
  // and pool, not made anew.
  EXPECT_EQ(reused->data(0), released_memory);
  EXPECT_EQ(pool.free_buffer_count_for_testing(), 0u);
}

// The I420 sizes are 384 bytes for 16x16, 1536 for 32x32 and 6144 for 64x64, so neither free
// buffer can hold the large frame.
TEST(SharedMemoryVideoFramePoolTest, TooSmallFreeBuffersAreReplacedLargestFirst) {
  SharedMemoryVideoFramePool pool(3);
  auto small = pool.ReserveVideoFrame(media::PIXEL_FORMAT_I420, gfx::Size(16, 16));
  auto medium = pool.ReserveVideoFrame(media::PIXEL_FORMAT_I420, gfx::Size(32, 32));
  small = nullptr;
  medium = nullptr;
  // Both must be out at the same time before they are dropped, or the second reservation could
  // have reused the first buffer.
  ASSERT_EQ(pool.free_buffer_count_for_testing(), 2u);
  // The pool has room for a third buffer, yet it replaces the 1536-byte one instead of growing.
  auto large = pool.ReserveVideoFrame(media::PIXEL_FORMAT_I420, gfx::Size(64, 64));
  ASSERT_TRUE(large);
  // The medium buffer went; the small one is still free for small frames.
  EXPECT_EQ(pool.free_buffer_count_for_testing(), 1u);
  EXPECT_TRUE(pool.ReserveVideoFrame(media::PIXEL_FORMAT_I420, gfx::Size(16, 16)));
}

// The handle is a second reference to the same memory, not a copy of the pixels: a byte written
// through the frame is read back through a separate mapping of the handle's region.
TEST(SharedMemoryVideoFramePoolTest, HandlesAreReadOnlyCopiesOfThePoolsOwnFrames) {
  SharedMemoryVideoFramePool pool(2);
  auto frame = pool.ReserveVideoFrame(media::PIXEL_FORMAT_I420, gfx::Size(16, 16));
  ASSERT_TRUE(frame);
  frame->writable_data(0)[0] = 0x5a;
  media::wirram::VideoBufferHandlePtr handle = pool.CloneHandleForDelivery(*frame);
  ASSERT_TRUE(handle && handle->is_read_only_shmem_region());
  base::ReadOnlySharedMemoryMapping mapping = handle->get_read_only_shmem_region().Map();
  ASSERT_TRUE(mapping.IsValid());
  EXPECT_EQ(static_cast<const uint8_t*>(mapping.memory())[0], 0x5a);

  // Frames are looked up by address among the pool's own buffers in use, so another pool does not
  // know this one.
  SharedMemoryVideoFramePool other(2);
  EXPECT_FALSE(other.CloneHandleForDelivery(*frame));
}

TEST(SharedMemoryVideoFramePoolTest, FramesOutliveTheirPool) {
  scoped_refptr<media::VideoFrame> frame;
  {
    SharedMemoryVideoFramePool pool(1);
    frame = pool.ReserveVideoFrame(media::PIXEL_FORMAT_ARGB, gfx::Size(8, 8));
    ASSERT_TRUE(frame);
  }
  frame->writable_data(0)[0] = 1;  // Still mapped.
  // The destruction callback is bound to a weak pointer that is now invalid, so it does not run on
  // the destroyed pool; the mapping it owns is released with it.
  frame = nullptr;
}

// Contexts over real shared-memory buffers and an in-process shared image
// interface; the test loses them when it likes.
class ScriptedContextProvider : public GmbVideoFramePoolContextProvider {
 public:
  // Forwards to the provider's buffer manager and shared image interface. It keeps a raw pointer
  // to the provider and uses it even in its destructor, so the provider must outlive every
  // context, including those kept alive by frames.
  class Context : public media::RenderableGpuMemoryBufferVideoFramePool::Context {
   public:
    explicit Context(ScriptedContextProvider* provider) : provider_(provider) {}
    ~Context() override { ++provider_->destroyed_contexts; }
    std::unique_ptr<gfx::GpuMemoryBuffer> MakeGpuMemoryBuffer(const gfx::Size& size,
                                                              gfx::BufferFormat format,
                                                              gfx::BufferUsage usage) override {
      return provider_->buffers_.CreateGpuMemoryBuffer(size, format, usage,
                                                       gpu::kNullSurfaceHandle, nullptr);
    }
    void MakeSharedImage(gfx::GpuMemoryBuffer* buffer,
                         gfx::BufferFormat format,
                         const gfx::ColorSpace& color_space,
                         gpu::SurfaceOrigin surface_origin,
                         KvAlphaType alpha_type,
                         uint32_t usage,
                         gpu::Mailbox& mailbox,
                         gpu::SyncToken& sync_token) override {
      // The plane is worked out from the buffer's format and the image's format. Without a match
      // the mailbox stays empty, which tells the caller that no image was made.
      const std::optional<gfx::BufferPlane> plane = FramePoolImagePlane(buffer->GetFormat(), format);
      mailbox = plane ? provider_->images_.CreateSharedImageOverPlane(
                            buffer, *plane, color_space, surface_origin, alpha_type, usage)
                      : gpu::Mailbox();
      sync_token = provider_->images_.GenUnverifiedSyncToken();
    }
    void ReleaseSharedImage(const gpu::SyncToken& sync_token,
                            const gpu::Mailbox& mailbox) override {
      // Recorded under the mailbox so that a test can still look up the token after the image is
      // gone.
      provider_->released_after[mailbox] = sync_token;
      provider_->images_.DestroySharedImage(sync_token, mailbox);
    }

   private:
    ScriptedContextProvider* const provider_;
  };

  // Each callback is kept, so the size of lost_callbacks is also the number of contexts made so
  // far.
  std::unique_ptr<media::RenderableGpuMemoryBufferVideoFramePool::Context> CreateContext(
      base::OnceClosure context_lost_callback) override {
    lost_callbacks.push_back(std::move(context_lost_callback));
    return std::make_unique<Context>(this);
  }

  // Runs the callback synchronously, so its effects can be checked right after the call. The
  // emptied closure stays in the vector, which keeps the count of contexts right, but means this
  // may be called only once for each context made.
  void LoseLatestContext() { std::move(lost_callbacks.back()).Run(); }

  gpu::SharedImageManager& manager() { return manager_; }
  InProcessGpuMemoryBufferManager& buffers() { return buffers_; }

  std::vector<base::OnceClosure> lost_callbacks;
  int destroyed_contexts = 0;
  // The token each released image was to be destroyed after.
  std::map<gpu::Mailbox, gpu::SyncToken> released_after;

 private:
  // The order matters: buffers_ and images_ are given pointers to members declared above them, and
  // members are destroyed in reverse order.
  gpu::GpuMemoryBufferFactorySharedMemory factory_;
  gpu::SyncPointManager sync_points_;
  InProcessGpuMemoryBufferManager buffers_{&factory_, &sync_points_};
  gpu::SharedImageManager manager_;
  gpu::SharedImageInterfaceInProcess images_{nullptr, nullptr, &manager_};
};

class GpuMemoryBufferVideoFramePoolTest : public testing::Test {
 protected:
  // Declared before the provider so that it is destroyed after it.
  base::test::TaskEnvironment env_;
  ScriptedContextProvider provider_;
  const gfx::ColorSpace color_space_ = gfx::ColorSpace::CreateREC709();
};

// Asks for I420 on purpose: the pool ignores the format and gives NV12.
TEST_F(GpuMemoryBufferVideoFramePoolTest, Nv12FramesWithPlaneImagesOverTheirBuffer) {
  GpuMemoryBufferVideoFramePool pool(2, &provider_, color_space_);
  scoped_refptr<media::VideoFrame> frame =
      pool.ReserveVideoFrame(media::PIXEL_FORMAT_I420, gfx::Size(64, 32));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->format(), media::PIXEL_FORMAT_NV12);
  EXPECT_EQ(frame->coded_size(), gfx::Size(64, 32));
  EXPECT_EQ(frame->ColorSpace(), color_space_);
  ASSERT_TRUE(frame->HasGpuMemoryBuffer());

  // What is written into the plane images is what the buffer holds.
  const gfx::Size plane_sizes[] = {gfx::Size(64, 32), gfx::Size(32, 16)};
  // Plane 0 is Y at full size, plane 1 is interleaved UV at half the width and height. Each gets a
  // different value at pixel (1, 2), so swapped planes would show.
  for (size_t plane = 0; plane < 2; ++plane) {
    std::shared_ptr<gpu::SharedImageBacking> image =
        provider_.manager().GetBacking(frame->mailbox_holder(plane).mailbox);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->info().size, plane_sizes[plane]);
    ASSERT_TRUE(image->BeginWrite());
    *static_cast<uint8_t*>(image->pixels()->getAddr(1, 2)) = static_cast<uint8_t>(0x40 + plane);
    image->EndWrite();
  }
  gfx::GpuMemoryBuffer* buffer = frame->GetGpuMemoryBuffer();
  ASSERT_TRUE(buffer->Map());
  // A Y pixel is one byte, so (1, 2) lies at 2 * stride + 1. A UV pixel is two bytes, so in plane
  // 1 the same position lies at 2 * stride + 2.
  EXPECT_EQ(static_cast<uint8_t*>(buffer->memory(0))[2 * buffer->stride(0) + 1], 0x40);
  EXPECT_EQ(static_cast<uint8_t*>(buffer->memory(1))[2 * buffer->stride(1) + 2], 0x41);
  buffer->Unmap();

  // The handle travels without an id.
  media::wirram::VideoBufferHandlePtr handle = pool.CloneHandleForDelivery(*frame);
  ASSERT_TRUE(handle && handle->is_gpu_memory_buffer_handle());
  EXPECT_EQ(handle->get_gpu_memory_buffer_handle()->id->id, -1);

  // The images go with the last frame of them, once the pool is gone too.
  EXPECT_EQ(provider_.manager().image_count(), 2u);
  // Copied now, because the frame that holds the mailbox is dropped next.
  const gpu::Mailbox y_image = frame->mailbox_holder(0).mailbox;
  frame = nullptr;
  EXPECT_TRUE(provider_.manager().IsRegistered(y_image));  // Kept for reuse.
  scoped_refptr<media::VideoFrame> again =
      pool.ReserveVideoFrame(media::PIXEL_FORMAT_NV12, gfx::Size(64, 32));
  ASSERT_TRUE(again);
  // The same mailbox shows that the image was reused and not made again for the new frame.
  EXPECT_EQ(again->mailbox_holder(0).mailbox, y_image);
}

// A frame's buffer and images go back to the pool with the token of its
// last reader; a later frame of them waits on it, and whatever drops them
// destroys the images after it, also when that later frame was not read.
TEST_F(GpuMemoryBufferVideoFramePoolTest, DroppedEntriesDestroyTheirImagesAfterTheLastReader) {
  enum class Drop { kOtherSize, kPoolEnd, kContextLoss };
  const struct {
    const char* name;
    Drop drop;
  } cases[] = {{"another size", Drop::kOtherSize},
               {"the pool's end", Drop::kPoolEnd},
               {"a lost context", Drop::kContextLoss}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new pool, and with it a new context, while the provider is shared. The
    // latest context is therefore the one this pool uses.
    auto pool = std::make_unique<GpuMemoryBufferVideoFramePool>(2, &provider_, color_space_);
    // No work is ever done under this token; it only has to be recognizable when it comes back.
    const gpu::SyncToken reader(gpu::CommandBufferNamespace::kInProcess,
                                gpu::CommandBufferId::FromUnsafeValue(77), 5);
    scoped_refptr<media::VideoFrame> frame =
        pool->ReserveVideoFrame(media::PIXEL_FORMAT_NV12, gfx::Size(16, 16));
    ASSERT_TRUE(frame);
    const gpu::Mailbox planes[] = {frame->mailbox_holder(0).mailbox,
                                   frame->mailbox_holder(1).mailbox};
    media::SimpleSyncTokenClient client(reader);
    // Stands in for a consumer that has read the frame: the token becomes the one to wait on
    // before the buffer is used again.
    frame->UpdateReleaseSyncToken(&client);
    frame = nullptr;

    frame = pool->ReserveVideoFrame(media::PIXEL_FORMAT_NV12, gfx::Size(16, 16));
    ASSERT_TRUE(frame);
    // Asserts that the same entry came back; otherwise the token checks below would say nothing
    // about reuse.
    ASSERT_EQ(frame->mailbox_holder(0).mailbox, planes[0]);
    EXPECT_EQ(frame->mailbox_holder(0).sync_token, reader);
    EXPECT_EQ(frame->mailbox_holder(1).sync_token, reader);
    // The earlier reader's token must survive this round, although no new one was set.
    frame = nullptr;  // Nobody read it.

    switch (c.drop) {
      case Drop::kOtherSize:
        // A request for a different size makes the inner pool drop its idle 16x16 entry.
        EXPECT_TRUE(pool->ReserveVideoFrame(media::PIXEL_FORMAT_NV12, gfx::Size(32, 16)));
        break;
      case Drop::kPoolEnd:
        pool.reset();
        break;
      case Drop::kContextLoss:
        provider_.LoseLatestContext();
        break;
    }
    for (const gpu::Mailbox& plane : planes) {
      EXPECT_FALSE(provider_.manager().IsRegistered(plane));
      // Checked before the lookup below, since operator[] would insert a default token for a
      // missing mailbox.
      ASSERT_EQ(provider_.released_after.count(plane), 1u);
      EXPECT_EQ(provider_.released_after[plane], reader);
    }
  }
}

// Separates the two reasons for a null frame: a full pool leaves allocation_failures() alone, a
// size the inner pool refuses raises it.
TEST_F(GpuMemoryBufferVideoFramePoolTest, CapacityAndSizesThePoolCannotServe) {
  GpuMemoryBufferVideoFramePool pool(2, &provider_, color_space_);
  auto a = pool.ReserveVideoFrame(media::PIXEL_FORMAT_NV12, gfx::Size(16, 16));
  auto b = pool.ReserveVideoFrame(media::PIXEL_FORMAT_NV12, gfx::Size(16, 16));
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(pool.ReserveVideoFrame(media::PIXEL_FORMAT_NV12, gfx::Size(16, 16)));
  EXPECT_FLOAT_EQ(pool.GetUtilization(), 1.0f);
  EXPECT_EQ(pool.allocation_failures(), 0u);
  // Makes room, so the requests below get past the capacity check and reach the inner pool.
  b = nullptr;
  EXPECT_EQ(pool.GetNumberOfReservedFrames(), 1u);
  // Odd sizes and sizes no image can have are refused and counted.
  for (const gfx::Size& size : {gfx::Size(15, 16), gfx::Size(16, 0), gfx::Size(32768, 2)})
    EXPECT_FALSE(pool.ReserveVideoFrame(media::PIXEL_FORMAT_NV12, size)) << size.ToString();
  // One failure for each of the three sizes. None of them takes up a reservation, so only the
  // first frame is still counted.
  EXPECT_EQ(pool.allocation_failures(), 3u);
  EXPECT_EQ(pool.GetNumberOfReservedFrames(), 1u);
}

TEST_F(GpuMemoryBufferVideoFramePoolTest, ALostContextStartsANewGeneration) {
  // Held by pointer so that the pool can be destroyed while some of its frames are still out.
  auto pool = std::make_unique<GpuMemoryBufferVideoFramePool>(2, &provider_, color_space_);
  EXPECT_EQ(pool->generation(), 1u);
  auto old_a = pool->ReserveVideoFrame(media::PIXEL_FORMAT_NV12, gfx::Size(16, 16));
  auto old_b = pool->ReserveVideoFrame(media::PIXEL_FORMAT_NV12, gfx::Size(16, 16));
  ASSERT_TRUE(old_a && old_b);

  provider_.LoseLatestContext();
  EXPECT_EQ(pool->generation(), 2u);
  // Both old frames are still held, but they no longer use up capacity; otherwise the next
  // reservation would be refused at 2 of 2.
  EXPECT_EQ(pool->GetNumberOfReservedFrames(), 0u);
  auto fresh = pool->ReserveVideoFrame(media::PIXEL_FORMAT_NV12, gfx::Size(16, 16));
  ASSERT_TRUE(fresh);
  // The second context was made by the reservation above, not by the loss itself.
  EXPECT_EQ(provider_.lost_callbacks.size(), 2u);
  EXPECT_EQ(pool->GetNumberOfReservedFrames(), 1u);
  // A frame of the old generation going does not lower the new count.
  old_a = nullptr;
  EXPECT_EQ(pool->GetNumberOfReservedFrames(), 1u);

  // The old context lives while its frames do, also past the pool.
  EXPECT_EQ(provider_.destroyed_contexts, 0);
  // At this point old_b keeps the first context alive and fresh keeps the second, so each of the
  // two drops below ends exactly one context.
  pool.reset();
  old_b = nullptr;
  EXPECT_EQ(provider_.destroyed_contexts, 1);
  fresh = nullptr;
  EXPECT_EQ(provider_.destroyed_contexts, 2);
  EXPECT_EQ(provider_.manager().image_count(), 0u);
  // Lets any posted clean-up finish before the buffers are counted.
  env_.RunUntilIdle();
  EXPECT_EQ(provider_.buffers().allocated_count_for_testing(), 0u);
}

}  // namespace
}  // namespace zell
