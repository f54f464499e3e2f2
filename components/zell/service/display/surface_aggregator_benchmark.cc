// Aggregate over a root surface embedding 1 to 1000 surfaces, each of 5
// passes of 200 quads (the "per_surface" time should stay flat): the first
// aggregation (every surface resolved), an unchanged tree (the "resolutions"
// counter must be 0), one embedded surface changed (1), and merging embedded
// surfaces versus drawing each as a pass of its own (opacity 0.5).
//
// The cost is memory once the frames leave the cache: about 1,000 quads per
// surface are read from its frame and written to the aggregated one. Quad
// lists hold each quad in the size of its class (96 bytes for a solid colour
// quad, where every quad took the 264 bytes of the largest class before),
// and the aggregated frame is freed without visiting quads whose destructor
// has nothing to do. unchanged_merge per surface, default preset, pinned to
// one CPU, median of 5, on a machine shared with other builds (load 15-17 on
// 15 CPUs), before -> after:
//   10 surfaces:   53 ->  44 us
//   50 surfaces:  243 ->  69 us
//   200 surfaces: 201 ->  88 us
//   1000 surfaces: 199 ->  91 us (1000 over 10: 3.7 -> 2.1 times)
// unchanged_no_merge at 1000 surfaces: 204 -> 99 us.
// Simulated caches (callgrind, 32 KiB D1, 32 MiB last level), per surface and
// aggregation at 200 surfaces: last-level misses 5,600 -> 3,050 (reads
// 3,150 -> 1,170), D1 misses 9,200 -> 5,700, instructions 269k -> 248k.
//
// Then the copy itself: a copied pass reserves the bytes its source's quads
// take (one chunk of that size, where the count in the largest class
// reserved 2.75 times the memory of solid colour quads), quads go straight
// to the pass's last shared quad state, the list's fit checks are plain, and
// the source is read a few quads ahead. Old and new built side by side and
// run alternately, pinned, medians of 5 (median over 4 to 6 such runs),
// load 14-26 on 15 CPUs, so single figures vary by 20%:
//   unchanged_merge     10: 42.9 -> 31.5 us, 50: 64.2 -> 54.9,
//                       200: 66.5 -> 61.5, 1000: 73.3 -> 63.4
//   unchanged_no_merge  10: 35.7 -> 28.4 us, 50: 55.4 -> 47.2,
//                       200: 64.2 -> 60.1, 1000: 78.3 -> 60.1
// Callgrind, the unchanged aggregation alone (a run's total less that of a
// first aggregation), per surface at 200 surfaces: instructions 214k ->
// 167k, last-level misses 3,250 -> 3,000 (writes 1,590 -> 1,280; the
// prefetches are not simulated), D1 misses 4,470 -> 4,470. What is left
// grows with the surfaces because it is the frames' own memory: the source
// quads (96 bytes each for solid colour) are read and their copies written
// once per aggregation, about 300 bytes of traffic per quad once source and
// aggregated frames no longer fit the last-level cache. The prewalk, with
// the aggregator's maps and per-surface data, is about a tenth of the
// instructions and few of the misses.
// On a quiet machine (load 1), pinned, median of 5, per surface:
//   unchanged_merge     1: 41.2 us, 10: 22.7, 50: 23.0, 200: 44.1, 1000: 49.9
//   unchanged_no_merge  1: 37.8 us, 10: 22.6, 50: 28.2, 200: 43.5, 1000: 51.3
// Flat up to 50 surfaces; the step comes when the frames leave the
// last-level cache, between 50 and 200.
//
// Then runs of up to 16 quads under one state are copied in one batch (the
// pass's order grows once per batch, each class's copy is built in the
// loop), with the source asked for 24 quads ahead, so that the next batch is
// on its way while one is copied. Callgrind, the unchanged aggregation
// alone, per surface: instructions 167k -> 141k at 200 surfaces (168k ->
// 142k at 1000); last-level misses unchanged (reads 1,716, writes 1,280 at
// 200; 1,850 and 1,800 at 1000). The "faults" counter (page faults per
// iteration) is 0 for the unchanged runs up to 200 surfaces and 14 at 1000:
// the allocator hands the freed frame back, so the step is not new memory
// but the traffic itself. Nearly all of those misses are the quads: a
// surface's 1,000 quads are 1,500 lines of source and 1,500 of copy, with
// 190 lines of the lists' orders; the aggregator's own maps and per-surface
// data are the remaining tenth. At 1000 surfaces a frame is 1M quads, about
// 100 MB read and 100 MB written per aggregation, against a 32 MB
// last-level cache that 15 cores share; a bare loop copying 96-byte records
// costs 5 ns a record in the cache and 16 ns out of it on the same machine
// (non-temporal stores are no faster), so the time per surface cannot stay
// flat past the cache while every quad is copied. Old and new run
// alternately, pinned, medians of 5, best and median of 3 such runs, load
// 12-20 on 15 CPUs (figures move by 15% between runs), per surface:
//   unchanged_merge     10: 24.4/29.0 -> 24.0/30.5 us, 50: 35.2/37.8 ->
//                       42.7/45.0, 200: 53.9/57.3 -> 57.0/59.7, 1000:
//                       56.2/56.6 -> 59.2/63.7
//   unchanged_no_merge  10: 28.4/29.7 -> 27.5/30.2 us, 50: 36.9/45.1 ->
//                       38.9/50.1, 200: 61.0/63.3 -> 52.6/61.4, 1000:
//                       64.0/69.6 -> 68.9/69.1
// so the fewer instructions do not show above that noise; the goal of a
// flat time per surface is not met (1000 over 10: about 2.1-2.5 times
// either way).
//
// Then a floor: BM_CopyFloor copies every quad of the same tree but the
// surface quads once, 96 bytes each, in the aggregation's order into passes
// laid out as the merged aggregated frame's, and does nothing else (no
// states, orders, remapping or allocation). The profile (sampled, pinned)
// showed that the copy loop's prefetch had never run: the compiler took the
// lambda that held only the prefetches for one without effect and dropped
// its calls (the build had no prefetch instruction); it is now a function
// inlined into the loop. The batch copy called the exported AppendCopyOf
// per quad through the library's symbol table; it inlines a local copy now.
// Allocation came next, about 15% of the time and growing with the surfaces
// (the allocator's own lists are out of the cache too): 58 allocations per
// surface and aggregation at 200 surfaces (9 for each copied pass). Lists
// now hold their first chunk in place, a pass's set of embedded passes keeps
// its storage between aggregations and the pass walk budget is counted in
// each resolved frame, not in a hash map filled again each time: 43
// allocations per surface. Old and new built side by side and run
// alternately, pinned to one CPU, median of 8 alternations [range], in two
// sessions (load 24-41 on 15 CPUs, then 14-17), per surface:
//   unchanged_merge     10: 20.9 -> 18.5 us [16.9-20.1], 19.3 -> 16.7
//                       50: 28.4 -> 27.8, 20.9 -> 19.3
//                       200: 43.1 -> 39.5, 39.1 -> 34.3
//                       1000: 45.6 -> 40.2 [39.0-44.6], 43.3 -> 39.8
//   unchanged_no_merge  10: 21.5 -> 18.5 us, 20.1 -> 17.0
//                       50: 30.8 -> 27.4, 22.9 -> 19.9
//                       200: 46.3 -> 39.5, 41.2 -> 35.0
//                       1000: 49.2 -> 42.7, 46.0 -> 39.9
//   copy floor          10: 4.0-4.2 us, 50: 4.8-6.2, 200: 12.6-15.4,
//                       1000: 15.8-16.6
// Callgrind, the unchanged aggregation alone (the calls of Aggregate in a
// run less those of a first aggregation; the frame's release not counted),
// per surface at 200 surfaces: instructions 165k -> 140k, last-level misses
// 3,020 -> 2,940 (reads 1,720 -> 1,700; prefetches are not simulated), D1
// misses 4,470 -> 4,440.
// The aggregation is 4.2-4.4 times its floor at 10 surfaces (13-14 us above
// it, 16 before) and 2.4-2.5 times at 1000 (24 us above it, 27-29 before).
// The floor itself grows 4 times from 10 to 1000 surfaces, as the frames
// leave the last-level cache, so a flat time per surface is out of reach
// while every quad is copied; what lies above the floor still grows (about
// 14 -> 24 us), mostly the allocator and the prewalk's first reads of each
// pass and its filters, out of the cache at 1000 surfaces. Asking for the
// copies' lines ahead of their stores, and the source quads 64 ahead in
// place of 24, were no faster in alternate runs.
//
// Then fewer allocations: a list's order holds each element's pointer and
// slot size together (16 bytes, where two vectors took 12) and its first
// storage lies in the list's first chunk; resolved ranges and damage range
// lists keep their storage. Old and new built side by side, pinned to one
// CPU, alternated twice, medians of 3, load 1-6, per surface:
//   unchanged_merge     10: 16.8/16.7 -> 14.7/14.3 us, 50: 17.1/17.9 ->
//                       16.6/16.1, 1000: 38.0/39.8 -> 38.8/39.2
//   unchanged_no_merge  10: 15.9/16.1 -> 14.2/14.8 us, 50: 17.4/17.6 ->
//                       17.5/17.1, 1000: 40.4/41.5 -> 39.3/37.3
//   first_merge         10: 24.4 (second run) -> 22.1/22.9 us, 50: 26.2
//                       -> 25.8/26.8, 1000: 114/117 -> 127/129 (page
//                       faults 20.2k -> 24.8k an iteration)
// so small trees gain 10-14%, the unchanged tree at 1000 surfaces is level,
// and the first aggregation at 1000 surfaces, whose merged root pass takes a
// million quads in fresh memory, is about 10% slower, most likely because
// that pass's order is a third larger and grows through fresh pages.
//
// Then the order's entries packed to 12 bytes, the size of the two arrays.
// Allocations, counted in each Aggregate call, are those of the 16-byte
// entries: the unchanged tree 178 at 10 surfaces and 2,849 at 200 (393 and
// 6,677 with two arrays), the first aggregation at 200 10,175 (13,404).
// Two arrays, 16-byte and packed entries built side by side, pinned to one
// CPU, alternated three times, CPU time, medians of 3 [range], load 5-22:
//   first_merge      1000: 103.9 [102.9-106.9] -> 120.0 [115.9-120.5] ->
//                    115.2 [111.5-116.4] ms, page faults 19.1k -> 24.8k ->
//                    23.9k an iteration; 200: 23.5 -> 24.9 -> 24.5 ms
//   first_merge        10: 225 -> 216 -> 220 us, 50: 1,168 -> 1,179 -> 1,159
//   unchanged_merge    10: 154 -> 143 -> 141 us, 50: 820 -> 795 -> 732,
//                    1000: 36.5 -> 33.8 -> 33.8 ms
// so the packed order takes back about a third of the loss at 1000
// surfaces in this run, and none in two earlier ones at load 19-35 (116.8
// against 117.1 ms, 119.2 against 119.6). The rest comes with the order's
// first storage in the first chunk: with the packed order in a block of its
// own, reserved at the first element, the same run gives 102.8 ms
// [97.4-104.0] and 19.0k faults at 1000, but 150 us at 10 (unchanged) and
// 4,459 allocations at 200 in place of 2,849. Growing long orders by half
// in place of doubling them (24.3k faults), growing
// them with realloc() (28.7k faults, and 1.4k at 50 surfaces where there
// were none: large blocks grown in place are never freed, which most likely
// keeps the allocator mapping fresh memory for large blocks) and keeping
// the order in the chunk only when both fit a page (26.1k) were no better.
#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <sys/resource.h>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "components/zell/service/display/aggregated_frame.h"
#include "components/zell/service/display/surface_aggregator.h"
#include "components/zell/service/display/test/surface_aggregator_test_support.h"
#include "components/zell/service/surfaces/surface.h"
#include "gfx/geometry/transform.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common_frame/compositor_frame.h"

