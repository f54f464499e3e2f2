/*
 * Implements thread creation, joining and ids on pthreads. Both creation methods end in
 * CreateThread, which passes a heap-allocated ThreadParams to ThreadFunc on the new thread.
 * ThreadFunc records the thread type there and then calls the delegate. A joinable thread must
 * later be given to Join or Detach, while a non-joinable one releases its resources itself.
 */
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

#include "base/check.h"
#include "base/check_op.h"
#include "base/threading/platform_thread.h"

namespace base {

namespace {

// Owned by the new thread once pthread_create succeeds, and by CreateThread until then.
struct ThreadParams {
  PlatformThread::Delegate* delegate;
  ThreadType thread_type;
};

// The parameters are copied out and freed before ThreadMain, which may run for the life of the
// process. The delegate is not deleted, so it must stay alive for as long as ThreadMain uses it.
void* ThreadFunc(void* raw_params) {
  ThreadParams* params = static_cast<ThreadParams*>(raw_params);
  PlatformThread::Delegate* delegate = params->delegate;
  // Has to run on the new thread, because the type is a thread-local value.
  PlatformThread::SetCurrentThreadType(params->thread_type);
  delete params;
  delegate->ThreadMain();
  return nullptr;
}

bool CreateThread(size_t stack_size,
                  bool joinable,
                  PlatformThread::Delegate* delegate,
                  PlatformThreadHandle* thread_handle,
                  ThreadType thread_type) {
  CHECK(delegate);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // Detached from the start, so no handle is needed to release the thread later.
  if (!joinable)
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  if (stack_size > 0)
    pthread_attr_setstacksize(&attributes, stack_size);
  auto* params = new ThreadParams{delegate, thread_type};
  pthread_t handle;
  int err = pthread_create(&handle, &attributes, ThreadFunc, params);
  pthread_attr_destroy(&attributes);
  if (err != 0) {
    // No thread started, so ThreadFunc will never free the parameters.
    delete params;
    if (thread_handle)
      *thread_handle = PlatformThreadHandle();
    return false;
  }
  if (thread_handle)
    *thread_handle = PlatformThreadHandle(handle);
  return true;
}

}  // namespace

// static
void PlatformThread::SetNameForPlatform(const std::string& name) {
#if defined(__linux__)
  // The kernel keeps at most 15 bytes plus the terminator.
  pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
#else
  (void)name;
#endif
}

// static
PlatformThreadId PlatformThread::CurrentId() {
  // The system call is made once per thread; later calls return the cached id.
  thread_local PlatformThreadId id = static_cast<PlatformThreadId>(syscall(SYS_gettid));
  return id;
}

// static
bool PlatformThread::CreateWithType(size_t stack_size,
                                    Delegate* delegate,
                                    PlatformThreadHandle* thread_handle,
                                    ThreadType thread_type) {
  // Without somewhere to put the handle, nobody could join the thread.
  CHECK(thread_handle);
  return CreateThread(stack_size, true, delegate, thread_handle, thread_type);
}

// static
bool PlatformThread::CreateNonJoinable(size_t stack_size, Delegate* delegate) {
  return CreateThread(stack_size, false, delegate, nullptr, ThreadType::kDefault);
}

// static
void PlatformThread::Join(PlatformThreadHandle thread_handle) {
  // The handle is passed by value, so the caller's copy stays non-null afterwards. It must not be
  // joined or detached a second time.
  CHECK(!thread_handle.is_null());
  CHECK_EQ(pthread_join(thread_handle.platform_handle(), nullptr), 0);
}

// static
void PlatformThread::Detach(PlatformThreadHandle thread_handle) {
  CHECK(!thread_handle.is_null());
  CHECK_EQ(pthread_detach(thread_handle.platform_handle()), 0);
}

}  // namespace base
