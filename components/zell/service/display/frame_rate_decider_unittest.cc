/*
 * Drives a FrameRateDecider through whole aggregations with a SurfaceManager and a fake surface
 * client. The fixture is the decider's client: it answers interval and type queries from maps
 * keyed by client id and logs the preferences it is sent. A test fills the maps, calls Create and
 * then Aggregate repeatedly, because a longer interval needs seven equal results before it shows
 * up in preferred_.
 */
#include "components/zell/service/display/frame_rate_decider.h"

#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "components/zell/service/display/test/fake_surface_client.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/surfaces/surface_manager.h"

namespace zell {
namespace {

using Type = wirram::CompositorFrameSinkType;

constexpr base::TimeDelta k120 = base::Microseconds(8333);
constexpr base::TimeDelta k60 = base::Microseconds(16666);
constexpr base::TimeDelta k30 = base::Microseconds(33333);

// The client number goes into both the sink id and the token, so different numbers give different
// sinks and surfaces.
SurfaceId MakeSurfaceId(uint32_t client, uint32_t parent = 1) {
  return SurfaceId(FrameSinkId(client, 1),
                   LocalSurfaceId(parent, 1, *base::UnguessableToken::Deserialize(client, 7)));
}

class FrameRateDeciderTest : public testing::Test, public FrameRateDecider::Client {
 protected:
  void Create(bool refresh_rate_switching, bool frame_rate_settable) {
    decider_ = std::make_unique<FrameRateDecider>(&manager_, this, refresh_rate_switching,
                                                  frame_rate_settable);
  }

  // One aggregation drawing `clients`; those in `updated` got a new frame.
  void Aggregate(const std::vector<uint32_t>& clients, const std::vector<uint32_t>& updated) {
    // Frames are submitted before the scope opens so that the surface exists and its new index is
    // in place when it is reported as drawn.
    for (uint32_t client : updated)
      surface_client_.SubmitDefaultFrame(&manager_, MakeSurfaceId(client));
    // The decision runs when this scope ends, after the loop.
    FrameRateDecider::ScopedAggregate scope(decider_.get());
    for (uint32_t client : clients) {
      Surface* surface = manager_.GetSurfaceForId(MakeSurfaceId(client));
      ASSERT_TRUE(surface);
      decider_->OnSurfaceWillBeDrawn(surface);
    }
  }

  // FrameRateDecider::Client:
  void SetPreferredFrameInterval(base::TimeDelta interval) override {
    preferred_.push_back(interval);
  }
  base::TimeDelta GetPreferredFrameIntervalForFrameSinkId(const FrameSinkId& id,
                                                          Type* type) override {
    // The decider passes null while it computes the minimum.
    if (type)
      *type = types_[id.client_id()];
    return intervals_[id.client_id()];
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FakeSurfaceManagerDelegate delegate_;
  SurfaceManager manager_{&delegate_, std::nullopt, 0};
  FakeSurfaceClient surface_client_;
  // Declared after manager_ so that it is destroyed first and can still unregister.
  std::unique_ptr<FrameRateDecider> decider_;
  std::map<uint32_t, base::TimeDelta> intervals_;
  std::map<uint32_t, Type> types_;
  std::vector<base::TimeDelta> preferred_;
};

TEST_F(FrameRateDeciderTest, OneIntervalAndNoSettingDecideNothing) {
  // The default list has a single entry and the rate is not settable, so drawn surfaces are
  // ignored.
  Create(true, false);
  intervals_[1] = k30;
  types_[1] = Type::kVideo;
  for (int i = 0; i < 10; ++i)
    Aggregate({1}, {1});
  EXPECT_TRUE(preferred_.empty());
}

TEST_F(FrameRateDeciderTest, ChoosesTheSupportedIntervalForTheFastestUpdatedSink) {
  struct Case {
    base::TimeDelta min_sink_interval;
    base::TimeDelta expected;
  } cases[] = {
      {base::Microseconds(33000), k30},
      {base::Microseconds(25000), k60},
      {base::Microseconds(5000), base::TimeDelta()},
  };
  for (const Case& c : cases) {
    preferred_.clear();
    Create(true, false);
    // The list is unsorted here; the decider sorts it.
    decider_->SetSupportedFrameIntervals({k30, k120, k60});
    intervals_[1] = c.min_sink_interval;
    types_[1] = Type::kVideo;
    intervals_[2] = base::TimeDelta::Max();  // an unlimited sink counts as 41666 us
    types_[2] = Type::kUnspecified;
    // Eight rounds cover the seven equal results a longer interval needs.
    for (int i = 0; i < 8; ++i)
      Aggregate({1, 2}, {1, 2});
    if (c.expected.is_zero()) {
      // Nothing supported is at or below 5000, so the result is zero, which equals the initial
      // preference and is not sent.
      EXPECT_TRUE(preferred_.empty()) << c.min_sink_interval;
    } else {
      ASSERT_FALSE(preferred_.empty()) << c.min_sink_interval;
      EXPECT_EQ(c.expected, preferred_.back()) << c.min_sink_interval;
    }
  }
}

TEST_F(FrameRateDeciderTest, OneVideoTogglesOnlyWithRefreshRateSwitching) {
  for (bool switching : {true, false}) {
    preferred_.clear();
    Create(switching, false);
    decider_->SetSupportedFrameIntervals({k60, k30});
    intervals_[1] = k30;
    types_[1] = Type::kVideo;
    for (int i = 0; i < 8; ++i)
      Aggregate({1}, {1});
    EXPECT_EQ(switching, !preferred_.empty()) << switching;
  }
  // Without switching, a second video or an unlimited layer tree is needed.
  preferred_.clear();
  Create(false, false);
  decider_->SetSupportedFrameIntervals({k60, k30});
  // One video at 33333 plus one unlimited sink makes 2; the minimum of 33333 and 41666 selects
  // k30.
  intervals_[2] = base::TimeDelta::Max();
  types_[2] = Type::kLayerTree;
  for (int i = 0; i < 8; ++i)
    Aggregate({1, 2}, {1, 2});
  ASSERT_FALSE(preferred_.empty());
  EXPECT_EQ(k30, preferred_.back());
}

TEST_F(FrameRateDeciderTest, LoweringWaitsSixRepeatsRaisingIsImmediate) {
  Create(true, false);
  decider_->SetSupportedFrameIntervals({k60, k30});
  intervals_[1] = k30;
  types_[1] = Type::kVideo;
  // First computed 33333: count 0; it is adopted at the 7th aggregation.
  for (int i = 0; i < 6; ++i) {
    Aggregate({1}, {1});
    EXPECT_TRUE(preferred_.empty()) << i;
  }
  Aggregate({1}, {1});
  ASSERT_EQ(1u, preferred_.size());
  EXPECT_EQ(k30, preferred_[0]);

  // Back to 60 Hz at once.
  intervals_[1] = k60;
  Aggregate({1}, {1});
  ASSERT_EQ(2u, preferred_.size());
  EXPECT_EQ(k60, preferred_[1]);

  // Drawn again without a new frame: not updated, nothing changes.
  intervals_[1] = k30;
  // The video sink still passes the toggle check, but with unchanged frame indices no sink is
  // updated and the count stays put.
  for (int i = 0; i < 10; ++i)
    Aggregate({1}, {});
  EXPECT_EQ(2u, preferred_.size());
}

}  // namespace
}  // namespace zell
