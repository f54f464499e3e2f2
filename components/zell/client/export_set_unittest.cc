// Links the client shared library, not its core: every call here must
// resolve to an exported symbol.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "components/zell/client/client_resource_provider.h"
#include "components/zell/client/frame_eviction_manager.h"
#include "components/zell/client/frame_evictor.h"
#include "components/zell/client/shared_bitmap_reporter.h"

namespace zell {
namespace {

TEST(ClientExportSetTest, ResourceProviderLinks) {
  ClientResourceProvider provider;
  bool released = false;
  TransferableResource resource;
  resource.is_software = true;
  // The callback stores !lost, so the final check on released also proves that the resource came
  // back as not lost.
  const ResourceId id = provider.ImportResource(
      resource, base::BindOnce(
                    [](bool* released, const gpu::SyncToken&, bool lost) { *released = !lost; },
                    &released));
  std::vector<TransferableResource> list;
  // The cast gives the null a type, since a bare nullptr would match any pointer parameter.
  provider.PrepareSendToParent({id}, &list, static_cast<ContextProvider*>(nullptr));
  ASSERT_EQ(list.size(), 1u);
  // The resource is still with the parent here, so removal leaves it in use, and the callback is
  // expected once it has been returned.
  provider.RemoveImportedResource(id);
  EXPECT_TRUE(provider.InUseByConsumer(id));
  std::vector<ReturnedResource> returns;
  returns.push_back(list[0].ToReturnedResource());
  provider.ReceiveReturnsFromParent(std::move(returns));
  EXPECT_TRUE(released);
  EXPECT_EQ(provider.num_resources_for_testing(), 0u);
}

class View : public FrameEvictorClient {
 public:
  void EvictSavedFrame() override {
    ++evictions;
    // Discarding takes the evictor out of the manager; without it the cull loop would see an
    // unchanged unlocked list and stop, leaving the frame registered.
    evictor.OnSurfaceDiscarded();
  }
  int evictions = 0;
  FrameEvictor evictor{this};
};

TEST(ClientExportSetTest, EvictionLinks) {
  EXPECT_EQ(FrameEvictionManager::kPeriodicCullingDelay, base::Seconds(300));
  View view;
  {
    FrameEvictionManager::ScopedPause pause;
    view.evictor.OnNewSurfaceEmbedded();
    // While paused this just records limit 0 over the normal limit recorded by the embedding; the
    // cull runs when pause is destroyed at the closing brace.
    FrameEvictionManager::GetInstance()->PurgeAllUnlockedFrames();
    EXPECT_EQ(view.evictions, 0);
  }
  EXPECT_EQ(view.evictions, 1);
}

class Reporter : public SharedBitmapReporter {
 public:
  void DidAllocateSharedBitmap(base::ReadOnlySharedMemoryRegion,
                               const SharedBitmapId& id) override {
    allocated.push_back(id);
  }
  void DidDeleteSharedBitmap(const SharedBitmapId&) override {}
  std::vector<SharedBitmapId> allocated;
};

TEST(ClientExportSetTest, SharedBitmapReporterLinks) {
  Reporter reporter;
  SharedBitmapReporter* as_interface = &reporter;
  as_interface->DidAllocateSharedBitmap(base::ReadOnlySharedMemoryRegion(), SharedBitmapId());
  EXPECT_EQ(reporter.allocated.size(), 1u);
}

}  // namespace
}  // namespace zell
