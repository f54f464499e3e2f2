// A host linking several deliverables: the histograms, crash keys, feature
// overrides and logging settings it sets or reads are the ones every
// deliverable uses, since each stand-in is loaded once.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ax_base/ax_tree_update.h"
#include "base/debug/crash_logging.h"
#include "base/logging.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "base/values.h"
#include "components/attribution_rules/filters.h"
#include "ui/accessibility/ax_tree.h"

// Declares one probe's five entry points inside a namespace of its own, so that two probes with
// the same function names can be called side by side from one program.
#define DECLARE_PROBE(ns)                \
  namespace ns {                         \
  bool FeatureEnabled();                 \
  void RecordSample(int sample);         \
  void SetCrashKey(const char* value);   \
  void LogError(const char* text);       \
  bool VerboseLoggingOn();               \
  }
DECLARE_PROBE(one_copy_probe_a)
DECLARE_PROBE(one_copy_probe_b)

namespace {

// Points at the running fixture's messages_ from SetUp to TearDown and is null otherwise; the log
// handler is a plain function pointer and cannot carry the fixture itself.
std::vector<std::string>* g_messages = nullptr;

// Keeps the message from offset start on, which leaves out the logging prefix. Returning true
// marks the message as handled, so logging does not write it out itself. g_messages is used
// without a null check, so the handler may be installed only while that pointer is set.
bool CaptureMessage(logging::LogSeverity, const char*, int, size_t start, const std::string& str) {
  g_messages->push_back(str.substr(start));
  return true;
}

class OneProcessStateTest : public testing::Test {
 protected:
  void SetUp() override {
    g_messages = &messages_;
    previous_handler_ = logging::GetLogMessageHandler();
    previous_level_ = logging::GetMinLogLevel();
    logging::SetLogMessageHandler(&CaptureMessage);
  }
  // Takes the handler away before clearing g_messages, the reverse of SetUp, so no message can
  // reach a null pointer. The levels are process-wide and would otherwise leak into later tests.
  void TearDown() override {
    logging::SetLogMessageHandler(previous_handler_);
    logging::SetMinLogLevel(previous_level_);
    logging::SetVlogLevel(0);
    g_messages = nullptr;
  }

  bool Logged(const std::string& text) const {
    for (const std::string& m : messages_) {
      if (m.find(text) != std::string::npos)
        return true;
    }
    return false;
  }

  // An update whose node lists itself as its child: refused by the tree.
  static ui::AXTreeUpdate SelfParentingUpdate() {
    ui::AXTreeUpdate update;
    update.root_id = 1;
    update.nodes.resize(2);
    update.nodes[0].id = 1;
    // Node 1 is a proper root with child 2, so only node 2 breaks the tree.
    update.nodes[0].child_ids = {2};
    update.nodes[1].id = 2;
    update.nodes[1].child_ids = {2};
    return update;
  }

  std::vector<std::string> messages_;
  logging::LogMessageHandlerFunction previous_handler_ = nullptr;
  logging::LogSeverity previous_level_ = logging::LOGGING_INFO;
};

TEST_F(OneProcessStateTest, HistogramsRecordedByDeliverablesReachTheHostsRecorder) {
  // Counts only samples recorded after its construction, so it must exist before the calls below.
  base::HistogramTester histograms;

  // One key holding one value: the expected sample is 1, recorded once.
  base::Value filters(base::Value::Dict().Set("a", base::Value::List().Append("b")));
  ASSERT_TRUE(attribution_rules::FilterData::FromJSON(&filters).has_value());
  histograms.ExpectUniqueSample("Conversions.FiltersPerFilterData", 1, 1);

  ui::AXTree tree;
  EXPECT_FALSE(tree.Unserialize(SelfParentingUpdate()));
  histograms.ExpectTotalCount("Accessibility.Reliability.Tree.UnserializeError", 1);

  one_copy_probe_a::RecordSample(3);
  one_copy_probe_b::RecordSample(3);
  one_copy_probe_b::RecordSample(4);
  // Sample 3 comes once from each probe and 4 from the second only, giving 2 in bucket 3 and 3 in
  // total.
  histograms.ExpectBucketCount("OneCopy.Probe", 3, 2);
  histograms.ExpectTotalCount("OneCopy.Probe", 3);
}

TEST_F(OneProcessStateTest, CrashKeysSetByDeliverablesAreInTheHostsTable) {
  // Drops values left by earlier tests, so those read below were set here.
  base::debug::ClearAllCrashKeysForTesting();
  ui::AXTree tree;
  EXPECT_FALSE(tree.Unserialize(SelfParentingUpdate()));
  EXPECT_EQ(base::debug::GetCrashKeyValue("ax_tree_error"), tree.GetError());

  one_copy_probe_a::SetCrashKey("from a");
  EXPECT_EQ(base::debug::GetCrashKeyValue("one_copy_probe"), "from a");
  // Both probes write the same key, so the later value replaces the earlier one.
  one_copy_probe_b::SetCrashKey("from b");
  EXPECT_EQ(base::debug::GetCrashKeyValue("one_copy_probe"), "from b");
}

TEST_F(OneProcessStateTest, FeatureOverridesOfTheHostApplyInEveryDeliverable) {
  EXPECT_FALSE(one_copy_probe_a::FeatureEnabled());
  EXPECT_FALSE(one_copy_probe_b::FeatureEnabled());
  {
    // A separate feature object with its own address; the override is matched by name.
    static constexpr base::Feature kHostView("OneCopyProbe", base::FEATURE_DISABLED_BY_DEFAULT);
    base::test::ScopedFeatureList features;
    features.InitAndEnableFeature(kHostView);
    EXPECT_TRUE(one_copy_probe_a::FeatureEnabled());
    EXPECT_TRUE(one_copy_probe_b::FeatureEnabled());
  }
  // The override ended with the scope of the feature list.
  EXPECT_FALSE(one_copy_probe_a::FeatureEnabled());
}

TEST_F(OneProcessStateTest, LoggingSettingsOfTheHostApplyInEveryDeliverable) {
  ui::AXTree tree;
  EXPECT_FALSE(tree.Unserialize(SelfParentingUpdate()));
  one_copy_probe_a::LogError("probe a speaks");
  one_copy_probe_b::LogError("probe b speaks");
  EXPECT_TRUE(Logged(tree.GetError()));
  EXPECT_TRUE(Logged("probe a speaks"));
  EXPECT_TRUE(Logged("probe b speaks"));

  // Messages captured above would make the emptiness check fail.
  messages_.clear();
  // Error messages now fall below the threshold and are dropped before the handler runs.
  logging::SetMinLogLevel(logging::LOGGING_FATAL);
  ui::AXTree quiet_tree;
  EXPECT_FALSE(quiet_tree.Unserialize(SelfParentingUpdate()));
  one_copy_probe_a::LogError("probe a again");
  EXPECT_TRUE(messages_.empty());

  // Checked while off, so the change below can only come from the host's call.
  EXPECT_FALSE(one_copy_probe_b::VerboseLoggingOn());
  logging::SetVlogLevel(1);
  EXPECT_TRUE(one_copy_probe_a::VerboseLoggingOn());
  EXPECT_TRUE(one_copy_probe_b::VerboseLoggingOn());
}

}  // namespace
