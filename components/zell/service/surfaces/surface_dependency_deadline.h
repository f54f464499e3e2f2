#ifndef COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_DEPENDENCY_DEADLINE_H_
#define COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_DEPENDENCY_DEADLINE_H_

#include <optional>

#include "base/time/tick_clock.h"
#include "base/time/time.h"
#include "components/zell/service/service_export.h"
#include "zell_common/quads/frame_deadline.h"

namespace zell {

// The point after which a surface's pending frame activates without its
// missing dependencies. Disarmed at construction; an unarmed deadline
// counts as passed.
class ZELL_SERVICE_EXPORT SurfaceDependencyDeadline {
 public:
  explicit SurfaceDependencyDeadline(const base::TickClock* tick_clock);
  ~SurfaceDependencyDeadline();

  // Arms the deadline at the frame deadline's wall time (any armed one is
  // dropped).
  void Set(const FrameDeadline& frame_deadline);
  // Disarms; returns the time since the start time of the last Set, or none
  // when nothing was armed.
  std::optional<base::TimeDelta> Cancel();
  bool HasDeadlinePassed() const;
  bool has_deadline() const { return deadline_.has_value(); }
  std::optional<base::TimeTicks> deadline_for_testing() const { return deadline_; }

  // Both disarmed, or both armed at the same time.
  bool operator==(const SurfaceDependencyDeadline& other) const {
    return deadline_ == other.deadline_;
  }

 private:
  const base::TickClock* tick_clock_;
  base::TimeTicks start_time_;
  std::optional<base::TimeTicks> deadline_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_DEPENDENCY_DEADLINE_H_
