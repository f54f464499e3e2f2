// BSP build and back-to-front walk of 10 to 1,000 polygons of one sorting
// context, tilted so that planes cross and polygons split.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "components/zell/service/display/bsp_tree.h"
#include "components/zell/service/display/bsp_walk_action.h"
#include "components/zell/service/display/draw_polygon.h"

namespace zell {
namespace {

// Times the build and the walk together, including the creation of the polygons, since the tree
// consumes its list and each iteration needs a new one.
void BM_BspBuildAndWalk(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<gfx::Transform> transforms;
  for (int i = 0; i < count; ++i) {
    gfx::Transform transform;
    transform.Translate3d(i % 17, i % 13, i * 0.5);
    // The tilt runs from -30 to 29 degrees: i = 0 gives -30, i = 1 gives 7 and i = 2 gives -16.
    // Neighbours therefore differ in angle and their planes cross.
    transform.RotateAboutYAxis((i * 37) % 60 - 30);
    transforms.push_back(transform);
  }
  size_t visited = 0;
  for (auto _ : state) {
    base::circular_deque<std::unique_ptr<DrawPolygon>> polygons;
    for (int i = 0; i < count; ++i) {
      polygons.push_back(
          std::make_unique<DrawPolygon>(nullptr, gfx::RectF(0, 0, 40, 40), transforms[i], i));
    }
    BspTree tree(&polygons);
    std::vector<DrawPolygon*> order;
    BspWalkActionToVector action(&order);
    tree.TraverseWithActionHandler(&action);
    visited = order.size();
    benchmark::DoNotOptimize(visited);
  }
  // Pieces of a split polygon are visited separately, so this can exceed `count`. It is the figure
  // of the last iteration.
  state.counters["polygons_after_splits"] = static_cast<double>(visited);
  state.SetComplexityN(count);
}
BENCHMARK(BM_BspBuildAndWalk)->RangeMultiplier(10)->Range(10, 1000)->Complexity();

}  // namespace
}  // namespace zell
