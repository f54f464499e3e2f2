/*
 * Checks the latency record through its public methods, and its tracing through a recorder that
 * captures the emitted events. The first tests look at stored state alone: defaults, ordering of
 * components, begin and termination, and merging. The last two also compare log text, event flags,
 * timestamps and the serialized annotations, so a changed event name, key or key order in the
 * implementation shows up here.
 */
#include "ui/latency/latency_info.h"

#include <string>
#include <vector>

#include "base/test/mock_log.h"
#include "base/test/trace_recorder.h"
#include "base/time/time.h"
#include "base/trace_event/trace_event.h"
#include "gtest/gtest.h"

namespace ui {
namespace {

// Counting from the zero tick makes the `time_us` values in the trace equal to `us`.
base::TimeTicks At(int us) {
  return base::TimeTicks() + base::Microseconds(us);
}

// Dictionary annotations come back as JSON text, which lets the trace test compare a whole
// annotation at once.
std::string Arg(const base::test::TraceRecorder::Event& event, const char* name) {
  return event.GetArgAsString(name);
}

TEST(LatencyInfoTest, DefaultsAndConstructors) {
  LatencyInfo info;
  EXPECT_TRUE(info.latency_components().empty());
  EXPECT_EQ(info.trace_id(), -1);
  EXPECT_EQ(info.ukm_source_id(), 0);
  EXPECT_FALSE(info.coalesced() || info.began() || info.terminated());
  EXPECT_EQ(info.source_event_type(), wirram::SourceEventType::UNKNOWN);

  EXPECT_EQ(LatencyInfo(wirram::SourceEventType::WHEEL).source_event_type(),
            wirram::SourceEventType::WHEEL);
  LatencyInfo with_id(42, true);
  EXPECT_EQ(with_id.trace_id(), 42);
  EXPECT_TRUE(with_id.terminated());
  // Termination given to the constructor does not imply a begin; the two flags are independent
  // here.
  EXPECT_FALSE(with_id.began());
}

// Adds types 9, 4, 1 and then 4 again: the map must hold three entries in the order 1, 4, 9, with
// the second time of type 4.
TEST(LatencyInfoTest, ComponentsStaySortedAndReplace) {
  LatencyInfo info;
  info.AddLatencyComponentAt(DISPLAY_COMPOSITOR_RECEIVED_FRAME_COMPONENT, At(30));
  info.AddLatencyComponentAt(INPUT_EVENT_LATENCY_UI_COMPONENT, At(10));
  info.AddLatencyComponentAt(INPUT_EVENT_LATENCY_SCROLL_UPDATE_ORIGINAL_COMPONENT, At(5));
  info.AddLatencyComponentAt(INPUT_EVENT_LATENCY_UI_COMPONENT, At(11));

  std::vector<LatencyComponentType> order;
  for (const auto& [type, time] : info.latency_components())
    order.push_back(type);
  EXPECT_EQ(order,
            (std::vector<LatencyComponentType>{INPUT_EVENT_LATENCY_SCROLL_UPDATE_ORIGINAL_COMPONENT,
                                               INPUT_EVENT_LATENCY_UI_COMPONENT,
                                               DISPLAY_COMPOSITOR_RECEIVED_FRAME_COMPONENT}));
  base::TimeTicks time;
  ASSERT_TRUE(info.FindComponent(INPUT_EVENT_LATENCY_UI_COMPONENT, &time));
  EXPECT_EQ(time, At(11));
  EXPECT_TRUE(info.FindComponent(INPUT_EVENT_LATENCY_UI_COMPONENT, nullptr));
  // A miss must leave the output alone: `time` still holds 11 from the successful lookup above.
  // The begin code relies on this when it tries one component after another.
  EXPECT_FALSE(info.FindComponent(INPUT_EVENT_GPU_SWAP_BUFFER_COMPONENT, &time));
  EXPECT_EQ(time, At(11));
}

TEST(LatencyInfoTest, FrameSwapTerminatesOnlyABegunRecord) {
  LatencyInfo never_began;
  never_began.AddLatencyComponentAt(INPUT_EVENT_LATENCY_FRAME_SWAP_COMPONENT, At(9));
  EXPECT_FALSE(never_began.terminated());
  // The timestamp is stored although the termination it asks for is refused.
  EXPECT_TRUE(never_began.FindComponent(INPUT_EVENT_LATENCY_FRAME_SWAP_COMPONENT, nullptr));
  never_began.Terminate();
  EXPECT_FALSE(never_began.terminated());

  LatencyInfo info;
  info.AddLatencyComponentAt(INPUT_EVENT_LATENCY_BEGIN_RWH_COMPONENT, At(1));
  EXPECT_TRUE(info.began());
  info.AddLatencyComponentAt(INPUT_EVENT_LATENCY_FRAME_SWAP_COMPONENT, At(2));
  EXPECT_TRUE(info.terminated());
}

// Records from another process may carry `began` and `terminated` already:
// a second begin or termination keeps the record consistent, no crash.
TEST(LatencyInfoTest, SecondBeginAndSecondTerminateAreHarmless) {
  LatencyInfo info;
  info.AddLatencyComponentAt(INPUT_EVENT_LATENCY_BEGIN_RWH_COMPONENT, At(1));
  // The second begin opens nothing but still replaces the timestamp 1 with 4.
  info.AddLatencyComponentAt(INPUT_EVENT_LATENCY_BEGIN_RWH_COMPONENT, At(4));
  base::TimeTicks time;
  ASSERT_TRUE(info.FindComponent(INPUT_EVENT_LATENCY_BEGIN_RWH_COMPONENT, &time));
  EXPECT_EQ(time, At(4));
  EXPECT_TRUE(info.began());

  info.Terminate();
  info.Terminate();
  // The swap component calls Terminate a third time; its timestamp is stored and the flag stays
  // set.
  info.AddLatencyComponentAt(INPUT_EVENT_LATENCY_FRAME_SWAP_COMPONENT, At(5));
  EXPECT_TRUE(info.terminated());
}

// Gives both records a UI component and a metrics source, so that own values can be seen to win,
// while `mine` has no trace id and must take the other's.
TEST(LatencyInfoTest, MergeKeepsOwnValuesAndCopiesFlags) {
  LatencyInfo mine;
  mine.AddLatencyComponentAt(INPUT_EVENT_LATENCY_UI_COMPONENT, At(1));
  mine.set_ukm_source_id(5);
  mine.set_source_event_type(wirram::SourceEventType::TOUCH);

  LatencyInfo other(wirram::SourceEventType::WHEEL);
  other.set_trace_id(8);
  other.set_ukm_source_id(6);
  other.set_coalesced(true);
  other.set_gesture_scroll_id(3);
  other.set_touch_trace_id(4);
  // Conflicts with the time 1 in `mine`; the merge must not bring in 100.
  other.AddLatencyComponentAt(INPUT_EVENT_LATENCY_UI_COMPONENT, At(100));
  other.AddLatencyComponentAt(INPUT_EVENT_LATENCY_BEGIN_RWH_COMPONENT, At(2));
  // Closes the record without a frame-swap component, so the flag that `mine` ends up with can
  // only come from the flag copy, not from a merged component.
  other.Terminate();
  ASSERT_TRUE(other.terminated());

  mine.MergeNewComponentsFrom(other);
  EXPECT_EQ(mine.trace_id(), 8);
  EXPECT_EQ(mine.ukm_source_id(), 5);
  EXPECT_TRUE(mine.coalesced());
  EXPECT_EQ(mine.gesture_scroll_id(), 3);
  EXPECT_EQ(mine.touch_trace_id(), 4);
  EXPECT_TRUE(mine.terminated());
  // The source type stays TOUCH, as it is not among the merged fields.
  EXPECT_EQ(mine.source_event_type(), wirram::SourceEventType::TOUCH);
  base::TimeTicks time;
  ASSERT_TRUE(mine.FindComponent(INPUT_EVENT_LATENCY_UI_COMPONENT, &time));
  EXPECT_EQ(time, At(1));
  EXPECT_TRUE(mine.FindComponent(INPUT_EVENT_LATENCY_BEGIN_RWH_COMPONENT, nullptr));
  // Merged through the add path: the begin component began the record.
  EXPECT_TRUE(mine.began());
}

// Tests both sides of the limit: 100 records pass without an event, 101 fail with one log line and
// one instant event.
TEST(LatencyInfoTest, VerifyAllowsOneHundredRecords) {
  base::test::ScopedLogCapture log;
  // Verify emits its event in this category group, so the recorder has to enable it.
  base::test::TraceRecorder recorder("input,benchmark,latencyInfo");
  EXPECT_TRUE(LatencyInfo::Verify(std::vector<LatencyInfo>(100), "Display::DrawAndSwap"));
  EXPECT_EQ(recorder.CountEvents("LatencyInfo::Verify Fails"), 0u);
  EXPECT_FALSE(LatencyInfo::Verify(std::vector<LatencyInfo>(101), "Display::DrawAndSwap"));
  EXPECT_TRUE(log.Contains("Display::DrawAndSwap, LatencyInfo vector size 101 is too big."));
  std::vector<base::test::TraceRecorder::Event> fails =
      recorder.GetEventsByName("LatencyInfo::Verify Fails");
  ASSERT_EQ(fails.size(), 1u);
  EXPECT_EQ(Arg(fails[0], "size"), "101");
}

TEST(LatencyInfoTest, TraceOfBeginStepsAndEnd) {
  // Enables the categories of both groups, because the begin and end slices and the flow slices
  // are emitted under different ones.
  base::test::TraceRecorder recorder("benchmark,latencyInfo,rail,input");
  // Each case lists the components added ahead of the begin and the time at which the slice must
  // then start. The first adds the UI time before the original one, to show that the choice goes
  // by type and not by order of insertion.
  struct Case {
    const char* desc;
    std::vector<std::pair<LatencyComponentType, int>> before;
    int begin_us;
  } cases[] = {
      {"original time first",
       {{INPUT_EVENT_LATENCY_UI_COMPONENT, 20}, {INPUT_EVENT_LATENCY_ORIGINAL_COMPONENT, 10}},
       10},
      {"else the UI time", {{INPUT_EVENT_LATENCY_UI_COMPONENT, 20}}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc);
    // Drops the events of the previous case, so that exactly one begin can be expected.
    recorder.Clear();
    LatencyInfo info;
    info.set_trace_id(7);
    for (const auto& [type, us] : c.before)
      info.AddLatencyComponentAt(type, At(us));
    info.AddLatencyComponentWithTraceName(INPUT_EVENT_LATENCY_BEGIN_RWH_COMPONENT, "Scroll");
    std::vector<base::test::TraceRecorder::Event> begins =
        recorder.GetEvents(TRACE_EVENT_PHASE_BEGIN, "Scroll");
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0].timestamp, At(c.begin_us));
    // The trace id 7 serves as the id of the track.
    EXPECT_EQ(begins[0].id, 7u);
  }

