// A display over the GPU output surface and a real GPU thread: the swaps the
// display counts are exactly those the device acknowledges, and a lost
// context ends the ones it will never acknowledge.

#include <gtest/gtest.h>

#include <memory>

#include "base/functional/bind.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "components/zell/service/display/display.h"
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"
#include "components/zell/service/display/display_scheduler.h"
#include "components/zell/service/display/overlay_processor_interface.h"
#include "components/zell/service/display/test/display_test_utils.h"
#include "components/zell/service/display/test/fake_surface_client.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl.h"
#include "components/zell/service/display_embedder/test/test_gpu_service_holder.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "zell_common/display/renderer_settings.h"
#include "zell_common/frame_sinks/begin_frame_source.h"

namespace zell {
namespace {

constexpr FrameSinkId kRootSink(1, 1);
constexpr gfx::Size kSize(48, 32);

LocalSurfaceId RootLocalId() {
  return LocalSurfaceId(1, 1, *base::UnguessableToken::Deserialize(3, 3));
}

class KelvarOutputSurfaceImplDisplayTest : public testing::Test {
 protected:
  KelvarOutputSurfaceImplDisplayTest() {
    auto controller =
        std::make_unique<DisplayCompositorMemoryAndTaskController>(gpu_.CreateDependency());
    std::unique_ptr<KelvarOutputSurface> surface =
        KelvarOutputSurfaceImpl::Create(controller.get(), settings_, &debug_settings_);
    output_surface_ = static_cast<KelvarOutputSurfaceImpl*>(surface.get());
    auto scheduler = std::make_unique<DisplayScheduler>(
        &source_, task_environment_.GetMainThreadTaskRunner(), PendingSwapParams(2));
    scheduler_ = scheduler.get();
    display_ = std::make_unique<Display>(
        nullptr, settings_, &debug_settings_, kRootSink, std::move(controller), std::move(surface),
        std::make_unique<OverlayProcessorStub>(), std::move(scheduler),
        task_environment_.GetMainThreadTaskRunner());
    display_->Initialize(&client_, &manager_);
    display_->SetLocalSurfaceId(RootLocalId(), 1.0f);
    display_->Resize(kSize);
    display_->SetVisible(true);
  }

  ~KelvarOutputSurfaceImplDisplayTest() override { display_.reset(); }

  // A new root frame, drawn (and swapped unless swaps are disabled).
  void DrawFrame() {
    surface_client_.SubmitFrame(&manager_, SurfaceId(kRootSink, RootLocalId()),
                                SolidFrame(kSize, KvColors::kRed, ++frame_token_));
    DrawAndSwapParams params;
    params.max_pending_swaps = 2;
    ASSERT_TRUE(display_->DrawAndSwap(params));
  }

  // Everything queued so far has run on the GPU thread, and its replies on
  // this one.
  void Settle() {
    base::WaitableEvent done;
    output_surface_->ScheduleGpuTaskForTesting(
        base::BindOnce([](base::WaitableEvent* done) { done->Signal(); }, &done), {});
    done.Wait();
    task_environment_.RunUntilIdle();
  }

  void ExpectPendingSwaps(int count) {
    EXPECT_EQ(count, display_->pending_swaps());
    EXPECT_EQ(count, scheduler_->pending_swaps());
  }

  base::test::TaskEnvironment task_environment_;
  TestGpuServiceHolder gpu_;
  RendererSettings settings_;
  DebugRendererSettings debug_settings_;
  FakeSurfaceManagerDelegate delegate_;
  SurfaceManager manager_{&delegate_, std::nullopt, 0};
  FakeSurfaceClient surface_client_;
  NullBeginFrameSourceClient source_client_;
  ExternalBeginFrameSource source_{&source_client_};
  RecordingDisplayClient client_;
  KelvarOutputSurfaceImpl* output_surface_ = nullptr;
  DisplayScheduler* scheduler_ = nullptr;
  std::unique_ptr<Display> display_;
  uint32_t frame_token_ = 0;
};

// A frame drawn while swaps wait for a resize is skipped on the GPU side
// too: no acknowledgement comes back for it, so no count goes below zero.
TEST_F(KelvarOutputSurfaceImplDisplayTest, SwapsDisabledUntilResizeAreNotAcknowledged) {
  DrawFrame();
  ExpectPendingSwaps(1);
  Settle();
  ExpectPendingSwaps(0);
  ASSERT_EQ(1u, surface_client_.presented().size());

  int resized = 0;
  display_->DisableSwapUntilResize(base::BindOnce([](int* n) { ++*n; }, &resized));
  EXPECT_EQ(1, resized);
  DrawFrame();
  Settle();
  ExpectPendingSwaps(0);

  display_->Resize(kSize);
  DrawFrame();
  DrawFrame();
  ExpectPendingSwaps(2);
  Settle();
  ExpectPendingSwaps(0);
  // Each swapped frame was presented; the skipped one was not.
  int presented = 0;
  for (const gfx::PresentationFeedback& feedback : surface_client_.presented())
    presented += feedback.failed() ? 0 : 1;
  EXPECT_EQ(3, presented);
}

// Swaps queued on a context that is then lost are never acknowledged: the
// display ends them, and the resize waiting for them goes on.
TEST_F(KelvarOutputSurfaceImplDisplayTest, ALostContextEndsThePendingSwaps) {
  DrawFrame();
  Settle();
  gpu_.context_state()->set_make_current_fails_for_testing(true);
  DrawFrame();
  int resized = 0;
  display_->DisableSwapUntilResize(base::BindOnce([](int* n) { ++*n; }, &resized));
  EXPECT_EQ(0, resized);
  ExpectPendingSwaps(1);
  Settle();
  EXPECT_EQ(1, client_.lost);
  EXPECT_EQ(1, resized);
  ExpectPendingSwaps(0);
  ASSERT_EQ(2u, surface_client_.presented().size());
  EXPECT_TRUE(surface_client_.presented()[1].failed());
}

}  // namespace
}  // namespace zell
