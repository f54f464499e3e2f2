// Scaling of tree work that peers can drive with large trees. Compare the
// times across sizes (the reported complexity should be linear), not the
// absolute numbers.
//
// Figures for the flat-tree update (default preset, pinned to one CPU).
// Earlier rounds, on a machine loaded 13 to 26: node-based hash tables
// gave 760-920 / 1340-1570 ns per node at 1k / 100k; the id tables brought
// that to 580-620 / 770-990 ns without an observer, 660-730 / 910-1040 ns
// with one.
// Now (nodes in a slab in creation order, each record looked up once per
// pass, unignored counts refreshed in the change-list walk), against the
// id tables alone built side by side and run alternately in one session;
// two sessions at load 17 to 26 on 15 CPUs, CPU time, medians of 18 runs
// each (the second session's times, then the range over both):
//   ns per node, 1k / 10k / 100k:  before 465 / 440 / 566, now 362 / 349 /
//                                  339 without an observer; before 554 /
//                                  704 / 816, now 378 / 432 / 460 with one
//   time per node at 100k, now/before: 0.60-0.70 without an observer,
//                                  0.56-0.79 with one
//   100k over 1k:                  now 0.94-1.13 without, 1.06-1.22 with an
//                                  observer; before 1.17-1.22 and 1.15-1.47
//   instructions per node (callgrind), 1k / 10k / 100k: before 3618 /
//   3535 / 3543, now 2584 / 2497 / 2505 without an observer; before 4353 /
//   4274 / 4282, now 3321 / 3237 / 3244 with one
//   simulated level-2 misses per node (512 KiB), 100k: before 26 reads and
//   12 writes, now 24 and 11. Callgrind ignores prefetches, so these count
//   the lines each pass reads, not the stalls.
// What was left then at 100k was the memory traffic of a few passes over
// nodes of six cache lines each, and the copy of each entry's data with its
// attribute vectors (one allocation per node).
// On a quiet machine (load 1), pinned, two runs of 5, medians, ns per node
// at 1k / 10k / 100k: 301 / 273 / 390 and 280 / 321 / 358 without an
// observer (100k over 1k 1.28-1.30), 370 / 384 / 433 and 337 / 356 / 477
// with one (1.17-1.41).
// Now (a leaf made by its parent's entry is made holding its own entry's
// data, so each new node is written once; that entry and the change-list
// walk then work from the leaf's record without reading the node; the
// later unignored walk is left out when nothing is left for it; those two
// walks look each record up once), against the
// version above built side by side and run alternately in one session,
// pinned, CPU time, medians of 4 runs of 5; three sessions at load 7 to 21
// on 15 CPUs (the last session's times, then the range over all three; the
// first two ran before the change-list walk's lookups were cut, 3% of the
// instructions):
//   ns per node, 1k / 10k / 100k:  before 311 / 340 / 411, now 262 / 286 /
//                                  330 without an observer; before 443 /
//                                  475 / 540, now 348 / 320 / 377 with one
//   time per node at 100k, now/before: 0.68-0.80 without an observer,
//                                  0.70-0.78 with one
//   100k over 1k:                  now 1.08-1.26 without, 1.08-1.15 with an
//                                  observer; before 1.32-1.33 and 0.93-1.42
//   instructions per node (callgrind), 1k / 10k / 100k: before 2584 /
//   2497 / 2505, now 2035 / 1940 / 1948 without an observer; before 3321 /
//   3237 / 3244, now 2763 / 2672 / 2679 with one
//   simulated level-2 misses per node (512 KiB), 100k: before 23.7 reads
//   and 10.7 writes, now 15.4 and 10.7 without an observer; before 28.3
//   and 11.0, now 20.0 and 10.9 with one.
// What is left at 100k: writing each node's six lines as it is made, the
// copy of each entry's data (one allocation per node for the attribute
// pair), the walk over the root's children that renumbers their unignored
// indexes (two lines per child), and the update's records and id tables,
// read in every pass. AXNodeData keeps its attribute lists as public
// vectors, so a compact layout would change its interface; it was left.
// Tried and dropped: blocks of 2 MiB marked for huge pages in the node slab
// (no gain: each tree faults its pages afresh). Running with huge pages
// for every allocation (the allocator's hugetlb tunable) took a further 8%
// off at 100k and none at 1k: the address translation of the scattered
// update data is part of what is left.
// Now (leaves made holding their entries' data are numbered among their
// unignored siblings as they are made, so the refresh of their parent takes
// the count and reads none of them; the dry run lists and works out each
// entry in one pass, asking for the entries' lines ahead, and lists a node
// made a child by an earlier entry once; an update whose counts are
// settled, and one that marks nothing for destruction, skip their walks
// over every record), against the version above built side by side and run
// alternately in one session, pinned, CPU time; two sessions of 12 runs at
// load 37 to 44 on 15 CPUs, medians over both (ranges of single runs):
//   ns per node, 1k / 10k / 100k:  before 176 / 176 / 212, now 166 / 159 /
//                                  191 without an observer; before 242 /
//                                  247 / 282, now 228 / 224 / 242 with one
//   time per node, now/before:     at 100k 0.93 (0.77-1.69) without an
//                                  observer, 0.85 (0.80-0.91) with one; at
//                                  1k and 10k 0.90-0.95
//   100k over 1k:                  now 1.18 (0.92-2.19) without, 1.04
//                                  (0.81-1.13) with an observer; before
//                                  1.21 (0.95-1.60) and 1.18 (1.09-1.25)
// The runs at 100k without an observer fall in two groups: 13 of 24 at
// 159-224 ns per node (median 176, so 1.06 over 1k), 11 at 278-347 with
// about 4,500 more page faults per update: the allocator then gives the
// update's tables (some 18 MB) back to the system after each update and
// faults them in again in the next. The walk over the root's children that
// the numbering spares made a small allocation after the nodes, and with
// it (the count left out, the walk kept) 8 runs of 8 were fast, as they
// were with only a small allocation made and freed there; with the
// allocator's trimming turned off (and so its mmap threshold fixed) no run
// is slow. One session of 8 runs so, load 40 to 42: time per node at 100k
// now/before 0.82 without and 0.87 with an observer; 100k over 1k now 1.15
// and 1.22, before 1.30 and 1.31 (every large table mapped afresh in each
// update, in both).
//   instructions per node (callgrind), 1k / 10k / 100k: before 1954 /
//   1935 / 1948, now 1855 / 1837 / 1850 without an observer; before 2682 /
//   2667 / 2679, now 2575 / 2560 / 2572 with one
//   simulated level-2 misses per node (512 KiB), 100k: before 15.4 reads
//   and 10.6 writes, now 11.6 and 10.3 without an observer; before 20.0
//   and 10.9, now 15.3 and 10.6 with one.
// What is left at 100k: the slow group above (the heap's state after the
// smaller sizes decides it); writing each node's six lines as it is made;
// the copy of each entry's data (one allocation per node for the attribute
// pair); the entries' lines read twice (the dry run, then the copy); the
// records and id tables, two lookups per new node in the set of nodes to
// refresh among them.
// Tried and dropped: asking for the node slab's next slots for writing a
// few ahead, and for the entries of the children a parent's entry makes
// (one record lookup more per child): neither gained; keeping the first
// preset count in place rather than in a table: the slow group stayed.
// The same build on a nearly quiet machine (load 1.4 to 5.6), pinned, six
// runs, medians, ns per node at 1k / 10k / 100k: 162 / 156 / 167 without
// an observer, 222 / 215 / 232 with one; 100k over 1k 1.02 (1.00-1.06) and
// 1.04 (1.02-1.05); no run fell in the slow group (0 page faults per update
// at 100k). Also tried: keeping the update's tables in the tree between
// updates (bounded by twice the tree's size) gained nothing there, and with
// the allocator's mmap threshold fixed it helped a new tree without an
// observer (263 -> 191 ns per node at 100k) but not one with an observer or
// a tree refilled in place, as other blocks are still mapped afresh in each
// update; it was left out.

