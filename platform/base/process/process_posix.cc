/*
 * Ends and waits for processes with signals and waitpid. A timed wait first tries to reap, then
 * sleeps until the process ends or the deadline passes, and tries once more. Sleeping never reaps,
 * so the status is collected in one place and stored in exit_code_, from which later calls answer.
 */
#include "base/process/process.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "base/logging.h"

namespace base {
namespace {

// An exit status of 3 stays 3, while death by SIGKILL (9) becomes 137.
int ExitCodeFromStatus(int status) {
  if (WIFSIGNALED(status))
    return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

// Reaps |pid| if it has ended: 1 when reaped (status stored), 0 when still
// running, -1 on error.
int TryReap(pid_t pid, int* status, bool block) {
  while (true) {
    pid_t result = waitpid(pid, status, block ? 0 : WNOHANG);
    if (result == pid)
      return 1;
    if (result == 0)
      return 0;
    // A signal handler may interrupt a blocking waitpid; that is not a failure, so the call is
    // repeated.
    if (errno != EINTR)
      return -1;
  }
}

// Waits until |pid| has ended or |deadline| has passed, without reaping.
void WaitUntilEnded(pid_t pid, std::chrono::steady_clock::time_point deadline) {
#if defined(SYS_pidfd_open)
  // A pidfd becomes readable when the process ends, so poll can sleep on it without reaping.
  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    while (true) {
      // Rounding up turns 0.4 ms into 1 ms; rounding down would give 0 and end the wait early.
      // Recomputing it in each round keeps interruptions from extending the deadline.
      auto remaining = std::chrono::ceil<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      int timeout_ms = static_cast<int>(std::clamp<int64_t>(remaining.count(), 0, 1 << 30));
      struct pollfd fd = {pidfd, POLLIN, 0};
      int result = poll(&fd, 1, timeout_ms);
      if (result >= 0 || errno != EINTR || timeout_ms == 0)
        break;
    }
    close(pidfd);
    return;
  }
#endif
  // No pidfd: poll the process with growing pauses.
  auto pause = std::chrono::milliseconds(1);
  while (std::chrono::steady_clock::now() < deadline) {
    siginfo_t info = {};
    // WNOWAIT leaves the child reapable for TryReap. si_pid is zeroed beforehand and stays 0 while
    // the child runs.
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        info.si_pid != 0) {
      return;  // Ended, or not ours to wait for.
    }
    auto left = deadline - std::chrono::steady_clock::now();
    auto nap = std::min<std::chrono::steady_clock::duration>(pause, left);
    if (nap <= std::chrono::steady_clock::duration::zero())
      return;
    struct timespec ts;
    // A nap is at most 16 ms, so it fits in the nanoseconds alone.
    ts.tv_sec = 0;
    ts.tv_nsec = static_cast<long>(std::chrono::nanoseconds(nap).count());
    nanosleep(&ts, nullptr);
    // The pauses go 1, 2, 4, 8, 16 ms and then stay at 16.
    pause = std::min(pause * 2, std::chrono::milliseconds(16));
  }
}

}  // namespace

void Process::Close() {
  process_ = kNullProcessHandle;
  is_current_process_ = false;
  exit_code_.reset();
}

bool Process::Terminate(int exit_code, bool wait) const {
  (void)exit_code;
  if (!IsValid() || is_current_process_)
    return false;
  // Once reaped, the pid may belong to another process, so no signal may be sent to it.
  if (exit_code_)
    return true;  // Already ended and reaped.
  if (kill(process_, SIGTERM) != 0) {
    DPLOG(ERROR) << "Unable to terminate process " << process_;
    return false;
  }
  if (!wait)
    return true;
  int unused = 0;
  if (WaitForExitWithTimeout(Seconds(5), &unused))
    return true;
  // SIGKILL cannot be caught or ignored, so the wait that follows has no time limit.
  kill(process_, SIGKILL);
  return WaitForExit(&unused);
}

bool Process::WaitForExitWithTimeout(TimeDelta timeout, int* exit_code) const {
  if (exit_code_) {
    if (exit_code)
      *exit_code = *exit_code_;
    return true;
  }
  if (!IsValid() || is_current_process_)
    return false;
  int status = 0;
  int reaped = 0;
  if (timeout.is_max()) {
    reaped = TryReap(process_, &status, /*block=*/true);
  } else {
    // A child that has already ended is reaped here, even with a zero time-out.
    reaped = TryReap(process_, &status, /*block=*/false);
    if (reaped == 0 && timeout.is_positive()) {
      auto deadline = std::chrono::steady_clock::now() +
                      std::chrono::microseconds(timeout.InMicroseconds());
      WaitUntilEnded(process_, deadline);
      // This must not block: after a time-out the process may still be running, which leaves
      // |reaped| at 0 and returns false.
      reaped = TryReap(process_, &status, /*block=*/false);
    }
  }
  if (reaped != 1)
    return false;
  // waitpid gives a status only once, so it is stored even when the caller passes a null
  // |exit_code|.
  exit_code_ = ExitCodeFromStatus(status);
  if (exit_code)
    *exit_code = *exit_code_;
  return true;
}

}  // namespace base
