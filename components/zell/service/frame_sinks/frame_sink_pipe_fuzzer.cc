// Drives the real frame sink manager, its root sink on a software display
// and renderer sinks over their pipes, as a browser and its renderers
// would: the host creates the sinks, a bundle and the hierarchy, evicts
// surfaces and shows or hides the display; renderers submit frames (with
// quads, software resources, embedded surfaces, dependencies, hit-test
// data), alone or in bundle batches, allocate and delete shared bitmaps and
// answer begin frames; one more sink takes raw messages on its pipe. On
// the mock clock.

#include <stddef.h>
#include <stdint.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "components/zell/service/frame_sinks/test/frame_sink_test_helpers.h"
#include "components/zell/service/frame_sinks/test/fuzz_reader.h"
#include "components/zell/service/frame_sinks/test/service_over_pipes.h"
#include "services/zell/public/wirram/compositing/compositor_frame_sink.wirram.h"
#include "wirra/public/cpp/bindings/lib/validation_errors.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/system/message_pipe.h"
#include "wirra/public/cpp/test/message_fuzzing.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/surface_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/resources/shared_bitmap.h"
#include "zell_common_frame/compositor_frame_builder.h"

namespace {

using namespace zell;

// Turns a string of input bytes into calls on a frame sink service and lets the mock clock run
// between them. The entry point silences expected error output once per process, wraps the input
// in a reader and builds a Run, which sets up the sinks and then performs one drawn operation per
// Step. The helpers that make ids, frames, acks and hit-test lists draw from that same reader, so
// adding or removing a draw changes what all later bytes mean. The task environment outlives every
// Run, and the tasks a Run leaves behind are drained before the next input.
class QuietReports : public wirra::internal::ValidationReportSink {
 public:
  void OnValidationReport(const wirra::internal::ValidationReport&) override {}
};

// Both counts size the arrays below and also bound the draws that index them, so they have to
// change together with the id table.
constexpr int kRenderers = 3;
constexpr int kBitmaps = 3;
constexpr gfx::Size kDisplaySize(32, 32);

// The sinks the renderers use: two of client 2 (the second in the client's
// bundle) and one of client 3.
const FrameSinkId kRendererIds[kRenderers] = {FrameSinkId(2, 1), FrameSinkId(2, 2),
                                             FrameSinkId(3, 1)};
const FrameSinkBundleId kBundleId(2, 1);

class Run {
 public:
  explicit Run(FuzzReader& reader) : reader_(reader), service_(kDisplaySize) {
    // Created before the renderers because the second one joins it.
    bundle_ = service_.AddBundle(kBundleId);
    for (int i = 0; i < kRenderers; ++i) {
      // The first two renderers are placed under the root without using any input; only the third
      // draws a bit for it.
      renderers_[i] = service_.AddRenderer(kRendererIds[i], /*under_root=*/i != 2 || reader_.Bool(),
                                           i == 1 ? std::optional(kBundleId) : std::nullopt);
    }
    // Tokens that belong to no renderer's own id allocator, for ids that look well formed but name
    // a different embedding.
    for (auto& token : other_tokens_)
      token = base::UnguessableToken::Create();
    for (auto& bitmap : bitmaps_)
      bitmap = SharedBitmap::GenerateId();
    // The sink that takes raw messages.
    service_.host()->RegisterFrameSinkId(kRawId, false);
    // One end of the pipe goes to the service as an ordinary sink. The other stays in raw_pipe_,
    // where WriteRawMessages() puts bytes on it without a generated proxy.
    service_.host()->CreateCompositorFrameSink(
        kRawId, std::nullopt,
        wirra::PendingReceiver<wirram::CompositorFrameSink>(std::move(raw_pipe_.handle1)),
        raw_client_receiver_.BindNewPipeAndPassRemote());
    // Lets the setup calls go through, so that the first Step works on sinks that exist.
    ServiceOverPipes::Settle();
  }

