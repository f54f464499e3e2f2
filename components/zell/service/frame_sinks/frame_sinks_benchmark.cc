// Complexity checks of the frame-sink hot paths, as ratios within one run:
// submission plus activation with 1, 100 and 1000 registered sinks (flat
// per submission); garbage collection with nothing marked (constant) and
// with M marked of N; hit-test aggregation with an unchanged counter and
// with 10,000 regions; the video detector with no observers.

#include <stddef.h>

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/test/task_environment.h"
#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/frame_sinks/test/frame_sink_test_helpers.h"
#include "components/zell/service/frame_sinks/video_detector.h"
#include "components/zell/service/hit_test/hit_test_aggregator.h"
#include "components/zell/service/hit_test/hit_test_aggregator_delegate.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/surfaces/surface_manager.h"

namespace zell {
namespace {

// Times four paths of the frame sink code, each on its own freshly built manager. Every benchmark
// first calls Env(), because the service needs a task environment, and that single environment is
// kept for the whole process. The benchmark then builds as many sinks as its argument asks for,
// submits the frames it needs, and repeats the operation under test in the state loop. The results
// are meant to be compared between arguments of one benchmark rather than read as absolute times.
base::test::TaskEnvironment& Env() {
  static base::test::TaskEnvironment* env =
      new base::test::TaskEnvironment(base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  return *env;
}

struct Sinks {
  explicit Sinks(int count) : manager(FrameSinkManagerImpl::InitParams()) {
    for (int i = 0; i < count; ++i) {
      // Sink i gets the id (1 + i, 1), and the benchmarks rebuild ids from the index by the same
      // rule.
      supports.push_back(std::make_unique<CompositorFrameSinkSupport>(
          &client, &manager, FrameSinkId(1 + i, 1), false));
    }
  }
  FrameSinkManagerImpl manager;
  RecordingCompositorFrameSinkClient client;
  // Last, so the supports go before the client and the manager they point to.
  std::vector<std::unique_ptr<CompositorFrameSinkSupport>> supports;
};

void BM_SubmitAndActivate(benchmark::State& state) {
  Env();
  Sinks sinks(static_cast<int>(state.range(0)));
  // The sink added last, with all the others registered before it.
  CompositorFrameSinkSupport* support = sinks.supports.back().get();
  TestLocalIds ids;
  uint32_t token = 1;
  for (auto _ : state) {
    // The local id stays the same, so each round puts a new frame into one surface instead of
    // creating another.
    support->SubmitCompositorFrame(ids.Get(1), MakeTestFrame(token++));
    // Keeps the recorded acks from growing with the number of iterations.
    sinks.client.acked_resources.clear();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SubmitAndActivate)->Arg(1)->Arg(100)->Arg(1000);

// N surfaces of N sinks, M of them marked each round.
void BM_GarbageCollect(benchmark::State& state) {
  Env();
  const int surfaces = static_cast<int>(state.range(0));
  const int marked = static_cast<int>(state.range(1));
  Sinks sinks(surfaces);
  std::vector<TestLocalIds> ids(surfaces);
  uint32_t parent = 1;
  // Gives every sink one live surface. Those past the first M keep it for the whole run.
  for (int i = 0; i < surfaces; ++i)
    sinks.supports[i]->SubmitCompositorFrame(ids[i].Get(parent), MakeTestFrame());
  for (auto _ : state) {
    // Preparing the garbage is left out, so only the collection is timed.
    state.PauseTiming();
    ++parent;
    // The replaced surfaces are marked and, without their temporary
    // references, unreachable.
    for (int i = 0; i < marked; ++i) {
      // A new parent number makes a new surface, which replaces the one from the round before.
      // With {1000, 10}, ten surfaces are replaced and 990 stay live; with 0 marked, nothing is
      // submitted.
      sinks.supports[i]->SubmitCompositorFrame(ids[i].Get(parent), MakeTestFrame());
      sinks.manager.surface_manager()->DropTemporaryReference(
          SurfaceId(FrameSinkId(1 + i, 1), ids[i].Get(parent - 1)));
    }
    state.ResumeTiming();
    sinks.manager.surface_manager()->GarbageCollectSurfaces();
  }
}
BENCHMARK(BM_GarbageCollect)->Args({1000, 0})->Args({1000, 10})->Args({1000, 100})
    ->Args({10000, 0})->Args({10000, 100});

class Lookup : public LatestLocalSurfaceIdLookupDelegate {
 public:
  LocalSurfaceId GetSurfaceAtAggregation(const FrameSinkId& id) const override {
    auto it = ids.find(id);
    return it == ids.end() ? LocalSurfaceId() : it->second;
  }
  base::flat_map<FrameSinkId, LocalSurfaceId> ids;
};
class Delegate : public HitTestAggregatorDelegate {
 public:
  void OnAggregatedHitTestRegionListUpdated(const FrameSinkId&,
                                            const std::vector<AggregatedHitTestRegion>& d) override {
    // Keeps the compiler from treating the result as unused.
    benchmark::DoNotOptimize(d.data());
  }
};

// A root embedding 10 sinks of 999 regions each: 10,000 records per pass.
void BM_HitTestAggregate(benchmark::State& state) {
  Env();
  const bool changed = state.range(0) != 0;
  constexpr int kChildren = 10;
  // Index 0 is the root and 1 to 10 are the children, so child 1 has the id 2:1.
  Sinks sinks(kChildren + 1);
  Lookup lookup;
  std::vector<TestLocalIds> ids(kChildren + 1);
  HitTestRegionList root_list;
  for (int c = 1; c <= kChildren; ++c) {
    HitTestRegion region;
    region.frame_sink_id = FrameSinkId(1 + c, 1);
    // The flag marks the region as another sink's surface, which makes the aggregator continue
    // into that child's list. The leaves below carry no flag.
    region.flags = kHitTestChildSurface;
    root_list.regions.push_back(region);
    HitTestRegionList list;
    // 999 leaves and the root's own region make 1000 records per child, hence 10,000 for ten
    // children.
    for (int i = 0; i < 999; ++i) {
      HitTestRegion leaf;
      leaf.frame_sink_id = FrameSinkId(1 + c, 1);
      list.regions.push_back(leaf);
    }
    lookup.ids[FrameSinkId(1 + c, 1)] = ids[c].Get(1);
    sinks.supports[c]->SubmitCompositorFrame(ids[c].Get(1), MakeTestFrame(), list);
  }
  // The children are submitted first, so the surfaces referenced here already exist.
  CompositorFrame root_frame = MakeTestFrame();
  for (int c = 1; c <= kChildren; ++c)
    root_frame.metadata.referenced_surfaces.emplace_back(
        SurfaceRange(SurfaceId(FrameSinkId(1 + c, 1), ids[c].Get(1))));
  lookup.ids[FrameSinkId(1, 1)] = ids[0].Get(1);
  sinks.supports[0]->SubmitCompositorFrame(ids[0].Get(1), std::move(root_frame), root_list);
  Delegate delegate;
  HitTestAggregator aggregator(sinks.manager.hit_test_manager(), &delegate, &lookup,
                               FrameSinkId(1, 1));
  const SurfaceId root(FrameSinkId(1, 1), ids[0].Get(1));
  for (auto _ : state) {
    // With argument 1 the data counts as changed before each pass, so the list is built again.
    // With argument 0 only the first pass sees new data.
    if (changed)
      sinks.manager.hit_test_manager()->SetNeedsSubmit();
    aggregator.Aggregate(root);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HitTestAggregate)->Arg(0)->Arg(1);

void BM_VideoDetectorWithoutObservers(benchmark::State& state) {
  Env();
  Sinks sinks(1);
  TestLocalIds ids;
  sinks.manager.RegisterFrameSinkId(FrameSinkId(1, 1), false);
  sinks.manager.CreateVideoDetectorForTesting(Env().GetMockTickClock(), nullptr);
  sinks.supports[0]->SubmitCompositorFrame(ids.Get(1), MakeTestFrame());
  // Looked up once outside the loop, so that only the draw notification is timed.
  Surface* surface =
      sinks.manager.surface_manager()->GetSurfaceForId(SurfaceId(FrameSinkId(1, 1), ids.Get(1)));
  for (auto _ : state)
    sinks.manager.surface_manager()->SurfaceWillBeDrawn(surface);
}
BENCHMARK(BM_VideoDetectorWithoutObservers);

}  // namespace
}  // namespace zell
