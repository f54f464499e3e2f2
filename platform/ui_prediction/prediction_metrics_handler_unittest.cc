/*
 * Feeds the handler hand-computed positions and checks the recorded errors, the predictions left
 * waiting and the queue limit.
 */
#include "ui_prediction/prediction_metrics_handler.h"

#include "base/test/metrics/histogram_tester.h"
#include "gtest/gtest.h"

namespace ui {
namespace {

base::TimeTicks Ms(int ms) {
  return base::TimeTicks() + base::Milliseconds(ms);
}

TEST(PredictionMetricsHandlerTest, EvaluatesPredictionsOnceTheRealEventsArrive) {
  base::HistogramTester histograms;
  PredictionMetricsHandler handler("Test");
  handler.AddRealEvent(gfx::PointF(0, 0), Ms(0), Ms(0), false);
  handler.AddRealEvent(gfx::PointF(10, 0), Ms(10), Ms(0), false);
  // The same events handed again are not counted twice.
  handler.AddRealEvent(gfx::PointF(0, 0), Ms(0), Ms(0), false);
  EXPECT_EQ(handler.real_event_count(), 2u);

  // The real path passes (5, 0) at 5 ms, halfway between the two events, so the distance is 3.
  handler.AddPredictedEvent(gfx::PointF(5, 3), Ms(5), Ms(0), false);    // error 3
  handler.AddPredictedEvent(gfx::PointF(20, 0), Ms(20), Ms(0), false);  // not yet known
  handler.EvaluatePrediction();
  // Also proves that the prediction for 20 ms produced no sample yet.
  histograms.ExpectUniqueSample("Test.PredictionError", 3, 1);
  EXPECT_EQ(handler.predicted_event_count(), 1u);

  handler.AddRealEvent(gfx::PointF(20, 4), Ms(20), Ms(0), false);  // error 4
  handler.EvaluatePrediction();
  // Looks at one bucket only, since the earlier sample of 3 is still in the histogram.
  histograms.ExpectBucketCount("Test.PredictionError", 4, 1);
  EXPECT_EQ(handler.predicted_event_count(), 0u);

  // All stamps are later than 20 ms, so each event is accepted and only the newest 64 remain.
  for (int i = 0; i < 200; ++i)
    handler.AddRealEvent(gfx::PointF(i, 0), Ms(100 + i), Ms(0), false);
  EXPECT_EQ(handler.real_event_count(), PredictionMetricsHandler::kMaxEvents);
  handler.Reset();
  EXPECT_EQ(handler.real_event_count(), 0u);
}

}  // namespace
}  // namespace ui
