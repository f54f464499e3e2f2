/*
 * Checks InitLogging end to end by its visible effects: the verbosity a source file ends up with,
 * and the text that lands in a log file. Logging settings and the process command line are global,
 * so the fixture saves the command line before each test and resets both afterwards. Each case
 * installs its switches or settings first, then calls InitLogging, then inspects the result.
 */
#include "base/logging.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/command_line.h"

namespace logging {
namespace {

// Runs each test with its own process command line, then puts the test
// binary's command line and the default logging set-up back.
class InitLoggingTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = base::CommandLine::ForCurrentProcess()->argv(); }
  void TearDown() override {
    // Restored before InitLogging runs below, which reads the switches again and would otherwise
    // reapply the test's own.
    UseCommandLine(saved_);
    SetVlogLevel(0);
    SetVModule("");
    InitLogging(LoggingSettings());
  }
  static void UseCommandLine(const base::CommandLine::StringVector& argv) {
    base::CommandLine::Reset();
    // Reset drops the process object, so Init has to create a new one before it can be assigned
    // to.
    base::CommandLine::Init(0, nullptr);
    *base::CommandLine::ForCurrentProcess() = base::CommandLine(argv);
  }
  static void UseCommandLine(std::initializer_list<const char*> argv) {
    base::CommandLine::StringVector native;
    for (const char* arg : argv)
      native.push_back(base::CommandLine::StringType(arg, arg + std::char_traits<char>::length(arg)));
    UseCommandLine(native);
  }

  base::CommandLine::StringVector saved_;
};

TEST_F(InitLoggingTest, VerbosityFromCommandLine) {
  UseCommandLine({"prog", "--v=2", "--vmodule=logging_unittest=3,other*=0"});
  EXPECT_TRUE(InitLogging(LoggingSettings()));
  // This file matches the vmodule pattern with 3, other_file matches other* with 0, and unrelated
  // matches neither and falls back to the global 2.
  EXPECT_EQ(3, GetVlogLevelForFile(__FILE__));
  EXPECT_EQ(0, GetVlogLevelForFile("src/other_file.cc"));
  EXPECT_EQ(2, GetVlogLevelForFile("src/unrelated.cc"));
  EXPECT_TRUE(VLOG_IS_ON(3));

  UseCommandLine({"prog", "--v=lots"});
  EXPECT_FALSE(InitLogging(LoggingSettings()));
  EXPECT_EQ(2, GetVlogLevelForFile("src/unrelated.cc"));  // Unchanged.
}

#if !defined(_WIN32)
TEST_F(InitLoggingTest, FileDestination) {
  char path[] = "/tmp/logging_unittest_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // Only the unique name is needed; logging opens the path itself.
  close(fd);

  LoggingSettings settings;
  settings.logging_dest = LOG_TO_FILE;
  settings.log_file_path = path;
  settings.delete_old = DELETE_OLD_LOG_FILE;
  ASSERT_TRUE(InitLogging(settings));
  EXPECT_EQ(LOG_TO_FILE, GetLoggingDestination());
  // Must stay directly above the LOG statement, since the expected text contains that line number.
  const int line = __LINE__ + 1;
  LOG(ERROR) << "written to the file";
  InitLogging(LoggingSettings());  // Closes the file.

  std::ifstream in(path);
  std::stringstream contents;
  contents << in.rdbuf();
  unlink(path);
  const std::string expected =
      ":ERROR:logging_unittest.cc(" + std::to_string(line) + ")] written to the file\n";
  EXPECT_NE(std::string::npos, contents.str().find(expected)) << contents.str();
  EXPECT_EQ('[', contents.str()[0]);

  settings.log_file_path = "/nonexistent-dir/x.log";
  EXPECT_FALSE(InitLogging(settings));
}
#endif

}  // namespace
}  // namespace logging
