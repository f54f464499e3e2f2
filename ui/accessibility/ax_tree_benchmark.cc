// Scaling of tree work that peers can drive with large trees. Compare the
// times across sizes (the reported complexity should be linear), not the
// absolute numbers.
//
// Figures for the flat-tree update (default preset, pinned to one CPU, a
// machine loaded 13 to 26 by other builds; medians of 9 to 15 runs in each
// of three rounds, the range over the rounds), before (node-based hash
// tables for nodes, records and id sets) and now (id tables):
//   time per node, 1k / 100k:       before 760-920 / 1340-1570 ns,
//                                   now 580-620 / 770-990 ns without an
//                                   observer, 660-730 / 910-1040 ns with one
//   time per node at 100k, now/before: 0.57-0.71 (0.58-0.77 observed)
//   100k over 1k:                   before 1.56-1.76, now 1.33-1.64
//                                   (1.25-1.56 observed)
//   instructions per node (callgrind), 1k / 100k: before 5234 / 5331, now
//   3617 / 3543 without an observer, 4353 / 4282 with one
//   simulated last-level misses per node at 100k (8 MiB): before 59, now
//   37 (41 observed)
// Under that load 100k stays 25 to 60% above 1k: what is left is the memory
// traffic of touching each of 100k nodes in a few passes.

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
