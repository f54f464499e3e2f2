#ifndef BASE_TEST_SCOPED_RUN_LOOP_TIMEOUT_H_
#define BASE_TEST_SCOPED_RUN_LOOP_TIMEOUT_H_

#include "base/location.h"
#include "base/run_loop.h"
#include "base/time/time.h"

namespace base::test {

// While it lives, a RunLoop::Run() of this thread that lasts longer than
// `timeout` (on the mock clock in mock-time tests) quits and fails the
// current test, naming where the scope was made and where Run() was
// called. So a reply that never comes fails the test instead of hanging it.
class ScopedRunLoopTimeout {
 public:
  ScopedRunLoopTimeout(const Location& from_here, TimeDelta timeout);
  ScopedRunLoopTimeout(const ScopedRunLoopTimeout&) = delete;
  ScopedRunLoopTimeout& operator=(const ScopedRunLoopTimeout&) = delete;
  ~ScopedRunLoopTimeout();

 private:
  RunLoop::RunLoopTimeout timeout_;
  const RunLoop::RunLoopTimeout* previous_;
};

}  // namespace base::test

#endif  // BASE_TEST_SCOPED_RUN_LOOP_TIMEOUT_H_
