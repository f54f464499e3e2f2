/*
 * Neither function looks at its arguments: a caller must cope with a null factory, and thread ids
 * reported by a client never qualify.
 */
#include "components/zell/service/frame_sinks/hint_session.h"

namespace zell {

// static
std::unique_ptr<HintSessionFactory> HintSessionFactory::Create(
    base::flat_set<base::PlatformThreadId> permitted_thread_ids) {
  return nullptr;
}

bool ThreadIdsOutsideProcesses(const std::vector<base::ProcessId>& privileged_process_ids,
                               const base::flat_set<base::PlatformThreadId>& thread_ids) {
  return false;
}

}  // namespace zell
