/*
 * Keeps the process-wide pool in one owning pointer behind a mutex and forwards the work to a
 * reference-counted core. The static functions that touch the pointer lock the mutex themselves,
 * and it is not recursive, so none may be called while it is held. Start() and Shutdown() do not
 * lock it.
 */
#include "base/task/thread_pool/thread_pool_instance.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include "base/check.h"
#include "base/task/thread_pool/pool_core.h"

namespace base {

namespace {

// Never deleted, so it can still be locked while static objects are destroyed at exit.
std::mutex& InstanceMutex() {
  static std::mutex* mutex = new std::mutex();
  return *mutex;
}
ThreadPoolInstance* g_instance = nullptr;

size_t DefaultWorkerCount() {
  // hardware_concurrency() may return 0 when the count is unknown; that becomes 2, while 8 stays
  // 8.
  return std::max<size_t>(2, std::thread::hardware_concurrency());
}

}  // namespace

ThreadPoolInstance::InitParams::InitParams(size_t max_num_foreground_threads_in)
    : max_num_foreground_threads(max_num_foreground_threads_in) {}

ThreadPoolInstance::ThreadPoolInstance(std::string_view name)
    : name_(name), core_(MakeRefCounted<internal::PoolCore>()) {}

ThreadPoolInstance::~ThreadPoolInstance() {
  core_->Shutdown();
}

// static
void ThreadPoolInstance::Create(std::string_view name) {
  std::lock_guard<std::mutex> guard(InstanceMutex());
  CHECK(!g_instance) << "a ThreadPoolInstance already exists";
  g_instance = new ThreadPoolInstance(name);
}

// static
void ThreadPoolInstance::CreateAndStartWithDefaultParams(std::string_view name) {
  Create(name);
  Get()->StartWithDefaultParams();
}

// static
void ThreadPoolInstance::Set(std::unique_ptr<ThreadPoolInstance> instance) {
  // Declared outside the locked block because shutdown joins workers: a running task that called
  // Get() would otherwise wait for a mutex its joiner holds.
  std::unique_ptr<ThreadPoolInstance> old;
  {
    std::lock_guard<std::mutex> guard(InstanceMutex());
    old.reset(g_instance);
    g_instance = instance.release();
  }
  // Shut down (and joined) outside the lock.
  old.reset();
}

// static
std::unique_ptr<ThreadPoolInstance> ThreadPoolInstance::Take() {
  std::lock_guard<std::mutex> guard(InstanceMutex());
  std::unique_ptr<ThreadPoolInstance> old(g_instance);
  g_instance = nullptr;
  return old;
}

// static
scoped_refptr<internal::PoolCore> ThreadPoolInstance::GetCoreForPosting() {
  std::lock_guard<std::mutex> guard(InstanceMutex());
  if (!g_instance) {
    // Created and started under one lock, so racing first posters share one started pool. The
    // returned reference keeps the core alive if the instance is replaced later.
    g_instance = new ThreadPoolInstance("Default");
    g_instance->StartWithDefaultParams();
  }
  return g_instance->core_;
}

// static
ThreadPoolInstance* ThreadPoolInstance::Get() {
  std::lock_guard<std::mutex> guard(InstanceMutex());
  return g_instance;
}

void ThreadPoolInstance::Start(const InitParams& init_params) {
  // Shutdown() does not reset the flag, so an instance cannot be started again.
  CHECK(!started_) << "ThreadPoolInstance started twice";
  started_ = true;
  core_->Start(init_params.max_num_foreground_threads);
}

void ThreadPoolInstance::StartWithDefaultParams() {
  Start(InitParams(DefaultWorkerCount()));
}

void ThreadPoolInstance::Shutdown() {
  core_->Shutdown();
}

void ThreadPoolInstance::FlushForTesting() {
  core_->FlushForTesting();
}

void ThreadPoolInstance::JoinForTesting() {
  Shutdown();
}

size_t ThreadPoolInstance::GetMaxConcurrentNonBlockedTasksWithTraitsDeprecated() const {
  return core_->num_workers();
}

}  // namespace base
