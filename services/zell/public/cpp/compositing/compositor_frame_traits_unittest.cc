// The reading rules of a submitted compositor frame: every refusal text of
// the frame, metadata, render pass, quad, copy request and hit-test readers
// lands in the crash key and the SubmitCompositorFrame message is refused;
// the values the readers adjust or accept; how the writer sends shared quad
// states and frames the receiver will refuse.

#include <stdint.h>

#include <string.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/debug/crash_logging.h"
#include "base/debug/dump_without_crashing.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "base/unguessable_token.h"
#include "gtest/gtest.h"
#include "services/zell/public/cpp/compositing/compositor_frame_test_util.h"
#include "services/zell/public/cpp/compositing/compositor_frame_wirram_traits.h"
#include "services/zell/public/wirram/compositing/compositor_frame.wirram.h"
#include "services/zell/public/wirram/compositing/compositor_frame_sink.wirram.h"
#include "wirra/public/cpp/base/wirram_test_util.h"
#include "wirra/public/cpp/test/validation_report_capture.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/quads/compositor_render_pass_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/yuv_video_draw_quad.h"

namespace zell {
namespace {

using wirra_base::test::MutableRecord;
using wirra_base::test::Receive;
using wirra_base::test::WriteRecord;
using FrameView = wirram::CompositorFrameDataView;
using ParamsData = wirram::internal::CompositorFrameSink_SubmitCompositorFrame_Params_Data;

// Submit sends this id with each message and no case changes it, so a refusal comes from the frame
// or the hit-test data.
const LocalSurfaceId kSurface(1, 1, *base::UnguessableToken::Deserialize(5, 6));

// The cases depend on this shape: the third resource must exist, and copy requests stay on for
// FirstCopyRequest. The default of 10 quads per state lets the nine quads of a pass share one.
test::FrameShape SmallShape() {
  test::FrameShape shape;
  shape.passes = 2;
  shape.quads = 18;  // each pass holds one quad of every material
  shape.resources = 4;
  shape.latency_infos = 2;
  return shape;
}

// Finds the first quad of T's material in pass order, so with SmallShape it is the one in the
// first pass. The cast relies on the material naming the quad's real class. The frame keeps
// ownership, and callers use the result without a null check, so the frame must hold that
// material.
template <typename T>
T* QuadOf(CompositorFrame& frame) {
  for (const auto& pass : frame.render_pass_list) {
    for (DrawQuad* quad : pass->quad_list) {
      if (quad->material == T::kMaterial)
        return static_cast<T*>(quad);
    }
  }
  return nullptr;
}

// The receiving end of the tests: it keeps submitted frames and ignores the other calls.
class Sink : public wirram::CompositorFrameSink {
 public:
  void SetNeedsBeginFrame(bool) override {}
  void SetWantsAnimateOnlyBeginFrames() override {}
  void SubmitCompositorFrame(const LocalSurfaceId&,
                             CompositorFrame frame,
                             const std::optional<HitTestRegionList>&,
                             uint64_t) override {
    // Dispatch tells an accepted frame by the growth of this list. Kept frames also keep their
    // copy requests until TearDown clears them.
    frames.push_back(std::move(frame));
  }
  void SubmitCompositorFrameSync(const LocalSurfaceId&,
                                 CompositorFrame,
                                 const std::optional<HitTestRegionList>&,
                                 uint64_t,
                                 SubmitCompositorFrameSyncCallback) override {}
  void DidNotProduceFrame(const BeginFrameAck&) override {}
  void DidAllocateSharedBitmap(base::ReadOnlySharedMemoryRegion, const gpu::Mailbox&) override {}
  void DidDeleteSharedBitmap(const gpu::Mailbox&) override {}
  void InitializeCompositorFrameSinkType(wirram::CompositorFrameSinkType) override {}

