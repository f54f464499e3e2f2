/*
 * Checks how resources travel between a child and the display's resource provider: the child sends
 * them, the provider gives them ids of its own, and a callback hands them back once they are
 * declared unused and no lock, fence or lack of GPU access holds them. The null variant serves the
 * tests of ids, counts and batching, the Kelvar variant those of locks, image contexts and fences,
 * and the software variant those of shared bitmaps. ReturnLog keeps the returns grouped by
 * callback run, so a test can tell one batched return from several separate ones.
 */
#include "components/zell/service/display/display_resource_provider.h"

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/test/task_environment.h"
#include "base/trace_event/memory_allocator_dump.h"
#include "base/trace_event/memory_dump_request_args.h"
#include "base/trace_event/process_memory_dump.h"
#include "components/zell/service/display/display_resource_provider_kelvar.h"
#include "components/zell/service/display/display_resource_provider_null.h"
#include "components/zell/service/display/display_resource_provider_software.h"
#include "components/zell/service/display/resource_fence.h"
#include "components/zell/service/display_embedder/server_shared_bitmap_manager.h"
#include "gpu/command_buffer_id.h"
#include "gpu/sync_token.h"
#include "zell_common/resources/shared_bitmap.h"
#include "zell_common/resources/transferable_resource.h"

namespace zell {
namespace {

// Collects what a child gets back.
struct ReturnLog {
  // One entry for each run of the callback, holding the resources passed in that run.
  std::vector<std::vector<ReturnedResource>> calls;

  // The callback keeps a raw pointer to this log, so the log must neither move nor die while a
  // provider can still run it.
  DisplayResourceProvider::ReturnCallback Callback() {
    return base::BindRepeating(
        [](ReturnLog* log, std::vector<ReturnedResource> resources) {
          log->calls.push_back(std::move(resources));
        },
        base::Unretained(this));
  }
  size_t total() const {
    size_t n = 0;
    for (const auto& call : calls)
      n += call.size();
    return n;
  }
  // Needs at least one recorded call with at least one resource in it, because back() on an empty
  // vector is undefined. Check total() first.
  const ReturnedResource& last() const { return calls.back().back(); }
};

// Makes a 4x4 GPU resource with a fresh mailbox and an empty sync token. `child_id` is the id in
// the child's own numbering; the provider maps it to a different one. Two calls with the same id
// therefore look like one resource that was sent twice.
TransferableResource GpuResource(uint32_t child_id) {
  TransferableResource resource = TransferableResource::MakeGpu(
      gpu::Mailbox::GenerateForSharedImage(), 0x0DE1, gpu::SyncToken(), gfx::Size(4, 4),
      SharedImageFormat::SinglePlane(RGBA_8888), false);
  resource.id = ResourceId::FromUnsafeValue(child_id);
  return resource;
}

class TestFence : public ResourceFence {
 public:
  explicit TestFence(DisplayResourceProvider* provider) : ResourceFence(provider) {}
  bool IsSignaled() override { return signaled; }
  gfx::GpuFenceHandle GetReleaseFenceHandle() const override { return gfx::GpuFenceHandle(); }
  // Sets the flag before calling FencePassed(), so that IsSignaled() already answers true to
  // whatever the pass sets off.
  void Pass() {
    signaled = true;
    FencePassed();
  }
  bool signaled = false;

