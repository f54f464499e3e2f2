// Posting and running N tasks through the task machinery, beside plain
// standard-library equivalents doing the same work in the same binary:
//   - a mutex + condition variable + std::deque<std::function> worker thread
//     (baseline for base::Thread and a sequenced thread-pool runner);
//   - a std::priority_queue of (time, order, std::function) drained in order
//     on a mock clock (baseline for the mock-time delayed-task queue, which
//     is what the mock-time TaskEnvironment drives).
// Compare the per-task times of a case and its baseline as a ratio.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <tuple>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/functional/bind.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/internal/task_queue.h"
#include "base/task/thread_pool.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "base/threading/thread.h"
#include "base/time/tick_clock.h"

namespace {

class PlainWorker {
 public:
  PlainWorker() : thread_([this] { Loop(); }) {}
  ~PlainWorker() {
    Post(nullptr);
    thread_.join();
  }
  void Post(std::function<void()> task) {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      tasks_.push_back(std::move(task));
    }
    cv_.notify_one();
  }

 private:
  void Loop() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return !tasks_.empty(); });
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      if (!task)
        return;
      task();
    }
  }
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> tasks_;
  std::thread thread_;
};

void Increment(std::atomic<int64_t>* counter, int64_t last, base::WaitableEvent* done) {
  if (counter->fetch_add(1, std::memory_order_relaxed) + 1 == last)
    done->Signal();
}

void BM_Baseline_PlainWorker(benchmark::State& state) {
  const int64_t n = state.range(0);
  PlainWorker worker;
  for (auto _ : state) {
    std::atomic<int64_t> counter{0};
    base::WaitableEvent done;
    for (int64_t i = 0; i < n; ++i)
      worker.Post([&] { Increment(&counter, n, &done); });
    done.Wait();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Baseline_PlainWorker)->Arg(10000);

void BM_Thread_PostAndRun(benchmark::State& state) {
  const int64_t n = state.range(0);
  base::Thread thread("Bench");
  thread.Start();
  auto runner = thread.task_runner();
  for (auto _ : state) {
    std::atomic<int64_t> counter{0};
    base::WaitableEvent done;
    for (int64_t i = 0; i < n; ++i)
      runner->PostTask(FROM_HERE, base::BindOnce(&Increment, &counter, n, &done));
    done.Wait();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Thread_PostAndRun)->Arg(10000);

void BM_PoolSequenced_PostAndRun(benchmark::State& state) {
  const int64_t n = state.range(0);
  auto instance = std::make_unique<base::ThreadPoolInstance>("Bench");
  instance->StartWithDefaultParams();
  base::ThreadPoolInstance::Set(std::move(instance));
  auto runner = base::ThreadPool::CreateSequencedTaskRunner({});
  for (auto _ : state) {
    std::atomic<int64_t> counter{0};
    base::WaitableEvent done;
    for (int64_t i = 0; i < n; ++i)
      runner->PostTask(FROM_HERE, base::BindOnce(&Increment, &counter, n, &done));
    done.Wait();
  }
  runner = nullptr;
  base::ThreadPoolInstance::Set(nullptr);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PoolSequenced_PostAndRun)->Arg(10000);

class ManualTickClock : public base::TickClock {
 public:
  base::TimeTicks NowTicks() const override { return now_; }
  void Set(base::TimeTicks now) { now_ = now; }

 private:
  base::TimeTicks now_;
};

// Delays spread over a few thousand distinct times, with ties.
int64_t DelayUs(int64_t i) {
  return (i * 7919) % 5000 + 1;
}

void BM_Baseline_PriorityQueueMockTime(benchmark::State& state) {
  const int64_t n = state.range(0);
  using Entry = std::tuple<int64_t, int64_t, std::function<void()>>;
  auto later = [](const Entry& a, const Entry& b) {
    return std::tie(std::get<0>(a), std::get<1>(a)) > std::tie(std::get<0>(b), std::get<1>(b));
  };
  for (auto _ : state) {
    std::priority_queue<Entry, std::vector<Entry>, decltype(later)> queue(later);
    int64_t now = 0, ran = 0;
    for (int64_t i = 0; i < n; ++i)
      queue.emplace(now + DelayUs(i), i, [&ran] { ++ran; });
    while (!queue.empty()) {
      now = std::get<0>(queue.top());
      std::function<void()> task = std::move(std::get<2>(const_cast<Entry&>(queue.top())));
      queue.pop();
      task();
    }
    benchmark::DoNotOptimize(ran);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Baseline_PriorityQueueMockTime)->Arg(10000);

// The mock-time driver loop of the test environment over its main queue:
// delayed tasks released one at a time in (time, posting order), the clock
// jumping to each.
void BM_MockTimeQueue_DelayedTasks(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    ManualTickClock clock;
    auto queue = base::MakeRefCounted<base::internal::TaskQueue>(&clock);
    queue->SetAutoPromote(false);
    int64_t ran = 0;
    for (int64_t i = 0; i < n; ++i) {
      queue->Post(FROM_HERE, base::BindOnce([](int64_t* r) { ++*r; }, &ran),
                  base::Microseconds(DelayUs(i)), true);
    }
    for (;;) {
      if (std::optional<base::internal::PendingTask> task = queue->TakeReadyTask(false)) {
        std::move(task->task).Run();
        continue;
      }
      std::optional<base::internal::DelayedTaskKey> next = queue->NextDelayedTask();
      if (!next)
        break;
      clock.Set(next->run_time);
      queue->PromoteNextDelayedTask();
    }
    benchmark::DoNotOptimize(ran);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MockTimeQueue_DelayedTasks)->Arg(10000);

}  // namespace
