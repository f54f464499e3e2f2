#ifndef BASE_THREADING_PLATFORM_THREAD_H_
#define BASE_THREADING_PLATFORM_THREAD_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/base_export.h"

#if !defined(_WIN32)
#include <pthread.h>
#include <sys/types.h>
#endif

namespace base {

class TimeDelta;

#if defined(_WIN32)
using PlatformThreadId = unsigned long;
#else
using PlatformThreadId = pid_t;
#endif
inline constexpr PlatformThreadId kInvalidThreadId = 0;

// Scheduling class of a thread. Here only recorded; the values follow the
// usual order from least to most urgent.
enum class ThreadType : int {
  kBackground = 0,
  kUtility = 1,
  kResourceEfficient = 2,
  kDefault = 3,
  kDisplayCritical = 4,
  kRealtimeAudio = 5,
  kMaxValue = kRealtimeAudio,
};

// A joinable thread made by PlatformThread::Create.
class PlatformThreadHandle {
 public:
#if defined(_WIN32)
  using Handle = void*;
#else
  using Handle = pthread_t;
#endif
  PlatformThreadHandle() = default;
  explicit PlatformThreadHandle(Handle handle) : handle_(handle), valid_(true) {}
  bool is_null() const { return !valid_; }
  Handle platform_handle() const { return handle_; }

 private:
  Handle handle_{};
  bool valid_ = false;
};

class BASE_EXPORT PlatformThread {
 public:
  class BASE_EXPORT Delegate {
   public:
    virtual void ThreadMain() = 0;

   protected:
    virtual ~Delegate() = default;
  };

  PlatformThread() = delete;

  static PlatformThreadId CurrentId();
  static void YieldCurrentThread();
  // Negative and zero durations return at once.
  static void Sleep(TimeDelta duration);

  // The name is kept for GetName(); the OS sees at most its first 15 bytes.
  static void SetName(const std::string& name);
  // The name given to SetName() on this thread, or "" if none.
  static const char* GetName();

  // Starts a thread that runs delegate->ThreadMain(). A `stack_size` of 0
  // takes the default. Returns false (and leaves `thread_handle` null) on
  // failure.
  static bool Create(size_t stack_size, Delegate* delegate, PlatformThreadHandle* thread_handle);
  static bool CreateWithType(size_t stack_size,
                             Delegate* delegate,
                             PlatformThreadHandle* thread_handle,
                             ThreadType thread_type);
  // Starts a thread that nobody joins.
  static bool CreateNonJoinable(size_t stack_size, Delegate* delegate);
  static void Join(PlatformThreadHandle thread_handle);
  static void Detach(PlatformThreadHandle thread_handle);

  static void SetCurrentThreadType(ThreadType thread_type);
  static ThreadType GetCurrentThreadType();

 private:
  // Per-platform part of SetName().
  static void SetNameForPlatform(const std::string& name);
};

}  // namespace base

#endif  // BASE_THREADING_PLATFORM_THREAD_H_
