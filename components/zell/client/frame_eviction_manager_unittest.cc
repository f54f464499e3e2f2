/*
 * Tests the eviction manager on private instances, each built for a chosen amount of physical
 * memory, instead of the process-wide one. The fixture's frames log their names when asked to
 * evict, so the tests can check which frames were asked and in what order. Mock time drives the
 * periodic timer, and memory pressure comes either from a fake monitor, which is polled for the
 * limit, or from a notification, which is posted and needs the task loop to run.
 */
#include "components/zell/client/frame_eviction_manager.h"

#include <stdint.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/memory/memory_pressure_listener.h"
#include "base/system/sys_info.h"
#include "base/test/fake_memory_pressure_monitor.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "zell_common/features.h"

namespace zell {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Level = base::MemoryPressureListener::MemoryPressureLevel;

// The manager befriends this class, but friendship is not inherited by the classes TEST_F derives
// from it, so private state and calls are reached through the accessors here.
class FrameEvictionManagerTest : public ::testing::Test {
 public:
  // A saved frame that leaves the manager when asked to evict, unless
  // stubborn, and logs its name.
  class Frame : public FrameEvictionManagerClient {
   public:
    Frame(FrameEvictionManagerTest* test, std::string name, bool stubborn = false)
        : test_(test), name_(std::move(name)), stubborn_(stubborn) {}
    void EvictCurrentFrame() override {
      // Logged before the stubborn check, so a refused request shows up in the log too.
      test_->evicted_.push_back(name_);
      if (!stubborn_)
        test_->manager()->RemoveFrame(this);
    }

   private:
    FrameEvictionManagerTest* const test_;
    const std::string name_;
    const bool stubborn_;
  };

  // Runs before the members are destroyed, so the manager goes while its mock clock, task runner
  // and registered frames still exist.
  ~FrameEvictionManagerTest() override { DestroyManager(); }

  // A fresh manager, as if the process had `physical_mb` MiB of memory.
  void MakeManager(uint64_t physical_mb) {
    DestroyManager();
    base::SysInfo::SetAmountOfPhysicalMemoryMbForTesting(physical_mb);
    // The constructor reads the memory size once, so the override can be dropped straight after. A
    // plain new is used because the constructor and destructor are private.
    manager_ = new FrameEvictionManager();
    base::SysInfo::SetAmountOfPhysicalMemoryMbForTesting(std::nullopt);
    manager_->SetOverridesForTesting(env_.GetMainThreadTaskRunner(), env_.GetMockTickClock());
  }
  void DestroyManager() {
    delete manager_;
    manager_ = nullptr;
  }

  Frame* NewFrame(const std::string& name, bool stubborn = false) {
    // The manager holds raw pointers, so the frames live as long as the fixture; growth of the
    // vector moves the unique_ptrs, not the frames.
    frames_.push_back(std::make_unique<Frame>(this, name, stubborn));
    return frames_.back().get();
  }

  FrameEvictionManager* manager() { return manager_; }
  size_t saved_frame_max() const { return manager_->saved_frame_max_; }
  size_t saved_frames() const { return manager_->SavedFrameCount(); }
  size_t unlocked_frames() const { return manager_->unlocked_frame_queue_.size(); }
  bool timer_running() const { return manager_->old_frame_timer_.IsRunning(); }
  void Pause() { manager_->Pause(); }
  void Unpause() { manager_->Unpause(); }

 protected:
  base::test::SingleThreadTaskEnvironment env_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FrameEvictionManager* manager_ = nullptr;
  std::vector<std::unique_ptr<Frame>> frames_;
  std::vector<std::string> evicted_;
};

namespace {

TEST_F(FrameEvictionManagerTest, BudgetFollowsPhysicalMemory) {
  // The cases sit on both sides of each step: 255 / 256 = 0 gives 2, 256 / 256 = 1 gives 3, and
  // 768 / 256 = 3 reaches the cap of 5. The last case divides to 2^32, which would become 0 if cut
  // to 32 bits before the cap.
  const struct {
    uint64_t physical_mb;
    size_t saved_frame_max;
  } kCases[] = {{0, 2},   {100, 2}, {255, 2}, {256, 3},    {300, 3},       {511, 3},
                {512, 4}, {767, 4}, {768, 5}, {8192, 5}, {uint64_t{1} << 40, 5}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.physical_mb);
    MakeManager(c.physical_mb);
    EXPECT_EQ(saved_frame_max(), c.saved_frame_max);
    EXPECT_EQ(manager()->GetMaxNumberOfSavedFrames(), c.saved_frame_max) << "no monitor";
  }
}

TEST_F(FrameEvictionManagerTest, LimitFollowsTheMonitorsPressureLevel) {
  // 8192 MiB has a budget of 5, so 50% rounds down to 2 and 10% gives 0, raised to 1. 100 MiB has
  // a budget of 2, giving 1 at 50% and again 0 raised to 1 at 10%.
  const struct {
    uint64_t physical_mb;
    Level level;
    size_t limit;
  } kCases[] = {
      {8192, Level::MEMORY_PRESSURE_LEVEL_NONE, 5},
      {8192, Level::MEMORY_PRESSURE_LEVEL_MODERATE, 2},
      {8192, Level::MEMORY_PRESSURE_LEVEL_CRITICAL, 1},
      {100, Level::MEMORY_PRESSURE_LEVEL_MODERATE, 1},
      {100, Level::MEMORY_PRESSURE_LEVEL_CRITICAL, 1},
  };
  base::test::FakeMemoryPressureMonitor monitor;
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.physical_mb << " MiB, level " << c.level);
    MakeManager(c.physical_mb);
    monitor.SetMemoryPressureLevel(c.level);
    EXPECT_EQ(manager()->GetMaxNumberOfSavedFrames(), c.limit);
  }
}

