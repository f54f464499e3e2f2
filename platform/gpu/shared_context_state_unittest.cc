/*
 * Checks that a context loss is told once and lasts, that the 2D library's memory is counted by
 * difference at each update, and that memory trackers get back what was added to them. Small
 * observers record what they are told, so the tests can compare the number and order of notices as
 * well as the final state. The trackers are held by the tests themselves, which lets their totals
 * be read after the state or the type trackers have gone.
 */
#include "gpu/shared_context_state.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "gpu/memory_tracking.h"
#include "kelvar/core/kv_surface.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace gpu {
namespace {

// Counts loss notices and records what the state says of itself during the notice. The
// context_lost() call in OnContextLost would hang if MarkContextLost still held its lock.
class LostCounter : public SharedContextState::ContextLostObserver {
 public:
  explicit LostCounter(SharedContextState* state) : state_(state) {}
  void OnContextLost() override {
    ++count;
    // Observers may look at the state while they are told.
    lost_seen = state_->context_lost();
  }
  int count = 0;
  bool lost_seen = false;

 private:
  SharedContextState* state_;
};

TEST(SharedContextStateTest, LossIsToldOnceAndEndsMakeCurrent) {
  auto state = base::MakeRefCounted<SharedContextState>();
  LostCounter observer(state.get());
  state->AddContextLostObserver(&observer);
  EXPECT_TRUE(state->MakeCurrent());
  EXPECT_TRUE(state->IsCurrent());

  // The flag alone loses nothing; the next MakeCurrent meets it, fails and marks the loss.
  state->set_make_current_fails_for_testing(true);
  EXPECT_FALSE(state->MakeCurrent());
  EXPECT_TRUE(state->context_lost());
  EXPECT_EQ(state->context_lost_reason(), error::kMakeCurrentFailed);
  EXPECT_FALSE(state->IsCurrent());
  EXPECT_EQ(observer.count, 1);
  EXPECT_TRUE(observer.lost_seen);

  // Later losses keep the first reason and tell nobody again.
  state->MarkContextLost(error::kGuilty);
  // With the injection off, only the recorded loss can still make MakeCurrent fail.
  state->set_make_current_fails_for_testing(false);
  EXPECT_FALSE(state->MakeCurrent());
  EXPECT_EQ(state->context_lost_reason(), error::kMakeCurrentFailed);
  EXPECT_EQ(observer.count, 1);
  // The state's destructor expects an empty observer list, so the observer has to leave before the
  // state goes.
  state->RemoveContextLostObserver(&observer);
}

// The memory the state attributes to the 2D library is what the library
// holds for itself, as it is at each update; textures made for a caller are
// the caller's to count.
TEST(SharedContextStateTest, KelvarOwnedMemoryIsWhatTheLibraryHoldsAtEachUpdate) {
  // 8 by 4 pixels at 4 bytes each, 128 bytes.
  constexpr uint64_t kTexture = 8 * 4 * 4;
  auto tracker = base::MakeRefCounted<MemoryTracker>();
  auto state = base::MakeRefCounted<SharedContextState>(tracker);
  ASSERT_TRUE(state->InitializeZkxContext());
  ZkxDirectContext* context = state->zkx_context();
  const ZkxBackendTexture texture = context->createBackendTexture(
      8, 4, kRGBA_8888_KvColorType, ZkxMipmapped::kNo, ZkxRenderable::kYes);
  ASSERT_TRUE(texture.isValid());
  // The test counts the texture as its caller would, so the update that follows must add 0 and
  // leave 128.
  tracker->TrackMemoryAllocatedChange(kTexture);
  state->UpdateKelvarOwnedMemorySize();
  EXPECT_EQ(tracker->GetSize(), kTexture);

  // A bottom-left surface over it keeps rows of its own and, for RGBA, the
  // native copy it draws through.
  kv_sp<KvSurface> surface =
      KvSurface::MakeFromBackendTexture(context, texture, kBottomLeft_ZkxSurfaceOrigin, 1,
                                        kRGBA_8888_KvColorType, nullptr, nullptr);
  ASSERT_TRUE(surface);
  EXPECT_EQ(tracker->GetSize(), kTexture) << "counted at the update, not before";
  state->UpdateKelvarOwnedMemorySize();
  // 128 bytes for the caller's texture and 256 that the library now holds for the surface, 384 in
  // all.
  EXPECT_EQ(tracker->GetSize(), 3 * kTexture);
  surface.reset();
  state->UpdateKelvarOwnedMemorySize();
  EXPECT_EQ(tracker->GetSize(), kTexture);

  // What was counted last goes with the state.
  surface = KvSurface::MakeFromBackendTexture(context, texture, kTopLeft_ZkxSurfaceOrigin, 1,
                                              kRGBA_8888_KvColorType, nullptr, nullptr);
  ASSERT_TRUE(surface);
  state->UpdateKelvarOwnedMemorySize();
  // Here the library holds 128 bytes, where the bottom-left surface took 256.
  EXPECT_EQ(tracker->GetSize(), 2 * kTexture);
  surface.reset();
  context->deleteBackendTexture(texture);
  tracker->TrackMemoryAllocatedChange(-static_cast<int64_t>(kTexture));
  // No update ran after the surface went, so the 128 bytes last counted are still in the tracker;
  // dropping the last reference runs the destructor, which must return them.
  state = nullptr;
  EXPECT_EQ(tracker->GetSize(), 0u);
}

// Keeps each change as a pair of old and new totals, and checks that it carries the id and source
// the tracker was built with.
class SizeLog : public MemoryTracker::Observer {
 public:
  void OnMemoryAllocatedChange(CommandBufferId id,
                               uint64_t old_size,
                               uint64_t new_size,
                               GpuPeakMemoryAllocationSource source) override {
    EXPECT_EQ(id, CommandBufferId::FromUnsafeValue(5));
    EXPECT_EQ(source, GpuPeakMemoryAllocationSource::KELVAR);
    changes.emplace_back(old_size, new_size);
  }
  std::vector<std::pair<uint64_t, uint64_t>> changes;
};

TEST(MemoryTrackerTest, TypeTrackersAddUpAndGiveBackWhatTheyHold) {
  auto tracker = base::MakeRefCounted<MemoryTracker>(CommandBufferId::FromUnsafeValue(5),
                                                     GpuPeakMemoryAllocationSource::KELVAR);
  SizeLog log;
  tracker->AddObserver(&log);
  {
    MemoryTypeTracker back_buffers(tracker);
    MemoryTypeTracker textures(tracker);
    back_buffers.TrackMemAlloc(100);
    textures.TrackMemAlloc(50);
    back_buffers.TrackMemFree(30);
    textures.TrackMemAlloc(0);  // no change, nobody told
    EXPECT_EQ(back_buffers.GetMemRepresented(), 70u);
    EXPECT_EQ(tracker->GetSize(), 120u);
  }
  EXPECT_EQ(tracker->GetSize(), 0u);
  // The last two pairs come from the end of the scope: textures, declared last, goes first and
  // gives back 50, then back_buffers gives back its 70.
  EXPECT_EQ(log.changes, (std::vector<std::pair<uint64_t, uint64_t>>{
                             {0, 100}, {100, 150}, {150, 120}, {120, 70}, {70, 0}}));
  // The log is destroyed before the tracker, so it has to be taken off the observer list first.
  tracker->RemoveObserver(&log);
}

TEST(MemoryTrackerDeathTest, FreeingMoreThanHeldIsFatal) {
  auto tracker = base::MakeRefCounted<MemoryTracker>();
  MemoryTypeTracker type(tracker);
  type.TrackMemAlloc(10);
  // Each death statement runs in a child process, so the 10 bytes stay held here and both checks
  // start from 10, with 11 being one too many.
  EXPECT_DEATH(type.TrackMemFree(11), "more memory freed");
  EXPECT_DEATH(tracker->TrackMemoryAllocatedChange(-11), "more GPU memory freed");
}

}  // namespace
}  // namespace gpu