  void Step() {
    // Drawn for each step, even when the operation chosen next does not use a renderer.
    const int index = reader_.Small(kRenderers);
    ServiceOverPipes::Renderer* renderer = renderers_[index];
    // Draws 0 to 12. Cases 0 to 11 are spelled out and 12 falls to the default, so a new case
    // needs a larger bound here.
    switch (reader_.Small(13)) {
      case 0:
        renderer->sink->SubmitCompositorFrame(LocalId(index), Frame(index), HitTest(), 0);
        break;
      case 1:
        SubmitBatch();
        break;
      case 2:
        // A refusal has to answer a begin frame that was received, and back() on an empty list
        // would be undefined.
        if (!renderer->client.begin_frames.empty()) {
          renderer->sink->DidNotProduceFrame(
              BeginFrameAck(renderer->client.begin_frames.back(), reader_.Bool()));
        }
        break;
      case 3:
        renderer->sink->SetNeedsBeginFrame(reader_.Bool());
        break;
      case 4: {
        // Four bytes per pixel for 1x1 up to 4x4 pixels, so 4 to 64 bytes. Frame() draws its
        // resource sizes separately: a 4x4 resource needing 64 bytes can meet a region of 4.
        const size_t bytes = 4 * (1 + reader_.Small(4)) * (1 + reader_.Small(4));
        // The ids are shared by all renderers, so one may be allocated twice or by two different
        // sinks.
        renderer->sink->DidAllocateSharedBitmap(base::ReadOnlySharedMemoryRegion::Create(bytes).region,
                                                bitmaps_[reader_.Small(kBitmaps)]);
        break;
      }
      case 5:
        renderer->sink->DidDeleteSharedBitmap(bitmaps_[reader_.Small(kBitmaps)]);
        break;
      case 6:
        service_.host()->EvictSurfaces({AnySurfaceId()});
        break;
      case 7: {
        // The parent may be the renderer itself or one of its descendants, and an edge may be
        // removed that was never added.
        const FrameSinkId parent =
            reader_.Bool() ? ServiceOverPipes::kRootId : kRendererIds[reader_.Small(kRenderers)];
        if (reader_.Bool())
          service_.host()->RegisterFrameSinkHierarchy(parent, renderer->id);
        else
          service_.host()->UnregisterFrameSinkHierarchy(parent, renderer->id);
        break;
      }
      case 8: {
        std::vector<SurfaceRange> embedded;
        for (uint32_t n = reader_.Small(3); n > 0; --n)
          embedded.push_back(Range());
        service_.SubmitRootFrame(embedded);
        break;
      }
      case 9:
        // Either shows or hides the display, or gives it a new size of 1 to 64 pixels a side.
        if (reader_.Bool()) {
          service_.display_private()->SetDisplayVisible(reader_.Bool());
        } else {
          service_.display_private()->Resize(
              gfx::Size(1 + reader_.Small(64), 1 + reader_.Small(64)));
        }
        break;
      case 10:
        WriteRawMessages();
        break;
      case 11:
        service_.manager().surface_manager()->GarbageCollectSurfaces();
        break;
      // A closed pipe leads to a reconnect without a further draw; otherwise one draw in four
      // does.
      default:
        // The renderer starts over with a new sink when the service closed
        // its pipe (or now, through the host).
        if (renderer->closed_with || reader_.Small(4) == 0)
          service_.Reconnect(renderer);
        break;
    }
    ServiceOverPipes::Settle();
    // Half the time exactly one frame interval, otherwise 0 to 3. With 0 the next step happens at
    // the same mock time.
    Advance(reader_.Bool() ? 1 : reader_.Small(4));
  }

  static void Advance(uint32_t frames) {
    Environment()->FastForwardBy(BeginFrameArgs::DefaultInterval() * frames);
  }

  static base::test::TaskEnvironment* Environment() {
    // Created on first use and never deleted, so the mock clock carries on from one input to the
    // next instead of starting again.
    static base::test::TaskEnvironment* env =
        new base::test::TaskEnvironment(base::test::TaskEnvironment::TimeSource::MOCK_TIME);
    return env;
  }

 private:
  // Not among kRendererIds, so the drawn hierarchy, eviction and batch operations do not name this
  // sink.
  static constexpr FrameSinkId kRawId{4, 1};

  const base::UnguessableToken& Token(int renderer) {
    // One draw in three takes a foreign token. Renderers 0 and 2 share the same one, since both
    // give index 0.
    const uint32_t choice = reader_.Small(3);
    return choice == 0 ? other_tokens_[renderer % 2] : renderers_[renderer]->ids.token();
  }
  // Mostly valid ids, ascending or not; now and then an invalid one, which
  // the wire refuses.
  LocalSurfaceId LocalId(int renderer) {
    const uint32_t value = reader_.Byte();
    // The low three bits give the parent number and the next two the child number; the top three
    // choose the branch. Byte 42 has parent bits 2, child bits 1 and a nonzero top, so it becomes
    // (3, 2). Byte 8 has a zero top and stays (0, 1), which is invalid. Only 11 of the 256 byte
    // values yield a zero number.
    const uint32_t parent = value & 7, child = value >> 3 & 3;
    if (value >> 5 == 0)
      return LocalSurfaceId(parent, child, Token(renderer));
    return LocalSurfaceId(1 + parent, 1 + child, Token(renderer));
  }
  SurfaceId AnySurfaceId() {
    const int renderer = reader_.Small(kRenderers);
    return SurfaceId(kRendererIds[renderer], LocalId(renderer));
  }
  SurfaceRange Range() {
    // The two ends are drawn independently, so a range may span different sinks or start after its
    // end.
    std::optional<SurfaceId> start;
    if (reader_.Bool())
      start = AnySurfaceId();
    return SurfaceRange(start, AnySurfaceId());
  }