 private:
  // Private because the fence is reference counted: dropping the last scoped_refptr deletes it,
  // and a test can't put one on the stack.
  ~TestFence() override = default;
};

class DisplayResourceProviderTest : public testing::Test {
 protected:
  base::test::TaskEnvironment task_environment_;
  // Outlives the providers of each test, which return to it when destroyed.
  ReturnLog log_;
};

// Child ids count from 1 and provider resource ids from 2, whatever ids the child uses: child ids
// 7 and 8 become 2 and 3.
TEST_F(DisplayResourceProviderTest, IdsStartAtOneAndTwoAndWrapPastLiveIds) {
  DisplayResourceProviderNull provider;
  const int child = provider.CreateChild(log_.Callback(), SurfaceId());
  EXPECT_EQ(child, 1);
  EXPECT_EQ(provider.CreateChild(log_.Callback(), SurfaceId()), 2);
  provider.ReceiveFromChild(child, {GpuResource(7), GpuResource(8)});
  // This reference is used again after the second ReceiveFromChild() below, where it must show the
  // entries added for child ids 9 and 10.
  const auto& map = provider.GetChildToParentMap(child);
  EXPECT_EQ(map.at(ResourceId::FromUnsafeValue(7)).GetUnsafeValue(), 2u);
  EXPECT_EQ(map.at(ResourceId::FromUnsafeValue(8)).GetUnsafeValue(), 3u);

  // The last id before the reserved range, then the start again, skipping
  // ids 2 and 3 that are still live.
  provider.SetNextResourceIdForTesting(0xFFFFF446u);
  provider.ReceiveFromChild(child, {GpuResource(9), GpuResource(10)});
  EXPECT_EQ(map.at(ResourceId::FromUnsafeValue(9)).GetUnsafeValue(), 0xFFFFF446u);
  // Getting 4 shows two things: live ids 2 and 3 are passed over, and the wrap doesn't hand out 1
  // either.
  EXPECT_EQ(map.at(ResourceId::FromUnsafeValue(10)).GetUnsafeValue(), 4u);
}

// Sending the same child id twice makes one entry with a count of 2. The single return carries
// that count, so the child can balance both of its sends.
TEST_F(DisplayResourceProviderTest, ResentResourceKeepsItsIdAndCountsTwice) {
  DisplayResourceProviderNull provider;
  const int child = provider.CreateChild(log_.Callback(), SurfaceId());
  provider.ReceiveFromChild(child, {GpuResource(1), GpuResource(1)});
  EXPECT_EQ(provider.num_resources_for_testing(), 1u);
  // The list names what the child still uses, so an empty one gives up everything it has sent.
  provider.DeclareUsedResourcesFromChild(child, {});
  ASSERT_EQ(log_.total(), 1u);
  EXPECT_EQ(log_.last().count, 2);
  EXPECT_FALSE(log_.last().lost);
  EXPECT_EQ(provider.num_resources_for_testing(), 0u);
}

// This provider takes neither a software resource nor a GPU resource with an empty mailbox. Both
// come back during ReceiveFromChild() without ever being stored.
TEST_F(DisplayResourceProviderTest, UnfitResourcesGoStraightBack) {
  DisplayResourceProviderNull provider;
  const int child = provider.CreateChild(log_.Callback(), SurfaceId());
  TransferableResource software = TransferableResource::MakeSoftware(
      SharedBitmap::GenerateId(), gfx::Size(2, 2), SharedImageFormat::SinglePlane(RGBA_8888));
  software.id = ResourceId::FromUnsafeValue(5);
  TransferableResource empty = GpuResource(6);
  empty.mailbox_holder.mailbox = gpu::Mailbox();
  provider.ReceiveFromChild(child, {software, empty});
  EXPECT_EQ(provider.num_resources_for_testing(), 0u);
  // With no batch open, each refused resource gets its own callback run, in the order they were
  // sent.
  ASSERT_EQ(log_.calls.size(), 2u);
  EXPECT_EQ(log_.calls[0][0].id, ResourceId::FromUnsafeValue(5));
  EXPECT_EQ(log_.calls[1][0].id, ResourceId::FromUnsafeValue(6));
}

// Resource 1 is left out of both used lists, so it is found unused twice while the batch is open.
// It must still come back a single time.
TEST_F(DisplayResourceProviderTest, BatchedReturnsAreSentOnceAtTheEnd) {
  DisplayResourceProviderNull provider;
  const int child = provider.CreateChild(log_.Callback(), SurfaceId());
  provider.ReceiveFromChild(child, {GpuResource(1), GpuResource(2)});
  {
    // Returns are held while this object lives and are sent when it goes out of scope, which is
    // why the log is still empty at the end of the block.
    DisplayResourceProvider::ScopedBatchReturnResources batch(&provider);
    provider.DeclareUsedResourcesFromChild(child, {ResourceId::FromUnsafeValue(2)});
    provider.DeclareUsedResourcesFromChild(child, {ResourceId::FromUnsafeValue(2)});
    EXPECT_TRUE(log_.calls.empty());
  }
  ASSERT_EQ(log_.calls.size(), 1u);
  ASSERT_EQ(log_.calls[0].size(), 1u);
  EXPECT_EQ(log_.calls[0][0].id, ResourceId::FromUnsafeValue(1));
}

// A resource declared unused during a batch and sent again before the batch
// ends is in use by the new frame: the flush must not hand it back.
TEST_F(DisplayResourceProviderTest, ResentResourceIsNotReturnedByAPendingBatch) {
  DisplayResourceProviderNull provider;
  const int child = provider.CreateChild(log_.Callback(), SurfaceId());
  provider.ReceiveFromChild(child, {GpuResource(1)});
  {
    DisplayResourceProvider::ScopedBatchReturnResources batch(&provider);
    // Resource 1 now waits in the batch to be returned; the next call sends it again before the
    // flush.
    provider.DeclareUsedResourcesFromChild(child, {});
    provider.ReceiveFromChild(child, {GpuResource(1)});
    provider.DeclareUsedResourcesFromChild(child, {ResourceId::FromUnsafeValue(1)});
  }
  EXPECT_TRUE(log_.calls.empty());
  EXPECT_EQ(provider.num_resources_for_testing(), 1u);
  provider.DeclareUsedResourcesFromChild(child, {});
  ASSERT_EQ(log_.total(), 1u);
  // The skipped flush loses nothing: the later return counts the first send and the second one
  // together, giving 2.
  EXPECT_EQ(log_.last().count, 2);
}

// Destroying a child returns what is free at once. The child's record has to stay while a resource
// is locked, since its callback is still needed to return that resource.
TEST_F(DisplayResourceProviderTest, DestroyedChildStaysUntilItsLockedResourceIsReleased) {
  DisplayResourceProviderKelvar provider;
  const int child = provider.CreateChild(log_.Callback(), SurfaceId());
  provider.ReceiveFromChild(child, {GpuResource(1), GpuResource(2)});
  const ResourceId locked = provider.GetChildToParentMap(child).at(ResourceId::FromUnsafeValue(1));
  // Held through a pointer so that the lock can be released in the middle of the test, after the
  // child is destroyed.
  auto lock =
      std::make_unique<DisplayResourceProvider::ScopedReadLockSharedImage>(&provider, locked);
  provider.DestroyChild(child);
  // Resource 2 has no lock and comes back right away; resource 1 is still being read.
  EXPECT_EQ(log_.total(), 1u);
  EXPECT_EQ(provider.num_children_for_testing(), 1u);
  // Releasing the last lock returns resource 1, intact rather than lost, and then lets the child's
  // record go.
  lock.reset();
  EXPECT_EQ(log_.total(), 2u);
  EXPECT_FALSE(log_.last().lost);
  EXPECT_EQ(provider.num_children_for_testing(), 0u);
}

// Locks of the 2D-library variant, with an external use client that counts.
class FakeExternalUseClient : public ExternalUseClient {
 public:
  // Builds a real ImageContext without touching a GPU and counts it, so tests can see whether a
  // second lock reused the first context.
  std::unique_ptr<ImageContext> CreateImageContext(const gpu::MailboxHolder& holder,
                                                   const gfx::Size& size,
                                                   SharedImageFormat format,
                                                   bool maybe_concurrent_reads,
                                                   const std::optional<gpu::VulkanYCbCrInfo>& ycbcr,
                                                   kv_sp<KvColorSpace> color_space,
                                                   bool raw_draw_is_possible) override {
    ++created;
    return std::make_unique<ImageContext>(holder, size, format, ycbcr, std::move(color_space));
  }
  gpu::SyncToken ReleaseImageContexts(
      std::vector<std::unique_ptr<ImageContext>> image_contexts) override {
    // Adds up contexts, not calls, because one call may release several.
    released += image_contexts.size();
    return release_token;
  }