namespace zell {
namespace {

constexpr int kPasses = 5;

// Page faults of the process so far (the memory the allocator takes from the
// system for the first time, or again after giving it back).
long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}
constexpr int kQuadsPerPass = 200;

// The time of an iteration per embedded surface.
void SetPerSurface(benchmark::State& state, int children) {
  state.counters["per_surface"] =
      benchmark::Counter(static_cast<double>(children), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

enum class Mode { kFirst, kUnchanged, kOneChanged };

class Tree : public test::AggregatorTestEnvironment {
 public:
  Tree(int children, bool merge) : merge_(merge) {
    for (int i = 0; i < children; ++i)
      child_ids_.push_back(MakeSurfaceId(FrameSinkId(10 + i, 1), 1));
    root_id_ = MakeSurfaceId(kRootSink, 1);
    for (const SurfaceId& id : child_ids_)
      SubmitChild(id);
    SubmitRoot();
  }

  CompositorRenderPassList MakePasses(const std::vector<SurfaceId>& embedded) {
    CompositorRenderPassList passes;
    for (int p = 1; p <= kPasses; ++p) {
      CompositorRenderPass* pass = test::AddPass(passes, p, gfx::Rect(0, 0, 400, 400));
      SharedQuadState* sqs = test::AddSqs(pass, gfx::Rect(0, 0, 400, 400));
      if (p > 1)
        test::AddPassQuad(pass, sqs, gfx::Rect(0, 0, 40, 40), p - 1);
      for (int q = 0; q < kQuadsPerPass; ++q)
        test::AddSolid(pass, sqs, gfx::Rect(q % 20 * 20, q / 20 * 20, 20, 20), KvColors::kRed);
    }
    CompositorRenderPass* root = passes.back().get();
    for (size_t i = 0; i < embedded.size(); ++i) {
      SharedQuadState* sqs = test::AddSqs(
          root, gfx::Rect(0, 0, 400, 400),
          gfx::Transform::MakeTranslation(static_cast<float>(i % 8 * 10), 0), merge_ ? 1.0f : 0.5f);
      test::AddSurfaceQuad(root, sqs, gfx::Rect(0, 0, 400, 400),
                           SurfaceRange(std::nullopt, embedded[i]));
    }
    return passes;
  }

  void SubmitChild(const SurfaceId& id) { Submit(id, MakePasses({})); }
  void SubmitRoot() {
    std::vector<SurfaceRange> ranges;
    for (const SurfaceId& id : child_ids_)
      ranges.push_back(SurfaceRange(std::nullopt, id));
    Submit(root_id_, MakePasses(child_ids_), 1.0f, {}, ranges);
  }

  const SurfaceId& root_id() const { return root_id_; }
  const SurfaceId& first_child() const { return child_ids_.front(); }
  const std::vector<SurfaceId>& child_ids() const { return child_ids_; }
  const CompositorRenderPassList& PassesOf(const SurfaceId& id) {
    return manager().GetSurfaceForId(id)->GetActiveFrame().render_pass_list;
  }
  size_t resolutions() const { return client_.ref_count(); }

 private:
  const bool merge_;
  SurfaceId root_id_;
  std::vector<SurfaceId> child_ids_;
};

void BM_Aggregate(benchmark::State& state, Mode mode, bool merge) {
  const int children = static_cast<int>(state.range(0));
  Tree tree(children, merge);
  std::unique_ptr<SurfaceAggregator> aggregator = tree.MakeAggregator();
  size_t resolutions = 0;
  size_t passes = 0;
  // The measured runs of the other modes see a tree aggregated before.
  if (mode != Mode::kFirst) {
    aggregator->Aggregate(tree.root_id(), base::TimeTicks(), gfx::OVERLAY_TRANSFORM_NONE,
                          gfx::Rect(), 1);
  }
  const long faults_before = MinorFaults();
  for (auto _ : state) {
    if (mode == Mode::kFirst) {
      state.PauseTiming();
      aggregator.reset();
      aggregator = tree.MakeAggregator();
      state.ResumeTiming();
    } else if (mode == Mode::kOneChanged) {
      state.PauseTiming();
      tree.SubmitChild(tree.first_child());
      state.ResumeTiming();
    }
    const size_t before = tree.resolutions();
    AggregatedFrame frame = aggregator->Aggregate(tree.root_id(), base::TimeTicks(),
                                                  gfx::OVERLAY_TRANSFORM_NONE, gfx::Rect(), 1);
    resolutions = tree.resolutions() - before;
    passes = frame.render_pass_list.size();
    benchmark::DoNotOptimize(frame);
  }
  state.counters["faults"] = benchmark::Counter(static_cast<double>(MinorFaults() - faults_before),
                                                benchmark::Counter::kAvgIterations);
  state.counters["resolutions"] = static_cast<double>(resolutions);
  state.counters["passes"] = static_cast<double>(passes);
  SetPerSurface(state, children);
}

// The memory floor of an unchanged merging aggregation: every quad of the
// tree but the surface quads read once and its bytes written once, in the
// order and into passes laid out as the aggregated frame's (a pass of its
// own for each pass but the embedded surfaces' roots, whose quads go to the
// root's), and nothing else: no states, orders, remapping or allocation.
void BM_CopyFloor(benchmark::State& state) {
  const int children = static_cast<int>(state.range(0));
  Tree tree(children, /*merge=*/true);
  constexpr size_t kQuadBytes = sizeof(SolidColorDrawQuad);
  struct Copy {
    const QuadList* quads;
    std::byte* out;
  };
  std::vector<Copy> copies;
  std::vector<std::unique_ptr<std::byte[]>> dest;
  auto add_pass = [&](const QuadList& quads) {
    dest.push_back(std::make_unique<std::byte[]>(quads.size() * kQuadBytes));
    copies.push_back({&quads, dest.back().get()});
  };
  const CompositorRenderPassList& root_passes = tree.PassesOf(tree.root_id());
  size_t root_quads = root_passes.back()->quad_list.size();
  for (const SurfaceId& id : tree.child_ids())
    root_quads += tree.PassesOf(id).back()->quad_list.size();
  for (size_t p = 0; p + 1 < root_passes.size(); ++p)
    add_pass(root_passes[p]->quad_list);
  dest.push_back(std::make_unique<std::byte[]>(root_quads * kQuadBytes));
  std::byte* root_out = dest.back().get();
  copies.push_back({&root_passes.back()->quad_list, root_out});
  root_out += root_passes.back()->quad_list.size() * kQuadBytes;
  for (const SurfaceId& id : tree.child_ids()) {
    const CompositorRenderPassList& passes = tree.PassesOf(id);
    for (size_t p = 0; p + 1 < passes.size(); ++p)
      add_pass(passes[p]->quad_list);
    copies.push_back({&passes.back()->quad_list, root_out});
    root_out += passes.back()->quad_list.size() * kQuadBytes;
  }

  for (auto _ : state) {
    for (const Copy& copy : copies) {
      std::byte* out = copy.out;
      for (const DrawQuad* quad : *copy.quads) {
        if (quad->material == DrawQuad::Material::kSurfaceContent)
          continue;
        memcpy(out, quad, kQuadBytes);
        out += kQuadBytes;
      }
    }
    benchmark::ClobberMemory();
  }
  SetPerSurface(state, children);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int children : {1, 10, 50, 200, 1000})
    b->Arg(children);
}

BENCHMARK_CAPTURE(BM_Aggregate, first_merge, Mode::kFirst, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Aggregate, unchanged_merge, Mode::kUnchanged, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Aggregate, one_changed_merge, Mode::kOneChanged, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Aggregate, unchanged_no_merge, Mode::kUnchanged, false)->Apply(Sizes);
BENCHMARK(BM_CopyFloor)->Apply(Sizes);

}  // namespace
}  // namespace zell