  CompositorFrame Frame(int renderer) {
    // The pass is 1, 11 or 21 pixels wide and 20 high, which fits the display's initial size.
    const gfx::Rect rect(1 + reader_.Small(3) * 10, 20);
    auto pass = CompositorRenderPass::Create();
    pass->SetNew(CompositorRenderPassId::FromUnsafeValue(1), rect, rect, gfx::Transform());
    CompositorFrameBuilder builder;
    std::vector<TransferableResource> resources;
    for (uint32_t q = reader_.Small(4); q > 0; --q) {
      SharedQuadState* state = pass->CreateAndAppendSharedQuadState();
      // A quad may be empty or reach past the pass: x 7 with width 39 ends at 46.
      const gfx::Rect quad(reader_.Small(8), reader_.Small(8), reader_.Small(40), reader_.Small(40));
      state->SetAll(gfx::Transform(), quad, rect, gfx::MaskFilterInfo(), std::nullopt,
                    reader_.Bool(), reader_.Small(5) / 4.0f, KvBlendMode::kSrcOver, 0, false);
      switch (reader_.Small(3)) {
        case 0:
          pass->CreateAndAppendDrawQuad<SolidColorDrawQuad>()->SetNew(
              state, quad, quad, KvColor4f{1, 0, 0, reader_.Small(3) / 2.0f}, false);
          break;
        case 1: {
          // Kept in a variable so that the quad and the frame's referenced surfaces name the same
          // range.
          const SurfaceRange range = Range();
          pass->CreateAndAppendDrawQuad<SurfaceDrawQuad>()->SetNew(state, quad, quad, range,
                                                                   KvColors::kWhite, false);
          builder.SetReferencedSurfaces({range});
          break;
        }
        default: {
          // A software resource over one of the bitmaps (registered by
          // this renderer, another, or none).
          const ResourceId id = ResourceId::FromUnsafeValue(1 + reader_.Small(4));
          // With ids of only 1 to 4, two quads of a frame can list the same resource id over
          // different bitmaps.
          auto resource = TransferableResource::MakeSoftware(
              bitmaps_[reader_.Small(kBitmaps)],
              gfx::Size(1 + reader_.Small(4), 1 + reader_.Small(4)),
              SharedImageFormat::SinglePlane(RGBA_8888));
          resource.id = id;
          resources.push_back(resource);
          pass->CreateAndAppendDrawQuad<TextureDrawQuad>()->SetNew(
              state, quad, quad, reader_.Bool(), id, true, gfx::PointF(), gfx::PointF(1, 1),
              KvColors::kTransparent, {1, 1, 1, 1}, false, false, false,
              gfx::ProtectedVideoType::kClear);
          break;
        }
      }
    }
    // Frame tokens come from 1 to 8, so they can repeat or go backwards between a renderer's
    // frames.
    CompositorFrame frame = builder.AddRenderPass(std::move(pass))
                                .SetFrameToken(1 + reader_.Small(8))
                                .SetBeginFrameAck(Ack(renderer))
                                .Build();
    frame.resource_list = std::move(resources);
    // Up to two dependencies, on surfaces that may never exist, with a deadline of 0 to 3
    // intervals from now.
    for (uint32_t d = reader_.Small(3); d > 0; --d)
      frame.metadata.activation_dependencies.push_back(AnySurfaceId());
    frame.metadata.deadline = FrameDeadline(base::TimeTicks::Now(), reader_.Small(4),
                                            BeginFrameArgs::DefaultInterval(), reader_.Bool());
    frame.metadata.device_scale_factor = 1 + reader_.Small(2);
    return frame;
  }

  BeginFrameAck Ack(int renderer) {
    const auto& begin_frames = renderers_[renderer]->client.begin_frames;
    // Without a received begin frame, and in one draw of four otherwise, the ack names source 0
    // and the starting frame number.
    if (begin_frames.empty() || reader_.Small(4) == 0)
      return BeginFrameAck(0, BeginFrameArgs::kStartingFrameNumber, true);
    // Picks one of the last three begin frames. With five received, the index is 4, 3 or 2; with
    // one, the bound shrinks to 1 and the index is 0. Without the min() the unsigned subtraction
    // could wrap.
    return BeginFrameAck(begin_frames[begin_frames.size() - 1 - reader_.Small(
                                           std::min<size_t>(begin_frames.size(), 3))],
                         true);
  }

