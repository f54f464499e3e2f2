/*
 * Checks how a delegated ink trail stores, matches, prunes and predicts points, without a renderer
 * or a real clock. Times come from Ms, so each expected timestamp is exact. The prediction test
 * swaps in predictors that write the times they are asked for into vectors owned by the test,
 * which exposes how one prediction feeds the next. The last two tests use CreatePredictor instead
 * and check the real kinds by name and by their numeric results.
 */
#include "components/zell/service/display/delegated_ink_trail_data.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/test/metrics/histogram_tester.h"
#include "gtest/gtest.h"
#include "zell_common/features.h"

namespace zell {
namespace {

// Counts from a default-constructed TimeTicks rather than from the current time, so equal
// arguments give equal map keys.
base::TimeTicks Ms(int ms) {
  return base::TimeTicks() + base::Milliseconds(ms);
}

gfx::DelegatedInkMetadata Metadata(gfx::PointF point, int ms) {
  return gfx::DelegatedInkMetadata(point, 4, 0xFF0000FF, Ms(ms), gfx::RectF(0, 0, 500, 500),
                                   Ms(ms + 1), false);
}

// Predicts (time in ms, 0) for every time asked, and records the times.
class RecordingPredictor : public ui::InputPredictor {
 public:
  // The vector is borrowed from the test and must be alive whenever GeneratePrediction runs.
  RecordingPredictor(bool can_predict, std::vector<base::TimeTicks>* asked)
      : can_predict_(can_predict), asked_(asked) {}
  const char* GetName() const override { return "Recording"; }
  void Reset() override {}
  void Update(const InputData&) override {}
  bool HasPrediction() const override { return can_predict_; }
  std::unique_ptr<InputData> GeneratePrediction(base::TimeTicks frame_time,
                                                base::TimeDelta frame_interval) override {
    asked_->push_back(frame_time);
    // The x coordinate encodes the requested time, so a predicted point at (106, 0) shows that it
    // was asked for 106 ms.
    return std::make_unique<InputData>(
        InputData{gfx::PointF((frame_time - base::TimeTicks()).InMillisecondsF(), 0), frame_time});
  }

