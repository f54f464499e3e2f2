/*
 * Arms, disarms and tests a single deadline, reading the current time from the injected tick
 * clock.
 */
#include "components/zell/service/surfaces/surface_dependency_deadline.h"

namespace zell {

SurfaceDependencyDeadline::SurfaceDependencyDeadline(const base::TickClock* tick_clock)
    : tick_clock_(tick_clock) {}

SurfaceDependencyDeadline::~SurfaceDependencyDeadline() = default;

void SurfaceDependencyDeadline::Set(const FrameDeadline& frame_deadline) {
  Cancel();
  start_time_ = frame_deadline.frame_start_time();
  deadline_ = frame_deadline.ToWallTime();
}

std::optional<base::TimeDelta> SurfaceDependencyDeadline::Cancel() {
  if (!deadline_)
    return std::nullopt;
  deadline_.reset();
  // |start_time_| survives the reset above, so the elapsed time can still be computed.
  return tick_clock_->NowTicks() - start_time_;
}

bool SurfaceDependencyDeadline::HasDeadlinePassed() const {
  // The deadline instant itself counts as passed.
  return !deadline_ || tick_clock_->NowTicks() >= *deadline_;
}

}  // namespace zell
