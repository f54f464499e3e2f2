// One frame's round trip through the display resource provider: a child
// sends N resources, a batch is opened for the draw, the next frame's
// declaration frees them and the batch returns them in one call.

#include <stdint.h>

#include <vector>

#include <benchmark/benchmark.h>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/display_resource_provider_null.h"
#include "zell_common/resources/transferable_resource.h"

namespace zell {
namespace {

void BM_DisplayResourceProviderRoundTrip(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  const int count = static_cast<int>(state.range(0));
  DisplayResourceProviderNull provider;
  size_t returned = 0;
  const int child = provider.CreateChild(
      base::BindRepeating([](size_t* n, std::vector<ReturnedResource> r) { *n += r.size(); },
                          &returned),
      SurfaceId());
  std::vector<TransferableResource> resources;
  for (int i = 0; i < count; ++i) {
    TransferableResource resource = TransferableResource::MakeGpu(
        gpu::Mailbox::GenerateForSharedImage(), 0x0DE1, gpu::SyncToken(), gfx::Size(64, 64),
        SharedImageFormat::SinglePlane(RGBA_8888), false);
    resource.id = ResourceId::FromUnsafeValue(static_cast<uint32_t>(i + 1));
    resources.push_back(resource);
  }
  for (auto _ : state) {
    provider.ReceiveFromChild(child, resources);
    DisplayResourceProvider::ScopedBatchReturnResources batch(&provider, true);
    provider.DeclareUsedResourcesFromChild(child, {});
  }
  state.SetItemsProcessed(state.iterations() * count);
  benchmark::DoNotOptimize(returned);
}
BENCHMARK(BM_DisplayResourceProviderRoundTrip)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace zell
