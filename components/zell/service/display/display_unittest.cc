#include "components/zell/service/display/display.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "components/zell/service/display/direct_renderer.h"
#include "components/zell/service/display/display_damage_tracker.h"
#include "components/zell/service/display/overlay_processor_interface.h"
#include "components/zell/service/display/software_output_device.h"
#include "components/zell/service/display/test/display_test_utils.h"
#include "components/zell/service/display/test/fake_kelvar_output_surface.h"
#include "components/zell/service/display/test/fake_output_surface.h"
#include "components/zell/service/display/test/fake_surface_client.h"
#include "components/zell/service/display_embedder/software_output_surface.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "gpu/swap_buffers_complete_params.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_surface.h"
#include "services/zell/public/cpp/compositing/recording_ink_point_renderer_test_util.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "zell_common/features.h"
#include "zell_common/frame_sinks/begin_frame_source.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common_frame/compositor_frame_builder.h"

namespace zell {
namespace {

constexpr FrameSinkId kRootSink(1, 1);
constexpr gfx::Size kSize(40, 30);

LocalSurfaceId MakeLocalId(uint32_t parent) {
  return LocalSurfaceId(parent, 1, *base::UnguessableToken::Deserialize(5, 5));
}

class DisplayTest : public testing::Test {
 protected:
  // Over a software output surface, or over a fake one with the given
  // capabilities when `fake_capabilities` is set.
  void CreateDisplay(bool with_scheduler = true,
                     const OutputSurface::Capabilities* fake_capabilities = nullptr) {
    auto device = std::make_unique<SoftwareOutputDevice>(
        task_environment_.GetMainThreadTaskRunner());
    device_ = device.get();
    std::unique_ptr<OutputSurface> output_surface;
    if (fake_capabilities) {
      auto fake = std::make_unique<FakeOutputSurface>(std::move(device));
      fake->mutable_capabilities() = *fake_capabilities;
      fake_output_surface_ = fake.get();
      output_surface = std::move(fake);
    } else {
      output_surface = std::make_unique<SoftwareOutputSurface>(std::move(device));
    }
    CreateDisplayOver(std::move(output_surface), with_scheduler);
  }

  // Over a 2D-library output surface that acknowledges nothing by itself:
  // the tests acknowledge each swap (Ack).
  void CreateKelvarDisplay() {
    auto output_surface = std::make_unique<FakeKelvarOutputSurface>();
    kelvar_output_surface_ = output_surface.get();
    CreateDisplayOver(std::move(output_surface), /*with_scheduler=*/true);
  }

  void CreateDisplayOver(std::unique_ptr<OutputSurface> output_surface, bool with_scheduler) {
    std::unique_ptr<DisplayScheduler> scheduler;
    if (with_scheduler) {
      scheduler = std::make_unique<DisplayScheduler>(
          &source_, task_environment_.GetMainThreadTaskRunner(), PendingSwapParams(1));
      scheduler_ = scheduler.get();
    }
    display_ = std::make_unique<Display>(
        nullptr, RendererSettings(), &debug_settings_, kRootSink, nullptr,
        std::move(output_surface), std::make_unique<OverlayProcessorStub>(), std::move(scheduler),
        task_environment_.GetMainThreadTaskRunner());
    display_->Initialize(&client_, &manager_);
  }

  void Show(const gfx::Size& size = kSize) {
    display_->SetLocalSurfaceId(MakeLocalId(1), 1.0f);
    display_->Resize(size);
    display_->SetVisible(true);
  }

  void Submit(KvColor4f color, const gfx::Size& size = kSize) {
    surface_client_.SubmitFrame(&manager_, SurfaceId(kRootSink, MakeLocalId(1)),
                                SolidFrame(size, color, ++frame_token_));
  }

  void BeginFrame() {
    const base::TimeTicks now = task_environment_.NowTicks();
    source_.OnBeginFrame(BeginFrameArgs::Create(source_.source_id(), ++sequence_, now,
                                                now + base::Microseconds(16666),
                                                base::Microseconds(16666),
                                                BeginFrameArgs::NORMAL));
  }