 private:
  const bool can_predict_;
  std::vector<base::TimeTicks>* const asked_;
};

TEST(DelegatedInkTrailDataTest, StoresAtMost128PointsAndKeepsTheFirstOfATimestamp) {
  DelegatedInkTrailData trail;
  // Times 0 to 128 make 129 points, one over the limit, so the point at 0 ms is evicted and 1 ms
  // becomes the oldest.
  for (int i = 0; i < 129; ++i)
    trail.AddPoint(gfx::DelegatedInkPoint(gfx::PointF(i, i), Ms(i), 7));
  ASSERT_EQ(trail.GetPoints().size(), 128u);
  EXPECT_EQ(trail.GetPoints().begin()->first, Ms(1));
  EXPECT_EQ(trail.pointer_id(), 7);

  // A repeated timestamp keeps the stored position, but the oldest point is
  // still evicted first when the map is full.
  trail.AddPoint(gfx::DelegatedInkPoint(gfx::PointF(-1, -1), Ms(128), 7));
  // Eviction removed 1 ms, then the insert at 128 ms found its key taken, so the count drops from
  // 128 to 127.
  EXPECT_EQ(trail.GetPoints().size(), 127u);
  EXPECT_EQ(trail.GetPoints().begin()->first, Ms(2));
  EXPECT_EQ(trail.GetPoints().at(Ms(128)), gfx::PointF(128, 128));
}

TEST(DelegatedInkTrailDataTest, MatchingAndPruning) {
  DelegatedInkTrailData trail;
  for (int i : {10, 20, 30, 40})
    trail.AddPoint(gfx::DelegatedInkPoint(gfx::PointF(i, 2 * i), Ms(i), 1));

  // A match needs an equal timestamp and a nearly equal position; being close in time is not
  // enough.
  struct Case {
    gfx::PointF point;
    int ms;
    bool matches;
  } cases[] = {
      {{30, 60}, 30, true},
      {{30.005f, 60}, 30, true},  // within the match epsilon
      {{31, 60}, 30, false},
      {{30, 60}, 25, false},  // between two stored points
      {{40, 80}, 41, false},  // newer than every point
  };
  for (const Case& c : cases) {
    gfx::DelegatedInkMetadata metadata = Metadata(c.point, c.ms);
    EXPECT_EQ(trail.ContainsMatchingPoint(&metadata), c.matches) << c.ms;
  }

  // An old point exactly at the metadata's position stops the pruning.
  gfx::DelegatedInkMetadata at_second = Metadata(gfx::PointF(20, 40), 35);
  // The 10 ms point goes, then the walk stops at 20 ms because its position is (20, 40), although
  // 20 and 30 are both older than 35.
  trail.ErasePointsOlderThanMetadata(&at_second);
  ASSERT_EQ(trail.GetPoints().size(), 3u);
  EXPECT_EQ(trail.GetPoints().begin()->first, Ms(20));

  // No stored point lies at (0, 0), so only time counts: 20 and 30 are removed and 40 stays.
  gfx::DelegatedInkMetadata later = Metadata(gfx::PointF(0, 0), 35);
  trail.ErasePointsOlderThanMetadata(&later);
  ASSERT_EQ(trail.GetPoints().size(), 1u);
  EXPECT_EQ(trail.GetPoints().begin()->first, Ms(40));
}

TEST(DelegatedInkTrailDataTest, PredictionExperiments) {
  // The first round draws no experiment, the second draws experiment 1, whose predictions are then
  // appended to the points.
  for (std::optional<int32_t> drawn : {std::optional<int32_t>(), std::optional<int32_t>(1)}) {
    SCOPED_TRACE(drawn ? *drawn : -1);
    base::HistogramTester histograms;
    DelegatedInkTrailData trail;
    std::vector<base::TimeTicks> asked[4];
    std::array<std::unique_ptr<ui::InputPredictor>, 4> predictors;
    // Predictor 3 reports no prediction, which covers the path where nothing may be asked of it.
    for (int i = 0; i < 4; ++i)
      predictors[i] = std::make_unique<RecordingPredictor>(i != 3, &asked[i]);
    trail.SetPredictorsForTest(std::move(predictors));
    trail.set_drawn_experiment_for_test(drawn);
    trail.AddPoint(gfx::DelegatedInkPoint(gfx::PointF(1, 1), Ms(100), 3));

    gfx::DelegatedInkMetadata metadata = Metadata(gfx::PointF(1, 1), 100);
    std::vector<gfx::DelegatedInkPoint> points = {
        gfx::DelegatedInkPoint(gfx::PointF(1, 1), Ms(100), 3)};
    trail.PredictPoints(&points, &metadata);

    // Experiment 0 asks once, 12 ms past the last real point at 100 ms.
    EXPECT_EQ(asked[0], std::vector<base::TimeTicks>{Ms(112)});
    // Later experiments predict from the last point now in the vector.
    EXPECT_EQ(asked[2], std::vector<base::TimeTicks>{Ms(drawn ? 118 : 106)});
    EXPECT_TRUE(asked[3].empty());
    if (drawn) {
      // The second prediction is spaced from the first predicted point.
      EXPECT_EQ(asked[1], (std::vector<base::TimeTicks>{Ms(106), Ms(112)}));
      ASSERT_EQ(points.size(), 3u);
      EXPECT_EQ(points[1], gfx::DelegatedInkPoint(gfx::PointF(106, 0), Ms(106), 3));
      EXPECT_EQ(points[2], gfx::DelegatedInkPoint(gfx::PointF(112, 0), Ms(112), 3));
    } else {
      // With nothing appended, the last point stays at 100 ms, so both requests are for 106 ms.
      EXPECT_EQ(asked[1], (std::vector<base::TimeTicks>{Ms(106), Ms(106)}));
      EXPECT_EQ(points.size(), 1u);
    }
    const std::string prefix =
        "Renderer.DelegatedInkTrail.LatencyImprovementWithPrediction.Experiment";
    // Each sample is the last predicted time minus the metadata's 100 ms. Experiment 2 gives 118 -
    // 100 = 18 when experiment 1 is drawn, otherwise 6, and experiment 3 still records a zero.
    histograms.ExpectUniqueTimeSample(prefix + "0", base::Milliseconds(12), 1);
    histograms.ExpectUniqueTimeSample(prefix + "1", base::Milliseconds(drawn ? 12 : 6), 1);
    histograms.ExpectUniqueTimeSample(prefix + "2", base::Milliseconds(drawn ? 18 : 6), 1);
    histograms.ExpectUniqueTimeSample(prefix + "3", base::TimeDelta(), 1);
  }
}

TEST(DelegatedInkTrailDataTest, PredictorNamesSelectKinds) {
  const std::pair<const char*, const char*> cases[] = {
      {features::kPredictorLinearResampling, "LinearResampling"},
      {features::kPredictorLinear1, "LinearFirst"},
      {features::kPredictorLinear2, "LinearSecond"},
      {features::kPredictorLsq, "LeastSquares"},
      {features::kPredictorKalman, "Kalman"},
      {"no such predictor", "Kalman"},
  };
  for (const auto& [name, kind] : cases)
    EXPECT_STREQ(DelegatedInkTrailData::CreatePredictor(name)->GetName(), kind) << name;
}

TEST(DelegatedInkTrailDataTest, RealPredictorsFollowAStraightLine) {
  // Every kind predicts a point moving at 1 px/ms along x to within half a
  // pixel once it has enough samples.
  for (const char* name :
       {features::kPredictorLinearResampling, features::kPredictorLinear1,
        features::kPredictorLinear2, features::kPredictorLsq, features::kPredictorKalman}) {
    SCOPED_TRACE(name);
    std::unique_ptr<ui::InputPredictor> predictor = DelegatedInkTrailData::CreatePredictor(name);
    EXPECT_FALSE(predictor->HasPrediction());
    // The last sample is at 88 ms with x = 88, so 6 ms later the line reaches x = 94 while y stays
    // 5.
    for (int i = 0; i < 12; ++i)
      predictor->Update({gfx::PointF(i * 8, 5), Ms(i * 8)});
    ASSERT_TRUE(predictor->HasPrediction());
    std::unique_ptr<ui::InputPredictor::InputData> prediction =
        predictor->GeneratePrediction(Ms(88 + 6), base::TimeDelta());
    ASSERT_TRUE(prediction);
    EXPECT_NEAR(prediction->pos.x(), 94, 0.5);
    EXPECT_NEAR(prediction->pos.y(), 5, 0.5);
    EXPECT_EQ(prediction->time_stamp, Ms(94));
    // Too far ahead: no prediction.
    EXPECT_FALSE(predictor->GeneratePrediction(Ms(88 + 100), base::TimeDelta()));
    // Reset has to discard the samples, so the predictor is back to its state before the first
    // Update.
    predictor->Reset();
    EXPECT_FALSE(predictor->HasPrediction());
  }
}

}  // namespace
}  // namespace zell
