// Round trips of a small request and its reply over a pipe, through the
// bindings (a remote and a receiver on one thread: asynchronous call plus
// running the loop, and the synchronous form), beside the same exchange
// written by hand on the raw pipe (write, read, write the reply, read it),
// which is the floor the bindings add validation, routing and dispatch to.
// Also one-way messages and a connection's whole life (pipe, binding, one
// message, closing). Compare per-iteration times as ratios.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"
#include "platform/wirra/test/counter.wirram.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/system/message_pipe.h"
#include "wirra/test/counter_impl.h"

namespace {

using wirra::test::CounterImpl;
using wirra::test::wirram::Counter;

// Runs |body| as one task of a thread, where run loops and bindings work.
void RunOnThread(benchmark::State& state, void (*body)(benchmark::State&)) {
  base::Thread thread("bench");
  thread.Start();
  base::WaitableEvent done;
  thread.task_runner()->PostTask(FROM_HERE, base::BindOnce(
                                                [](benchmark::State* state, void (*body)(benchmark::State&),
                                                   base::WaitableEvent* done) {
                                                  body(*state);
                                                  done->Signal();
                                                },
                                                &state, body, &done));
  done.Wait();
  thread.Stop();
}

void AsyncRoundTrips(benchmark::State& state) {
  CounterImpl impl;
  wirra::Remote<Counter> remote;
  wirra::Receiver<Counter> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  int32_t out = 0;
  int32_t i = 0;
  for (auto _ : state) {
    remote->Echo(++i, base::BindOnce([](int32_t* out, int32_t v) { *out = v; }, &out));
    base::RunLoop(base::RunLoop::Type::kNestableTasksAllowed).RunUntilIdle();
    benchmark::DoNotOptimize(out);
  }
  if (out != i)
    state.SkipWithError("reply missing");
}
void BM_RemoteAsyncRoundTrip(benchmark::State& state) {
  RunOnThread(state, &AsyncRoundTrips);
}
BENCHMARK(BM_RemoteAsyncRoundTrip);

void SyncRoundTrips(benchmark::State& state) {
  CounterImpl impl;
  wirra::Remote<Counter> remote;
  wirra::Receiver<Counter> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  int32_t out = 0;
  int32_t i = 0;
  for (auto _ : state) {
    if (!remote->Echo(++i, &out) || out != i) {
      state.SkipWithError("sync call failed");
      break;
    }
  }
  base::RunLoop(base::RunLoop::Type::kNestableTasksAllowed).RunUntilIdle();
}
void BM_RemoteSyncRoundTrip(benchmark::State& state) {
  RunOnThread(state, &SyncRoundTrips);
}
BENCHMARK(BM_RemoteSyncRoundTrip);

// One-way messages, each delivered by running the loop.
void OneWayMessages(benchmark::State& state) {
  CounterImpl impl;
  wirra::Remote<Counter> remote;
  wirra::Receiver<Counter> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  for (auto _ : state) {
    remote->Add(1);
    base::RunLoop(base::RunLoop::Type::kNestableTasksAllowed).RunUntilIdle();
  }
  if (impl.total != static_cast<int32_t>(state.iterations()))
    state.SkipWithError("message missing");
}
void BM_RemoteOneWay(benchmark::State& state) {
  RunOnThread(state, &OneWayMessages);
}
BENCHMARK(BM_RemoteOneWay);

// A connection's whole life: a new pipe bound at both ends, one message,
// the remote closed and the receiver told so, then destroyed.
void ConnectionLifetimes(benchmark::State& state) {
  CounterImpl impl;
  int64_t disconnects = 0;
  for (auto _ : state) {
    wirra::Remote<Counter> remote;
    auto receiver =
        std::make_unique<wirra::Receiver<Counter>>(&impl, remote.BindNewPipeAndPassReceiver());
    receiver->set_disconnect_handler(base::BindOnce([](int64_t* n) { ++*n; }, &disconnects));
    remote->Add(1);
    remote.reset();
    base::RunLoop(base::RunLoop::Type::kNestableTasksAllowed).RunUntilIdle();
    receiver.reset();
  }
  if (disconnects != state.iterations())
    state.SkipWithError("disconnection missing");
}
void BM_RemoteConnectionLifetime(benchmark::State& state) {
  RunOnThread(state, &ConnectionLifetimes);
}
BENCHMARK(BM_RemoteConnectionLifetime);

// Baseline: the same two 16-byte records over a raw pipe, no bindings.
void BM_RawPipeRoundTrip(benchmark::State& state) {
  wirra::MessagePipe pipe;
  int32_t i = 0;
  for (auto _ : state) {
    wirra::Message request(1, wirra::kMessageExpectsResponse, 0, 0, nullptr);
    request.payload_buffer()->Allocate(16);
    reinterpret_cast<int32_t*>(request.mutable_payload())[2] = ++i;
    wirra::WriteMessage(pipe.handle0.get(), std::move(request));
    wirra::Message received;
    wirra::ReadMessage(pipe.handle1.get(), &received);
    wirra::Message reply(1, wirra::kMessageIsResponse, 0, 0, nullptr);
    reply.payload_buffer()->Allocate(16);
    reinterpret_cast<int32_t*>(reply.mutable_payload())[2] =
        reinterpret_cast<const int32_t*>(received.payload())[2];
    wirra::WriteMessage(pipe.handle1.get(), std::move(reply));
    wirra::Message answer;
    wirra::ReadMessage(pipe.handle0.get(), &answer);
    benchmark::DoNotOptimize(answer.payload());
  }
}
BENCHMARK(BM_RawPipeRoundTrip);

}  // namespace
