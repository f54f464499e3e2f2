/*
 * Samples media time on a repeating timer and adds plausible advances to unreported_ms_, from
 * which Tick reports seconds; Start sets the baseline and Stop takes a last sample.
 */
#include "media/base/simple_watch_timer.h"

#include <utility>

#include "base/location.h"
#include "media/base/timestamp_constants.h"

namespace media {

namespace {
constexpr base::TimeDelta kMaximumPlausibleAdvance = base::Milliseconds(1500);
constexpr int32_t kTickDueMs = 500;
constexpr int32_t kTickMs = 1000;
}  // namespace

SimpleWatchTimer::SimpleWatchTimer(TickCB tick_cb, GetCurrentTimeCB get_current_time_cb)
    : tick_cb_(std::move(tick_cb)), get_current_time_cb_(std::move(get_current_time_cb)) {}

SimpleWatchTimer::~SimpleWatchTimer() = default;

void SimpleWatchTimer::Start() {
  if (timer_.IsRunning())
    return;
  last_current_time_ = get_current_time_cb_.Run();
  timer_.Start(base::Location::Current("Start"), kQueryInterval,
               base::BindRepeating(&SimpleWatchTimer::Tick, base::Unretained(this)));
}

void SimpleWatchTimer::Stop() {
  if (!timer_.IsRunning())
    return;
  timer_.Stop();
  // Counts the time since the last firing, which Start would otherwise skip by re-reading the
  // time.
  Tick();
}

void SimpleWatchTimer::Tick() {
  const base::TimeDelta current_time = get_current_time_cb_.Run();
  // There is no usable baseline to subtract, so this sample becomes one.
  if (last_current_time_ == kNoTimestamp || last_current_time_ == kInfiniteDuration) {
    last_current_time_ = current_time;
  } else {
    const base::TimeDelta elapsed = current_time - last_current_time_;
    last_current_time_ = current_time;
    if (elapsed.is_positive() && elapsed < kMaximumPlausibleAdvance)
      unreported_ms_ += static_cast<int32_t>(elapsed.InMilliseconds());
  }
  if (unreported_ms_ >= kTickDueMs) {
    // May go negative: 750 ticks and leaves -250, and the next 750 makes 500 and ticks again.
    unreported_ms_ -= kTickMs;
    tick_cb_.Run();
  }
}

}  // namespace media
