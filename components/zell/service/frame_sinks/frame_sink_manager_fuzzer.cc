// Drives a frame sink manager with two clients from a stream of calls:
// registration, sink creation and destruction, frames with arbitrary ids,
// dependencies, references, hit-test data, copy requests and resources,
// begin frames, acknowledgements, evictions, hierarchy changes and
// garbage collection, on the mock clock.

#include <stddef.h>
#include <stdint.h>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/test/fuzzer_flags.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/frame_sinks/test/frame_sink_test_helpers.h"
#include "components/zell/service/frame_sinks/test/fuzz_reader.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "zell_common/resources/shared_bitmap.h"
#include "zell_common_frame/compositor_frame_builder.h"

namespace {

// Two clients with two sinks give four slots, few enough for calls in one input to meet on the
// same sink.
constexpr int kClients = 2;
constexpr int kSinksPerClient = 2;

}  // namespace

// libFuzzer's rare-feature bookkeeping (entropic) took most of the time of
// each input; five-minute runs without it reached more coverage (cov and ft
// higher in two runs of each). `-entropic=1` turns it back on.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  base::test::PrependFuzzerFlags(argc, argv, {"-entropic=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zell;
  // Every refused hierarchy cycle logs an error: writing them costs more
  // than the run.
  static const bool quiet = [] {
    // The initializer of a static local runs once, so the level is set on the first input and
    // holds for the whole process.
    logging::SetMinLogLevel(logging::LOGGING_FATAL);
    return true;
  }();
  (void)quiet;
  // Kept for the life of the process and never deleted; the mock time therefore carries on from
  // one input to the next.
  static base::test::TaskEnvironment* env =
      new base::test::TaskEnvironment(base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  zell::FuzzReader reader(data, size);

  FrameSinkManagerImpl::InitParams params;
  // Small(n) also serves as an index into arrays of n entries, so its values run from 0 to n - 1;
  // here that is 0 to 2.
  params.max_uncommitted_frames = reader.Small(3);
  if (reader.Bool())
    params.activation_deadline_in_frames = std::nullopt;
  auto manager = std::make_unique<FrameSinkManagerImpl>(params);
  ManualBeginFrameSource source;

  // Surface ids draw on these three tokens, so ids built in separate steps can name the same
  // surface.
  std::array<base::UnguessableToken, 3> tokens = {base::UnguessableToken::Create(),
                                                  base::UnguessableToken::Create(),
                                                  base::UnguessableToken::Create()};
  // Declared before the sinks, because each support keeps using its client and must be destroyed
  // first.
  RecordingCompositorFrameSinkClient clients[kClients * kSinksPerClient];
  std::unique_ptr<CompositorFrameSinkSupport> sinks[kClients * kSinksPerClient];
  // Index 0 becomes client 1, sink 1; index 3 becomes client 1 + 3 / 2 = 2, sink 1 + 3 % 2 = 2.
  auto sink_id = [](int index) {
    return FrameSinkId(1 + index / kSinksPerClient, 1 + index % kSinksPerClient);
  };
  // Client and sink run from 1 to 3 while the slots stop at 2, so some ids name sinks that are
  // never created. Parent (0 to 4) and child (0 to 2) include zero.
  auto any_surface_id = [&]() {
    const uint32_t client = 1 + reader.Small(3), sink = 1 + reader.Small(3);
    const uint32_t parent = reader.Small(5), child = reader.Small(3);
    return SurfaceId(FrameSinkId(client, sink),
                     LocalSurfaceId(parent, child, tokens[reader.Small(3)]));
  };
  bool source_registered = false;

  // A run ends after 200 steps or when the input is used up, which bounds the time of long inputs.
  for (int step = 0; step < 200 && !reader.empty(); ++step) {
    const int index = reader.Small(kClients * kSinksPerClient);
    // Values 0 to 10 have their own case; 11 goes to the default.
    switch (reader.Small(12)) {
      case 0:
        manager->RegisterFrameSinkId(sink_id(index), reader.Bool());
        break;
      case 1:
        // A filled slot is left alone: assigning over it would construct a second support for the
        // id before the first is destroyed.
        if (!sinks[index]) {
          sinks[index] = std::make_unique<CompositorFrameSinkSupport>(
              &clients[index], manager.get(), sink_id(index), reader.Bool());
        }
        break;
      case 2:
        sinks[index].reset();
        break;
      case 3: {
        if (!sinks[index])
          break;
        CompositorFrameBuilder builder;
        // The width varies from 1 to 3, so successive frames under one surface id can differ in
        // size.
        builder.AddDefaultRenderPass(gfx::Rect(0, 0, 1 + reader.Small(3), 20));
        builder.SetFrameToken(reader.Small(4));
        CompositorFrame frame = builder.Build();
        frame.metadata.device_scale_factor = 1 + reader.Small(2);
        for (uint32_t r = reader.Small(3); r > 0; --r) {
          auto resource = TransferableResource::MakeSoftware(
              SharedBitmap::GenerateId(), gfx::Size(1, 1), SharedImageFormat::SinglePlane(RGBA_8888));
          // Two ranges of four ids each, 1 to 4 and 4294964295 to 4294964298, so ids repeat within
          // a frame and between frames.
          resource.id = ResourceId::FromUnsafeValue(reader.Bool() ? 4294964295u + reader.Small(4)
                                                                  : 1 + reader.Small(4));
          frame.resource_list.push_back(resource);
        }
        // Dependencies may name surfaces that do not exist, the frame's own, or ones that appear
        // later.
        for (uint32_t d = reader.Small(3); d > 0; --d)
          frame.metadata.activation_dependencies.push_back(any_surface_id());
        for (uint32_t d = reader.Small(3); d > 0; --d) {
          std::optional<SurfaceId> start;
          if (reader.Bool())
            start = any_surface_id();
          // Without a start the range has just its end; with one, both ends are drawn
          // independently and need not match.
          frame.metadata.referenced_surfaces.emplace_back(start, any_surface_id());
        }
        const uint32_t deadline_frames = reader.Small(4);
        frame.metadata.deadline = FrameDeadline(base::TimeTicks::Now(), deadline_frames,
                                                BeginFrameArgs::DefaultInterval(), reader.Bool());
        if (reader.Bool()) {
          frame.render_pass_list.back()->copy_requests.push_back(
              std::make_unique<CopyOutputRequest>(CopyOutputResult::Format::RGBA,
                                                  CopyOutputResult::Destination::kSystemMemory,
                                                  base::DoNothing()));
        }
        std::optional<HitTestRegionList> hit_test;
        if (reader.Bool()) {
          hit_test.emplace();
          hit_test->flags = reader.Small(16);
          for (uint32_t r = reader.Small(3); r > 0; --r) {
            HitTestRegion region;
            // Client 0 can occur here, unlike in the ids built by sink_id and any_surface_id.
            const uint32_t client = reader.Small(3), sink = 1 + reader.Small(2);
            region.frame_sink_id = FrameSinkId(client, sink);
            region.flags = reader.Small(16);
            hit_test->regions.push_back(region);
          }
        }
        CompositorFrameSinkSupport::ReplyCallback reply;
        // Otherwise the reply stays null, so submission is driven with and without a callback.
        if (reader.Bool())
          reply = base::BindOnce([](std::vector<ReturnedResource>) {});
        // Child is 1 or 2, but parent can be 0, so some submissions carry a zero parent number.
        const uint32_t parent = reader.Small(5), child = 1 + reader.Small(2);
        (void)sinks[index]->MaybeSubmitCompositorFrame(
            LocalSurfaceId(parent, child, tokens[reader.Small(3)]), std::move(frame),
            std::move(hit_test), 0, std::move(reply));
        break;
      }
      case 4:
        if (sinks[index]) {
          const uint32_t parent = reader.Small(5), child = reader.Small(3);
          sinks[index]->EvictSurface(LocalSurfaceId(parent, child, tokens[reader.Small(3)]));
        }
        break;
      case 5:
        manager->surface_manager()->GarbageCollectSurfaces();
        break;
      case 6:
        if (sinks[index])
          sinks[index]->SetNeedsBeginFrame(reader.Bool());
        break;
      case 7:
        // The tick uses the current mock time; moving on by one to three intervals then lets
        // delayed tasks run, such as those waiting for a deadline.
        source.Tick(base::TimeTicks::Now());
        env->FastForwardBy(BeginFrameArgs::DefaultInterval() * (1 + reader.Small(3)));
        break;
      case 8: {
        // Both ids may be the same sink, which RegisterFrameSinkHierarchy must refuse, and an
        // unregistration may name a pair that was never linked.
        const int other = reader.Small(kClients * kSinksPerClient);
        if (reader.Bool())
          manager->RegisterFrameSinkHierarchy(sink_id(index), sink_id(other));
        else
          manager->UnregisterFrameSinkHierarchy(sink_id(index), sink_id(other));
        break;
      }
      case 9:
        // A single source is toggled on and off, each time at the sink of the current step, so it
        // moves around the hierarchy.
        if (!source_registered)
          manager->RegisterBeginFrameSource(&source, sink_id(index));
        else
          manager->UnregisterBeginFrameSource(&source);
        source_registered = !source_registered;
        break;
      case 10: {
        Surface* surface = manager->surface_manager()->GetSurfaceForId(any_surface_id());
        if (surface && surface->HasActiveFrame()) {
          surface->OnWillBeDrawn();
          auto helper = surface->TakePresentationHelperForPresentNotification();
          // When the Bool is false the helper is destroyed without a presentation. The Bool is
          // read just when there is a helper, so later bytes shift with the surface's state.
          if (helper && reader.Bool()) {
            helper->DidPresent(base::TimeTicks::Now(), gfx::SwapTimings(),
                               gfx::PresentationFeedback(base::TimeTicks::Now(),
                                                         base::Milliseconds(16), 0));
          }
        }
        break;
      }
      default:
        // The support may still exist at this point, so a sink can go on submitting after its id
        // was invalidated.
        manager->InvalidateFrameSinkId(sink_id(index));
        if (reader.Bool())
          manager->Throttle({sink_id(index)}, base::Milliseconds(reader.Small(40)));
        break;
    }
  }
  // The source is a local object, so the manager has to let go of its pointer before either is
  // destroyed.
  if (source_registered)
    manager->UnregisterBeginFrameSource(&source);
  // Supports hold a pointer to the manager and unregister from it, so they go first.
  for (auto& sink : sinks)
    sink.reset();
  manager.reset();
  // Delayed tasks too: a run that leaves memory to the next one costs a
  // leak scan of the whole heap.
  env->FastForwardUntilNoTasksRemain();
  return 0;
}