  int created = 0;
  size_t released = 0;
  // Its release count of 9 differs from the 3 of the draw token used below, so a test can tell
  // which of the two tokens a returned resource carries.
  gpu::SyncToken release_token{gpu::CommandBufferNamespace::kInProcess,
                               gpu::CommandBufferId::FromUnsafeValue(5), 9};
};

// The fence never signals, so at shutdown nothing proves that resource 1 is free to reuse and it
// comes back lost. Resource 2 was never locked and comes back intact.
TEST_F(DisplayResourceProviderTest, ShutdownReturnsResourcesWaitingOnAFenceAsLost) {
  FakeExternalUseClient client;
  auto provider = std::make_unique<DisplayResourceProviderKelvar>();
  auto fence = base::MakeRefCounted<TestFence>(provider.get());
  // The current release fence is the one picked for resources of type kReleaseFence, so it has to
  // be set before the resource is locked.
  provider->set_current_release_fence(fence);
  const int child = provider->CreateChild(log_.Callback(), SurfaceId());
  TransferableResource fenced = GpuResource(1);
  fenced.synchronization_type = TransferableResource::SynchronizationType::kReleaseFence;
  provider->ReceiveFromChild(child, {fenced, GpuResource(2)});
  {
    // Scoped so that the lock set is gone before the provider it points to is destroyed.
    DisplayResourceProviderKelvar::LockSetForExternalUse lock_set(provider.get(), &client);
    lock_set.LockResource(provider->GetChildToParentMap(child).at(ResourceId::FromUnsafeValue(1)),
                          false, false);
    lock_set.UnlockResources(gpu::SyncToken());
  }
  // Neither resource was declared unused and the child still exists, so both returns come from the
  // provider's destruction alone.
  provider.reset();
  ASSERT_EQ(log_.total(), 2u);
  for (const auto& call : log_.calls) {
    for (const auto& returned : call)
      EXPECT_EQ(returned.lost, returned.id == ResourceId::FromUnsafeValue(1));
  }
}

// Follows two resources through one lock set: resource 1 waits for a fence after its unlock,
// resource 2 doesn't. Both are declared unused while they are locked, so the unlock and the fence
// decide when they go back.
TEST_F(DisplayResourceProviderTest, LockSetLocksOnceAndFenceHoldsTheReturn) {
  DisplayResourceProviderKelvar provider;
  FakeExternalUseClient client;
  auto fence = base::MakeRefCounted<TestFence>(&provider);
  provider.set_current_gpu_commands_completed_fence(fence);
  const int child = provider.CreateChild(log_.Callback(), SurfaceId());
  TransferableResource fenced = GpuResource(1);
  fenced.synchronization_type = TransferableResource::SynchronizationType::kGpuCommandsCompleted;
  fenced.color_space = gfx::ColorSpace::CreateSRGB();
  provider.ReceiveFromChild(child, {fenced, GpuResource(2)});
  const auto& map = provider.GetChildToParentMap(child);
  const ResourceId id1 = map.at(ResourceId::FromUnsafeValue(1));
  const ResourceId id2 = map.at(ResourceId::FromUnsafeValue(2));

  DisplayResourceProviderKelvar::LockSetForExternalUse lock_set(&provider, &client);
  ExternalUseClient::ImageContext* first = lock_set.LockResource(id1, false, false);
  // Locking an id again within the set gives the same context. The count of 2 below thus stands
  // for two resources, not three lock calls.
  EXPECT_EQ(lock_set.LockResource(id1, false, false), first);
  // A video plane's context must carry no color space, even when one is passed in as here.
  // Resource 1 gets one from the resource itself.
  ExternalUseClient::ImageContext* video =
      lock_set.LockResource(id2, false, /*is_video_plane=*/true, KvColorSpace::MakeSRGB());
  EXPECT_EQ(client.created, 2);
  EXPECT_FALSE(video->color_space());
  EXPECT_TRUE(first->color_space());
  // Locking resource 1 sets the fence and puts that resource on the fence's deferred list.
  // Resource 2 isn't synchronized by the fence and stays off it.
  EXPECT_TRUE(fence->is_set());
  EXPECT_EQ(fence->deferred_resources().size(), 1u);

  // Both are now unused by the child but still locked, so neither may go back yet.
  provider.DeclareUsedResourcesFromChild(child, {});
  EXPECT_TRUE(log_.calls.empty());
  const gpu::SyncToken draw_token(gpu::CommandBufferNamespace::kInProcess,
                                  gpu::CommandBufferId::FromUnsafeValue(5), 3);
  lock_set.UnlockResources(draw_token);
  // The sync-token resource goes at once; the fenced one waits.
  ASSERT_EQ(log_.total(), 1u);
  EXPECT_EQ(log_.last().id, ResourceId::FromUnsafeValue(2));
  // The child must wait on the token given by ReleaseImageContexts(), not on the draw token passed
  // to UnlockResources().
  EXPECT_EQ(log_.last().sync_token, client.release_token);
  fence->Pass();
  ASSERT_EQ(log_.total(), 2u);
  EXPECT_EQ(log_.last().id, ResourceId::FromUnsafeValue(1));
  EXPECT_FALSE(log_.last().lost);
  EXPECT_EQ(client.released, 2u);
  // Passing again hands over nothing.
  fence->Pass();
  EXPECT_EQ(log_.total(), 2u);
}

// Resource 1 was locked and so has an image context, which takes GPU access to release. Resource 2
// was never locked, has no context, and can go back while access is off.
TEST_F(DisplayResourceProviderTest, WithoutGpuAccessImageContextReturnsWait) {
  DisplayResourceProviderKelvar provider;
  FakeExternalUseClient client;
  const int child = provider.CreateChild(log_.Callback(), SurfaceId());
  provider.ReceiveFromChild(child, {GpuResource(1), GpuResource(2)});
  {
    DisplayResourceProviderKelvar::LockSetForExternalUse lock_set(&provider, &client);
    lock_set.LockResource(provider.GetChildToParentMap(child).at(ResourceId::FromUnsafeValue(1)),
                          false, false);
    lock_set.UnlockResources(gpu::SyncToken());
  }
  provider.SetAllowAccessToGPUThread(false);
  provider.DeclareUsedResourcesFromChild(child, {});
  ASSERT_EQ(log_.total(), 1u);
  EXPECT_EQ(log_.last().id, ResourceId::FromUnsafeValue(2));
  // Granting access again sends the waiting return by itself; no further
  // DeclareUsedResourcesFromChild() call is needed.
  provider.SetAllowAccessToGPUThread(true);
  ASSERT_EQ(log_.total(), 2u);
  EXPECT_EQ(log_.last().id, ResourceId::FromUnsafeValue(1));
}

// A fence is reference counted and may live longer than its provider. Passing it then must not
// reach the dead provider, and its deferred list stays as it was. Id 3 never belonged to a
// resource; it only fills the list, and tracking it twice leaves one entry.
TEST_F(DisplayResourceProviderTest, FenceOutlivingItsProviderDoesNothing) {
  scoped_refptr<TestFence> fence;
  {
    DisplayResourceProviderKelvar provider;
    fence = base::MakeRefCounted<TestFence>(&provider);
    fence->TrackDeferredResource(ResourceId::FromUnsafeValue(3));
    fence->TrackDeferredResource(ResourceId::FromUnsafeValue(3));
    EXPECT_EQ(fence->deferred_resources().size(), 1u);
  }
  fence->Pass();
  EXPECT_EQ(fence->deferred_resources().size(), 1u);
}

// Software resources over the server's shared bitmap manager.
class SoftwareProviderTest : public DisplayResourceProviderTest {
 protected:
  // Makes a software resource, with its bitmap known to the manager only if `register_bitmap` is
  // true. Without that, the provider finds no bitmap under the resource's id.
  TransferableResource SharedBitmapResource(uint32_t child_id,
                                            const gfx::Size& size,
                                            bool register_bitmap,
                                            ResourceFormat format = RGBA_8888) {
    const SharedBitmapId id = SharedBitmap::GenerateId();
    if (register_bitmap) {
      // The memory is sized at 4 bytes a pixel whatever `format` says: a 3x2 bitmap gets 24 bytes.
      base::MappedReadOnlyRegion region =
          base::ReadOnlySharedMemoryRegion::Create(size.GetArea() * 4);
      memset(region.mapping.memory(), 0x80, size.GetArea() * 4);
      // The manager gets a read-only mapping of its own; the writable one used for the fill ends
      // with `region`.
      EXPECT_TRUE(manager_.ChildAllocatedSharedBitmap(region.region.Map(), id, FrameSinkId()));
    }
    TransferableResource resource =
        TransferableResource::MakeSoftware(id, size, SharedImageFormat::SinglePlane(format));
    resource.id = ResourceId::FromUnsafeValue(child_id);
    return resource;
  }

