/*
 * Installs a gtest-failing RunLoop timeout for the current thread and puts the previous one back
 * on destruction, so nested scopes must end in reverse order.
 */
#include "base/test/scoped_run_loop_timeout.h"

#include "base/functional/bind.h"
#include "gtest/gtest.h"

namespace base::test {

ScopedRunLoopTimeout::ScopedRunLoopTimeout(const Location& from_here, TimeDelta timeout) {
  timeout_.timeout = timeout;
  timeout_.on_timeout = BindRepeating(
      [](Location scope, TimeDelta limit, const Location& run) {
        ADD_FAILURE() << "RunLoop::Run() from " << run.ToString() << " timed out after "
                      << limit.InMilliseconds() << " ms (limit set at " << scope.ToString() << ")";
      },
      from_here, timeout);
  // The thread keeps a pointer into this object until the destructor replaces it.
  previous_ = RunLoop::SetTimeoutForCurrentThread(&timeout_);
}

ScopedRunLoopTimeout::~ScopedRunLoopTimeout() {
  RunLoop::SetTimeoutForCurrentThread(previous_);
}

}  // namespace base::test