  std::vector<CompositorFrame> frames;
};

// A hit-test list the reader accepts; one case spoils the frame sink id of its single region.
HitTestRegionList SomeHitTest() {
  HitTestRegionList list;
  list.bounds = gfx::Rect(0, 0, 100, 100);
  HitTestRegion region;
  region.frame_sink_id = FrameSinkId(1, 2);
  region.rect = gfx::Rect(0, 0, 10, 10);
  list.regions.push_back(region);
  return list;
}

// Runs both ends of the call without a pipe: Submit lets the generated proxy write a message, and
// Dispatch passes it through the validator and the stub to `sink_`. A test can alter the C++ frame
// before Submit, or the encoded bytes through `mutate`.
class CompositorFrameTraitsTest : public testing::Test {
 protected:
  // The frames read hold copy requests, whose empty results travel when
  // they go.
  void TearDown() override {
    // Must come before the loop is run: destroying the requests is what sends their results, and
    // the tasks this posts are then run here.
    sink_.frames.clear();
    task_environment_.RunUntilIdle();
  }

  // The SubmitCompositorFrame message of `frame`, then `mutate` applied to
  // its bytes.
  wirra::Message Submit(CompositorFrame frame,
                        HitTestRegionList hit_test,
                        const std::function<void(ParamsData*)>& mutate = {}) {
    test::MessageCapture capture;
    wirram::CompositorFrameSinkProxy proxy(&capture);
    // The proxy hands the message to `capture` within this call, so it is complete when the call
    // returns.
    proxy.SubmitCompositorFrame(kSurface, std::move(frame), std::move(hit_test), 5);
    // An empty function tests false. The edit works on the encoded struct, after the C++ types and
    // the writer are done, so it can plant values in the message without passing through them.
    if (mutate)
      mutate(reinterpret_cast<ParamsData*>(capture.captured.mutable_payload()));
    // A member of a local object is not moved implicitly on return, hence the explicit move.
    return std::move(capture.captured);
  }

  // Validates and dispatches `message`; whether the sink got the frame.
  bool Dispatch(wirra::Message& message) {
    wirram::CompositorFrameSinkRequestValidator validator;
    // Also expected for messages that will be refused: their structure is valid, so the refusal
    // has to come from the readers.
    EXPECT_TRUE(validator.Accept(&message));
    const size_t before = sink_.frames.size();
    const bool accepted = wirram::CompositorFrameSinkStubDispatch::Accept(&sink_, &message);
    // The stub's answer and the sink must agree: a refused message must not reach
    // SubmitCompositorFrame, and an accepted one must.
    EXPECT_EQ(accepted, sink_.frames.size() > before);
    return accepted;
  }

