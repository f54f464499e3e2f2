/*
 * Implements thread creation, joining, naming and ids on the Windows API. Both creation methods
 * end in CreateThread, which passes a heap-allocated ThreadParams to ThreadFunc on the new thread.
 * ThreadFunc records the thread type and calls the delegate. The kernel handle of a joinable
 * thread stays open until Join or Detach closes it.
 */
#include <windows.h>

#include <process.h>

#include <string>

#include "base/check.h"
#include "base/check_op.h"
#include "base/strings/utf_string_conversions.h"
#include "base/threading/platform_thread.h"

namespace base {

namespace {

// Freed by ThreadFunc if the thread starts, otherwise by CreateThread.
struct ThreadParams {
  PlatformThread::Delegate* delegate;
  ThreadType thread_type;
};

// The signature and __stdcall are what _beginthreadex requires. The delegate is only borrowed and
// must outlive its use in ThreadMain.
unsigned __stdcall ThreadFunc(void* raw_params) {
  ThreadParams* params = static_cast<ThreadParams*>(raw_params);
  PlatformThread::Delegate* delegate = params->delegate;
  PlatformThread::SetCurrentThreadType(params->thread_type);
  // Freed before ThreadMain, so the block is not held for the thread's whole life.
  delete params;
  delegate->ThreadMain();
  return 0;
}

// A nonzero stack_size sets the address space reserved for the stack, not the memory committed at
// the start; zero takes the executable's default. For a joinable thread thread_handle must not be
// null, which CreateWithType checks.
bool CreateThread(size_t stack_size,
                  bool joinable,
                  PlatformThread::Delegate* delegate,
                  PlatformThreadHandle* thread_handle,
                  ThreadType thread_type) {
  CHECK(delegate);
  auto* params = new ThreadParams{delegate, thread_type};
  // _beginthreadex sets up the C runtime for the thread, unlike CreateThread.
  const uintptr_t handle =
      _beginthreadex(nullptr, static_cast<unsigned>(stack_size), &ThreadFunc, params,
                     stack_size ? STACK_SIZE_PARAM_IS_A_RESERVATION : 0, nullptr);
  // _beginthreadex reports failure as 0, not as -1 like _beginthread.
  if (handle == 0) {
    delete params;
    if (thread_handle)
      *thread_handle = PlatformThreadHandle();
    return false;
  }
  // Closing the handle of a non-joinable thread does not stop it; it only lets the system free the
  // thread object once the thread ends.
  if (joinable)
    *thread_handle = PlatformThreadHandle(reinterpret_cast<HANDLE>(handle));
  else
    CloseHandle(reinterpret_cast<HANDLE>(handle));
  return true;
}

}  // namespace

// static
void PlatformThread::SetNameForPlatform(const std::string& name) {
  // Looked up at run time: older systems (and some SDK headers) lack it.
  using SetThreadDescriptionFunction = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  // Resolved on the first call and kept for the process. The result is null where the function
  // does not exist, and naming is then skipped.
  static const auto set_description = reinterpret_cast<SetThreadDescriptionFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"),
                                             "SetThreadDescription")));
  if (set_description)
    set_description(GetCurrentThread(), UTF8ToWide(name).c_str());
}

// static
PlatformThreadId PlatformThread::CurrentId() {
  return GetCurrentThreadId();
}

// static
bool PlatformThread::CreateWithType(size_t stack_size,
                                    Delegate* delegate,
                                    PlatformThreadHandle* thread_handle,
                                    ThreadType thread_type) {
  CHECK(thread_handle);
  return CreateThread(stack_size, true, delegate, thread_handle, thread_type);
}

// static
bool PlatformThread::CreateNonJoinable(size_t stack_size, Delegate* delegate) {
  return CreateThread(stack_size, false, delegate, nullptr, ThreadType::kDefault);
}

// static
void PlatformThread::Join(PlatformThreadHandle thread_handle) {
  CHECK(!thread_handle.is_null());
  HANDLE handle = thread_handle.platform_handle();
  // The wait comes first because the handle must stay open until it ends. Afterwards the caller's
  // copy refers to a closed handle and must not be used again.
  CHECK_EQ(WaitForSingleObject(handle, INFINITE), WAIT_OBJECT_0);
  CloseHandle(handle);
}

// static
void PlatformThread::Detach(PlatformThreadHandle thread_handle) {
  CHECK(!thread_handle.is_null());
  // The thread runs on; only the ability to wait for it through this handle is given up.
  CloseHandle(thread_handle.platform_handle());
}

}  // namespace base
