/*
 * Follows read locks through KelvarRendererOverlayLocks by watching when the provider hands
 * resources back to their child. The tests lock resources in begun frames and then drop the
 * child's own use, so that a lock is the last thing holding them. Swap completions, skips and
 * presentation notices then move or drop the locks, and returned_ collects the child's ids in the
 * order they come back. The last test drives a whole KelvarRenderer instead and counts dumps.
 */
#include "components/zell/service/display/kelvar_renderer_overlay_locks.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#endif

#include <vector>

#include "base/debug/dump_without_crashing.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/display_resource_provider_kelvar.h"
#include "components/zell/service/display/kelvar_renderer.h"
#include "components/zell/service/display/test/fake_kelvar_output_surface.h"
#include "zell_common/resources/transferable_resource.h"

namespace zell {
namespace {

class KelvarOverlayLocksTest : public testing::Test {
 protected:
  KelvarOverlayLocksTest() {
    child_id_ = provider_.CreateChild(
        base::BindRepeating(&KelvarOverlayLocksTest::OnReturned, base::Unretained(this)),
        SurfaceId());
  }
  // Destroys the child while the members are still alive: returned_ is destroyed before provider_,
  // so a return arriving from the provider's own destructor would write to a dead vector through
  // the unretained pointer.
  ~KelvarOverlayLocksTest() override { provider_.DestroyChild(child_id_); }

  void OnReturned(std::vector<ReturnedResource> returned) {
    for (const auto& r : returned)
      returned_.push_back(r.id.GetUnsafeValue());
  }

  // A resource the child no longer uses: it returns once unlocked.
  ResourceId AddUnusedResource(uint32_t child_id, bool wants_read_lock_fence) {
    TransferableResource resource = TransferableResource::MakeGpu(
        gpu::Mailbox::GenerateForSharedImage(), 0x0DE1, gpu::SyncToken(), gfx::Size(4, 4),
        SharedImageFormat::SinglePlane(RGBA_8888), true);
    resource.id = ResourceId::FromUnsafeValue(child_id);
    // This synchronization type is what puts the resource's lock among those that wait for a
    // presentation notice in SwapCompleted().
    if (wants_read_lock_fence) {
      resource.synchronization_type =
          TransferableResource::SynchronizationType::kGpuCommandsCompleted;
    }
    provider_.ReceiveFromChild(child_id_, {resource});
    // The declaration names the child's whole current set, so earlier resources have to stay in
    // it. Otherwise adding a second resource would give up the first before the test locks it.
    used_.insert(resource.id);
    provider_.DeclareUsedResourcesFromChild(child_id_, used_);
    // Locks take the parent's id returned here, while returned_ holds the child's ids, such as 1
    // and 2.
    return provider_.GetChildToParentMap(child_id_).at(resource.id);
  }
  void StopUsingAll() {
    used_.clear();
    provider_.DeclareUsedResourcesFromChild(child_id_, used_);
  }

  base::test::TaskEnvironment task_environment_;
  DisplayResourceProviderKelvar provider_;
  int child_id_ = 0;
  DisplayResourceProvider::ResourceIdSet used_;
  std::vector<uint32_t> returned_;
};

// A fence handle that is not null (any open descriptor).
gfx::GpuFenceHandle MakeFence() {
  gfx::GpuFenceHandle handle;
#if defined(_WIN32)
  handle.Adopt(gfx::ScopedNativeHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr)));
#else
  handle.Adopt(gfx::ScopedNativeHandle(open("/dev/null", O_RDONLY)));
#endif
  return handle;
}

