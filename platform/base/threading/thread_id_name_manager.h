#ifndef BASE_THREADING_THREAD_ID_NAME_MANAGER_H_
#define BASE_THREADING_THREAD_ID_NAME_MANAGER_H_

#include <map>
#include <mutex>
#include <string>

#include "base/base_export.h"
#include "base/no_destructor.h"
#include "base/threading/platform_thread.h"

namespace base {

// The names threads gave themselves with PlatformThread::SetName, by thread
// id, readable from any thread.
class BASE_EXPORT ThreadIdNameManager {
 public:
  static ThreadIdNameManager* GetInstance();

  ThreadIdNameManager(const ThreadIdNameManager&) = delete;
  ThreadIdNameManager& operator=(const ThreadIdNameManager&) = delete;

  void SetName(PlatformThreadId id, const std::string& name);
  // "" for a thread that never named itself.
  std::string GetName(PlatformThreadId id) const;

 private:
  friend class NoDestructor<ThreadIdNameManager>;
  ThreadIdNameManager() = default;

  mutable std::mutex lock_;
  std::map<PlatformThreadId, std::string> names_;
};

}  // namespace base

#endif  // BASE_THREADING_THREAD_ID_NAME_MANAGER_H_
