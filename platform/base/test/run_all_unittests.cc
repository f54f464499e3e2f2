// Shared main() of every unit-test binary.
//
// After gtest has taken its own flags, the rest of the command line becomes
// the process's base::CommandLine; "--v", "--vmodule", "--enable-features"
// and "--disable-features" there apply to every test. A test that leaves the
// process's feature list changed fails the run.
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/logging.h"
#include "base/test/scoped_feature_list.h"

namespace {

class FeatureListLeakChecker : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    before_ = base::FeatureList::GetInstance();
  }
  void OnTestEnd(const testing::TestInfo& info) override {
    if (base::FeatureList::GetInstance() != before_) {
      std::fprintf(stderr, "%s.%s left the process's FeatureList changed\n",
                   info.test_suite_name(), info.name());
      leaked_ = true;
    }
  }
  bool leaked() const { return leaked_; }

 private:
  const base::FeatureList* before_ = nullptr;
  bool leaked_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Tests start threads; death tests must re-execute rather than fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");

  base::CommandLine::Init(argc, argv);
  logging::InitLogging(logging::LoggingSettings());

  const base::CommandLine& command_line = *base::CommandLine::ForCurrentProcess();
  base::test::ScopedFeatureList feature_list;
  feature_list.InitFromCommandLine(command_line.GetSwitchValueASCII("enable-features"),
                                   command_line.GetSwitchValueASCII("disable-features"));

  auto* checker = new FeatureListLeakChecker;  // Owned by gtest.
  testing::UnitTest::GetInstance()->listeners().Append(checker);
  int result = RUN_ALL_TESTS();
  if (checker->leaked()) {
    // The list set up above can no longer be put back cleanly.
    std::fflush(nullptr);
    std::_Exit(1);
  }
  return result;
}