TEST_F(KelvarOverlayLocksTest, LocksMoveAlongWithSwapsAndPresentation) {
  KelvarRendererOverlayLocks locks(&provider_);
  ResourceId plain = AddUnusedResource(1, false);
  ResourceId video = AddUnusedResource(2, true);

  // Frame 1 shows both on overlays.
  locks.BeginFrame();
  EXPECT_FALSE(locks.Lock(plain).mailbox.IsZero());
  locks.Lock(video);
  StopUsingAll();
  EXPECT_TRUE(returned_.empty());

  // Frame 2 has no overlays; swap 1 completes: frame 1's locks are displayed.
  locks.BeginFrame();
  // Completion first retires the displayed locks, of which there are none yet, and then moves
  // frame 1's two locks in. The empty retired list is still queued, so it uses up one presentation
  // notice later.
  locks.SwapCompleted(gfx::GpuFenceHandle());
  EXPECT_EQ(locks.displayed_count(), 2u);
  EXPECT_TRUE(returned_.empty());

  // Swap 2 completes with a release fence: the plain resource goes back at
  // once, the one that wants a read-lock fence waits for presentation.
  locks.SwapCompleted(MakeFence());
  EXPECT_EQ(returned_, std::vector<uint32_t>{1});
  EXPECT_TRUE(locks.Presented());  // the (empty) list of swap 1
  EXPECT_EQ(returned_.size(), 1u);
  EXPECT_TRUE(locks.Presented());
  EXPECT_EQ(returned_, (std::vector<uint32_t>{1, 2}));
  // Two completions queued two lists, so a third notice finds nothing to release.
  EXPECT_FALSE(locks.Presented());
}

// Without a release fence a resource that wants a read-lock fence still
// waits for presentation; a skipped frame's locks go at once.
TEST_F(KelvarOverlayLocksTest, CompletionWithoutFenceStillWaitsForPresentation) {
  KelvarRendererOverlayLocks locks(&provider_);
  ResourceId video = AddUnusedResource(1, true);
  ResourceId skipped = AddUnusedResource(2, false);
  locks.BeginFrame();
  locks.Lock(video);
  locks.BeginFrame();
  locks.Lock(skipped);
  StopUsingAll();
  // Drops the newest list, frame 2's, and leaves frame 1's waiting for its swap.
  locks.SwapSkipped();
  EXPECT_EQ(returned_, std::vector<uint32_t>{2});
  EXPECT_EQ(locks.pending_swaps(), 1u);
  locks.SwapCompleted(gfx::GpuFenceHandle());
  locks.BeginFrame();
  // The second completion moves the video lock from the displayed set to the second waiting list,
  // so the first notice below releases an empty list and the second one the video.
  locks.SwapCompleted(gfx::GpuFenceHandle());
  EXPECT_EQ(returned_, std::vector<uint32_t>{2});
  EXPECT_TRUE(locks.Presented());
  EXPECT_TRUE(locks.Presented());
  EXPECT_EQ(returned_, (std::vector<uint32_t>{2, 1}));
}

TEST_F(KelvarOverlayLocksTest, ResourcesWithoutReadLockFenceGoAtTheNextCompletion) {
  KelvarRendererOverlayLocks locks(&provider_);
  ResourceId plain = AddUnusedResource(1, false);
  locks.BeginFrame();
  locks.Lock(plain);
  StopUsingAll();
  locks.BeginFrame();
  locks.SwapCompleted(gfx::GpuFenceHandle());
  EXPECT_TRUE(returned_.empty());
  // The first completion only made the lock a displayed one; this one retires it, and with no
  // fence wanted it goes without a notice.
  locks.SwapCompleted(gfx::GpuFenceHandle());
  EXPECT_EQ(returned_, std::vector<uint32_t>{1});
}

TEST(KelvarRendererPresentationTest, PresentationWithoutPendingSwapIsReportedOnce) {
  base::test::TaskEnvironment task_environment;
  // The dump counts below are absolute, so what earlier tests in the process left behind has to go
  // first.
  base::debug::ClearMapsForTesting();
  RendererSettings settings;
  DebugRendererSettings debug_settings;
  FakeKelvarOutputSurface surface;
  DisplayResourceProviderKelvar provider;
  KelvarRenderer renderer(&settings, &debug_settings, &surface, &provider, nullptr, &surface);
  renderer.SwapBuffersComplete(gpu::SwapBuffersCompleteParams(), gfx::GpuFenceHandle());
  renderer.BuffersPresented();
  EXPECT_EQ(base::debug::GetDumpWithoutCrashingCountForTesting(), 0u);
  // The one completed swap was used up by the notice above. Both of these are surplus, yet they
  // add a single dump between them.
  renderer.BuffersPresented();
  renderer.BuffersPresented();
  EXPECT_EQ(base::debug::GetDumpWithoutCrashingCountForTesting(), 1u);
}

}  // namespace
}  // namespace zell
