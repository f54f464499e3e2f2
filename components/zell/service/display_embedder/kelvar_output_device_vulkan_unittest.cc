/*
 * Drives the Vulkan output device through whole frames and checks what reaches the swap-chain
 * image, the completion callback and the memory tracker. The fixture makes one device for a test
 * window; its helpers keep the order a frame needs: begin a paint, flush, submit, end the paint,
 * then present and wait for the feedback. Finished swaps are logged with their result and damage,
 * and the tests compare that log with the steps they took. A paint needs an earlier reshape, since
 * the device has no swap chain until then.
 */
#include "components/zell/service/display_embedder/kelvar_output_device_vulkan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "gpu/memory_tracking.h"
#include "gpu/vulkan/vulkan_device_queue.h"
#include "gpu/vulkan/vulkan_implementation.h"
#include "gpu/vulkan/vulkan_in_process_context_provider.h"
#include "gpu/vulkan/vulkan_surface.h"
#include "gpu/vulkan/vulkan_swap_chain.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_color_space.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_paint.h"
#include "kelvar/core/kv_surface_props.h"

namespace zell {
namespace {

constexpr gpu::SurfaceHandle kWindow = 42;

// What one call of the completion callback reported. The damage is the out-of-date part of the
// next image, not of the one just presented.
struct Completion {
  gfx::SwapResult result;
  std::optional<gfx::Rect> damage;
};

// BGRA with four bytes a pixel fixes the byte order and the sizes the tests expect when they read
// images back.
KvSurfaceCharacterization Characterization(int width, int height) {
  return KvSurfaceCharacterization(
      KvImageInfo::Make(width, height, kBGRA_8888_KvColorType, kPremul_KvAlphaType,
                        KvColorSpace::MakeSRGB()),
      KvSurfaceProps(0, kUnknown_KvPixelGeometry));
}

class KelvarOutputDeviceVulkanTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(implementation_.InitializeVulkanInstance());
    provider_ = VulkanInProcessContextProvider::Create(&implementation_, 0, 0, nullptr,
                                                       base::Seconds(15));
    ASSERT_TRUE(provider_);
    // The callback keeps a raw pointer to the log, so the log must outlive the device; the member
    // order and TearDown both see to that.
    device_ = KelvarOutputDeviceVulkan::Create(
        provider_.get(), kWindow, tracker_.get(),
        base::BindRepeating(
            [](std::vector<Completion>* log, gpu::SwapBuffersCompleteParams params,
               const gfx::Size&, gfx::GpuFenceHandle) {
              log->push_back({params.swap_response.result, params.frame_buffer_damage_area});
            },
            &completions_));
    ASSERT_TRUE(device_);
  }

  void TearDown() override {
    // The device goes before the queue is drained, and the drain comes before the provider is
    // released. The provider is null when SetUp stopped early.
    device_.reset();
    if (provider_)
      provider_->GetDeviceQueue()->WaitIdle();
  }

  // Paints the whole image in `color`, submits and ends the paint.
  void Paint(KvColor color) {
    // A failed ASSERT in this helper returns only from the helper; the test itself goes on. The
    // paint stays open through Submit and ends when this variable leaves scope.
    std::unique_ptr<KelvarOutputDevice::ScopedPaint> paint = device_->BeginScopedPaint();
    ASSERT_TRUE(paint);
    paint->GetCanvas()->clear(color);
    std::vector<ZkxBackendSemaphore> end = paint->TakeEndPaintSemaphores();
    ASSERT_EQ(1u, end.size());
    EXPECT_EQ(ZkxSemaphoresSubmitted::kYes, paint->Flush(std::move(end), base::OnceClosure()));
    device_->Submit(/*sync_cpu=*/false, base::DoNothing());
  }

  // Presents `rect` (the whole image when none) and waits for its feedback.
  gfx::PresentationFeedback Present(std::optional<gfx::Rect> rect = std::nullopt) {
    gfx::PresentationFeedback feedback;
    base::RunLoop loop;
    // Binding a pointer to the local works because Run returns only after the callback has filled
    // it and quit the loop.
    auto done = base::BindOnce(
        [](gfx::PresentationFeedback* out, base::OnceClosure quit,
           const gfx::PresentationFeedback& f) {
          *out = f;
          std::move(quit).Run();
        },
        &feedback, loop.QuitClosure());
    OutputSurfaceFrame frame;
    if (rect)
      device_->PostSubBuffer(*rect, std::move(done), std::move(frame));
    else
      device_->SwapBuffers(std::move(done), std::move(frame));
    loop.Run();
    return feedback;
  }

  std::vector<uint8_t> Presented() {
    gpu::VulkanSwapChain* chain = device_->vulkan_surface_for_testing()->swap_chain();
    std::vector<uint8_t> pixels;
    // EXPECT rather than ASSERT, since ASSERT returns without a value and can't be used in a
    // function that returns one. With no presented image the check fails and index 0 is read,
    // instead of an empty optional.
    EXPECT_TRUE(chain->presented_image_index());
    EXPECT_TRUE(chain->ReadPixels(chain->presented_image_index().value_or(0), &pixels));
    return pixels;
  }

