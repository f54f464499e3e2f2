/*
 * Turns the latency records of a completed GPU swap into histograms, URL-keyed metrics and
 * scroll-jank statistics. OnGpuSwapBuffersCompleted sorts and filters the records and passes them
 * to ReportLatencyHistograms, which separates scroll updates from other input. A scroll update
 * first feeds the jank state, then the swap-begin histograms, then the stage histograms and
 * perhaps a metrics entry. The jank members carry over from one record to the next and from one
 * call to the next, so updates have to arrive in scroll order. Histogram handles are looked up
 * once and kept in static storage, shared by all trackers of the process.
 */
#include "ui/latency/latency_tracker.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <string>

#include "base/metrics/histogram.h"
#include "base/metrics/histogram_base.h"
#include "ukm/ukm_entry_builder.h"
#include "ukm/ukm_recorder.h"

namespace ui {

namespace {

using base::HistogramBase;

constexpr int32_t kFlags = HistogramBase::kUmaTargetedHistogramFlag;

// The suffixes of the per-combination histograms, with their ranges.
enum Suffix : size_t {
  // These values index kSuffixes, so a new suffix needs its row at the same position there.
  kSwapBegin4,
  kSwapBegin4TopControlsMoved,
  kSwapBegin4NoTopControlsMoved,
  kTimeToHandledMain,
  kTimeToHandledImpl,
  kHandledToRendererSwapMain,
  kHandledToRendererSwapImpl,
  kRendererSwapToBrowserNotified,
  kBrowserNotifiedToBeforeGpuSwap,
  kGpuSwap,
  // Must stay last: it sizes both the table and the handle array.
  kSuffixCount,
};

// One histogram's name ending and its bucket layout. The limits are in microseconds, the unit of
// the samples that Micros yields.
struct SuffixInfo {
  const char* name;
  int32_t minimum;
  int32_t maximum;
  size_t buckets;
};

// Rows follow the order of Suffix. A missing row would not fail to compile: std::array would fill
// it with zeros, leaving a null name to be appended in CombinationHistogram.
constexpr std::array<SuffixInfo, kSuffixCount> kSuffixes = {{
    {"TimeToScrollUpdateSwapBegin4", 1, 5000000, 100},
    {"TimeToScrollUpdateSwapBegin4.TopControlsMoved", 1, 5000000, 100},
    {"TimeToScrollUpdateSwapBegin4.NoTopControlsMoved", 1, 5000000, 100},
    {"TimeToHandled2_Main", 1000, 200000, 50},
    {"TimeToHandled2_Impl", 1000, 200000, 50},
    {"HandledToRendererSwap2_Main", 1000, 200000, 50},
    {"HandledToRendererSwap2_Impl", 1000, 200000, 50},
    {"RendererSwapToBrowserNotified2", 1, 50000, 50},
    {"BrowserNotifiedToBeforeGpuSwap2", 1000, 200000, 50},
    {"GpuSwap2", 1, 50000, 50},
}};

// Indexed by the numeric value of ScrollType, as kModalityNames is by Modality; reordering either
// enum alone would file samples under the wrong name.
constexpr const char* kScrollTypeNames[] = {"ScrollBegin", "ScrollUpdate", "ScrollInertial"};
constexpr const char* kModalityNames[] = {"Wheel", "Touch", "Scrollbar"};

// `later` minus `earlier` in µs, 0 when negative, within the sample range.
int32_t Micros(base::TimeTicks later, base::TimeTicks earlier) {
  const int64_t us = (later - earlier).InMicroseconds();
  // Clamped while still 64 bits wide, so the narrowing cannot wrap: anything beyond about 2147
  // seconds is recorded as the 32-bit maximum.
  return static_cast<int32_t>(std::clamp<int64_t>(us, 0, std::numeric_limits<int32_t>::max()));
}

HistogramBase* Counts(const char* name, int32_t minimum, int32_t maximum, size_t buckets) {
  // FactoryGet returns the already registered histogram when the name is known, so repeated calls
  // yield the same object.
  return base::Histogram::FactoryGet(name, minimum, maximum, buckets, kFlags);
}

// The frames of a 60 Hz display that `duration` spans; the largest and
// smallest durations are the infinities.
double Frames(base::TimeDelta duration) {
  if (duration.is_max())
    return std::numeric_limits<double>::infinity();
  if (duration.is_min())
    return -std::numeric_limits<double>::infinity();
  // At 60 frames a second, 50 ms is 3 frames and 20 ms is 1.2.
  return duration.InSecondsF() * 60;
}

// Weights the janky or non-janky bucket by time: an update of 33.4 ms adds 33 counts, so each
// bucket adds up to milliseconds rather than updates. Durations below one millisecond truncate to
// 0 and add nothing.
void RecordJankyDurationSamples(base::TimeDelta duration, bool janky) {
  const int64_t ms = duration.InMilliseconds();
  if (ms <= 0)
    return;
  static HistogramBase* const histogram = base::BooleanHistogram::FactoryGet(
      "Event.Jank.ScrollUpdate.TotalJankyAndNonJankyDuration2", kFlags);
  histogram->AddCount(janky ? 1 : 0,
                      static_cast<int>(std::min<int64_t>(ms, std::numeric_limits<int>::max())));
}

HistogramBase* ScrollJankHistogram() {
  static HistogramBase* const histogram =
      base::BooleanHistogram::FactoryGet("Event.Latency.ScrollJank", kFlags);
  return histogram;
}

}  // namespace

LatencyTracker::LatencyTracker() = default;
LatencyTracker::~LatencyTracker() = default;

namespace {

// The per-combination histogram; its name is built the first time the
// combination is reported, and the handle kept for the process.
HistogramBase* CombinationHistogram(size_t scroll_type, size_t modality, Suffix suffix) {
  // One slot per combination, 3 x 3 x 10 = 90, all null at first.
  static std::atomic<HistogramBase*> handles[3][3][kSuffixCount] = {};
  std::atomic<HistogramBase*>& slot = handles[scroll_type][modality][suffix];
  // Acquire pairs with the release store below, so a thread that sees the pointer also sees the
  // histogram behind it.
  HistogramBase* histogram = slot.load(std::memory_order_acquire);
  // Two threads may both get here for the same slot; the factory gives both the same histogram, so
  // they store the same pointer.
  if (!histogram) {
    const SuffixInfo& info = kSuffixes[suffix];
    // Type 1, modality 1 and kGpuSwap give "Event.Latency.ScrollUpdate.Touch.GpuSwap2".
    const std::string name = std::string("Event.Latency.") + kScrollTypeNames[scroll_type] + "." +
                             kModalityNames[modality] + "." + info.name;
    histogram = Counts(name.c_str(), info.minimum, info.maximum, info.buckets);
    slot.store(histogram, std::memory_order_release);
  }
  return histogram;
}

}  // namespace

void LatencyTracker::OnGpuSwapBuffersCompleted(std::vector<LatencyInfo> latency_info,
                                               bool top_controls_visible_height_changed) {
  // The jank state compares each update with the one before it, so records are processed by
  // ascending trace id. The list was taken by value, so the caller's order is not affected.
  // Records with equal ids end up in no particular order.
  std::sort(latency_info.begin(), latency_info.end(),
            [](const LatencyInfo& a, const LatencyInfo& b) { return a.trace_id() < b.trace_id(); });
  for (const LatencyInfo& latency : latency_info) {
    base::TimeTicks swap_end;
    if (!latency.FindComponent(INPUT_EVENT_LATENCY_FRAME_SWAP_COMPONENT, &swap_end))
      continue;
    base::TimeTicks swap_begin;
    if (!latency.FindComponent(INPUT_EVENT_GPU_SWAP_BUFFER_COMPONENT, &swap_begin))
      break;
    // Only the presence of the begin component counts; its time is not used.
    if (!latency.FindComponent(INPUT_EVENT_LATENCY_BEGIN_RWH_COMPONENT, nullptr))
      continue;
    const int32_t source = static_cast<int32_t>(latency.source_event_type());
    // A range check on the numbers, so a source type numbered beyond SCROLLBAR is not reported
    // until this bound is moved.
    if (source < static_cast<int32_t>(wirram::SourceEventType::WHEEL) ||
        source > static_cast<int32_t>(wirram::SourceEventType::SCROLLBAR)) {
      continue;
    }
    ReportLatencyHistograms(swap_begin, swap_end, latency, top_controls_visible_height_changed);
  }
}

void LatencyTracker::ReportLatencyHistograms(base::TimeTicks swap_begin,
                                             base::TimeTicks swap_end,
                                             const LatencyInfo& latency,
                                             bool top_controls_visible_height_changed) {
  // Comes first so that coalesced records stay out of the jank state as well as the histograms.
  if (latency.coalesced())
    return;
  const wirram::SourceEventType source = latency.source_event_type();
  base::TimeTicks event_time;
  // Remembers which component supplied `event_time`. The first-update component wins when a record
  // has both.
  const bool scroll_begin = latency.FindComponent(
      INPUT_EVENT_LATENCY_FIRST_SCROLL_UPDATE_ORIGINAL_COMPONENT, &event_time);
  if (scroll_begin ||
      latency.FindComponent(INPUT_EVENT_LATENCY_SCROLL_UPDATE_ORIGINAL_COMPONENT, &event_time)) {
    // Jank is measured up to the end of the swap, while the swap-begin histograms below stop at
    // its start.
    UpdateScrollJankState(event_time, swap_end, scroll_begin);
    // Inertia takes precedence over the begin: an inertial first update goes to the ScrollInertial
    // combinations, yet still counts as a begin for the jank state and for the older ScrollBegin
    // histogram below.
    const ScrollType scroll_type = source == wirram::SourceEventType::INERTIAL
                                       ? ScrollType::kScrollInertial
                                   : scroll_begin ? ScrollType::kScrollBegin
                                                  : ScrollType::kScrollUpdate;
    // Inertial scrolling is filed under touch. Any source other than wheel, touch or inertial that
    // carries a scroll component falls to the scrollbar.
    const Modality modality =
        source == wirram::SourceEventType::WHEEL ? Modality::kWheel
        : source == wirram::SourceEventType::TOUCH || source == wirram::SourceEventType::INERTIAL
            ? Modality::kTouch
            : Modality::kScrollbar;
    // One sample, added to three histograms: the one per begin or update, the one per combination,
    // and its variant for moved or unmoved top controls.
    const int32_t to_swap_begin = Micros(swap_begin, event_time);
    static HistogramBase* const begin_histogram =
        Counts("Event.Latency.ScrollBegin.TimeToScrollUpdateSwapBegin2", 1, 5000000, 100);
    static HistogramBase* const update_histogram =
        Counts("Event.Latency.ScrollUpdate.TimeToScrollUpdateSwapBegin2", 1, 5000000, 100);
    (scroll_begin ? begin_histogram : update_histogram)->Add(to_swap_begin);
    const size_t type = static_cast<size_t>(scroll_type);
    const size_t mode = static_cast<size_t>(modality);
    CombinationHistogram(type, mode, kSwapBegin4)->Add(to_swap_begin);
    CombinationHistogram(type, mode,
                         top_controls_visible_height_changed ? kSwapBegin4TopControlsMoved
                                                             : kSwapBegin4NoTopControlsMoved)
        ->Add(to_swap_begin);
    ReportScrollStageHistograms(swap_begin, swap_end, event_time, latency, scroll_type, modality);
    // A scroll record never reaches the end-to-end histograms below, even if it also holds an
    // original component.
    return;
  }

  if (!latency.FindComponent(INPUT_EVENT_LATENCY_ORIGINAL_COMPONENT, &event_time))
    return;
  // Sources without a case, such as WHEEL, have no end-to-end histogram and are dropped.
  switch (source) {
    case wirram::SourceEventType::MOUSE: {
      static HistogramBase* const histogram =
          Counts("Event.Latency.EndToEnd.Mouse", 1, 1000000, 100);
      histogram->Add(Micros(swap_begin, event_time));
      break;
    }
    case wirram::SourceEventType::KEY_PRESS: {
      static HistogramBase* const histogram =
          Counts("Event.Latency.EndToEnd.KeyPress", 1, 1000000, 100);
      histogram->Add(Micros(swap_begin, event_time));
      break;
    }
    case wirram::SourceEventType::TOUCHPAD: {
      static HistogramBase* const histogram = base::Histogram::FactoryMicrosecondsTimeGet(
          "Event.Latency.EndToEnd.TouchpadPinch2", base::Microseconds(1), base::Seconds(1), 100,
          kFlags);
      // Passing the value through Micros first applies the same clamping as for the other sources.
      histogram->AddTimeMicrosecondsGranularity(base::Microseconds(Micros(swap_begin, event_time)));
      break;
    }
    default:
      break;
  }
}

// Splits a scroll update into consecutive stages: event, handled, renderer swap, frame received,
// swap begin, swap end. A stage is recorded only when both its ends are known, so a record with
// gaps still contributes part of them.
void LatencyTracker::ReportScrollStageHistograms(base::TimeTicks swap_begin,
                                                 base::TimeTicks swap_end,
                                                 base::TimeTicks event_time,
                                                 const LatencyInfo& latency,
                                                 ScrollType scroll_type,
                                                 Modality modality) {
  base::TimeTicks handled_time;
  // The main-thread time wins when both scheduled components are present, and the choice also
  // selects the _Main or _Impl histograms. With neither, no stage is reported.
  const bool main_thread =
      latency.FindComponent(INPUT_EVENT_LATENCY_RENDERING_SCHEDULED_MAIN_COMPONENT, &handled_time);
  if (!main_thread && !latency.FindComponent(INPUT_EVENT_LATENCY_RENDERING_SCHEDULED_IMPL_COMPONENT,
                                             &handled_time)) {
    return;
  }
  // Scrollbar and inertial updates get no metrics entry, and ReportScrollUkmEntry counts on that
  // when it chooses the event name.
  if (modality == Modality::kWheel ||
      (modality == Modality::kTouch &&
       latency.source_event_type() != wirram::SourceEventType::INERTIAL)) {
    ReportScrollUkmEntry(swap_begin, event_time, handled_time, main_thread, latency, scroll_type,
                         modality);
  }
  const size_t type = static_cast<size_t>(scroll_type);
  const size_t mode = static_cast<size_t>(modality);
  CombinationHistogram(type, mode, main_thread ? kTimeToHandledMain : kTimeToHandledImpl)
      ->Add(Micros(handled_time, event_time));

  base::TimeTicks renderer_swap;
  const bool has_renderer_swap =
      latency.FindComponent(INPUT_EVENT_LATENCY_RENDERER_SWAP_COMPONENT, &renderer_swap);
  base::TimeTicks received;
  // Without a received time the later stages are dropped, but the time to handled and the metrics
  // entry have already been recorded.
  if (!latency.FindComponent(DISPLAY_COMPOSITOR_RECEIVED_FRAME_COMPONENT, &received))
    return;
  // A missing renderer swap costs only the two stages that touch it; the two below still follow.
  if (has_renderer_swap) {
    CombinationHistogram(type, mode,
                         main_thread ? kHandledToRendererSwapMain : kHandledToRendererSwapImpl)
        ->Add(Micros(renderer_swap, handled_time));
    CombinationHistogram(type, mode, kRendererSwapToBrowserNotified)
        ->Add(Micros(received, renderer_swap));
  }
  CombinationHistogram(type, mode, kBrowserNotifiedToBeforeGpuSwap)
      ->Add(Micros(swap_begin, received));
  CombinationHistogram(type, mode, kGpuSwap)->Add(Micros(swap_end, swap_begin));
}

void LatencyTracker::ReportScrollUkmEntry(base::TimeTicks swap_begin,
                                          base::TimeTicks event_time,
                                          base::TimeTicks handled_time,
                                          bool is_main_thread,
                                          const LatencyInfo& latency,
                                          ScrollType scroll_type,
                                          Modality modality) {
  // Without a source there is no page to attribute the entry to.
  if (latency.ukm_source_id() == ukm::kInvalidSourceId)
    return;
  ukm::UkmRecorder* recorder = ukm::UkmRecorder::Get();
  if (!recorder)
    return;
  const bool begin = scroll_type == ScrollType::kScrollBegin;
  // Two modalities are enough, because the caller lets only wheel and non-inertial touch through;
  // whatever is not wheel is touch.
  const char* event = modality == Modality::kWheel
                          ? (begin ? "Event.ScrollBegin.Wheel" : "Event.ScrollUpdate.Wheel")
                          : (begin ? "Event.ScrollBegin.Touch" : "Event.ScrollUpdate.Touch");
  ukm::UkmEntryBuilder builder(latency.ukm_source_id(), event);
  // The metrics take the same clamped microseconds as the histograms.
  builder.SetMetric("TimeToScrollUpdateSwapBegin", Micros(swap_begin, event_time));
  builder.SetMetric("TimeToHandled", Micros(handled_time, event_time));
  builder.SetMetric("IsMainThread", is_main_thread ? 1 : 0);
  builder.Record(recorder);
}

// Calls an update janky when it took over half a 60 Hz frame longer than the update before or
// after it. For 20, 50 and 20 ms (1.2, 3 and 1.2 frames), the first is cleared when the second
// arrives, and the second is janky at once since 3 > 1.7. The totals are then 3 updates, 1 janky,
// 90 ms in all and 50 ms janky.
void LatencyTracker::UpdateScrollJankState(base::TimeTicks event_time,
                                           base::TimeTicks swap_end,
                                           bool first) {
  const base::TimeDelta duration = swap_end - event_time;
  if (first) {
    // The totals of a scroll are reported when the next one begins, as nothing here marks the end
    // of a scroll. The count is zero only while no scroll has been seen.
    if (update_count_ > 0) {
      static HistogramBase* const total =
          base::Histogram::FactoryTimeGet("Event.Latency.ScrollUpdate.TotalDuration",
                                          base::Milliseconds(10), base::Seconds(180), 50, kFlags);
      static HistogramBase* const janky =
          base::Histogram::FactoryTimeGet("Event.Latency.ScrollUpdate.JankyDuration",
                                          base::Milliseconds(10), base::Seconds(180), 50, kFlags);
      static HistogramBase* const total_events =
          Counts("Event.Latency.ScrollUpdate.TotalEvents", 1, 10000, 50);
      static HistogramBase* const janky_events =
          Counts("Event.Latency.ScrollUpdate.JankyEvents", 1, 10000, 50);
      // With a range of 1 to 101 and 102 buckets, each whole percentage has a bucket of its own.
      static HistogramBase* const percentage = base::LinearHistogram::FactoryGet(
          "Event.Latency.ScrollUpdate.JankyDurationPercentage", 1, 101, 102, kFlags);
      total->AddTimeMillisecondsGranularity(total_duration_);
      janky->AddTimeMillisecondsGranularity(janky_duration_);
      total_events->Add(update_count_);
      janky_events->Add(janky_count_);
      // Guards the division. The result is truncated: 50 of 90 ms gives 55.
      if (!total_duration_.is_zero()) {
        percentage->Add(
            static_cast<int>(janky_duration_.InSecondsF() / total_duration_.InSecondsF() * 100));
      }
    }
    update_count_ = 1;
    janky_count_ = 0;
    // The first update has no predecessor, so its verdict is left to the second one.
    previous_marked_janky_ = false;
    janky_duration_ = base::TimeDelta();
    total_duration_ = duration;
  } else {
    ++update_count_;
    total_duration_ += duration;
    const double current_frames = Frames(duration);
    const double previous_frames = Frames(previous_duration_);
    // An update already found janky against its predecessor has been counted, and judging it again
    // here would count it twice.
    if (!previous_marked_janky_) {
      // The 1e-9 keeps floating-point rounding from turning a difference of exactly half a frame
      // into jank.
      const bool previous_janky = previous_frames > 0.5 + current_frames + 1e-9;
      if (previous_janky) {
        ++janky_count_;
        janky_duration_ += previous_duration_;
      }
      // Recorded for both outcomes, so the histogram holds the smooth updates too.
      ScrollJankHistogram()->AddBoolean(previous_janky);
      RecordJankyDurationSamples(previous_duration_, previous_janky);
    }
    // Janky against its predecessor is final, so it is reported now and marked. Otherwise the
    // verdict waits for the next update.
    if (current_frames > previous_frames + 0.5 + 1e-9) {
      ScrollJankHistogram()->AddBoolean(true);
      RecordJankyDurationSamples(duration, true);
      ++janky_count_;
      janky_duration_ += duration;
      previous_marked_janky_ = true;
    } else {
      previous_marked_janky_ = false;
    }
  }
  // Also set for the first update, which gives the second one something to be compared with.
  previous_duration_ = duration;
}

}  // namespace ui