TEST_F(FrameEvictionManagerTest, EvictsLeastRecentlyUsedUnlockedFrames) {
  MakeManager(8192);  // Five saved frames.
  for (const char* name : {"L1", "L2", "L3"})
    manager()->AddFrame(NewFrame(name), /*locked=*/true);
  Frame* l1 = frames_[0].get();
  manager()->AddFrame(NewFrame("U1"), false);
  manager()->AddFrame(NewFrame("U2"), false);
  EXPECT_THAT(evicted_, IsEmpty());
  manager()->AddFrame(NewFrame("U3"), false);
  EXPECT_THAT(evicted_, ElementsAre("U1")) << "3 locked + 3 unlocked > 5";
  EXPECT_EQ(saved_frames(), 5u);

  // Locks nest: the first unlock keeps L1 locked.
  manager()->LockFrame(l1);
  // The lock count goes from 2 back to 1, so only U2 and U3 are unlocked.
  manager()->UnlockFrame(l1);
  EXPECT_EQ(unlocked_frames(), 2u);
  // The last unlock makes it the most recently used unlocked frame.
  manager()->UnlockFrame(l1);
  EXPECT_EQ(unlocked_frames(), 3u);
  // Six frames are saved now, L2 and L3 locked and U2, U3, L1 and U4 unlocked, so the oldest, U2,
  // goes.
  manager()->AddFrame(NewFrame("U4"), false);
  EXPECT_THAT(evicted_, ElementsAre("U1", "U2"));

  // A frame never added registers unlocked when unlocked, and is evicted
  // after the older ones.
  Frame* stranger = NewFrame("stranger");
  // The count reaches six again and U3 is at the back, so it goes and the stranger stays.
  manager()->UnlockFrame(stranger);
  EXPECT_THAT(evicted_, ElementsAre("U1", "U2", "U3"));
  // Locking an unlocked frame takes it out of the eviction order.
  manager()->LockFrame(stranger);
  manager()->PurgeAllUnlockedFrames();
  EXPECT_THAT(evicted_, ElementsAre("U1", "U2", "U3", "L1", "U4"));
  EXPECT_EQ(saved_frames(), 3u) << "L2, L3 and the stranger stay locked";
}

TEST_F(FrameEvictionManagerTest, LockedFramesCountButAreNotEvicted) {
  MakeManager(100);  // Two saved frames.
  for (const char* name : {"L1", "L2", "L3"})
    manager()->AddFrame(NewFrame(name), /*locked=*/true);
  EXPECT_EQ(saved_frames(), 3u);
  // Four frames exceed the limit of 2, but U1 is the only unlocked one; once it is gone the list
  // is empty and the cull ends with three still saved.
  manager()->AddFrame(NewFrame("U1"), false);
  EXPECT_THAT(evicted_, ElementsAre("U1"));
  EXPECT_EQ(saved_frames(), 3u);
}

TEST_F(FrameEvictionManagerTest, ClientThatStaysEndsTheCull) {
  MakeManager(100);
  manager()->AddFrame(NewFrame("stubborn", /*stubborn=*/true), false);
  manager()->AddFrame(NewFrame("A"), false);
  // Three frames exceed the limit of 2. The stubborn one is at the back and stays, so the cull
  // ends without asking A, although evicting A would have met the limit.
  manager()->AddFrame(NewFrame("B"), false);
  EXPECT_THAT(evicted_, ElementsAre("stubborn"));
  EXPECT_EQ(saved_frames(), 3u);
  // Even with limit 0 the same frame blocks the back of the list, so A and B are not asked.
  manager()->PurgeAllUnlockedFrames();
  EXPECT_THAT(evicted_, ElementsAre("stubborn", "stubborn"));
}

