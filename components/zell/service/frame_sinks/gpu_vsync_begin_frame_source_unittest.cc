// The GPU v-sync source: half rate, its threshold, resuming, and missed
// args on the v-sync grid.

#include "components/zell/service/frame_sinks/gpu_vsync_begin_frame_source.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "components/zell/service/display/software_output_device.h"
#include "components/zell/service/display_embedder/software_output_surface.h"

namespace zell {
namespace {

// Keeps the v-sync callback the source installs so that a test can fire v-syncs by hand, with
// times of its choosing, and records whether the source wants them.
class VSyncOutputSurface : public SoftwareOutputSurface {
 public:
  VSyncOutputSurface() : SoftwareOutputSurface(std::make_unique<SoftwareOutputDevice>()) {}
  void SetGpuVSyncCallback(GpuVSyncCallback callback) override { callback_ = std::move(callback); }
  void SetGpuVSyncEnabled(bool enabled) override { enabled_ = enabled; }
  GpuVSyncCallback callback_;
  bool enabled_ = false;
};

class Observer : public BeginFrameObserverBase {
 public:
  bool OnBeginFrameDerivedImpl(const BeginFrameArgs& args) override {
    frames.push_back(args);
    return true;
  }
  void OnBeginFrameSourcePausedChanged(bool paused) override {}
  std::vector<BeginFrameArgs> frames;
};

// The source takes a raw pointer to the surface, so surface_ is declared first and destroyed after
// it. env_ comes before both, which puts all the times used here on the mock clock.
class GpuVSyncBeginFrameSourceTest : public testing::Test {
 protected:
  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  VSyncOutputSurface surface_;
  GpuVSyncBeginFrameSource source_{0, &surface_};
  Observer observer_;
};

TEST_F(GpuVSyncBeginFrameSourceTest, HalfRateDropsEveryOtherVSyncAndDoublesTheInterval) {
  const base::TimeDelta vsync = base::Microseconds(16666);
  source_.AddObserver(&observer_);
  EXPECT_TRUE(surface_.enabled_);
  // Adding the observer already delivered one made-up frame; it is cleared so that only the
  // v-syncs below are counted.
  observer_.frames.clear();
  // Threshold 2 x 16666 - 500 = 32832 us: equal does not select half rate.
  source_.SetPreferredInterval(base::Microseconds(32832));
  EXPECT_FALSE(source_.run_at_half_refresh_rate_for_testing());
  source_.SetPreferredInterval(base::Microseconds(32833));
  EXPECT_TRUE(source_.run_at_half_refresh_rate_for_testing());

  const base::TimeTicks t0 = base::TimeTicks::Now() + base::Milliseconds(1);
  // At half rate i = 0 and 2 are sent while 1 and 3 are skipped, which leaves two frames 33332 us
  // apart.
  for (int i = 0; i < 4; ++i)
    surface_.callback_.Run(t0 + vsync * i, vsync);
  ASSERT_EQ(observer_.frames.size(), 2u);
  EXPECT_EQ(observer_.frames[0].frame_time, t0);
  EXPECT_EQ(observer_.frames[1].frame_time, t0 + vsync * 2);
  EXPECT_EQ(observer_.frames[0].interval, base::Microseconds(33332));

  // A pending skip is dropped when begin frames are needed again.
  surface_.callback_.Run(t0 + vsync * 4, vsync);  // Sent; the next is skipped.
  // Removing the last observer must turn the surface's v-sync off.
  source_.RemoveObserver(&observer_);
  EXPECT_FALSE(surface_.enabled_);
  source_.AddObserver(&observer_);
  // Counted after AddObserver, which may itself deliver a missed frame.
  size_t before = observer_.frames.size();
  // This v-sync directly follows one that was sent, so it would be skipped if the skip had
  // outlived the removal.
  surface_.callback_.Run(t0 + vsync * 5, vsync);
  EXPECT_EQ(observer_.frames.size(), before + 1);
  source_.RemoveObserver(&observer_);
}

TEST_F(GpuVSyncBeginFrameSourceTest, MissedArgsFollowTheVSyncGrid) {
  // A fresh source makes up args at the current time.
  source_.AddObserver(&observer_);
  ASSERT_EQ(observer_.frames.size(), 1u);
  EXPECT_EQ(observer_.frames[0].frame_time, base::TimeTicks::Now());
  EXPECT_EQ(observer_.frames[0].interval, BeginFrameArgs::DefaultInterval());

  const base::TimeTicks t0 = base::TimeTicks::Now() + base::Milliseconds(5);
  // Brings the clock to exactly t0 before the v-sync is reported.
  env_.FastForwardBy(base::Milliseconds(5));
  surface_.callback_.Run(t0, base::Microseconds(16666));
  // 40000 us holds two whole intervals of 16666 us, so the latest grid point is t0 + 33332; the
  // next, t0 + 49998, is still ahead.
  env_.FastForwardBy(base::Microseconds(40000));
  Observer late;
  source_.AddObserver(&late);
  ASSERT_EQ(late.frames.size(), 1u);
  EXPECT_EQ(late.frames[0].frame_time, t0 + base::Microseconds(33332));
  source_.RemoveObserver(&late);
  source_.RemoveObserver(&observer_);
}

}  // namespace
}  // namespace zell