  // Declared before `sink_` and so destroyed after it, which leaves the environment in place while
  // any remaining frames are destroyed.
  base::test::TaskEnvironment task_environment_;
  Sink sink_;
};

// Follows the encoded pointers from the params to the first request of the first pass. The result
// points into the message's own buffer, so writing to it changes what the reader sees. The frame
// needs a pass with a copy request; the lookup checks neither.
wirram::internal::CopyOutputRequest_Data* FirstCopyRequest(ParamsData* params) {
  auto* frame = const_cast<wirram::internal::CompositorFrame_Data*>(params->frame.Get());
  auto* pass =
      const_cast<wirram::internal::CompositorRenderPass_Data*>(frame->passes.Get()->at(0).Get());
  return const_cast<wirram::internal::CopyOutputRequest_Data*>(
      pass->copy_requests.Get()->at(0).Get());
}

TEST_F(CompositorFrameTraitsTest, EachRefusalTextLandsInTheCrashKeyAndTheMessageIsRefused) {
  struct Case {
    const char* desc;
    // Applied to the frame and hit-test list before they are written.
    std::function<void(CompositorFrame&, HitTestRegionList&)> change;
    // Applied to the message bytes after writing.
    std::function<void(ParamsData*)> mutate;
    const char* text;  // null: refused without a text
  } cases[] = {
      {"no passes, and a bad scale factor too",
       [](CompositorFrame& f, HitTestRegionList&) {
         // Two faults at once: the text expected is that of the empty list, so the scale factor
         // must not be the one reported.
         f.render_pass_list.clear();
         f.metadata.device_scale_factor = 0;
       },
       {},
       "CompositorFrame::render_pass_list empty"},
      {"root pass 10 by 0",
       [](CompositorFrame& f, HitTestRegionList&) {
         // The last pass is the root. Its subtree size is cleared because MakeFrame's 10 by 10
         // would exceed a 10 by 0 output, which is a refusal of its own, without a text.
         f.render_pass_list.back()->output_rect = gfx::Rect(0, 0, 10, 0);
         f.render_pass_list.back()->subtree_size = gfx::Size();
       },
       {},
       "CompositorFrame empty"},
      {"scale factor 0",
       [](CompositorFrame& f, HitTestRegionList&) { f.metadata.device_scale_factor = 0; },
       {},
       "Invalid device scale factor"},
      {"scale factor -1",
       [](CompositorFrame& f, HitTestRegionList&) { f.metadata.device_scale_factor = -1; },
       {},
       "Invalid device scale factor"},
      {"scale factor NaN",
       [](CompositorFrame& f, HitTestRegionList&) {
         // Comparisons such as `<= 0` are false for NaN, so a range check written that way alone
         // would let it through.
         f.metadata.device_scale_factor = std::numeric_limits<float>::quiet_NaN();
       },
       {},
       "Invalid device scale factor"},
      {"scale factor infinite",
       [](CompositorFrame& f, HitTestRegionList&) {
         // Infinity is greater than 0, so a sign check is not enough to refuse it.
         f.metadata.device_scale_factor = std::numeric_limits<float>::infinity();
       },
       {},
       "Invalid device scale factor"},
      {"third resource with a reserved id",
       [](CompositorFrame& f, HitTestRegionList&) {
         // The lowest id refused here; 4294964294, one less, is accepted in
         // AcceptedValuesAndAdjustments.
         f.resource_list[2].id = ResourceId::FromUnsafeValue(4294964295u);
       },
       {},
       "Failed read CompositorFrame::resource_list"},
      {"ack sequence number 0",
       [](CompositorFrame& f, HitTestRegionList&) {
         f.metadata.begin_frame_ack.frame_id.sequence_number = 0;
       },
       {},
       "Invalid begin frame ack sequence number"},
      {"frame token 0",
       [](CompositorFrame& f, HitTestRegionList&) { f.metadata.frame_token = 0; },
       {},
       nullptr},
      {"preferred interval -1 us",
       [](CompositorFrame& f, HitTestRegionList&) {
         // An absent interval is accepted, a negative one is not.
         f.metadata.preferred_frame_interval = base::Microseconds(-1);
       },
       {},
       nullptr},
      {"directive names pass 5, which the frame lacks",
       [](CompositorFrame& f, HitTestRegionList&) {
         // The frame's passes have ids 1 and 2. The whole list is replaced, so this directive is
         // the one at fault.
         f.metadata.transition_directives = {CompositorFrameTransitionDirective::CreateSave(
             *base::UnguessableToken::Deserialize(1, 1), 2,
             {CompositorFrameTransitionDirective::SharedElement(
                 CompositorRenderPassId::FromUnsafeValue(5), ViewTransitionElementResourceId(1))})};
       },
       {},
       nullptr},
      {"pass id 0",
       [](CompositorFrame& f, HitTestRegionList&) {
         // The directive of MakeFrame still names pass 1, which is now gone too; the text expected
         // is the pass's own.
         f.render_pass_list[0]->id = CompositorRenderPassId();
       },
       {},
       "Invalid render pass ID"},
      {"subtree 100 by 50 over an output of 100 by 40",
       [](CompositorFrame& f, HitTestRegionList&) {
         // The widths are equal, so the height alone, 50 over 40, breaks the rule.
         f.render_pass_list[0]->output_rect = gfx::Rect(0, 0, 100, 40);
         f.render_pass_list[0]->subtree_size = gfx::Size(100, 50);
       },
       {},
       nullptr},
      {"first quad without a shared quad state",
       [](CompositorFrame& f, HitTestRegionList&) {
         (*f.render_pass_list[0]->quad_list.begin())->shared_quad_state = nullptr;
       },
       {},
       "No shared quad state"},
      {"visible rect one pixel beyond the rect",
       [](CompositorFrame& f, HitTestRegionList&) {
         // MakeFrame's rect is 20 by 20, so the visible rect becomes 21 by 20 from the same
         // origin.
         DrawQuad* quad = *f.render_pass_list[1]->quad_list.begin();
         quad->visible_rect =
             gfx::Rect(quad->rect.x(), quad->rect.y(), quad->rect.width() + 1, quad->rect.height());
       },
       {},
       "Rect does not contain visible rect"},
      {"render pass quad naming pass 0",
       [](CompositorFrame& f, HitTestRegionList&) {
         QuadOf<CompositorRenderPassDrawQuad>(f)->render_pass_id = CompositorRenderPassId();
       },
       {},
       "Draw quad invalid render pass ID"},
      {"7 bits per channel",
       [](CompositorFrame& f, HitTestRegionList&) {
         QuadOf<YUVVideoDrawQuad>(f)->bits_per_channel = 7;
       },
       {},
       "Bits per channel too small"},
      {"25 bits per channel",
       [](CompositorFrame& f, HitTestRegionList&) {
         // One more than 24, which AcceptedValuesAndAdjustments shows to be accepted.
         QuadOf<YUVVideoDrawQuad>(f)->bits_per_channel = 25;
       },
       {},
       "Bits per channel too big"},
      {"texture quad with a reserved resource id",
       [](CompositorFrame& f, HitTestRegionList&) {
         // The same reserved id as in the resource list case, but here the refusal leaves no text.
         QuadOf<TextureDrawQuad>(f)->resources.ids[0] = ResourceId::FromUnsafeValue(4294964295u);
       },
       {},
       nullptr},
      {"copy request scale from x 0",
       {},
       [](ParamsData* p) {
         // Set in the encoded request, so the value does not pass through CopyOutputRequest or the
         // writer.
         const_cast<gfx::wirram::internal::Vector2d_Data*>(FirstCopyRequest(p)->scale_from.Get())
             ->x = 0;
       },
       "Invalid readback scale from x"},
      {"copy request scale to y -1",
       {},
       [](ParamsData* p) {
         const_cast<gfx::wirram::internal::Vector2d_Data*>(FirstCopyRequest(p)->scale_to.Get())->y =
             -1;
       },
       "Invalid readback scale to y"},
      {"hit-test region of frame sink (0, 0)",
       [](CompositorFrame&, HitTestRegionList& h) { h.regions[0].frame_sink_id = FrameSinkId(); },
       {},
       "Failed read HitTestRegion::frame_sink_id"},
  };
  wirra::test::ScopedValidationReportCapture reports;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc);
    // The key and the last report outlast a message. Left in place, an earlier case's text would
    // fail a case that expects none, and an old code could hide a missing report.
    base::debug::ClearAllCrashKeysForTesting();
    reports.Clear();
    // Built anew for each case: Submit consumes the frame, and one case's change must not reach
    // the next.
    CompositorFrame frame = test::MakeFrame(SmallShape());
    HitTestRegionList hit_test = SomeHitTest();
    if (c.change)
      c.change(frame, hit_test);
    wirra::Message message = Submit(std::move(frame), std::move(hit_test), c.mutate);
    EXPECT_FALSE(Dispatch(message));
    // This code marks a refusal by the readers, as opposed to one for a malformed message.
    EXPECT_EQ(reports.last_code(), wirra::internal::VALIDATION_ERROR_DESERIALIZATION_FAILED);
    // A null text stands for an empty key and is turned into "" because a string cannot be
    // compared with a null pointer.
    EXPECT_EQ(base::debug::GetCrashKeyValue("zell_deserialization"), c.text ? c.text : "");
  }

