// The display's delegated ink path over the GPU renderer: the browser's pipe
// reaches the renderer's ink renderer, the trail is stroked into the root
// output, and the damage it leaves is repainted on the next begin frame.

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "components/zell/service/display/delegated_ink_point_renderer_base.h"
#include "components/zell/service/display/direct_renderer.h"
#include "components/zell/service/display/display.h"
#include "components/zell/service/display/display_scheduler.h"
#include "components/zell/service/display/overlay_processor_interface.h"
#include "components/zell/service/display/test/display_test_utils.h"
#include "components/zell/service/display/test/fake_kelvar_output_surface.h"
#include "components/zell/service/display/test/fake_surface_client.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "gfx/delegated_ink_metadata.h"
#include "gfx/delegated_ink_point.h"
#include "gpu/swap_buffers_complete_params.h"
#include "kelvar/core/kv_bitmap.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "zell_common/frame_sinks/begin_frame_source.h"
#include "zell_common/quads/aggregated_render_pass.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common_frame/compositor_frame_builder.h"

namespace zell {
namespace {

constexpr FrameSinkId kRootSink(1, 1);
constexpr gfx::Size kSize(40, 30);
constexpr KvColor kInkColor = 0xFF0000FF;
constexpr KvColor kPageColor = 0xFFFF0000;
constexpr int32_t kPointerId = 7;

LocalSurfaceId RootLocalId() {
  return LocalSurfaceId(1, 1, *base::UnguessableToken::Deserialize(5, 5));
}

CompositorFrame PageFrame(uint32_t frame_token) {
  return SolidFrame(kSize, KvColor4f::FromColor(kPageColor), frame_token);
}

// Counts the display's requests for one more begin frame.
class CountingScheduler : public DisplayScheduler {
 public:
  using DisplayScheduler::DisplayScheduler;
  void SetNeedsOneBeginFrame(bool needs_draw) override {
    if (needs_draw)
      ++one_more_frame_requests;
    DisplayScheduler::SetNeedsOneBeginFrame(needs_draw);
  }
  int one_more_frame_requests = 0;
};

class DisplayDelegatedInkTest : public testing::Test {
 protected:
  DisplayDelegatedInkTest() {
    auto output_surface = std::make_unique<FakeKelvarOutputSurface>();
    output_surface_ = output_surface.get();
    auto scheduler = std::make_unique<CountingScheduler>(
        &source_, task_environment_.GetMainThreadTaskRunner(), PendingSwapParams(1));
    scheduler_ = scheduler.get();
    display_ = std::make_unique<Display>(
        nullptr, RendererSettings(), &debug_settings_, kRootSink, nullptr,
        std::move(output_surface), std::make_unique<OverlayProcessorStub>(), std::move(scheduler),
        task_environment_.GetMainThreadTaskRunner());
    display_->Initialize(&client_, &manager_);
    display_->SetLocalSurfaceId(RootLocalId(), 1.0f);
    display_->Resize(kSize);
    display_->SetVisible(true);
  }
  ~DisplayDelegatedInkTest() override { display_.reset(); }

  // Binds the browser's end of the ink pipe through the display.
  void BindInkPipe() {
    ink_remote_.set_disconnect_handler(
        base::BindOnce([](bool* closed) { *closed = true; }, &ink_pipe_closed_));
    display_->InitDelegatedInkPointRendererReceiver(ink_remote_.BindNewPipeAndPassReceiver());
  }

  // A page frame; with ink metadata naming the first point of `stroke` when
  // it is set.
  void SubmitPage(const gfx::DelegatedInkPoint* stroke_start) {
    CompositorFrame frame = PageFrame(++frame_token_);
    if (stroke_start) {
      frame.metadata.delegated_ink_metadata = std::make_unique<gfx::DelegatedInkMetadata>(
          stroke_start->point(), /*diameter=*/4.0, kInkColor, stroke_start->timestamp(),
          gfx::RectF(gfx::SizeF(kSize)), task_environment_.NowTicks(), /*hovering=*/false);
    }
    surface_client_.SubmitFrame(&manager_, SurfaceId(kRootSink, RootLocalId()), std::move(frame));
    manager_.SurfaceModified(SurfaceId(kRootSink, RootLocalId()),
                             BeginFrameAck::CreateManualAckWithDamage());
  }