  // A fixture member, so it outlives the providers that the tests create as locals and that keep a
  // raw pointer to it.
  ServerSharedBitmapManager manager_;
};

TEST_F(SoftwareProviderTest, ReadLocksShareOneCachedImageAndHoldTheReturn) {
  DisplayResourceProviderSoftware provider(&manager_);
  const int child = provider.CreateChild(log_.Callback(), SurfaceId());
  provider.ReceiveFromChild(child, {SharedBitmapResource(1, gfx::Size(3, 2), true)});
  const ResourceId id = provider.GetChildToParentMap(child).at(ResourceId::FromUnsafeValue(1));
  {
    DisplayResourceProviderSoftware::ScopedReadLockKvImage lock1(&provider, id);
    // Asks for another alpha type on purpose: the cache goes by resource id alone, so this lock
    // shares the image made for the first one.
    DisplayResourceProviderSoftware::ScopedReadLockKvImage lock2(&provider, id,
                                                                 kUnpremul_KvAlphaType);
    ASSERT_TRUE(lock1.valid());
    EXPECT_EQ(lock1.kv_image(), lock2.kv_image());
    EXPECT_EQ(lock1.kv_image()->width(), 3);
    EXPECT_TRUE(provider.InUse(id));
    // Both locks are open, so the return has to wait until the second of them is released.
    provider.DeclareUsedResourcesFromChild(child, {});
    EXPECT_TRUE(log_.calls.empty());
  }
  ASSERT_EQ(log_.total(), 1u);
  EXPECT_FALSE(log_.last().lost);
  // The cached image goes together with the resource; otherwise it would stay behind for an id
  // that is no longer live.
  EXPECT_EQ(provider.image_cache_size_for_testing(), 0u);
}

TEST_F(SoftwareProviderTest, MissingOrTooNarrowBitmapGivesNoImage) {
  DisplayResourceProviderSoftware provider(&manager_);
  const int child = provider.CreateChild(log_.Callback(), SurfaceId());
  // Unregistered, and an 8-bit format whose memory is a quarter of what an
  // N32 image of that size would read.
  provider.ReceiveFromChild(child, {SharedBitmapResource(1, gfx::Size(4, 4), false),
                                    SharedBitmapResource(2, gfx::Size(8, 8), true, ALPHA_8)});
  for (uint32_t child_id : {1u, 2u}) {
    const ResourceId id =
        provider.GetChildToParentMap(child).at(ResourceId::FromUnsafeValue(child_id));
    DisplayResourceProviderSoftware::ScopedReadLockKvImage lock(&provider, id);
    EXPECT_FALSE(lock.valid());
    // A lock that yields no image still counts as a read lock, and its destructor must release it.
    // The final check on the returns depends on that.
    EXPECT_TRUE(provider.InUse(id));
  }
  provider.DeclareUsedResourcesFromChild(child, {});
  EXPECT_EQ(log_.total(), 2u);
}

TEST_F(SoftwareProviderTest, MemoryDumpReportsResourcesWithABitmap) {
  DisplayResourceProviderSoftware provider(&manager_);
  const int child = provider.CreateChild(log_.Callback(), SurfaceId());
  provider.ReceiveFromChild(child, {SharedBitmapResource(1, gfx::Size(3, 2), true),
                                    SharedBitmapResource(2, gfx::Size(3, 2), true)});
  const ResourceId id = provider.GetChildToParentMap(child).at(ResourceId::FromUnsafeValue(1));
  { DisplayResourceProviderSoftware::ScopedReadLockKvImage lock(&provider, id); }
  // A short lock is enough to map the bitmap. The mapping lasts after the unlock because the child
  // hasn't given the resource up.
  base::trace_event::MemoryDumpArgs args;
  base::trace_event::ProcessMemoryDump pmd(args);
  EXPECT_TRUE(provider.OnMemoryDump(args, &pmd));
  int resource_dumps = 0;
  for (const auto& [name, dump] : pmd.allocator_dumps()) {
    // Matches the prefix at position 0 only and skips dumps that are not resource entries.
    if (name.rfind("lamc/resource_memory/provider_", 0) != 0)
      continue;
    ++resource_dumps;
    EXPECT_NE(name.find("/resource_" + std::to_string(id.GetUnsafeValue())), std::string::npos);
    // 3 pixels of 4 bytes in a row (12, already a multiple of 4), 2 rows.
    EXPECT_EQ(dump->GetSizeInternal(), 24u);
  }
  // Only the resource that was read has its bitmap mapped.
  EXPECT_EQ(resource_dumps, 1);
}

}  // namespace
}  // namespace zell
