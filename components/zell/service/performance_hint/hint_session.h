#ifndef COMPONENTS_ZELL_SERVICE_PERFORMANCE_HINT_HINT_SESSION_H_
#define COMPONENTS_ZELL_SERVICE_PERFORMANCE_HINT_HINT_SESSION_H_

#include <stdint.h>

#include <memory>
#include <vector>

#include "base/containers/flat_set.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "components/zell/service/service_export.h"

namespace zell {

// A performance hint session: a target duration for one frame's work on a
// set of threads, and the durations measured.
class ZELL_SERVICE_EXPORT HintSession {
 public:
  virtual ~HintSession() = default;
  virtual void UpdateTargetDuration(base::TimeDelta target_duration) = 0;
  virtual void ReportActualDuration(base::TimeDelta actual_duration) = 0;
};

// Makes hint sessions over the platform's hint service.
class ZELL_SERVICE_EXPORT HintSessionFactory {
 public:
  // No platform of this build has a hint service: always none.
  static std::unique_ptr<HintSessionFactory> Create(
      base::flat_set<base::PlatformThreadId> permanent_thread_ids);

  virtual ~HintSessionFactory() = default;
  // None when the platform refuses.
  virtual std::unique_ptr<HintSession> CreateSession(
      base::flat_set<base::PlatformThreadId> thread_ids,
      base::TimeDelta target_duration) = 0;
};

// Whether thread ids a sandboxed client reported may join hint sessions; in
// this build never.
ZELL_SERVICE_EXPORT bool ThreadIdsOutsideProcesses(
    const std::vector<uint32_t>& privileged_process_ids,
    const base::flat_set<base::PlatformThreadId>& thread_ids);

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_PERFORMANCE_HINT_HINT_SESSION_H_