  // The unchanged frame is accepted.
  wirra::Message message = Submit(test::MakeFrame(SmallShape()), SomeHitTest());
  // Without this check, the cases above would also pass if the base frame itself were refused.
  EXPECT_TRUE(Dispatch(message));
}

// Puts several values at or near the edge of what the readers take into one frame, then checks
// what arrives. A single refusal would fail the whole test at the Dispatch assertion.
TEST_F(CompositorFrameTraitsTest, AcceptedValuesAndAdjustments) {
  CompositorFrame frame = test::MakeFrame(SmallShape());
  frame.metadata.device_scale_factor = 0.5f;
  // The tiny width arrives as 0, while the height of 100 is kept.
  frame.metadata.scrollable_viewport_size = gfx::SizeF(1e-7f, 100);
  frame.metadata.preferred_frame_interval.reset();
  // An empty subtree size is accepted.
  frame.render_pass_list[0]->subtree_size = gfx::Size();
  QuadOf<YUVVideoDrawQuad>(frame)->bits_per_channel = 24;
  // The quad sent still has a count of 4, but with its fourth id null it is read with a count of
  // 3.
  QuadOf<YUVVideoDrawQuad>(frame)->resources.ids[3] = ResourceId();
  // The highest id below the reserved one refused in the table of cases.
  QuadOf<TextureDrawQuad>(frame)->resources.ids[0] = ResourceId::FromUnsafeValue(4294964294u);
  auto* render_pass_quad = QuadOf<CompositorRenderPassDrawQuad>(frame);
  // The quad's one id is null, so the count drops from 1 to 0 and the quad is still accepted.
  render_pass_quad->resources.ids[0] = ResourceId();
  wirra::Message message = Submit(std::move(frame), SomeHitTest(), [](ParamsData* p) {
    auto* metadata = const_cast<wirram::internal::CompositorFrameMetadata_Data*>(
        const_cast<wirram::internal::CompositorFrame_Data*>(p->frame.Get())->metadata.Get());
    // A height without its bit reads as none.
    metadata->set_top_controls_visible_height_set(false);
  });
  // An assertion, because back() on an empty list is undefined.
  ASSERT_TRUE(Dispatch(message));
  CompositorFrame& read = sink_.frames.back();
  EXPECT_EQ(read.metadata.device_scale_factor, 0.5f);
  EXPECT_EQ(read.metadata.scrollable_viewport_size, gfx::SizeF(0, 100));
  EXPECT_FALSE(read.metadata.preferred_frame_interval);
  EXPECT_FALSE(read.metadata.top_controls_visible_height);
  EXPECT_EQ(QuadOf<YUVVideoDrawQuad>(read)->resources.count, 3u);
  EXPECT_EQ(QuadOf<TextureDrawQuad>(read)->resource_id(), ResourceId::FromUnsafeValue(4294964294u));
  EXPECT_EQ(QuadOf<CompositorRenderPassDrawQuad>(read)->resources.count, 0u);
}

