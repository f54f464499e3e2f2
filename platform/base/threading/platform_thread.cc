/*
 * Holds the thread functions that are the same on every platform. Name and type live in
 * thread-local variables, so a thread reads and changes only its own and needs no lock for them.
 */
#include "base/threading/platform_thread.h"

#include <chrono>
#include <thread>

#include "base/threading/thread_id_name_manager.h"
#include "base/time/time.h"

namespace base {

namespace {
// Destroyed when its thread exits.
thread_local std::string g_thread_name;
// A thread reports kDefault until SetCurrentThreadType is called on it.
thread_local ThreadType g_thread_type = ThreadType::kDefault;
}  // namespace

// static
void PlatformThread::YieldCurrentThread() {
  std::this_thread::yield();
}

// static
void PlatformThread::Sleep(TimeDelta duration) {
  if (duration <= TimeDelta())
    return;
  // Cap so the chrono arithmetic cannot overflow for TimeDelta::Max().
  int64_t us = duration.InMicroseconds();
  // 365 days in microseconds, 31,536,000,000,000; longer requests wake after that time.
  constexpr int64_t kMax = int64_t{365} * 24 * 3600 * 1000 * 1000;
  std::this_thread::sleep_for(std::chrono::microseconds(us > kMax ? kMax : us));
}

// static
const char* PlatformThread::GetName() {
  // The pointer goes stale at this thread's next SetName() or at its exit, so copy the text to
  // keep it.
  return g_thread_name.c_str();
}

// static
void PlatformThread::SetName(const std::string& name) {
  // Stored in full, while the platform call below may shorten it.
  g_thread_name = name;
  ThreadIdNameManager::GetInstance()->SetName(CurrentId(), name);
  SetNameForPlatform(name);
}

// static
bool PlatformThread::Create(size_t stack_size, Delegate* delegate, PlatformThreadHandle* thread_handle) {
  return CreateWithType(stack_size, delegate, thread_handle, ThreadType::kDefault);
}

// static
void PlatformThread::SetCurrentThreadType(ThreadType thread_type) {
  g_thread_type = thread_type;
}

// static
ThreadType PlatformThread::GetCurrentThreadType() {
  return g_thread_type;
}

}  // namespace base
