// Compiled into every Windows module that links the foundation (the DLLs and
// executables each carry their own copy of the compiler's runtime).
//
// With mingw-w64 a thread_local variable lives in storage that the runtime
// (emutls) allocates per thread, and a thread_local with a destructor has
// that destructor queued by the C++ library. Both are run at thread exit as
// destructors of keys of the threads library, in the order the keys were
// made. The storage key is made at the module's first thread_local access,
// the destructor key only when a first thread_local with a destructor is
// constructed, so by default a thread's storage is freed before the
// destructors of the objects in it run: each one reads and frees memory that
// another thread may already have been given (a thread-local reference to a
// counted object then releases someone else's memory).
//
// Queuing one no-op destructor before anything else runs in the module makes
// the destructor key first, so thread_local objects are destroyed while
// their storage is still theirs, on threads started by the foundation
// (_beginthreadex) and by std::thread alike.

#include <cxxabi.h>

namespace {

void DoNothing(void*) {}

int g_anchor;

__attribute__((constructor(101))) void MakeThreadLocalDestructorKeyFirst() {
  abi::__cxa_thread_atexit(&DoNothing, &g_anchor, nullptr);
}

}  // namespace