// Of two capture-bounds entries with one crop id the first stays.
TEST_F(CompositorFrameTraitsTest, DuplicateCropIdKeepsTheFirstBounds) {
  CompositorFrame frame = test::MakeFrame(SmallShape());
  // Added under an id of its own, beside MakeFrame's (1, 2), so that two entries are written. The
  // ids are made equal afterwards, in the bytes.
  frame.metadata.capture_bounds.Set(base::Token(5, 5), gfx::Rect(1, 1, 1, 1));
  wirra::Message message = WriteRecord<FrameView>(std::move(frame));
  auto* metadata = const_cast<wirram::internal::CompositorFrameMetadata_Data*>(
      MutableRecord<FrameView>(message)->metadata.Get());
  auto* entries = const_cast<wirra::internal::Array_Data<
      wirra::internal::Pointer<wirram::internal::CropIdAndBounds_Data>>*>(
      metadata->capture_bounds.Get()->bounds.Get());
  // Both entries must exist before they are indexed below.
  ASSERT_EQ(entries->size(), 2u);
  // The second entry takes the first one's crop id.
  memcpy(const_cast<wirra_base::wirram::internal::Token_Data*>(entries->at(1).Get()->crop_id.Get()),
         entries->at(0).Get()->crop_id.Get(), sizeof(wirra_base::wirram::internal::Token_Data));
  CompositorFrame read;
  ASSERT_TRUE(Receive<FrameView>(message, &read).read);
  ASSERT_EQ(read.metadata.capture_bounds.bounds().size(), 1u);
  // The bounds MakeFrame set; the 1 by 1 rect of the second entry is dropped.
  EXPECT_EQ(read.metadata.capture_bounds.bounds().begin()->second, gfx::Rect(0, 0, 10, 10));
}

