#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_HINT_SESSION_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_HINT_SESSION_H_

#include <memory>
#include <vector>

#include "base/containers/flat_set.h"
#include "base/process/process_handle.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "components/zell/service/service_export.h"

namespace zell {

// A performance hint session of the platform for a set of threads.
class ZELL_SERVICE_EXPORT HintSession {
 public:
  virtual ~HintSession() = default;
  virtual void UpdateTargetDuration(base::TimeDelta target_duration) = 0;
  virtual void ReportActualDuration(base::TimeDelta actual_duration) = 0;
};

class ZELL_SERVICE_EXPORT HintSessionFactory {
 public:
  // None on this platform: it has no hint-session service.
  static std::unique_ptr<HintSessionFactory> Create(
      base::flat_set<base::PlatformThreadId> permitted_thread_ids);

  virtual ~HintSessionFactory() = default;
  // None when the platform refuses.
  virtual std::unique_ptr<HintSession> CreateSession(
      base::flat_set<base::PlatformThreadId> thread_ids,
      base::TimeDelta target_duration) = 0;
};

// Whether thread ids a sandboxed client reports lie outside the privileged
// processes and may be hinted. False on this platform, for every input.
ZELL_SERVICE_EXPORT bool ThreadIdsOutsideProcesses(
    const std::vector<base::ProcessId>& privileged_process_ids,
    const base::flat_set<base::PlatformThreadId>& thread_ids);

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_HINT_SESSION_H_
