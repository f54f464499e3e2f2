// Debugger submissions from 1 to 8 threads at once, each thread drawing
// rects into the same frame.
#include <benchmark/benchmark.h>

#include "components/zell/service/debugger/zell_debugger.h"

namespace zell {
namespace {

void BM_DebuggerDraw(benchmark::State& state) {
  static ZellDebugger::StaticSource source("bench", "bench.cc", 1, "Bench");
  ZellDebugger* debugger = ZellDebugger::GetInstance();
  int64_t count = 0;
  for (auto _ : state) {
    debugger->Draw(gfx::Size(10, 10), gfx::Vector2dF(1, 2), &source, {1, 2, 3, 4});
    // Frames end now and then, as the display ends them, so the slots stay
    // bounded.
    if (state.thread_index() == 0 && ++count % 4096 == 0)
      debugger->CompleteFrameForTesting(0, gfx::Size(1, 1), base::TimeTicks());
  }
  if (state.thread_index() == 0)
    debugger->CompleteFrameForTesting(0, gfx::Size(1, 1), base::TimeTicks());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DebuggerDraw)->ThreadRange(1, 8)->UseRealTime();

}  // namespace
}  // namespace zell