// Pressure reaches the manager through its listener, on its sequence.
TEST_F(FrameEvictionManagerTest, MemoryPressureCullsUnlockedFrames) {
  // Budgets are 3, 5 and 2 for 300, 8192 and 100 MiB. Moderate pressure halves them, rounding
  // down, to 1, 2 and 1; critical takes 10%, which is 0 here and raised to 1, or evicts all with
  // the aggressive feature.
  const struct {
    uint64_t physical_mb;
    Level level;
    bool aggressive;
    size_t unlocked_left;
  } kCases[] = {
      {300, Level::MEMORY_PRESSURE_LEVEL_MODERATE, false, 1},
      {8192, Level::MEMORY_PRESSURE_LEVEL_MODERATE, false, 2},
      {100, Level::MEMORY_PRESSURE_LEVEL_MODERATE, false, 1},
      {8192, Level::MEMORY_PRESSURE_LEVEL_CRITICAL, false, 1},
      {300, Level::MEMORY_PRESSURE_LEVEL_CRITICAL, false, 1},
      {8192, Level::MEMORY_PRESSURE_LEVEL_CRITICAL, true, 0},
      {8192, Level::MEMORY_PRESSURE_LEVEL_NONE, true, 5},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.physical_mb << " MiB, level " << c.level
                                    << (c.aggressive ? ", aggressive" : ""));
    base::test::ScopedFeatureList features;
    features.InitWithFeatureState(features::kAggressiveFrameCulling, c.aggressive);
    MakeManager(c.physical_mb);
    // Filling exactly to the budget means that no frame is evicted before the pressure arrives.
    for (size_t i = 0; i < saved_frame_max(); ++i)
      manager()->AddFrame(NewFrame("U" + std::to_string(i)), false);
    evicted_.clear();

    base::MemoryPressureListener::NotifyMemoryPressure(c.level);
    EXPECT_THAT(evicted_, IsEmpty()) << "posted to the manager's sequence";
    // Delivers the posted notification without advancing the mock clock, so the periodic timer of
    // the aggressive cases does not fire.
    env_.RunUntilIdle();
    EXPECT_EQ(unlocked_frames(), c.unlocked_left);
    if (!evicted_.empty()) {
      EXPECT_EQ(evicted_.front(), "U0") << "oldest first";
    }
  }
}

TEST_F(FrameEvictionManagerTest, PausedCullsRunOnceWithTheLastLimit) {
  MakeManager(8192);
  Pause();
  Pause();
  for (int i = 0; i < 7; ++i)
    manager()->AddFrame(NewFrame("U" + std::to_string(i)), false);
  // Records limit 0 in place of the 5 recorded by each add.
  manager()->PurgeAllUnlockedFrames();
  // Re-adding U6 asks for a cull to the normal limit, replacing the purge.
  manager()->AddFrame(frames_[6].get(), false);
  Unpause();
  EXPECT_THAT(evicted_, IsEmpty()) << "still paused once";
  // Seven frames are saved, as re-adding U6 only moved it to the front. The last recorded limit is
  // 5, so the two oldest go.
  Unpause();
  EXPECT_THAT(evicted_, ElementsAre("U0", "U1"));
  EXPECT_EQ(saved_frames(), 5u);

  // Nothing deferred: unpausing culls nothing.
  Pause();
  Unpause();
  EXPECT_THAT(evicted_, ElementsAre("U0", "U1"));
}

TEST_F(FrameEvictionManagerTest, PeriodicCullingEvictsFramesHiddenForFiveMinutes) {
  // The feature must be on before the first frame is added, because registering an unlocked frame
  // is what starts the timer.
  base::test::ScopedFeatureList features(features::kAggressiveFrameCulling);
  MakeManager(8192);
  manager()->AddFrame(NewFrame("old"), false);
  EXPECT_TRUE(timer_running());
  env_.FastForwardBy(base::Seconds(1));
  manager()->AddFrame(NewFrame("newer"), false);
  manager()->AddFrame(NewFrame("locked"), true);

  // The clock reaches 300 s, the first tick: old was added at 0 s and newer at 1 s.
  env_.FastForwardBy(FrameEvictionManager::kPeriodicCullingDelay - base::Seconds(1));
  EXPECT_THAT(evicted_, ElementsAre("old")) << "300 s hidden goes, 299 s stays";
  EXPECT_TRUE(timer_running());

  // The periodic run does nothing while paused; the timer keeps going.
  Pause();
  // The tick at 600 s is skipped, not deferred, so the Unpause below has nothing to run and newer
  // waits for the tick at 900 s.
  env_.FastForwardBy(FrameEvictionManager::kPeriodicCullingDelay);
  EXPECT_THAT(evicted_, ElementsAre("old"));
  EXPECT_TRUE(timer_running());
  Unpause();

  env_.FastForwardBy(FrameEvictionManager::kPeriodicCullingDelay);
  EXPECT_THAT(evicted_, ElementsAre("old", "newer"));
  EXPECT_FALSE(timer_running()) << "stops once no unlocked frame is left";
  EXPECT_EQ(saved_frames(), 1u);
}

TEST_F(FrameEvictionManagerTest, NoPeriodicCullingWithoutTheFeature) {
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(features::kAggressiveFrameCulling);
  MakeManager(8192);
  manager()->AddFrame(NewFrame("hidden"), false);
  EXPECT_FALSE(timer_running());
  // Three full periods pass, so a timer started by mistake would have evicted the frame.
  env_.FastForwardBy(FrameEvictionManager::kPeriodicCullingDelay * 3);
  EXPECT_THAT(evicted_, IsEmpty());
}

}  // namespace
}  // namespace zell
