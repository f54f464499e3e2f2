/*
 * Pins down the defaults and small value types that surround an output surface. A fake surface
 * exposes the base class's capabilities and accessors, while the parameter, frame and latency
 * types are built directly and read back. The tests share no fixture, so they can run in any
 * order. Two of them also move a frame and check that its contents arrive in the new object.
 */
#include "components/zell/service/display/output_surface.h"

#include <optional>

#include <gtest/gtest.h>

#include "base/trace_event/traced_value.h"
#include "components/zell/service/display/aggregated_frame.h"
#include "components/zell/service/display/output_surface_frame.h"
#include "components/zell/service/display/pending_swap_params.h"
#include "components/zell/service/display/test/fake_output_surface.h"
#include "components/zell/service/display/test/render_pass_test_utils.h"

namespace zell {
namespace {

// An unset refresh rate takes no part in the maximum. The case {3, 2, 1} keeps the base of 3
// although both rates are set, and {1, unset, 4} gives 4, so the 120 Hz limit counts even without
// a 90 Hz one.
TEST(PendingSwapParamsTest, GetMaxTakesTheLargestPresentLimit) {
  struct Case {
    int32_t base;
    std::optional<int32_t> hz90;
    std::optional<int32_t> hz120;
    int32_t expected;
  } cases[] = {{1, {}, {}, 1}, {1, 2, {}, 2}, {3, 2, 1, 3}, {1, {}, 4, 4}};
  for (const Case& c : cases) {
    PendingSwapParams params(c.base);
    params.max_pending_swaps_90hz = c.hz90;
    params.max_pending_swaps_120hz = c.hz120;
    EXPECT_EQ(params.GetMax(), c.expected);
  }
}

TEST(OutputSurfaceTest, FreshBaseHasTheDefaultCapabilities) {
  FakeOutputSurface surface;
  const OutputSurface::Capabilities& caps = surface.capabilities();
  EXPECT_EQ(caps.pending_swap_params.GetMax(), 1);
  EXPECT_EQ(caps.surface_origin, gpu::SurfaceOrigin::kBottomLeft);
  EXPECT_TRUE(caps.swap_damage_only);
  EXPECT_TRUE(caps.draws_to_default_framebuffer);
  EXPECT_EQ(caps.buffer_count, 2);
  EXPECT_FALSE(caps.supports_partial_present || caps.supports_empty_swap ||
               caps.supports_oversized_surface || caps.gpu_vsync_capable ||
               caps.dcomp_layers_capable || caps.draw_skipped || caps.target_damage_capable ||
               caps.renderer_allocates_root_backing);
  EXPECT_EQ(caps.max_render_target_size, 0);
  EXPECT_EQ(caps.max_surface_dimension, 0);
  EXPECT_EQ(surface.color_matrix(), KvM44());
  // The qualified call skips virtual dispatch, so the base class answers even where the fake
  // overrides the method.
  EXPECT_EQ(surface.OutputSurface::GetSurfaceHandle(), gpu::kNullSurfaceHandle);
  EXPECT_TRUE(surface.OutputSurface::GetCurrentFramebufferDamage().IsEmpty());
  EXPECT_TRUE(surface.GetOverlayMailbox().IsZero());
  EXPECT_FALSE(surface.AsKelvarOutputSurface());
  EXPECT_FALSE(surface.software_device());

  // Capabilities is a plain value: changing a copy must not reach the surface that it was read
  // from.
  OutputSurface::Capabilities copy = caps;
  copy.supports_empty_swap = true;
  EXPECT_FALSE(surface.capabilities().supports_empty_swap);
}

TEST(OutputSurfaceTest, UpdateLatencyInfoOnSwapStampsEveryRecord) {
  gfx::SwapResponse response;
  // Start and end differ (10 and 20 microseconds), so stamping one in place of the other would
  // fail the checks below.
  response.timings.swap_start = base::TimeTicks() + base::Microseconds(10);
  response.timings.swap_end = base::TimeTicks() + base::Microseconds(20);
  std::vector<ui::LatencyInfo> none;
  OutputSurface::UpdateLatencyInfoOnSwap(response, &none);
  EXPECT_TRUE(none.empty());

  std::vector<ui::LatencyInfo> two(2);
  OutputSurface::UpdateLatencyInfoOnSwap(response, &two);
  for (const ui::LatencyInfo& info : two) {
    base::TimeTicks start;
    base::TimeTicks end;
    // ASSERT leaves the test at once, so the comparisons below never read a time that was not
    // found.
    ASSERT_TRUE(info.FindComponent(ui::INPUT_EVENT_GPU_SWAP_BUFFER_COMPONENT, &start));
    ASSERT_TRUE(info.FindComponent(ui::INPUT_EVENT_LATENCY_FRAME_SWAP_COMPONENT, &end));
    EXPECT_EQ(start, response.timings.swap_start);
    EXPECT_EQ(end, response.timings.swap_end);
  }
}

TEST(OutputSurfaceTest, DefaultFrameHasNoSubBufferAndNoSequence) {
  OutputSurfaceFrame frame;
  EXPECT_EQ(frame.sequence_number, -1);
  EXPECT_FALSE(frame.sub_buffer_rect);
  EXPECT_FALSE(frame.preferred_deadline_id);
  frame.content_bounds.push_back(gfx::Rect(3, 3));
  // The copy constructor is deleted, so this compiles only through the move constructor.
  OutputSurfaceFrame moved = std::move(frame);
  EXPECT_EQ(moved.content_bounds.size(), 1u);
}

TEST(AggregatedFrameTest, TraceFormHoldsOnlyTheFlagsByDefault) {
  AggregatedFrame frame;
  EXPECT_FALSE(frame.top_controls_visible_height);
  EXPECT_EQ(frame.content_color_usage, gfx::ContentColorUsage::kSRGB);
  frame.has_copy_requests = true;
  // The pass makes the check for "render_passes" meaningful: the list has an entry, yet the trace
  // must not mention it.
  AddRenderPass(&frame.render_pass_list, 1, gfx::Rect(10, 10));
  base::trace_event::TracedValue value;
  frame.AsValueInto(&value);
  const std::string json = value.ToJSON();
  EXPECT_NE(json.find("\"has_copy_requests\":true"), std::string::npos);
  EXPECT_NE(json.find("\"video_capture_enabled\":false"), std::string::npos);
  EXPECT_EQ(json.find("render_passes"), std::string::npos);
  EXPECT_NE(frame.ToString().find("has_copy_requests"), std::string::npos);

  AggregatedFrame moved = std::move(frame);
  EXPECT_EQ(moved.render_pass_list.size(), 1u);
}

}  // namespace
}  // namespace zell
