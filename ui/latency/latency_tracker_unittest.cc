/*
 * Builds synthetic latency records, hands them to a LatencyTracker as completed swaps, and checks
 * the histograms and UKM entries that result. Swapped lays out the stage times in milliseconds,
 * while the plain histogram samples and entry metrics are in microseconds, so a 10 ms stage is
 * expected as 10000. The recorders are created before the tracker gets its swap, since they see
 * just what is recorded during their lifetime. A tracker carries scroll-jank state from one swap
 * to the next, so tests build their own, and the jank test feeds a single tracker several frames
 * in order.
 */
#include "ui/latency/latency_tracker.h"

#include <stdint.h>

#include <string>
#include <vector>

#include "base/test/metrics/histogram_tester.h"
#include "base/time/time.h"
#include "gtest/gtest.h"
#include "ui/latency/latency_info.h"
#include "ukm/test_ukm_recorder.h"

namespace ui {
namespace {

// Places a time on a fixed test timeline, so stage lengths are exact and don't depend on the
// clock. Ms(0) equals a default-constructed TimeTicks.
base::TimeTicks Ms(int64_t ms) {
  return base::TimeTicks() + base::Milliseconds(ms);
}

// A swapped record of `source`: its event at `event_ms` (as `event`), begun,
// handled on the main thread 2 ms later, received 4 ms later, swapped from
// `swap_ms` to `swap_ms` + 1.
LatencyInfo Swapped(wirram::SourceEventType source,
                    LatencyComponentType event,
                    int64_t event_ms,
                    int64_t swap_ms,
                    int64_t trace_id = 1) {
  // The gaps between stages are what the tests assert: 2 ms to handled, 1 ms to renderer swap, 1
  // ms to frame received, then swap_ms - (event_ms + 4) until the GPU swap, which takes 1 ms.
  // Changing an offset here changes the expected samples below.
  LatencyInfo info(source);
  info.set_trace_id(trace_id);
  info.AddLatencyComponentAt(event, Ms(event_ms));
  // The begin component is what lets a record be reported; the "never began" case leaves it out on
  // purpose.
  info.AddLatencyComponentAt(INPUT_EVENT_LATENCY_BEGIN_RWH_COMPONENT, Ms(event_ms));
  info.AddLatencyComponentAt(INPUT_EVENT_LATENCY_RENDERING_SCHEDULED_MAIN_COMPONENT,
                             Ms(event_ms + 2));
  info.AddLatencyComponentAt(INPUT_EVENT_LATENCY_RENDERER_SWAP_COMPONENT, Ms(event_ms + 3));
  info.AddLatencyComponentAt(DISPLAY_COMPOSITOR_RECEIVED_FRAME_COMPONENT, Ms(event_ms + 4));
  // The swap times don't depend on the event's offsets, so a caller can pass a swap_ms earlier
  // than event_ms to get stages in reverse order.
  info.AddLatencyComponentAt(INPUT_EVENT_GPU_SWAP_BUFFER_COMPONENT, Ms(swap_ms));
  info.AddLatencyComponentAt(INPUT_EVENT_LATENCY_FRAME_SWAP_COMPONENT, Ms(swap_ms + 1));
  return info;
}

TEST(LatencyTrackerTest, ScrollUpdateReportsEveryStageAndItsUkmEntry) {
  base::HistogramTester histograms;
  ukm::TestUkmRecorder ukm_recorder;
  LatencyTracker tracker;
  // With the event at 10 and the swap at 20, the stages fall at 12 (handled), 13 (renderer swap),
  // 14 (received), 20 (swap begin) and 21 (swap end).
  LatencyInfo info = Swapped(wirram::SourceEventType::TOUCH,
                             INPUT_EVENT_LATENCY_SCROLL_UPDATE_ORIGINAL_COMPONENT, 10, 20);
  info.set_ukm_source_id(42);
  // The true argument says the top controls' visible height changed, which selects the
  // TopControlsMoved histogram and must leave its NoTopControlsMoved twin empty.
  tracker.OnGpuSwapBuffersCompleted({info}, true);

  histograms.ExpectUniqueSample("Event.Latency.ScrollUpdate.TimeToScrollUpdateSwapBegin2", 10000,
                                1);
  histograms.ExpectUniqueSample(
      "Event.Latency.ScrollUpdate.Touch.TimeToScrollUpdateSwapBegin4.TopControlsMoved", 10000, 1);
  histograms.ExpectTotalCount(
      "Event.Latency.ScrollUpdate.Touch.TimeToScrollUpdateSwapBegin4.NoTopControlsMoved", 0);
  // The _Main suffix follows from the main-thread scheduling component that Swapped adds; the same
  // fact appears as IsMainThread = 1 in the UKM entry.
  histograms.ExpectUniqueSample("Event.Latency.ScrollUpdate.Touch.TimeToHandled2_Main", 2000, 1);
  histograms.ExpectUniqueSample("Event.Latency.ScrollUpdate.Touch.HandledToRendererSwap2_Main",
                                1000, 1);
  histograms.ExpectUniqueSample("Event.Latency.ScrollUpdate.Touch.RendererSwapToBrowserNotified2",
                                1000, 1);
  // Received at 14 and swapped from 20 gives 6 ms, the one stage here whose length depends on
  // swap_ms.
  histograms.ExpectUniqueSample("Event.Latency.ScrollUpdate.Touch.BrowserNotifiedToBeforeGpuSwap2",
                                6000, 1);
  histograms.ExpectUniqueSample("Event.Latency.ScrollUpdate.Touch.GpuSwap2", 1000, 1);

  const std::vector<ukm::UkmEntry> entries =
      ukm_recorder.GetEntriesByName("Event.ScrollUpdate.Touch");
  ASSERT_EQ(entries.size(), 1u);
  // The entry must carry the source id set on the record, as that id ties the metrics to a URL.
  EXPECT_EQ(entries[0].source_id, 42);
  EXPECT_EQ(entries[0].metrics.at("TimeToScrollUpdateSwapBegin"), 10000);
  EXPECT_EQ(entries[0].metrics.at("TimeToHandled"), 2000);
  EXPECT_EQ(entries[0].metrics.at("IsMainThread"), 1);
}

TEST(LatencyTrackerTest, RecordsThatReportNothing) {
  struct Case {
    const char* desc;
    LatencyInfo info;
  } cases[] = {
      {"coalesced",
       [] {
         // Apart from the coalesced flag and the trace id, this is the mouse record that does
         // report at the end of this test, so the flag alone accounts for the silence.
         LatencyInfo i =
             Swapped(wirram::SourceEventType::MOUSE, INPUT_EVENT_LATENCY_ORIGINAL_COMPONENT, 1, 5);
         i.set_coalesced(true);
         return i;
       }()},
      {"unknown source",
       Swapped(wirram::SourceEventType::UNKNOWN, INPUT_EVENT_LATENCY_ORIGINAL_COMPONENT, 1, 5)},
      {"other source",
       Swapped(wirram::SourceEventType::OTHER, INPUT_EVENT_LATENCY_ORIGINAL_COMPONENT, 1, 5)},
      {"never began",
       [] {
         // Built by hand because Swapped adds the begin component; both swap components are
         // present, so a missing swap time can't be why nothing is reported.
         LatencyInfo i(wirram::SourceEventType::MOUSE);
         i.AddLatencyComponentAt(INPUT_EVENT_LATENCY_ORIGINAL_COMPONENT, Ms(1));
         i.AddLatencyComponentAt(INPUT_EVENT_GPU_SWAP_BUFFER_COMPONENT, Ms(2));
         i.AddLatencyComponentAt(INPUT_EVENT_LATENCY_FRAME_SWAP_COMPONENT, Ms(3));
         return i;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc);
    // A new tester for each case counts from zero, so a sample from one case can't be blamed on
    // another.
    base::HistogramTester histograms;
    LatencyTracker tracker;
    tracker.OnGpuSwapBuffersCompleted({c.info}, false);
    EXPECT_TRUE(histograms.GetTotalCountsForPrefix("Event.").empty());
  }

  // A mouse click reports end to end; one without swap begin ends the list,
  // so the record after it (by trace id) reports nothing.
  base::HistogramTester histograms;
  LatencyTracker tracker;
  LatencyInfo no_swap_begin(wirram::SourceEventType::MOUSE);
  no_swap_begin.set_trace_id(2);
  no_swap_begin.AddLatencyComponentAt(INPUT_EVENT_LATENCY_FRAME_SWAP_COMPONENT, Ms(9));
  // The records are passed with trace ids 3, 2, 1 to show that the tracker sorts them. Id 1
  // reports 3 - 1 = 2 ms, id 2 has no swap begin and ends the list, and id 3, which would have
  // added a 4000 sample, is not reached. In passing order, id 3 would have been reported instead.
  tracker.OnGpuSwapBuffersCompleted(
      {Swapped(wirram::SourceEventType::MOUSE, INPUT_EVENT_LATENCY_ORIGINAL_COMPONENT, 1, 5, 3),
       no_swap_begin,
       Swapped(wirram::SourceEventType::MOUSE, INPUT_EVENT_LATENCY_ORIGINAL_COMPONENT, 1, 3, 1)},
      false);
  histograms.ExpectUniqueSample("Event.Latency.EndToEnd.Mouse", 2000, 1);
}

// A negative stage length is still recorded, as a single sample of 0: here 7 - 10 = -3 ms.
TEST(LatencyTrackerTest, LaterStagesBeforeEarlierOnesRecordZero) {
  base::HistogramTester histograms;
  LatencyTracker tracker;
  // Swap begins 3 ms before the event.
  tracker.OnGpuSwapBuffersCompleted(
      {Swapped(wirram::SourceEventType::KEY_PRESS, INPUT_EVENT_LATENCY_ORIGINAL_COMPONENT, 10, 7)},
      false);
  histograms.ExpectUniqueSample("Event.Latency.EndToEnd.KeyPress", 0, 1);
}

// Begin frame 16 ms, then updates of 40 ms and 16 ms: the 40 ms frame is
// janky; the next scroll's first frame reports the summary.
TEST(LatencyTrackerTest, ScrollJankAndTheSummaryOfTheScroll) {
  base::HistogramTester histograms;
  ukm::TestUkmRecorder ukm_recorder;
  LatencyTracker tracker;
  const auto frame = [&](LatencyComponentType event, int64_t start, int64_t duration) {
    // Swapped ends the swap at swap_ms + 1, so subtracting 1 makes the time from event to swap end
    // exactly the duration. For start 100 and duration 40 the swap runs from 139 to 140.
    LatencyInfo info = Swapped(wirram::SourceEventType::WHEEL, event, start, start + duration - 1);
    info.set_ukm_source_id(7);
    tracker.OnGpuSwapBuffersCompleted({info}, false);
  };
  // The first frame of a fresh tracker has no earlier scroll to summarise, so TotalEvents must
  // still be empty after it.
  frame(INPUT_EVENT_LATENCY_FIRST_SCROLL_UPDATE_ORIGINAL_COMPONENT, 0, 16);
  EXPECT_EQ(histograms.GetTotalCount("Event.Latency.ScrollUpdate.TotalEvents"), 0);
  frame(INPUT_EVENT_LATENCY_SCROLL_UPDATE_ORIGINAL_COMPONENT, 100, 40);
  frame(INPUT_EVENT_LATENCY_SCROLL_UPDATE_ORIGINAL_COMPONENT, 200, 16);
  // The previous frame of the 40 ms one was not janky; the 40 ms one is; the
  // third skips the check of the 40 ms one.
  histograms.ExpectBucketCount("Event.Latency.ScrollJank", 0, 1);
  histograms.ExpectBucketCount("Event.Latency.ScrollJank", 1, 1);
  // The count in a bucket is a duration in milliseconds, not a number of frames: 40 for the janky
  // frame, and 16 for just one of the two 16 ms frames.
  histograms.ExpectBucketCount("Event.Jank.ScrollUpdate.TotalJankyAndNonJankyDuration2", 1, 40);
  histograms.ExpectBucketCount("Event.Jank.ScrollUpdate.TotalJankyAndNonJankyDuration2", 0, 16);

  // The summary covers the three frames before this one: 16 + 40 + 16 = 72 ms in total, 40 ms of
  // it janky. 40 * 100 / 72 is 55.6 and is cut to 55. This frame belongs to the new scroll, so the
  // event count is 3, not 4.
  frame(INPUT_EVENT_LATENCY_FIRST_SCROLL_UPDATE_ORIGINAL_COMPONENT, 300, 16);
  histograms.ExpectUniqueSample("Event.Latency.ScrollUpdate.TotalEvents", 3, 1);
  histograms.ExpectUniqueSample("Event.Latency.ScrollUpdate.JankyEvents", 1, 1);
  histograms.ExpectUniqueTimeSample("Event.Latency.ScrollUpdate.TotalDuration",
                                    base::Milliseconds(72), 1);
  histograms.ExpectUniqueTimeSample("Event.Latency.ScrollUpdate.JankyDuration",
                                    base::Milliseconds(40), 1);
  histograms.ExpectUniqueSample("Event.Latency.ScrollUpdate.JankyDurationPercentage", 55, 1);
  // The two first-update frames count as ScrollBegin and the two frames between them as
  // ScrollUpdate, in histograms and UKM entries alike.
  EXPECT_EQ(
      histograms.GetTotalCount("Event.Latency.ScrollBegin.Wheel.TimeToScrollUpdateSwapBegin4"), 2);
  EXPECT_EQ(ukm_recorder.GetEntriesByName("Event.ScrollBegin.Wheel").size(), 2u);
  EXPECT_EQ(ukm_recorder.GetEntriesByName("Event.ScrollUpdate.Wheel").size(), 2u);
}

TEST(LatencyTrackerTest, InertialScrollsAreTouchWithoutUkm) {
  base::HistogramTester histograms;
  ukm::TestUkmRecorder ukm_recorder;
  LatencyTracker tracker;
  LatencyInfo info = Swapped(wirram::SourceEventType::INERTIAL,
                             INPUT_EVENT_LATENCY_SCROLL_UPDATE_ORIGINAL_COMPONENT, 0, 10);
  // A source id is set, as in the tests that do get an entry, so the empty recorder comes down to
  // the inertial source.
  info.set_ukm_source_id(7);
  tracker.OnGpuSwapBuffersCompleted({info}, false);
  histograms.ExpectTotalCount("Event.Latency.ScrollInertial.Touch.TimeToScrollUpdateSwapBegin4", 1);
  EXPECT_TRUE(ukm_recorder.entries().empty());
}

}  // namespace
}  // namespace ui