  base::test::TaskEnvironment task_environment_;
  gpu::VulkanImplementation implementation_;
  scoped_refptr<VulkanInProcessContextProvider> provider_;
  scoped_refptr<gpu::MemoryTracker> tracker_ = base::MakeRefCounted<gpu::MemoryTracker>();
  std::vector<Completion> completions_;
  std::unique_ptr<KelvarOutputDeviceVulkan> device_;
};

TEST_F(KelvarOutputDeviceVulkanTest, CreateNeedsAWindowAndOffersPartialSwapInBGRA) {
  EXPECT_FALSE(KelvarOutputDeviceVulkan::Create(provider_.get(), gpu::kNullSurfaceHandle,
                                                tracker_.get(), base::DoNothing()));
  const OutputSurface::Capabilities& caps = device_->capabilities();
  EXPECT_EQ(gpu::SurfaceOrigin::kTopLeft, caps.surface_origin);
  EXPECT_TRUE(caps.supports_partial_present);
  EXPECT_TRUE(caps.device_reports_damage_area);
  EXPECT_FALSE(caps.draws_to_default_framebuffer);
  EXPECT_EQ(kBGRA_8888_KvColorType,
            caps.color_type_by_format[static_cast<size_t>(gfx::BufferFormat::RGBA_8888)]);
  EXPECT_EQ(gpu::kNullSurfaceHandle, device_->GetChildSurfaceHandle());
  // No swap chain before the first reshape.
  EXPECT_FALSE(device_->BeginScopedPaint());
}

TEST_F(KelvarOutputDeviceVulkanTest, PresentsWhatWasPaintedIntoEachImage) {
  ASSERT_TRUE(device_->Reshape(Characterization(4, 3), gfx::ColorSpace(), 1.f,
                               gfx::OVERLAY_TRANSFORM_NONE));
  const KvColor colors[] = {KvColorSetARGB(255, 200, 10, 30), KvColorSetARGB(255, 0, 128, 255),
                            KvColorSetARGB(255, 7, 8, 9), KvColorSetARGB(255, 255, 255, 0)};
  // The chain takes its images in turn, three as counted in the damage test below, so the fourth
  // colour lands in an image that already held an earlier frame.
  for (KvColor color : colors) {
    Paint(color);
    EXPECT_FALSE(Present().failed());
    const std::vector<uint8_t> pixels = Presented();
    ASSERT_EQ(4u * 3u * 4u, pixels.size());
    // Bytes lie in memory as blue, green, red, alpha: the first colour reads back as 30, 10, 200,
    // 255. The colours are opaque, so premultiplying changes nothing.
    const uint8_t bgra[4] = {static_cast<uint8_t>(KvColorGetB(color)),
                             static_cast<uint8_t>(KvColorGetG(color)),
                             static_cast<uint8_t>(KvColorGetR(color)), 255};
    for (size_t i = 0; i < pixels.size(); i += 4)
      ASSERT_EQ(0, memcmp(&pixels[i], bgra, 4)) << "at byte " << i;
  }
  ASSERT_EQ(4u, completions_.size());
  for (const Completion& c : completions_)
    EXPECT_EQ(gfx::SwapResult::ACK, c.result);
}

TEST_F(KelvarOutputDeviceVulkanTest, DamagePerImageStartsAtTheFirstFullPresent) {
  const gfx::Rect full(10, 10);
  const gfx::Rect r1(1, 1, 2, 2);
  // Lies apart from r1, so their union is larger than either: r1 covers 1 to 3 and r2 covers 5 to
  // 8 on both axes, giving (1, 1, 7, 7).
  const gfx::Rect r2(5, 5, 3, 3);
  ASSERT_TRUE(device_->Reshape(Characterization(10, 10), gfx::ColorSpace(), 1.f,
                               gfx::OVERLAY_TRANSFORM_NONE));
  struct Step {
    std::optional<gfx::Rect> rect;
    gfx::Rect reported;  // the next image's damage
  } steps[] = {
      // A new swap chain: a partial present changes no damage.
      {r1, full},
      // The first full present: the presented image is clean, the others full.
      {std::nullopt, full},
      // Image 2 presented with r1: image 0 stays full, image 1 gets r1.
      {r1, full},
      // Image 0 presented with r2: image 1 is now r1 + r2.
      {r2, gfx::UnionRects(r1, r2)},
  };
  for (const Step& step : steps) {
    Paint(KV_ColorWHITE);
    Present(step.rect);
  }
  ASSERT_EQ(4u, completions_.size());
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(steps[i].reported, completions_[i].damage) << "step " << i;
  // Each submit frees the staging memory of the uploads that finished:
  // at most the last frame's is held.
  EXPECT_LE(provider_->GetDeviceQueue()->pending_transfer_bytes(), 10 * 10 * 4);
}

