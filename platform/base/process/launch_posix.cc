/*
 * Starts child processes with posix_spawn. LaunchProcess turns the options into file actions and
 * attributes held by a SpawnSetup, builds null-terminated argument and environment arrays, then
 * spawns and wraps the pid in a Process. Errors from adding file actions travel in one variable,
 * so a failed step skips the spawn and ends in the same logged, invalid result as a failed spawn.
 */
#include "base/process/launch.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <unistd.h>

#include <map>

#include "base/logging.h"

extern char** environ;

namespace base {
namespace {

// The environment the child gets, as "NAME=value" strings.
std::vector<std::string> BuildEnvironment(const LaunchOptions& options) {
  std::map<std::string, std::string> variables;
  if (!options.clear_environment) {
    for (char** entry = environ; entry && *entry; ++entry) {
      // The split is at the first '=', so "A=b=c" gives the name A and the value "b=c"; an entry
      // without '=' is dropped.
      const char* equals = strchr(*entry, '=');
      if (equals)
        variables[std::string(*entry, static_cast<size_t>(equals - *entry))] = equals + 1;
    }
  }
  for (const auto& [name, value] : options.environment) {
    if (value.empty())
      variables.erase(name);
    else
      variables[name] = value;
  }
  std::vector<std::string> result;
  result.reserve(variables.size());
  for (const auto& [name, value] : variables)
    result.push_back(name + "=" + value);
  return result;
}

// Ties both spawn objects to a scope, so the early return after a failed spawn destroys them too.
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  posix_spawn_file_actions_t* actions() { return &actions_; }
  posix_spawnattr_t* attributes() { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

}  // namespace

Process LaunchProcess(const CommandLine& cmdline, const LaunchOptions& options) {
  return LaunchProcess(cmdline.argv(), options);
}

Process LaunchProcess(const std::vector<std::string>& argv, const LaunchOptions& options) {
  if (argv.empty() || argv[0].empty()) {
    LOG(ERROR) << "LaunchProcess: no program to start";
    return Process();
  }
  SpawnSetup setup;
  int error = 0;
  for (const auto& [parent_fd, child_fd] : options.fds_to_remap) {
    // Mapping a descriptor onto itself keeps it open across exec.
    error = posix_spawn_file_actions_adddup2(setup.actions(), parent_fd, child_fd);
    if (error)
      break;
  }
  if (!error && !options.current_directory.empty()) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
    error = posix_spawn_file_actions_addchdir_np(setup.actions(),
                                                 options.current_directory.value().c_str());
#else
    // Fails the launch rather than run the child in a directory other than the one asked for.
    error = ENOSYS;
#endif
  }

  // The child starts with no blocked signals and without the dispositions
  // this process ignores (an ignored SIGPIPE would otherwise be inherited).
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  sigset_t empty_mask;
  sigemptyset(&empty_mask);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig = 1; sig < 32; ++sig) {
    if (sig == SIGKILL || sig == SIGSTOP)
      continue;
    struct sigaction action;
    if (sigaction(sig, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
      sigaddset(&defaults, sig);
  }
  if (options.new_process_group) {
    flags |= POSIX_SPAWN_SETPGROUP;
    // Group 0 makes the child's own pid its process group id.
    posix_spawnattr_setpgroup(setup.attributes(), 0);
  }
  posix_spawnattr_setsigmask(setup.attributes(), &empty_mask);
  posix_spawnattr_setsigdefault(setup.attributes(), &defaults);
  // The mask, default set and group stored above take effect only through their flag bits.
  posix_spawnattr_setflags(setup.attributes(), flags);

  std::vector<char*> child_argv;
  for (const std::string& arg : argv)
    child_argv.push_back(const_cast<char*>(arg.c_str()));
  child_argv.push_back(nullptr);

  // Owns the text that child_env points into, so it is filled before the pointers are taken and
  // lives until the spawn is done.
  std::vector<std::string> environment_strings;
  std::vector<char*> child_env;
  char** envp = environ;
  if (options.clear_environment || !options.environment.empty()) {
    environment_strings = BuildEnvironment(options);
    for (std::string& entry : environment_strings)
      child_env.push_back(entry.data());
    child_env.push_back(nullptr);
    envp = child_env.data();
  }

  pid_t pid = 0;
  if (!error) {
    // "sh" is searched for in PATH, while "/bin/sh" or "./sh" is used as a path.
    const bool search_path = argv[0].find('/') == std::string::npos;
    error = search_path ? posix_spawnp(&pid, argv[0].c_str(), setup.actions(),
                                       setup.attributes(), child_argv.data(), envp)
                        : posix_spawn(&pid, argv[0].c_str(), setup.actions(),
                                      setup.attributes(), child_argv.data(), envp);
  }
  // The posix_spawn functions return the error number instead of setting errno, hence
  // strerror(error).
  if (error) {
    LOG(ERROR) << "LaunchProcess: cannot start " << argv[0] << ": " << strerror(error);
    return Process();
  }
  Process process(pid);
  // The exit code is remembered inside |process| and moves to the caller with it.
  if (options.wait) {
    int exit_code = 0;
    process.WaitForExit(&exit_code);
  }
  return process;
}

}  // namespace base