#include <cstdint>
#include <memory>
#include <utility>

#include <benchmark/benchmark.h>

#include "ax_base/ax_node_data.h"
#include "ax_base/ax_tree_update.h"
#include "base/check.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_structure_generation.h"
#include "ui/accessibility/ax_tree.h"
#include "ui/accessibility/ax_tree_observer.h"

namespace {

// A root with |count| static texts below it.
ui::AXTreeUpdate FlatTree(int count) {
  ui::AXTreeUpdate update;
  update.root_id = 1;
  ui::AXNodeData root;
  root.id = 1;
  root.role = ax::wirram::Role::kRootWebArea;
  for (int id = 2; id <= count + 1; ++id)
    root.child_ids.push_back(id);
  update.nodes.push_back(root);
  for (int id = 2; id <= count + 1; ++id) {
    ui::AXNodeData text;
    text.id = id;
    text.role = ax::wirram::Role::kStaticText;
    text.SetName("text");
    update.nodes.push_back(std::move(text));
  }
  return update;
}

// A chain |depth| deep, every third node ignored.
ui::AXTreeUpdate Chain(int depth) {
  ui::AXTreeUpdate update;
  update.root_id = 1;
  for (int id = 1; id <= depth; ++id) {
    ui::AXNodeData data;
    data.id = id;
    data.role = ax::wirram::Role::kGenericContainer;
    if (id % 3 == 0 && id != depth)
      data.AddState(ax::wirram::State::kIgnored);
    if (id < depth)
      data.child_ids = {id + 1};
    update.nodes.push_back(std::move(data));
  }
  return update;
}

// Listens to everything and does nothing.
class IdleObserver : public ui::AXTreeObserver {};

// Times the update alone: making and destroying the tree are left out.
// With |observed|, one observer listens, so every notification is made.
void UnserializeFlatTree(benchmark::State& state, bool observed) {
  const ui::AXTreeUpdate update = FlatTree(static_cast<int>(state.range(0)));
  IdleObserver observer;
  for (auto _ : state) {
    state.PauseTiming();
    auto tree = std::make_unique<ui::AXTree>();
    if (observed)
      tree->AddObserver(&observer);
    state.ResumeTiming();
    CHECK(tree->Unserialize(update));
    benchmark::DoNotOptimize(tree->size());
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
  state.counters["per_node"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_UnserializeFlatTree(benchmark::State& state) { UnserializeFlatTree(state, false); }
BENCHMARK(BM_UnserializeFlatTree)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

void BM_UnserializeFlatTreeObserved(benchmark::State& state) { UnserializeFlatTree(state, true); }
BENCHMARK(BM_UnserializeFlatTreeObserved)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

// Every node of a deep chain asks whether it lies below a leaf, from the
// deepest up, with nothing known beforehand.
void BM_ChildOfLeafOnDeepChain(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  ui::AXTree tree(Chain(depth));
  for (auto _ : state) {
    ui::internal::AdvanceStructureGeneration();
    int below = 0;
    for (int id = depth; id >= 1; --id)
      below += tree.GetFromId(id)->IsChildOfLeaf() ? 1 : 0;
    benchmark::DoNotOptimize(below);
  }
  state.SetComplexityN(depth);
}
BENCHMARK(BM_ChildOfLeafOnDeepChain)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

}  // namespace
