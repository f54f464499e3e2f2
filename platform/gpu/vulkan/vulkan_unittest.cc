/*
 * Exercises the Vulkan classes against a real instance and device queue, which the fixture makes
 * afresh for each test. Drawing is reduced to clearing an image to one colour, with the semaphores
 * a real frame would use, so presented pixels can be read back and compared exactly. The tests
 * cover image rotation, abandoned writes, reshaping, cleanup after device loss, device sharing,
 * external semaphores and the flush hooks.
 */
#include <cstring>
#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "gpu/vulkan/vulkan_context_provider.h"
#include "gpu/vulkan/vulkan_device_queue.h"
#include "gpu/vulkan/vulkan_fence_helper.h"
#include "gpu/vulkan/vulkan_implementation.h"
#include "gpu/vulkan/vulkan_in_process_context_provider.h"
#include "gpu/vulkan/vulkan_surface.h"
#include "gpu/vulkan/vulkan_swap_chain.h"
#include "gpu/vulkan/vulkan_util.h"
#include "kelvar/gpu/zkx_backend_semaphore.h"
#include <gtest/gtest.h>

namespace gpu {
namespace {

// An arbitrary handle: the surface only stores it, and no window is opened.
constexpr SurfaceHandle kWindow = 7;

// Members are destroyed in reverse order, so the queue goes before the implementation it was made
// from. Objects local to a test go before both, which lets them use the queue in their
// destructors.
class VulkanTest : public testing::Test {
 protected:
  // The instance has to exist before a queue can be made from it. A failed assertion here ends the
  // test before its body runs.
  void SetUp() override {
    ASSERT_TRUE(implementation_.InitializeVulkanInstance());
    queue_ = CreateVulkanDeviceQueue(&implementation_);
    ASSERT_TRUE(queue_);
  }

