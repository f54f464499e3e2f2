// Cost of making and running a callback, beside std::function and a direct
// lambda call in the same binary. Compare the BM_*_BindOnceRun and
// BM_*_BindRepeatingRun times against BM_StdFunctionMakeRun and
// BM_LambdaDirect (ratios, not absolute numbers, are what matter).

#include <functional>
#include <memory>
#include <utility>

#include <benchmark/benchmark.h>

#include "base/functional/bind.h"
#include "base/functional/callback.h"

namespace {

int AddThree(int a, int b, int c) {
  return a + b + c;
}

void BM_LambdaDirect(benchmark::State& state) {
  int x = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    auto lambda = [x](int y, int z) { return AddThree(x, y, z); };
    benchmark::DoNotOptimize(lambda(2, 3));
  }
}
BENCHMARK(BM_LambdaDirect);

void BM_StdFunctionMakeRun(benchmark::State& state) {
  int x = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    std::function<int(int, int)> f = [x](int y, int z) { return AddThree(x, y, z); };
    benchmark::DoNotOptimize(f(2, 3));
  }
}
BENCHMARK(BM_StdFunctionMakeRun);

void BM_BindOnceRun(benchmark::State& state) {
  int x = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    base::OnceCallback<int(int, int)> cb = base::BindOnce(&AddThree, x);
    benchmark::DoNotOptimize(std::move(cb).Run(2, 3));
  }
}
BENCHMARK(BM_BindOnceRun);

void BM_BindRepeatingRun(benchmark::State& state) {
  int x = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    base::RepeatingCallback<int(int, int)> cb = base::BindRepeating(&AddThree, x);
    benchmark::DoNotOptimize(cb.Run(2, 3));
  }
}
BENCHMARK(BM_BindRepeatingRun);

// Running an already-made callback, without the allocation.
void BM_RunOnlyStdFunction(benchmark::State& state) {
  int x = 1;
  std::function<int(int, int)> f = [x](int y, int z) { return AddThree(x, y, z); };
  for (auto _ : state) benchmark::DoNotOptimize(f(2, 3));
}
BENCHMARK(BM_RunOnlyStdFunction);

void BM_RunOnlyRepeatingCallback(benchmark::State& state) {
  base::RepeatingCallback<int(int, int)> cb = base::BindRepeating(&AddThree, 1);
  for (auto _ : state) benchmark::DoNotOptimize(cb.Run(2, 3));
}
BENCHMARK(BM_RunOnlyRepeatingCallback);

// A move-only bound argument: BindOnce against a std::function that has to
// hold it in a shared_ptr (std::function needs copyable targets).
void BM_BindOnceMoveOnly(benchmark::State& state) {
  for (auto _ : state) {
    auto cb = base::BindOnce([](std::unique_ptr<int> p) { return *p; }, std::make_unique<int>(4));
    benchmark::DoNotOptimize(std::move(cb).Run());
  }
}
BENCHMARK(BM_BindOnceMoveOnly);

void BM_StdFunctionMoveOnly(benchmark::State& state) {
  for (auto _ : state) {
    auto shared = std::make_shared<std::unique_ptr<int>>(std::make_unique<int>(4));
    std::function<int()> f = [shared] { return **shared; };
    benchmark::DoNotOptimize(f());
  }
}
BENCHMARK(BM_StdFunctionMoveOnly);

}  // namespace