  std::optional<HitTestRegionList> HitTest() {
    if (!reader_.Bool())
      return std::nullopt;
    HitTestRegionList list;
    list.flags = reader_.Small(16);
    for (uint32_t r = reader_.Small(3); r > 0; --r) {
      HitTestRegion region;
      // Any renderer may be named, including the submitting one, so lists can refer to each other
      // in a circle.
      region.frame_sink_id = kRendererIds[reader_.Small(kRenderers)];
      region.flags = reader_.Small(16);
      region.rect = gfx::Rect(reader_.Small(20), reader_.Small(20));
      list.regions.push_back(region);
    }
    return list;
  }

  // A batch of the bundle: entries for its member, the client's other
  // sink (not a member) and unknown sink ids.
  void SubmitBatch() {
    std::vector<wirram::BundledFrameSubmissionPtr> batch;
    for (uint32_t n = 1 + reader_.Small(4); n > 0; --n) {
      const int renderer = reader_.Small(2);
      // In one draw of four the entry goes to sink id 7, which no renderer has, while its content
      // is still built for the drawn renderer.
      const uint32_t sink_id = reader_.Small(4) == 0 ? 7 : kRendererIds[renderer].sink_id();
      wirram::BundledFrameSubmissionDataPtr data;
      switch (reader_.Small(3)) {
        case 0:
          data = wirram::BundledFrameSubmissionData::NewFrame(wirram::BundledCompositorFrame::New(
              LocalId(renderer), Frame(renderer), HitTest(), 0));
          break;
        case 1:
          data = wirram::BundledFrameSubmissionData::NewDidNotProduceFrame(Ack(renderer));
          break;
        default:
          data = wirram::BundledFrameSubmissionData::NewDidDeleteSharedBitmap(
              bitmaps_[reader_.Small(kBitmaps)]);
          break;
      }
      batch.push_back(wirram::BundledFrameSubmission::New(sink_id, std::move(data)));
    }
    bundle_->bundle->Submit(std::move(batch));
  }

  void WriteRawMessages() {
    if (!raw_pipe_.handle0.is_valid())
      return;
    // Asks for 1 to 256 bytes, which are then split into messages.
    auto [bytes, size] = reader_.Take(reader_.Byte() + 1);
    for (wirra::Message& message : wirra::test::ParseFuzzMessages(bytes, size))
      wirra::WriteMessage(raw_pipe_.handle0.get(), std::move(message));
  }

  // A reference, so the reader has to outlive the Run.
  FuzzReader& reader_;
  // Declared before the bundle and renderer pointers, which it handed out.
  ServiceOverPipes service_;
  ServiceOverPipes::Bundle* bundle_ = nullptr;
  std::array<ServiceOverPipes::Renderer*, kRenderers> renderers_{};
  std::array<base::UnguessableToken, 2> other_tokens_;
  std::array<SharedBitmapId, kBitmaps> bitmaps_;
  wirra::MessagePipe raw_pipe_;
  RecordingCompositorFrameSinkClient raw_client_;
  // Declared after raw_client_, so the receiver is destroyed before the client it calls.
  wirra::Receiver<wirram::CompositorFrameSinkClient> raw_client_receiver_{&raw_client_};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Refused input is the point here: the service's error lines and the
  // bindings' validation reports for it would cost more than the run.
  static const bool quiet = [] {
    logging::SetMinLogLevel(logging::LOGGING_FATAL);
    // Static because the bindings go on using the sink after this lambda has returned.
    static QuietReports reports;
    wirra::internal::SetValidationReportSink(&reports);
    wirra::SetDefaultProcessErrorHandler(base::BindRepeating([](const std::string&) {}));
    return true;
  }();
  (void)quiet;
  // The environment has to exist before the Run creates pipes and timers.
  base::test::TaskEnvironment* env = Run::Environment();
  FuzzReader reader(data, size);
  {
    Run run(reader);
    // Stops at 48 steps or when the input is used up, which bounds the cost of a long input.
    for (int step = 0; step < 48 && !reader.empty(); ++step)
      run.Step();
  }
  // The display's begin frames stopped with it; what they left runs now,
  // so no run leaves memory to the next.
  env->FastForwardUntilNoTasksRemain();
  return 0;
}
