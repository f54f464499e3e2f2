// ReceiveReturnsFromParent with 10k imported resources and a batch of M
// returns spread over them in random order, against a baseline that looks
// up and erases per return. "per_return" is the time of one return.
#include <stdint.h>

#include <algorithm>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/containers/flat_map.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "components/zell/client/client_resource_provider.h"

namespace zell {
namespace {

constexpr uint32_t kImported = 10000;

// Every (kImported / count)-th id, shuffled: the parent returns in no order.
std::vector<uint32_t> ReturnedIds(uint32_t count) {
  std::vector<uint32_t> ids;
  const uint32_t stride = kImported / count;
  for (uint32_t i = 0; i < count; ++i)
    ids.push_back(1 + i * stride);
  std::shuffle(ids.begin(), ids.end(), std::mt19937(count));
  return ids;
}

std::vector<ReturnedResource> MakeReturns(const std::vector<uint32_t>& ids) {
  std::vector<ReturnedResource> returns;
  returns.reserve(ids.size());
  for (uint32_t id : ids) {
    returns.emplace_back(ResourceId::FromUnsafeValue(id), gpu::SyncToken(), gfx::GpuFenceHandle(),
                         1, false);
  }
  return returns;
}

void SetPerReturnCounter(benchmark::State& state, size_t returns) {
  state.counters["per_return"] = benchmark::Counter(
      static_cast<double>(returns),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

TransferableResource SoftwareResource() {
  TransferableResource resource;
  resource.is_software = true;
  return resource;
}

// The returned resources were removed by their owner: each return releases
// one and the table is compacted.
void BM_ReceiveReturnsFromParent(benchmark::State& state) {
  const std::vector<uint32_t> ids = ReturnedIds(static_cast<uint32_t>(state.range(0)));
  std::vector<ResourceId> resource_ids;
  for (uint32_t id : ids)
    resource_ids.push_back(ResourceId::FromUnsafeValue(id));
  ClientResourceProvider provider;
  int released = 0;
  auto import = [&] {
    return provider.ImportResource(
        SoftwareResource(),
        base::BindOnce([](int* released, const gpu::SyncToken&, bool) { ++*released; },
                       &released));
  };
  for (uint32_t i = 0; i < kImported; ++i)
    import();
  std::vector<TransferableResource> list;
  for (auto _ : state) {
    state.PauseTiming();
    // Fill the ids released last time again (the counter restarts at 1 and
    // skips ids in use), then lend and remove the ones to return.
    provider.set_next_id_for_testing(1);
    while (provider.num_resources_for_testing() < kImported)
      import();
    list.clear();
    provider.PrepareSendToParent(resource_ids, &list, static_cast<ContextProvider*>(nullptr));
    for (ResourceId id : resource_ids)
      provider.RemoveImportedResource(id);
    std::vector<ReturnedResource> returns = MakeReturns(ids);
    state.ResumeTiming();
    provider.ReceiveReturnsFromParent(std::move(returns));
  }
  if (released != static_cast<int>(ids.size() * state.iterations()))
    state.SkipWithError("not every return released its resource");
  SetPerReturnCounter(state, ids.size());
}
BENCHMARK(BM_ReceiveReturnsFromParent)->Arg(100)->Arg(1000)->Arg(10000);

// The returned resources are still imported: returns only count down.
void BM_ReceiveReturnsFromParentKeep(benchmark::State& state) {
  const std::vector<uint32_t> ids = ReturnedIds(static_cast<uint32_t>(state.range(0)));
  std::vector<ResourceId> resource_ids;
  for (uint32_t id : ids)
    resource_ids.push_back(ResourceId::FromUnsafeValue(id));
  ClientResourceProvider provider;
  for (uint32_t i = 0; i < kImported; ++i)
    provider.ImportResource(SoftwareResource(), base::DoNothing());
  std::vector<TransferableResource> list;
  for (auto _ : state) {
    state.PauseTiming();
    list.clear();
    provider.PrepareSendToParent(resource_ids, &list, static_cast<ContextProvider*>(nullptr));
    std::vector<ReturnedResource> returns = MakeReturns(ids);
    state.ResumeTiming();
    provider.ReceiveReturnsFromParent(std::move(returns));
  }
  if (provider.InUseByConsumer(resource_ids.front()))
    state.SkipWithError("returns were not applied");
  SetPerReturnCounter(state, ids.size());
}
BENCHMARK(BM_ReceiveReturnsFromParentKeep)->Arg(100)->Arg(1000)->Arg(10000);

// Baseline: one lookup per return and one erase per release, over records
// of the provider's size.
void BM_LookupPerReturnBaseline(benchmark::State& state) {
  struct Record {
    TransferableResource resource;
    int32_t export_count = 0;
    bool owner_removed = false;
    base::OnceClosure release;
  };
  const std::vector<uint32_t> ids = ReturnedIds(static_cast<uint32_t>(state.range(0)));
  base::flat_map<uint32_t, Record> table;
  int released = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (uint32_t id = 1; id <= kImported; ++id)
      table[id];
    for (uint32_t id : ids) {
      Record& record = table[id];
      record.export_count = 1;
      record.owner_removed = true;
      record.release = base::BindOnce([](int* released) { ++*released; }, &released);
    }
    std::vector<ReturnedResource> returns = MakeReturns(ids);
    state.ResumeTiming();
    for (const ReturnedResource& returned : returns) {
      auto it = table.find(returned.id.GetUnsafeValue());
      if (it == table.end())
        continue;
      it->second.export_count -= returned.count;
      if (it->second.export_count == 0 && it->second.owner_removed) {
        base::OnceClosure release = std::move(it->second.release);
        table.erase(it);
        std::move(release).Run();
      }
    }
  }
  if (released != static_cast<int>(ids.size() * state.iterations()))
    state.SkipWithError("not every return released its resource");
  SetPerReturnCounter(state, ids.size());
}
BENCHMARK(BM_LookupPerReturnBaseline)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace zell
