#include "base/lazy_instance.h"

#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "base/check.h"

namespace base {
namespace internal {
namespace {

struct ExitCallback {
  void (*function)(void*);
  void* arg;
};

// Never destroyed: it is read while the process exits.
std::mutex& ExitLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}
std::vector<ExitCallback>& ExitCallbacks() {
  static std::vector<ExitCallback>* callbacks = new std::vector<ExitCallback>;
  return *callbacks;
}

// Runs the destructors registered since the last run, newest first.
void RunExitCallbacks() {
  std::vector<ExitCallback> callbacks;
  {
    std::lock_guard<std::mutex> guard(ExitLock());
    callbacks.swap(ExitCallbacks());
  }
  for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it) it->function(it->arg);
}

void RegisterAtExit(void (*function)(void*), void* arg) {
  std::lock_guard<std::mutex> guard(ExitLock());
  static const bool registered = [] {
    std::atexit(&RunExitCallbacks);
    return true;
  }();
  (void)registered;
  ExitCallbacks().push_back({function, arg});
}

}  // namespace

bool NeedsLazyInstance(LazyInstanceState& state) {
  uintptr_t expected = 0;
  if (state.compare_exchange_strong(expected, kLazyInstanceStateCreating,
                                    std::memory_order_acquire)) {
    return true;
  }
  // Another thread is constructing it (construction is short and happens at
  // most once, so yielding is enough).
  while (state.load(std::memory_order_acquire) == kLazyInstanceStateCreating) {
    std::this_thread::yield();
  }
  return false;
}

void CompleteLazyInstance(LazyInstanceState& state, uintptr_t new_instance,
                          void (*destructor)(void*), void* destructor_arg) {
  CHECK(new_instance > kLazyInstanceStateCreating) << "lazy instance at an invalid address";
  state.store(new_instance, std::memory_order_release);
  if (destructor) RegisterAtExit(destructor, destructor_arg);
}

}  // namespace internal
}  // namespace base