// A run of quads with one shared quad state sends it once; alternating
// states are sent on every quad.
TEST_F(CompositorFrameTraitsTest, SharedQuadStateIsSentOncePerRun) {
  struct Case {
    size_t quads_per_state;
    // Whether the encoded quad at each index carries a state. With 3 quads per state new ones
    // start at quads 0 and 3; with 1, at each quad.
    std::vector<bool> sqs_present;
  } cases[] = {
      {3, {true, false, false, true, false, false}},
      {1, {true, true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quads_per_state);
    test::FrameShape shape = SmallShape();
    shape.passes = 1;
    shape.quads = 6;
    // The test reads one pass's quads, and without requests there are no endpoints to close
    // afterwards.
    shape.copy_requests = false;
    shape.quads_per_shared_state = c.quads_per_state;
    CompositorFrame frame = test::MakeFrame(shape);
    // Taken now, because writing consumes the frame.
    const std::string fields = test::PassFields(*frame.render_pass_list[0]);
    wirra::Message message = WriteRecord<FrameView>(std::move(frame));
    const auto* quads =
        MutableRecord<FrameView>(message)->passes.Get()->at(0).Get()->quad_list.Get();
    ASSERT_EQ(quads->size(), c.sqs_present.size());
    // A quad without a state takes the one of the quad before it, which is why the first quad of a
    // pass must carry one.
    for (uint32_t i = 0; i < quads->size(); ++i)
      EXPECT_EQ(!quads->at(i).Get()->sqs.is_null(), c.sqs_present[i]) << i;

    CompositorFrame read;
    ASSERT_TRUE(Receive<FrameView>(message, &read).read);
    // One state is rebuilt for each one sent: 6 / 3 = 2 and 6 / 1 = 6.
    EXPECT_EQ(read.render_pass_list[0]->shared_quad_state_list.size(), 6 / c.quads_per_state);
    // The masked pointers in the text still show which quads share a state, so a quad tied to the
    // wrong one would be noticed.
    EXPECT_EQ(test::PassFields(*read.render_pass_list[0]), fields);
  }
}

// A frame the receiver refuses is still written; the writer reports it at
// most once every 300 seconds.
TEST(CompositorFrameWriterTest, FrameWithoutPassesIsWrittenAndReportedOncePerFiveMinutes) {
  // Mock time lets the 300 seconds pass without waiting, and no time passes between the first two
  // writes.
  base::test::TaskEnvironment mock_time(base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  // Forgets earlier reports, so that the count starts at 0 and the first write is not held back by
  // one from another test.
  base::debug::ClearMapsForTesting();
  CompositorFrame empty;
  empty.metadata.frame_token = 1;
  wirra::Message message = WriteRecord<FrameView>(std::move(empty));
  // An empty pass list is structurally valid; refusing it is left to the reader.
  EXPECT_TRUE(wirra_base::test::ValidateRecord<FrameView>(message));
  EXPECT_EQ(base::debug::GetDumpWithoutCrashingCountForTesting(), 1u);
  // The report is made in the function the writer calls to get the frame's passes.
  EXPECT_EQ(base::debug::GetLastDumpWithoutCrashingLocationForTesting().function_name(),
            std::string("passes"));

  CompositorFrame again;
  WriteRecord<FrameView>(std::move(again));
  // The second frame is also without passes, but it comes within the interval and adds no report.
  EXPECT_EQ(base::debug::GetDumpWithoutCrashingCountForTesting(), 1u);
  // Exactly 300 seconds is enough for the next report.
  mock_time.FastForwardBy(base::Seconds(300));
  CompositorFrame later;
  WriteRecord<FrameView>(std::move(later));
  EXPECT_EQ(base::debug::GetDumpWithoutCrashingCountForTesting(), 2u);
}

TEST(AllocateQuadForStateTest, TagsBeyondTheUnionHaveNoQuad) {
  QuadList list;
  DrawQuad* quad = AllocateQuadForState(wirram::DrawQuadState_Tag::kTileQuadState, &list);
  ASSERT_TRUE(quad);
  // The material follows from the tag; the caller did not set it.
  EXPECT_EQ(quad->material, DrawQuad::Material::kTiledContent);
  // Tags count from 0 and there are nine kinds of quad, so 9 is the first value past the end.
  EXPECT_FALSE(AllocateQuadForState(static_cast<wirram::DrawQuadState_Tag>(9), &list));
  // The unknown tag gave null and appended nothing; the one quad is the tile quad.
  EXPECT_EQ(list.size(), 1u);
}

}  // namespace
}  // namespace zell
