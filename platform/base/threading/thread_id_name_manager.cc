/*
 * Keeps a process-wide map from thread id to name behind one mutex; naming an id again replaces
 * its earlier name, and an unknown id reads as an empty string.
 */
#include "base/threading/thread_id_name_manager.h"

#include "base/no_destructor.h"

namespace base {

// static
ThreadIdNameManager* ThreadIdNameManager::GetInstance() {
  static NoDestructor<ThreadIdNameManager> instance;
  return instance.get();
}

void ThreadIdNameManager::SetName(PlatformThreadId id, const std::string& name) {
  std::lock_guard<std::mutex> hold(lock_);
  names_[id] = name;
}

std::string ThreadIdNameManager::GetName(PlatformThreadId id) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = names_.find(id);
  return it == names_.end() ? std::string() : it->second;
}

}  // namespace base
