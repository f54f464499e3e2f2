/*
 * Runs real children, mostly /bin/sh scripts, to check LaunchProcess and the Process it returns.
 * Many scripts test a condition inside the child and report it through the exit status, so 0 means
 * the child saw what the options promised. The later tests cover time-outs, termination,
 * moved-from objects and processes that cannot be waited for. The tests are built only where
 * _WIN32 is not defined.
 */
#include "base/process/launch.h"

#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/command_line.h"
#include "base/process/process.h"
#include "base/test/mock_log.h"

namespace base {
namespace {

#if !defined(_WIN32)

int RunShell(const std::string& script, const LaunchOptions& options = LaunchOptions(),
             const std::vector<std::string>& extra = {}) {
  // The trailing "sh" becomes $0, so the first string of |extra| is $1 in the script.
  std::vector<std::string> argv = {"/bin/sh", "-c", script, "sh"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  Process process = LaunchProcess(argv, options);
  EXPECT_TRUE(process.IsValid());
  int exit_code = -1;
  EXPECT_TRUE(process.WaitForExit(&exit_code));
  return exit_code;
}

TEST(LaunchProcessTest, ExitCodesAndPathLookup) {
  EXPECT_EQ(0, RunShell("exit 0"));
  EXPECT_EQ(3, RunShell("exit 3"));
  // $$ is the shell's own pid, so it kills itself; SIGKILL is 9, which gives 128 + 9 = 137.
  EXPECT_EQ(128 + SIGKILL, RunShell("kill -9 $$"));

  // A program without a slash is found through PATH; the command line's
  // switches are passed as they are.
  CommandLine cmdline(FilePath("sh"));
  cmdline.AppendArg("-c");
  // The second "sh" fills $0 and --flag=x becomes $1, so the status is 0 only if the switch
  // arrives unchanged.
  cmdline.AppendArg("[ \"$1\" = --flag=x ]");
  cmdline.AppendArg("sh");
  cmdline.AppendArg("--flag=x");
  Process process = LaunchProcess(cmdline, LaunchOptions());
  int exit_code = -1;
  ASSERT_TRUE(process.WaitForExit(&exit_code));
  EXPECT_EQ(0, exit_code);
}

TEST(LaunchProcessTest, MissingProgramGivesInvalidProcess) {
  test::ScopedLogCapture log;
  EXPECT_FALSE(LaunchProcess(std::vector<std::string>{"/nonexistent/program"}, LaunchOptions())
                   .IsValid());
  // An empty list is refused before any spawn is tried.
  EXPECT_FALSE(LaunchProcess(std::vector<std::string>{}, LaunchOptions()).IsValid());
  EXPECT_FALSE(LaunchProcess(CommandLine(CommandLine::NO_PROGRAM), LaunchOptions()).IsValid());
  EXPECT_TRUE(log.Contains("cannot start /nonexistent/program"));
}

TEST(LaunchProcessTest, EnvironmentAndDirectory) {
  // The variable must exist here first, or its absence in the child would prove nothing.
  ASSERT_EQ(0, setenv("BASE_LAUNCH_TEST_REMOVED", "present", 1));
  LaunchOptions options;
  options.environment["BASE_LAUNCH_TEST_ADDED"] = "added value";
  options.environment["BASE_LAUNCH_TEST_REMOVED"] = "";
  // ${NAME+set} expands to "set" even for an empty variable, so this tells a removed variable from
  // an emptied one; the PATH check shows that the rest is inherited.
  EXPECT_EQ(0, RunShell("[ \"$BASE_LAUNCH_TEST_ADDED\" = 'added value' ] && "
                        "[ -z \"${BASE_LAUNCH_TEST_REMOVED+set}\" ] && [ -n \"$PATH\" ]",
                        options));

  LaunchOptions cleared;
  cleared.clear_environment = true;
  cleared.environment["ONLY"] = "1";
  EXPECT_EQ(0, RunShell("[ \"$ONLY\" = 1 ] && [ -z \"${BASE_LAUNCH_TEST_REMOVED+set}\" ]",
                        cleared));
  // Keeps the variable from leaking into tests that run later in this process.
  unsetenv("BASE_LAUNCH_TEST_REMOVED");

  char resolved[PATH_MAX];
  // /tmp may be a symbolic link, and pwd -P prints the resolved path.
  ASSERT_TRUE(realpath("/tmp", resolved));
  LaunchOptions in_tmp;
  in_tmp.current_directory = FilePath(resolved);
  EXPECT_EQ(0, RunShell("[ \"$(pwd -P)\" = \"$1\" ]", in_tmp, {resolved}));
}

TEST(LaunchProcessTest, RemappedDescriptor) {
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  LaunchOptions options;
  options.fds_to_remap.emplace_back(fds[1], 7);
  EXPECT_EQ(0, RunShell("printf hello >&7", options));
  // With the child gone, this is the last write end: if nothing was written, read returns 0
  // instead of blocking.
  close(fds[1]);
  char buffer[16] = {};
  ssize_t n = read(fds[0], buffer, sizeof(buffer));
  close(fds[0]);
  EXPECT_EQ("hello", std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0));
}

TEST(ProcessTest, WaitTimeoutThenTerminate) {
  Process process = LaunchProcess(std::vector<std::string>{"/bin/sleep", "30"}, LaunchOptions());
  ASSERT_TRUE(process.IsValid());
  EXPECT_GT(process.Pid(), 0);
  int exit_code = -1;
  // A zero time-out only polls once; the 2 ms one goes through the timed wait.
  EXPECT_FALSE(process.WaitForExitWithTimeout(TimeDelta(), &exit_code));
  EXPECT_FALSE(process.WaitForExitWithTimeout(Milliseconds(2), &exit_code));
  EXPECT_TRUE(process.Terminate(/*exit_code=*/1, /*wait=*/true));
  // The code is kept, so waiting again still answers.
  EXPECT_TRUE(process.WaitForExit(&exit_code));
  // SIGTERM is 15, so the stored code is 143.
  EXPECT_EQ(128 + SIGTERM, exit_code);
  EXPECT_TRUE(process.WaitForExitWithTimeout(Milliseconds(1), &exit_code));

  Process moved = std::move(process);
  EXPECT_FALSE(process.IsValid());  // NOLINT: checking the moved-from state.
  // The child is already reaped, so only the remembered code, carried over by the move, can
  // answer.
  EXPECT_TRUE(moved.WaitForExit(&exit_code));
}

TEST(ProcessTest, InvalidAndCurrent) {
  Process invalid;
  EXPECT_FALSE(invalid.IsValid());
  EXPECT_EQ(kNullProcessId, invalid.Pid());
  EXPECT_FALSE(invalid.Terminate(0, false));
  int exit_code = 0;
  EXPECT_FALSE(invalid.WaitForExit(&exit_code));

  Process current = Process::Current();
  EXPECT_TRUE(current.IsValid());
  EXPECT_EQ(GetCurrentProcId(), current.Pid());
  // Were the call not refused, the test program would signal itself.
  EXPECT_FALSE(current.Terminate(0, false));
  EXPECT_FALSE(current.WaitForExitWithTimeout(Milliseconds(1), &exit_code));

  // Not a child of this process.
  Process parent(getppid());
  // waitpid reports an error for a process that is not a child, which ends the wait without using
  // the time-out.
  EXPECT_FALSE(parent.WaitForExitWithTimeout(Milliseconds(1), &exit_code));
}

TEST(ProcessTest, WaitOption) {
  LaunchOptions options;
  options.wait = true;
  Process process = LaunchProcess(std::vector<std::string>{"/bin/sh", "-c", "exit 5"}, options);
  int exit_code = -1;
  // A zero time-out is enough, because LaunchProcess has already waited and stored the 5.
  EXPECT_TRUE(process.WaitForExitWithTimeout(TimeDelta(), &exit_code));
  EXPECT_EQ(5, exit_code);
}

#endif  // !defined(_WIN32)

}  // namespace
}  // namespace base