  // Clears the write's image to `color` (B, G, R, A bytes as the BGRA
  // image stores them) the way a device's frame does: after the begin
  // semaphore, signalling the end semaphore, left in the present layout.
  void ClearImage(VulkanSwapChain::ScopedWrite* write, const uint8_t color[4]) {
    const VkImage image = write->image();
    const VkImageLayout layout = write->image_layout();
    // The clear value is in R, G, B, A order whatever the format.
    VkClearColorValue value{};
    // Maps R, G, B, A to positions in the B, G, R, A input. For {10, 20, 30, 255} red is taken
    // from index 2 and becomes 30/255, and blue from index 0 becomes 10/255.
    const int order[4] = {2, 1, 0, 3};
    for (int i = 0; i < 4; ++i)
      value.float32[i] = color[order[i]] / 255.0f;
    ASSERT_EQ(VK_SUCCESS,
              queue_->Submit(
                  [&](VkCommandBuffer commands) {
                    // The transition starts from the layout the write reported, which is undefined
                    // on an image's first use.
                    TransitionImageLayout(commands, image, layout,
                                          VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
                    const VkImageSubresourceRange range{VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
                    vkCmdClearColorImage(commands, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                                         &value, 1, &range);
                    TransitionImageLayout(commands, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                                          VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
                  },
                  {write->begin_semaphore()}, {write->end_semaphore()}));
    // Without this call the write would end as unsubmitted, and EndWrite would wait on a begin
    // semaphore that the clear has already consumed.
    write->DidSubmitImageWork(VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
  }

  base::test::TaskEnvironment task_environment_;
  VulkanImplementation implementation_;
  std::unique_ptr<VulkanDeviceQueue> queue_;
};

// Draws four frames on three images, so the last frame reuses image 0 and shows that an image
// comes round again with its layout remembered.
TEST_F(VulkanTest, SwapChainRotatesImagesAndPresentsWhatWasWritten) {
  VulkanSurface surface(kWindow, kWindow);
  ASSERT_TRUE(surface.Initialize(queue_.get(), VulkanSurface::FORMAT_BGRA8));
  EXPECT_EQ(VK_FORMAT_B8G8R8A8_UNORM, surface.surface_format());
  ASSERT_TRUE(surface.Reshape(gfx::Size(5, 3), gfx::OVERLAY_TRANSFORM_NONE));
  VulkanSwapChain* chain = surface.swap_chain();
  ASSERT_EQ(3u, chain->num_images());

  // One colour per frame in stored byte order, so the first is pure blue. The fourth has four
  // different bytes, which would expose swapped channels.
  const uint8_t colors[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                                {10, 20, 30, 255}};
  for (uint32_t frame = 0; frame < 4; ++frame) {
    {
      // The inner scope ends the write before the present, since PostSubBuffer refuses while a
      // write is open.
      VulkanSwapChain::ScopedWrite write(chain);
      ASSERT_TRUE(write.success());
      EXPECT_EQ(frame % 3, write.image_index());
      // First use of an image: its contents are undefined.
      EXPECT_EQ(frame < 3 ? VK_IMAGE_LAYOUT_UNDEFINED : VK_IMAGE_LAYOUT_PRESENT_SRC_KHR,
                write.image_layout());
      ClearImage(&write, colors[frame]);
    }
    gfx::SwapResult result = gfx::SwapResult::FAILED;
    base::RunLoop loop;
    // The completion callback runs before the presentation callback, so the result is already set
    // when the latter quits the loop. Both write to locals that live until the loop returns.
    surface.PostSubBufferAsync(
        gfx::Rect(5, 3), base::BindOnce([](gfx::SwapResult* out, gfx::SwapResult r) { *out = r; },
                                        &result),
        base::BindOnce([](base::OnceClosure quit,
                          const gfx::PresentationFeedback& feedback) {
          EXPECT_FALSE(feedback.failed());
          EXPECT_EQ(base::Seconds(1) / 60, feedback.interval);
          std::move(quit).Run();
        }, loop.QuitClosure()));
    loop.Run();
    EXPECT_EQ(gfx::SwapResult::ACK, result);
    // The present has already moved the current index on, so the shown image is looked up by its
    // presented index.
    ASSERT_EQ(frame % 3, chain->presented_image_index());
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(chain->ReadPixels(frame % 3, &pixels));
    ASSERT_EQ(5u * 3u * 4u, pixels.size());
    // Compares pixel by pixel, four bytes at a time, so a failure names the frame and the byte
    // offset.
    for (size_t i = 0; i < pixels.size(); i += 4)
      ASSERT_EQ(0, memcmp(&pixels[i], colors[frame], 4)) << "frame " << frame << " byte " << i;
  }
}

// Uses a single image, so the second acquire has to signal the same begin semaphore that the
// abandoned write left behind.
TEST_F(VulkanTest, AWriteEndedUnsubmittedLeavesTheImageUsable) {
  VulkanSwapChain chain;
  ASSERT_TRUE(chain.Initialize(queue_.get(), gfx::Size(2, 2), VK_FORMAT_B8G8R8A8_UNORM, 1,
                               gfx::OVERLAY_TRANSFORM_NONE));
  {
    VulkanSwapChain::ScopedWrite write(&chain);
    ASSERT_TRUE(write.success());
    // A second write while one is open is refused.
    VulkanSwapChain::ScopedWrite second(&chain);
    EXPECT_FALSE(second.success());
  }
  // The begin semaphore was consumed: the image can be acquired again and
  // its write waits on a semaphore that was signalled once.
  VulkanSwapChain::ScopedWrite write(&chain);
  // Nothing was presented in between, so the current image is still image 0.
  ASSERT_TRUE(write.success());
  const uint8_t white[4] = {255, 255, 255, 255};
  // The write ends before the chain is destroyed because it was declared later; Destroy requires
  // that no write is open.
  ClearImage(&write, white);
}

TEST_F(VulkanTest, SurfaceMakesANewSwapChainOnlyForANewSizeOrTransform) {
  VulkanSurface surface(kWindow, kWindow);
  ASSERT_TRUE(surface.Initialize(queue_.get(), VulkanSurface::FORMAT_RGBA8));
  // An empty size is refused before a chain is made, so it does not count as a generation.
  EXPECT_FALSE(surface.Reshape(gfx::Size(0, 4), gfx::OVERLAY_TRANSFORM_NONE));
  ASSERT_TRUE(surface.Reshape(gfx::Size(4, 4), gfx::OVERLAY_TRANSFORM_NONE));
  // The counter starts at zero and the first successful Reshape makes it 1, so the later checks
  // expect 1, 2 and 3.
  const uint64_t first = surface.swap_chain_generation();
  // The same size and transform keep the existing chain, and the counter stays put.
  ASSERT_TRUE(surface.Reshape(gfx::Size(4, 4), gfx::OVERLAY_TRANSFORM_NONE));
  EXPECT_EQ(first, surface.swap_chain_generation());
  ASSERT_TRUE(surface.Reshape(gfx::Size(6, 4), gfx::OVERLAY_TRANSFORM_NONE));
  EXPECT_EQ(first + 1, surface.swap_chain_generation());
  EXPECT_EQ(gfx::Size(6, 4), surface.swap_chain()->size());
  // Only the transform differs here, which is enough for a new chain.
  ASSERT_TRUE(surface.Reshape(gfx::Size(6, 4), gfx::OVERLAY_TRANSFORM_ROTATE_90));
  EXPECT_EQ(first + 2, surface.swap_chain_generation());
}

// The first half checks that cleanup waits for submitted work on a healthy device, the second that
// callbacks still run once submissions report a lost device.
TEST_F(VulkanTest, FenceHelperRunsTasksAfterTheirWorkAndOnDeviceLoss) {
  VulkanFenceHelper* helper = queue_->GetFenceHelper();
  std::vector<int> ran;
  bool done = false;
  ASSERT_EQ(VK_SUCCESS, queue_->Submit(nullptr, {}, {}, base::BindOnce([](bool* d) { *d = true; },
                                                                       &done)));
  // Records 1 for a normal run and -1 for a lost device, so the check below proves both that the
  // task ran once and that it was not told of a loss.
  helper->EnqueueCleanupTaskForSubmittedWork(base::BindOnce(
      [](std::vector<int>* ran, VulkanDeviceQueue*, bool lost) { ran->push_back(lost ? -1 : 1); },
      &ran));
  helper->PerformImmediateCleanup();
  EXPECT_TRUE(done);
  EXPECT_EQ(std::vector<int>{1}, ran);
  EXPECT_EQ(0u, helper->pending_fences());

  // A lost device submits nothing more; what waits for its work still runs.
  queue_->SetSubmitResultForTesting(VK_ERROR_DEVICE_LOST);
  // Reset so that the next check sees the second callback and not the first.
  done = false;
  EXPECT_EQ(VK_ERROR_DEVICE_LOST,
            queue_->Submit(nullptr, {}, {}, base::BindOnce([](bool* d) { *d = true; }, &done)));
  EXPECT_TRUE(done);
  EXPECT_TRUE(queue_->device_lost());
  VkFence fence = VK_NULL_HANDLE;
  ASSERT_EQ(VK_SUCCESS, helper->GetFence(&fence));
  EXPECT_EQ(VK_ERROR_DEVICE_LOST, queue_->SubmitWithFence({}, fence));
  // The failed submission leaves the fence with the caller, who has to destroy it.
  vkDestroyFence(queue_->GetVulkanDevice(), fence, nullptr);
}

TEST_F(VulkanTest, CompositorThreadQueueSharesTheDeviceOrRefusesNullHandles) {
  // A null device handle must be refused and must leave the queue uninitialised.
  VulkanDeviceQueue refused(implementation_.instance());
  EXPECT_FALSE(refused.InitializeForCompositorGpuThread(
      queue_->GetVulkanPhysicalDevice(), VK_NULL_HANDLE, queue_->GetVulkanQueue(),
      queue_->GetVulkanQueueIndex(), {}, queue_->enabled_device_features(), nullptr));
  EXPECT_FALSE(refused.initialized());
  // The queue was constructed but never initialised, so the factory returns null.
  EXPECT_FALSE(zell::VulkanInProcessContextProvider::CreateForCompositorGpuThread(
      &implementation_, std::make_unique<VulkanDeviceQueue>(implementation_.instance()), 0,
      base::Seconds(15)));

  auto shared = std::make_unique<VulkanDeviceQueue>(implementation_.instance());
  // Takes over the first queue's handles, extensions, features and allocator, so both objects work
  // on one device.
  ASSERT_TRUE(shared->InitializeForCompositorGpuThread(
      queue_->GetVulkanPhysicalDevice(), queue_->GetVulkanDevice(), queue_->GetVulkanQueue(),
      queue_->GetVulkanQueueIndex(), queue_->enabled_extensions(),
      queue_->enabled_device_features(), queue_->memory_allocator()));
  EXPECT_EQ(queue_->GetVulkanDevice(), shared->GetVulkanDevice());
  scoped_refptr<zell::VulkanInProcessContextProvider> provider =
      zell::VulkanInProcessContextProvider::CreateForCompositorGpuThread(
          &implementation_, std::move(shared), 1024, base::Seconds(15));
  ASSERT_TRUE(provider);
  EXPECT_TRUE(provider->GetZkxContext());
  // The limit is not zero, so it comes back as a value and not as an absent limit.
  EXPECT_EQ(1024u, provider->GetSyncCpuMemoryLimit());
  EXPECT_EQ(VK_SUCCESS, provider->GetDeviceQueue()->Submit(nullptr, {}, {}));
  // Dropping the provider waits for its work and keeps the shared device.
  provider = nullptr;
  // A submission on the first queue shows that the device survived the end of the one sharing it.
  EXPECT_EQ(VK_SUCCESS, queue_->Submit(nullptr, {}, {}));
  queue_->WaitIdle();
}

// Drivers differ in what they export, so the test compares the result with the presence of the
// export function instead of requiring success.
TEST_F(VulkanTest, ExternalSemaphoresFollowTheDriversExtensions) {
  const bool can_export = vkGetDeviceProcAddr(queue_->GetVulkanDevice(), "vkGetSemaphoreFdKHR");
  VkSemaphore semaphore = implementation_.CreateExternalSemaphore(queue_->GetVulkanDevice());
  EXPECT_EQ(can_export, semaphore != VK_NULL_HANDLE);
  if (semaphore != VK_NULL_HANDLE)
    vkDestroySemaphore(queue_->GetVulkanDevice(), semaphore, nullptr);
  // A null semaphore gives an invalid handle whatever the driver supports.
  EXPECT_FALSE(implementation_.GetSemaphoreHandle(queue_->GetVulkanDevice(), VK_NULL_HANDLE).is_valid());
}

// Calls the finished callback by hand, as the library would after a flush, and then checks the
// limit on pending transfers.
TEST_F(VulkanTest, KelvarFlushCleanupChainsTheFinishedProcedure) {
  scoped_refptr<zell::VulkanInProcessContextProvider> provider =
      zell::VulkanInProcessContextProvider::Create(&implementation_, 0, 100, nullptr,
                                                   base::Seconds(15));
  ASSERT_TRUE(provider);
  bool cleaned = false;
  bool finished = false;
  VulkanDeviceQueue* queue = provider->GetDeviceQueue();
  ASSERT_EQ(VK_SUCCESS, queue->Submit(nullptr, {}, {}));
  // The submitted work is finished before the cleanup task is queued, so the task can run as soon
  // as the helper processes its tasks.
  queue->WaitIdle();
  queue->GetFenceHelper()->EnqueueCleanupTaskForSubmittedWork(base::BindOnce(
      [](bool* cleaned, VulkanDeviceQueue*, bool) { *cleaned = true; }, &cleaned));
  ZkxFlushInfo info;
  info.fFinishedProc = [](void* context) { *static_cast<bool*>(context) = true; };
  info.fFinishedContext = &finished;
  // Replaces both fields, so the call below goes through the wrapper, which frees its context and
  // must therefore be called only once.
  AddVulkanCleanupTaskForKelvarFlush(provider.get(), &info);
  info.fFinishedProc(info.fFinishedContext);
  EXPECT_TRUE(finished);
  EXPECT_TRUE(cleaned);

  EXPECT_FALSE(ShouldVulkanSyncCpuForKelvarSubmit(nullptr));
  // Nothing is pending yet, so the limit of 100 is not exceeded.
  EXPECT_FALSE(ShouldVulkanSyncCpuForKelvarSubmit(provider.get()));
  // One byte over the limit, the smallest amount that asks for a sync.
  queue->AddPendingTransferBytes(101);
  EXPECT_TRUE(ShouldVulkanSyncCpuForKelvarSubmit(provider.get()));
  // Takes the count back to where it was before the provider is destroyed.
  queue->AddPendingTransferBytes(-101);
}

}  // namespace
}  // namespace gpu