TEST_F(KelvarOutputDeviceVulkanTest, ReshapeKeepsImageSurfacesUnlessTheSwapChainChanges) {
  ASSERT_TRUE(device_->Reshape(Characterization(8, 8), gfx::ColorSpace(), 1.f,
                               gfx::OVERLAY_TRANSFORM_NONE));
  Paint(KV_ColorWHITE);
  Present();
  // Image surfaces are made on first use, so one frame accounts for one surface, at least 8 * 8 *
  // 4 = 256 bytes.
  const size_t one_image = tracker_->GetSize();
  EXPECT_GT(one_image, 8u * 8u * 4u - 1);
  const uint64_t generation = device_->vulkan_surface_for_testing()->swap_chain_generation();
  ASSERT_TRUE(device_->Reshape(Characterization(8, 8), gfx::ColorSpace(), 1.f,
                               gfx::OVERLAY_TRANSFORM_NONE));
  EXPECT_EQ(generation, device_->vulkan_surface_for_testing()->swap_chain_generation());
  EXPECT_EQ(one_image, tracker_->GetSize());

  // A new size makes a new chain; the old image surfaces are dropped.
  ASSERT_TRUE(device_->Reshape(Characterization(16, 4), gfx::ColorSpace(), 1.f,
                               gfx::OVERLAY_TRANSFORM_NONE));
  EXPECT_EQ(generation + 1, device_->vulkan_surface_for_testing()->swap_chain_generation());
  EXPECT_EQ(0u, tracker_->GetSize());
  Paint(KV_ColorBLACK);
  Present();
  // 16 * 4 * 4 is 256 bytes, the same as for 8 by 8, so the generation above, not this size, tells
  // the two chains apart.
  EXPECT_EQ(16u * 4u * 4u, Presented().size());
  EXPECT_FALSE(device_->Reshape(Characterization(0, 4), gfx::ColorSpace(), 1.f,
                                gfx::OVERLAY_TRANSFORM_NONE));
}

TEST_F(KelvarOutputDeviceVulkanTest, AnEmptyPresentCompletesAtOnce) {
  ASSERT_TRUE(device_->Reshape(Characterization(4, 4), gfx::ColorSpace(), 1.f,
                               gfx::OVERLAY_TRANSFORM_NONE));
  Paint(KV_ColorWHITE);
  gfx::PresentationFeedback feedback;
  // No run loop here: the completion and the feedback must both have run by the time this call
  // returns, which the checks right below rely on.
  device_->PostSubBuffer(gfx::Rect(), base::BindOnce([](gfx::PresentationFeedback* out,
                                                        const gfx::PresentationFeedback& f) {
                                                       *out = f;
                                                     },
                                                     &feedback),
                         OutputSurfaceFrame());
  ASSERT_EQ(1u, completions_.size());
  EXPECT_EQ(gfx::SwapResult::ACK, completions_[0].result);
  EXPECT_EQ(base::Seconds(1) / 60, feedback.interval);
  EXPECT_EQ(0u, feedback.flags);
}

TEST_F(KelvarOutputDeviceVulkanTest, AFailedSubmitFailsTheSwapWithFullDamage) {
  ASSERT_TRUE(device_->Reshape(Characterization(4, 4), gfx::ColorSpace(), 1.f,
                               gfx::OVERLAY_TRANSFORM_NONE));
  Paint(KV_ColorWHITE);
  Present();
  // The order matters: after running out of memory the next round can still begin a paint, while
  // after a lost device none can, so that failure comes last.
  for (VkResult failure : {VK_ERROR_OUT_OF_DEVICE_MEMORY, VK_ERROR_DEVICE_LOST}) {
    SCOPED_TRACE(failure);
    completions_.clear();
    // Written out instead of using Paint, since the failure has to be set between the flush and
    // the submit.
    std::unique_ptr<KelvarOutputDevice::ScopedPaint> paint = device_->BeginScopedPaint();
    ASSERT_TRUE(paint);
    paint->GetCanvas()->clear(KV_ColorBLACK);
    paint->Flush(paint->TakeEndPaintSemaphores(), base::OnceClosure());
    // The upload of the frame fails.
    provider_->GetDeviceQueue()->SetSubmitResultForTesting(failure);
    device_->Submit(false, base::DoNothing());
    // The paint ends before the swap even when the upload failed; the device remembers the failure
    // and reports it with the swap.
    paint.reset();
    EXPECT_TRUE(Present().failed());
    ASSERT_EQ(1u, completions_.size());
    EXPECT_EQ(gfx::SwapResult::FAILED, completions_[0].result);
    EXPECT_EQ(gfx::Rect(4, 4), completions_[0].damage);
  }
  // A lost device gives no image to paint.
  EXPECT_FALSE(device_->BeginScopedPaint());
  EXPECT_TRUE(provider_->GetDeviceQueue()->device_lost());
}

}  // namespace
}  // namespace zell