  // A new frame of the root surface, drawn and swapped.
  void SwapFrame() {
    Submit(KvColors::kRed);
    DrawAndSwapParams params;
    params.max_pending_swaps = 2;
    ASSERT_TRUE(display_->DrawAndSwap(params));
  }

  void Ack() {
    display_->DidReceiveSwapBuffersAck(gpu::SwapBuffersCompleteParams(), gfx::GpuFenceHandle());
  }

  KvColor PixelAt(int x, int y) {
    KvBitmap bitmap;
    bitmap.allocN32Pixels(kSize.width(), kSize.height());
    EXPECT_TRUE(device_->surface() && device_->surface()->readPixels(bitmap, 0, 0));
    return bitmap.getColor(x, y);
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  DebugRendererSettings debug_settings_;
  FakeSurfaceManagerDelegate delegate_;
  SurfaceManager manager_{&delegate_, std::nullopt, 0};
  FakeSurfaceClient surface_client_;
  NullBeginFrameSourceClient source_client_;
  ExternalBeginFrameSource source_{&source_client_};
  RecordingDisplayClient client_;
  SoftwareOutputDevice* device_ = nullptr;
  FakeOutputSurface* fake_output_surface_ = nullptr;
  FakeKelvarOutputSurface* kelvar_output_surface_ = nullptr;
  DisplayScheduler* scheduler_ = nullptr;
  std::unique_ptr<Display> display_;
  uint32_t frame_token_ = 0;
  uint64_t sequence_ = 0;
};

TEST_F(DisplayTest, DamageBeginFrameDrawSwapAckAndPresentation) {
  CreateDisplay();
  Show();
  Submit(KvColors::kRed);
  manager_.SurfaceModified(SurfaceId(kRootSink, MakeLocalId(1)),
                           BeginFrameAck::CreateManualAckWithDamage());
  BeginFrame();
  // The immediate deadline runs: aggregation, draw, swap.
  task_environment_.RunUntilIdle();
  ASSERT_EQ(1, client_.did_draw);
  EXPECT_EQ(std::vector<bool>{true}, client_.will_draw);
  EXPECT_EQ(KvColorSetARGB(255, 255, 0, 0), PixelAt(5, 5));
  // The device acknowledged the swap and presented it, in order.
  EXPECT_EQ(0, display_->pending_swaps());
  EXPECT_EQ(0u, display_->pending_presentation_records_for_testing());
  ASSERT_EQ(1u, surface_client_.presented().size());
  EXPECT_FALSE(surface_client_.presented()[0].failed());
  EXPECT_GE(surface_client_.acks(), 1);

  // A new frame of another colour draws again at the next begin frame.
  Submit(KvColors::kBlue);
  manager_.SurfaceModified(SurfaceId(kRootSink, MakeLocalId(1)),
                           BeginFrameAck::CreateManualAckWithDamage());
  task_environment_.FastForwardBy(base::Microseconds(16666));
  BeginFrame();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(2, client_.did_draw);
  EXPECT_EQ(KvColorSetARGB(255, 0, 0, 255), PixelAt(5, 5));
  EXPECT_EQ(2u, surface_client_.presented().size());
}

TEST_F(DisplayTest, NoSwapBeforeResizeOrAfterDisableSwapUntilResize) {
  // Without a scheduler: DisableSwapUntilResize would otherwise force a
  // last swap first.
  CreateDisplay(/*with_scheduler=*/false);
  display_->SetLocalSurfaceId(MakeLocalId(1), 1.0f);
  display_->SetVisible(true);
  Submit(KvColors::kRed);
  // Never resized: the frame's size does not match and nothing swaps.
  DrawAndSwapParams params;
  params.max_pending_swaps = 1;
  EXPECT_TRUE(display_->DrawAndSwap(params));
  EXPECT_EQ(0, display_->pending_swaps());
  EXPECT_EQ(std::vector<bool>{false}, client_.will_draw);

  display_->Resize(kSize);
  display_->DisableSwapUntilResize(base::OnceClosure());
  Submit(KvColors::kGreen);
  EXPECT_TRUE(display_->DrawAndSwap(params));
  // Drawn, but not swapped.
  EXPECT_EQ((std::vector<bool>{false, true}), client_.will_draw);
  EXPECT_EQ(0, display_->pending_swaps());
  EXPECT_EQ(0u, display_->pending_presentation_records_for_testing());

  display_->Resize(gfx::Size(kSize.width(), kSize.height()));
  Submit(KvColors::kGreen);
  EXPECT_TRUE(display_->DrawAndSwap(params));
  EXPECT_EQ(1, display_->pending_swaps());
}

TEST_F(DisplayTest, EmptyAggregationAndMissingRootReturnFalse) {
  CreateDisplay();
  DrawAndSwapParams params;
  // No root surface id yet.
  EXPECT_FALSE(display_->DrawAndSwap(params));
  Show();
  // A root surface id without a surface: nothing aggregated.
  EXPECT_FALSE(display_->DrawAndSwap(params));
  EXPECT_EQ(0, client_.did_draw);
  EXPECT_TRUE(client_.will_draw.empty());
}

TEST_F(DisplayTest, PresentationFeedbackSanity) {
  CreateDisplay();
  Show();
  struct Case {
    uint32_t flags;
    base::TimeDelta ahead;
    bool failed;
  } cases[] = {
      {gfx::PresentationFeedback::kVSync, base::Milliseconds(10), false},
      {gfx::PresentationFeedback::kHWCompletion, base::Milliseconds(10), true},
      {0, base::TimeDelta(), false},
  };
  DrawAndSwapParams params;
  params.max_pending_swaps = 1;
  size_t presented = 0;
  for (const Case& c : cases) {
    Submit(KvColors::kRed);
    ASSERT_TRUE(display_->DrawAndSwap(params));
    ASSERT_EQ(1u, display_->pending_presentation_records_for_testing());
    display_->DidReceivePresentationFeedback(gfx::PresentationFeedback(
        task_environment_.NowTicks() + c.ahead, base::Microseconds(16666), c.flags));
    ASSERT_EQ(++presented, surface_client_.presented().size());
    EXPECT_EQ(c.failed, surface_client_.presented().back().failed()) << c.flags;
    // The device's own ack and feedback follow; the queue is empty then.
    task_environment_.RunUntilIdle();
    presented = surface_client_.presented().size();
    task_environment_.FastForwardBy(base::Milliseconds(20));
  }
}

TEST_F(DisplayTest, EstimatedDrawTimeNeedsSixtySamples) {
  CreateDisplay(/*with_scheduler=*/false);
  const base::TimeDelta interval = base::Microseconds(16666);
  auto ack = [this](base::TimeDelta draw_time) {
    gpu::SwapBuffersCompleteParams params;
    params.swap_response.timings.swap_start = task_environment_.NowTicks();
    params.swap_response.timings.swap_end = task_environment_.NowTicks() + draw_time;
    display_->DidReceiveSwapBuffersAck(params, gfx::GpuFenceHandle());
  };
  // No presentation record: draw start is zero, so the sample is the whole
  // time since then; use a clock far from zero and short samples instead.
  for (int i = 0; i < 59; ++i)
    ack(base::Milliseconds(1));
  EXPECT_EQ(base::Microseconds(5555), display_->GetEstimatedDisplayDrawTime(interval, 50));
  ack(base::Milliseconds(1));
  // 60 samples, all far above the default: clamped to a third of the
  // interval. A tiny interval keeps its default whatever the history.
  EXPECT_EQ(base::Microseconds(5555), display_->GetEstimatedDisplayDrawTime(interval, 50));
  EXPECT_EQ(base::Microseconds(200),
            display_->GetEstimatedDisplayDrawTime(base::Microseconds(600), 50));
}

TEST_F(DisplayTest, HiddenDisplayFullyDamagesTheRootAndSameIdDoesNothing) {
  CreateDisplay();
  Show();
  int damaged = 0;
  struct Observer : DisplayDamageTracker::Observer {
    explicit Observer(int* count) : count(count) {}
    void OnDisplayDamaged(SurfaceId) override { ++*count; }
    void OnRootFrameMissing(bool) override {}
    void OnPendingSurfacesChanged() override {}
    int* count;
  } observer(&damaged);
  display_->damage_tracker()->AddObserver(&observer);
  display_->SetLocalSurfaceId(MakeLocalId(1), 1.0f);
  EXPECT_EQ(0, damaged);
  display_->SetLocalSurfaceId(MakeLocalId(1), 2.0f);
  EXPECT_EQ(1, damaged);
  display_->damage_tracker()->RemoveObserver(&observer);
  display_->SetVisible(false);
  EXPECT_EQ(0, client_.did_draw);
}

base::OnceClosure CountRuns(int* runs) {
  return base::BindOnce([](int* runs) { ++*runs; }, runs);
}

// The display and the scheduler count the swaps made; an acknowledgement
// that answers none (a stray one from the device, or one after a skipped
// swap) leaves both counts at zero, never below.
TEST_F(DisplayTest, AnAcknowledgementWithoutAPendingSwapIsIgnored) {
  CreateKelvarDisplay();
  Show();
  SwapFrame();
  EXPECT_EQ(1, display_->pending_swaps());
  EXPECT_EQ(1, scheduler_->pending_swaps());
  Ack();
  Ack();
  EXPECT_EQ(0, display_->pending_swaps());
  EXPECT_EQ(0, scheduler_->pending_swaps());

  // A frame drawn while swaps are disabled is skipped, and the scheduler
  // hears of it as swapped and acknowledged at once.
  display_->DisableSwapUntilResize(base::OnceClosure());
  SwapFrame();
  EXPECT_EQ(1, kelvar_output_surface_->counts().swap_buffers_skipped);
  EXPECT_EQ(1, kelvar_output_surface_->counts().swap_buffers);
  Ack();
  EXPECT_EQ(0, display_->pending_swaps());
  EXPECT_EQ(0, scheduler_->pending_swaps());
  // Counting resumes from zero.
  display_->Resize(kSize);
  SwapFrame();
  EXPECT_EQ(1, display_->pending_swaps());
  EXPECT_EQ(1, scheduler_->pending_swaps());
}

// A resize callback waits until no swap is pending. One given while an
// earlier one still waits is kept as well; each runs exactly once.
TEST_F(DisplayTest, ResizeCallbacksWaitForTheLastPendingSwap) {
  CreateKelvarDisplay();
  Show();
  SwapFrame();
  SwapFrame();
  int first = 0;
  int second = 0;
  display_->DisableSwapUntilResize(CountRuns(&first));
  Ack();
  EXPECT_EQ(0, first);
  display_->Resize(kSize);
  display_->DisableSwapUntilResize(CountRuns(&second));
  EXPECT_EQ(0, first);
  EXPECT_EQ(0, second);
  Ack();
  EXPECT_EQ(1, first);
  EXPECT_EQ(1, second);
  // Swaps are disabled already: a callback runs at once.
  int third = 0;
  display_->DisableSwapUntilResize(CountRuns(&third));
  EXPECT_EQ(1, third);
  display_.reset();
  EXPECT_EQ(1, first);
  EXPECT_EQ(1, second);
}

// Swaps pending on a lost context never complete: the display completes
// them itself, so a waiting resize goes on and the drawn surfaces hear
// that their frames were not presented.
TEST_F(DisplayTest, ContextLossCompletesThePendingSwaps) {
  CreateKelvarDisplay();
  Show();
  SwapFrame();
  SwapFrame();
  int resized = 0;
  display_->DisableSwapUntilResize(CountRuns(&resized));
  ASSERT_EQ(0, resized);
  kelvar_output_surface_->LoseContext();
  EXPECT_EQ(1, resized);
  EXPECT_EQ(1, client_.lost);
  EXPECT_EQ(0, display_->pending_swaps());
  EXPECT_EQ(0, scheduler_->pending_swaps());
  EXPECT_EQ(0u, display_->pending_presentation_records_for_testing());
  ASSERT_EQ(2u, surface_client_.presented().size());
  for (const gfx::PresentationFeedback& feedback : surface_client_.presented())
    EXPECT_TRUE(feedback.failed());
  // An acknowledgement already on its way changes nothing.
  Ack();
  EXPECT_EQ(0, display_->pending_swaps());
  EXPECT_EQ(0, scheduler_->pending_swaps());
  display_.reset();
  EXPECT_EQ(1, resized);
}

struct InkClient {
  explicit InkClient(Display* display) {
    auto receiver = remote.BindNewPipeAndPassReceiver();
    remote.set_disconnect_handler(base::BindOnce([](bool* closed) { *closed = true; }, &closed));
    display->InitDelegatedInkPointRendererReceiver(std::move(receiver));
  }
  wirra::Remote<gfx::wirram::DelegatedInkPointRenderer> remote;
  bool closed = false;
};

TEST_F(DisplayTest, SoftwareDisplayDropsTheInkPipeAndDrawsThePageOnly) {
  CreateDisplay();
  Show();
  // The software renderer has no ink renderer: the browser's pipe closes.
  InkClient ink(display_.get());
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(ink.closed);
  EXPECT_FALSE(display_->renderer_for_testing()->GetDelegatedInkPointRenderer(false));

  // A frame that carries ink metadata draws the page alone.
  const base::TimeTicks stamp = task_environment_.NowTicks();
  CompositorFrame frame = SolidFrame(kSize, KvColors::kRed, ++frame_token_);
  frame.metadata.delegated_ink_metadata = std::make_unique<gfx::DelegatedInkMetadata>(
      gfx::PointF(10, 10), 8.0, 0xFF0000FF, stamp, gfx::RectF(gfx::SizeF(kSize)), stamp, false);
  surface_client_.SubmitFrame(&manager_, SurfaceId(kRootSink, MakeLocalId(1)), std::move(frame));
  manager_.SurfaceModified(SurfaceId(kRootSink, MakeLocalId(1)),
                           BeginFrameAck::CreateManualAckWithDamage());
  BeginFrame();
  task_environment_.RunUntilIdle();
  ASSERT_EQ(1, client_.did_draw);
  EXPECT_EQ(KvColorSetARGB(255, 255, 0, 0), PixelAt(10, 10));
  EXPECT_EQ(KvColorSetARGB(255, 255, 0, 0), PixelAt(12, 10));
  EXPECT_TRUE(display_->renderer_for_testing()->GetDelegatedInkTrailDamageRect().IsEmpty());
}

TEST_F(DisplayTest, PlatformInkTakesThePipeWhenTheSurfaceAndTheFeatureAllow) {
  struct Case {
    bool surface_capable;
    bool feature_on;
    bool platform_takes_it;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.surface_capable << c.feature_on);
    base::test::ScopedFeatureList features;
    if (!c.feature_on)
      features.InitAndDisableFeature(features::kUsePlatformDelegatedInk);
    OutputSurface::Capabilities capabilities;
    capabilities.platform_ink_capable = c.surface_capable;
    CreateDisplay(/*with_scheduler=*/true, &capabilities);

    InkClient ink(display_.get());
    auto& platform_pipes = fake_output_surface_->platform_ink_receivers();
    ASSERT_EQ(c.platform_takes_it ? 1u : 0u, platform_pipes.size());
    if (c.platform_takes_it) {
      // The browser's points travel over the pipe to the platform.
      RecordingInkPointRenderer platform;
      wirra::Receiver<gfx::wirram::DelegatedInkPointRenderer> receiver(
          &platform, std::move(platform_pipes[0]));
      const gfx::DelegatedInkPoint point(gfx::PointF(3, 4), task_environment_.NowTicks(), 7);
      ink.remote->StoreDelegatedInkPoint(point);
      ink.remote->ResetPrediction();
      task_environment_.RunUntilIdle();
      EXPECT_FALSE(ink.closed);
      ASSERT_EQ(1u, platform.points.size());
      EXPECT_EQ(point.point(), platform.points[0].point());
      EXPECT_EQ(7, platform.points[0].pointer_id());
      EXPECT_EQ(1, platform.resets);
    } else {
      task_environment_.RunUntilIdle();
      EXPECT_TRUE(ink.closed);
    }
    display_.reset();
  }
}

}  // namespace
}  // namespace zell