  // One begin frame and its deadline; the swap is acknowledged at once.
  void RunBeginFrame() {
    const size_t swaps_before = output_surface_->swapped_frames().size();
    const base::TimeTicks now = task_environment_.NowTicks();
    source_.OnBeginFrame(BeginFrameArgs::Create(source_.source_id(), ++sequence_, now,
                                                now + base::Microseconds(16666),
                                                base::Microseconds(16666),
                                                BeginFrameArgs::NORMAL));
    task_environment_.RunUntilIdle();
    if (output_surface_->swapped_frames().size() > swaps_before)
      display_->DidReceiveSwapBuffersAck(gpu::SwapBuffersCompleteParams(), gfx::GpuFenceHandle());
    task_environment_.FastForwardBy(base::Microseconds(16666));
  }

  DelegatedInkPointRendererBase* InkRenderer() {
    return display_->renderer_for_testing()->GetDelegatedInkPointRenderer(
        /*create_if_necessary=*/false);
  }

  KvColor Pixel(int x, int y) const { return output_surface_->framebuffer().getColor(x, y); }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  DebugRendererSettings debug_settings_;
  FakeSurfaceManagerDelegate delegate_;
  SurfaceManager manager_{&delegate_, std::nullopt, 0};
  FakeSurfaceClient surface_client_;
  NullBeginFrameSourceClient source_client_;
  ExternalBeginFrameSource source_{&source_client_};
  RecordingDisplayClient client_;
  FakeKelvarOutputSurface* output_surface_ = nullptr;
  CountingScheduler* scheduler_ = nullptr;
  std::unique_ptr<Display> display_;
  wirra::Remote<gfx::wirram::DelegatedInkPointRenderer> ink_remote_;
  bool ink_pipe_closed_ = false;
  uint32_t frame_token_ = 0;
  uint64_t sequence_ = 0;
};

TEST_F(DisplayDelegatedInkTest, PipeBindsToTheGpuRenderersInkRenderer) {
  EXPECT_FALSE(InkRenderer());
  BindInkPipe();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(ink_pipe_closed_);
  ASSERT_TRUE(InkRenderer());
  EXPECT_TRUE(InkRenderer()->is_bound_for_test());

  // Points sent over the pipe land in the trail of their pointer.
  const base::TimeTicks t = task_environment_.NowTicks();
  ink_remote_->StoreDelegatedInkPoint(gfx::DelegatedInkPoint(gfx::PointF(3, 4), t, kPointerId));
  ink_remote_->StoreDelegatedInkPoint(
      gfx::DelegatedInkPoint(gfx::PointF(6, 8), t + base::Milliseconds(4), kPointerId));
  task_environment_.RunUntilIdle();
  ASSERT_EQ(1u, InkRenderer()->trails_for_test().size());
  ASSERT_TRUE(InkRenderer()->trail_for_test(kPointerId));
  EXPECT_EQ(2u, InkRenderer()->trail_for_test(kPointerId)->GetPoints().size());

  // A second pipe replaces the first: the old one closes, the new one is
  // bound and starts from no trails.
  wirra::Remote<gfx::wirram::DelegatedInkPointRenderer> first = std::move(ink_remote_);
  bool first_closed = false;
  first.set_disconnect_handler(base::BindOnce([](bool* closed) { *closed = true; }, &first_closed));
  ink_pipe_closed_ = false;
  BindInkPipe();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(first_closed);
  EXPECT_FALSE(ink_pipe_closed_);
  EXPECT_TRUE(InkRenderer()->is_bound_for_test());
  EXPECT_TRUE(InkRenderer()->trails_for_test().empty());
}

// The points sent over the pipe are stroked over the page in the root
// output, also those that arrive after the page's frame: the display asks
// for one more begin frame while the trail leaves damage, and the trail's
// damage joins that frame's damage although no surface changed. Once the
// page's frame carries no ink metadata, the trail is repainted away and the
// display stops asking.
TEST_F(DisplayDelegatedInkTest, TrailIsDrawnExtendedAndRepaintedAway) {
  BindInkPipe();
  const base::TimeTicks t = task_environment_.NowTicks();
  const gfx::DelegatedInkPoint start(gfx::PointF(5, 15), t, kPointerId);
  ink_remote_->StoreDelegatedInkPoint(start);
  ink_remote_->StoreDelegatedInkPoint(
      gfx::DelegatedInkPoint(gfx::PointF(20, 15), t + base::Milliseconds(8), kPointerId));
  task_environment_.RunUntilIdle();

  SubmitPage(&start);
  RunBeginFrame();
  ASSERT_EQ(1u, output_surface_->swapped_frames().size());
  EXPECT_EQ(kInkColor, Pixel(12, 15));
  EXPECT_EQ(kPageColor, Pixel(12, 5));
  EXPECT_EQ(kPageColor, Pixel(36, 15));
  // The metadata is consumed by the draw, not sent on with the swap.
  EXPECT_FALSE(output_surface_->swapped_frames().back().delegated_ink_metadata);
  const gfx::Rect first_trail = display_->renderer_for_testing()->GetDelegatedInkTrailDamageRect();
  EXPECT_TRUE(first_trail.Contains(gfx::Rect(5, 14, 15, 2))) << first_trail.ToString();
  EXPECT_FALSE(first_trail.Contains(gfx::Rect(kSize))) << first_trail.ToString();
  EXPECT_EQ(1, scheduler_->one_more_frame_requests);

  // A point arrives with no new page frame: the extra begin frame repaints
  // the last trail's area and strokes the longer trail.
  ink_remote_->StoreDelegatedInkPoint(
      gfx::DelegatedInkPoint(gfx::PointF(38, 15), t + base::Milliseconds(16), kPointerId));
  task_environment_.RunUntilIdle();
  RunBeginFrame();
  ASSERT_EQ(2u, output_surface_->swapped_frames().size());
  ASSERT_EQ(2u, client_.root_damage.size());
  EXPECT_EQ(gfx::Rect(kSize), client_.root_damage[0]);
  EXPECT_TRUE(client_.root_damage[1].Contains(first_trail)) << client_.root_damage[1].ToString();
  EXPECT_FALSE(client_.root_damage[1].Contains(gfx::Rect(kSize)))
      << client_.root_damage[1].ToString();
  EXPECT_EQ(kInkColor, Pixel(12, 15));
  EXPECT_EQ(kInkColor, Pixel(36, 15));
  EXPECT_EQ(kPageColor, Pixel(12, 5));
  EXPECT_EQ(2, scheduler_->one_more_frame_requests);

  // The page's next frame has no ink: it covers the trail. The trail's
  // damage stays for one more frame, which draws although no surface
  // changed (that draw clears it); then the display stops asking and idle
  // begin frames draw nothing.
  SubmitPage(nullptr);
  RunBeginFrame();
  ASSERT_EQ(3u, output_surface_->swapped_frames().size());
  EXPECT_EQ(kPageColor, Pixel(12, 15));
  EXPECT_EQ(kPageColor, Pixel(36, 15));
  const gfx::Rect last_trail = display_->renderer_for_testing()->GetDelegatedInkTrailDamageRect();
  EXPECT_TRUE(last_trail.Contains(gfx::Rect(5, 14, 33, 2))) << last_trail.ToString();
  EXPECT_EQ(3, scheduler_->one_more_frame_requests);

  RunBeginFrame();
  ASSERT_EQ(4u, output_surface_->swapped_frames().size());
  ASSERT_EQ(4u, client_.root_damage.size());
  EXPECT_TRUE(client_.root_damage[3].Contains(last_trail)) << client_.root_damage[3].ToString();
  EXPECT_TRUE(display_->renderer_for_testing()->GetDelegatedInkTrailDamageRect().IsEmpty());
  EXPECT_EQ(3, scheduler_->one_more_frame_requests);

  RunBeginFrame();
  RunBeginFrame();
  EXPECT_EQ(4u, output_surface_->swapped_frames().size());
  EXPECT_EQ(3, scheduler_->one_more_frame_requests);
  EXPECT_EQ(kPageColor, Pixel(12, 15));
  EXPECT_FALSE(ink_pipe_closed_);
}

}  // namespace
}  // namespace zell