  recorder.Clear();
  LatencyInfo info;
  info.set_trace_id(9);
  info.set_gesture_scroll_id(3);
  // With neither an original nor a UI time the slice starts at the current time, so the begin
  // timestamp is not compared in this part.
  info.AddLatencyComponentAt(INPUT_EVENT_LATENCY_BEGIN_RWH_COMPONENT, At(1));
  // The list holds a copy of `info`; the step is emitted for the copy, under the same trace id 9.
  LatencyInfo::TraceLatencyInfoFlowStep({info, LatencyInfo()}, 7);
  info.AddLatencyComponentAt(INPUT_EVENT_LATENCY_FRAME_SWAP_COMPONENT, At(50));

  std::vector<base::test::TraceRecorder::Event> flows =
      recorder.GetEventsByName("LatencyInfo.Flow");
  ASSERT_EQ(flows.size(), 3u);  // Begin, one step (the record without id is skipped), end.
  const unsigned int in_out = TRACE_EVENT_FLAG_FLOW_IN | TRACE_EVENT_FLAG_FLOW_OUT;
  // A flow leaves the begin slice, passes through the step and enters the end slice.
  EXPECT_EQ(flows[0].flags & in_out, TRACE_EVENT_FLAG_FLOW_OUT);
  EXPECT_EQ(flows[1].flags & in_out, in_out);
  EXPECT_EQ(flows[2].flags & in_out, TRACE_EVENT_FLAG_FLOW_IN);
  for (const auto& flow : flows)
    EXPECT_EQ(flow.bind_id, 9u);
  EXPECT_EQ(Arg(flows[1], "latency_info"), R"({"trace_id":9,"step":7})");

  std::vector<base::test::TraceRecorder::Event> ends = recorder.GetEvents(TRACE_EVENT_PHASE_END);
  ASSERT_EQ(ends.size(), 1u);
  // The end takes the swap timestamp 50, not the moment of the call.
  EXPECT_EQ(ends[0].timestamp, At(50));
  // Types 0 and 11 appear as 1 and 14. The gesture id 3 is written, while the touch id, still 0,
  // has no key.
  EXPECT_EQ(Arg(ends[0], "latency_info"),
            R"({"component_info":[{"component_type":1,"time_us":1},)"
            R"({"component_type":14,"time_us":50}],"gesture_scroll_id":3,"trace_id":9,)"
            R"("is_coalesced":false})");
}

}  // namespace
}  // namespace ui
