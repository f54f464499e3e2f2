/*
 * Turns hint sessions off: the factory is null, which callers must check before creating sessions,
 * and every set of thread ids is refused.
 */
#include "components/zell/service/performance_hint/hint_session.h"

namespace zell {

// static
std::unique_ptr<HintSessionFactory> HintSessionFactory::Create(
    base::flat_set<base::PlatformThreadId> permanent_thread_ids) {
  return nullptr;
}

bool ThreadIdsOutsideProcesses(const std::vector<uint32_t>& privileged_process_ids,
                               const base::flat_set<base::PlatformThreadId>& thread_ids) {
  return false;
}

}  // namespace zell
