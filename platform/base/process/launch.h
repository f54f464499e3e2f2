#ifndef BASE_PROCESS_LAUNCH_H_
#define BASE_PROCESS_LAUNCH_H_

#include <string>
#include <utility>
#include <vector>

#include "base/base_export.h"
#include "base/command_line.h"
#include "base/environment.h"
#include "base/files/file_path.h"
#include "base/process/process.h"

namespace base {

struct BASE_EXPORT LaunchOptions {
  LaunchOptions();
  LaunchOptions(const LaunchOptions&);
  LaunchOptions& operator=(const LaunchOptions&);
  ~LaunchOptions();

  // Wait for the child to end before returning (its exit code is then kept
  // in the returned Process).
  bool wait = false;
  // The child's working directory; empty keeps this process's.
  FilePath current_directory;
  // Applied on top of this process's environment (or of an empty one with
  // |clear_environment|); an empty value removes the variable.
  EnvironmentMap environment;
  bool clear_environment = false;

#if defined(_WIN32)
  // Passes this process's right to bring a window to the foreground on to
  // the child.
  bool grant_foreground_privilege = false;
  bool start_hidden = false;
#else
  // (parent fd, child fd) pairs made available in the child; every other
  // descriptor not marked close-on-exec stays as it is.
  std::vector<std::pair<int, int>> fds_to_remap;
  // Start the child in a process group of its own.
  bool new_process_group = false;
#endif
};

// Starts the program of |cmdline| with its arguments. Returns an invalid
// Process (and logs why) when it cannot be started, for example when the
// program does not exist; a program without a path is looked up in PATH.
BASE_EXPORT Process LaunchProcess(const CommandLine& cmdline, const LaunchOptions& options);

#if defined(_WIN32)
// The whole command line as the child's CreateProcess receives it.
BASE_EXPORT Process LaunchProcess(const CommandLine::StringType& cmdline,
                                  const LaunchOptions& options);
#else
BASE_EXPORT Process LaunchProcess(const std::vector<std::string>& argv,
                                  const LaunchOptions& options);
#endif

}  // namespace base

#endif  // BASE_PROCESS_LAUNCH_H_
