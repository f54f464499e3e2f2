/*
 * Tests language detection at several levels: page-wide scores and metrics on a bare statistics
 * object, then whole trees built from indented text descriptions. A name such as $en in a
 * description takes its text from one shared table. In the tree tests detection runs before
 * labelling, because labelling consumes the detected lists and reports the metrics. Further cases
 * cover a run without the feature, the observer that works during a tree update, and the splitting
 * of one string into language spans.
 */
#include "ui/accessibility/ax_language_detection.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ax_base/ax_switches.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_node_unittest_fixture.h"
#include "ui/accessibility/ax_tree.h"

namespace ui {
namespace {

using test::FixtureTree;

// The en, fr and de texts are long enough to be detected; short is not. The mixed text goes from
// Latin to Cyrillic script, so the span test can find the switch by its first Cyrillic letter.
const std::map<std::string, std::string> kTexts = {
    {"en",
     "The committee will meet again next week to discuss the new budget, and every member "
     "of the public is welcome to attend and to ask questions about the plans for the town."},
    {"fr",
     "Le comité se réunira de nouveau la semaine prochaine pour discuter du nouveau budget, "
     "et tous les habitants sont invités à venir poser leurs questions sur les projets."},
    {"de",
     "Der Ausschuss trifft sich nächste Woche erneut, um über den neuen Haushalt zu sprechen, "
     "und alle Bürgerinnen und Bürger sind herzlich eingeladen, ihre Fragen zu stellen."},
    {"short", "Hello there"},
    {"mixed",
     "The committee will meet again next week to discuss the new budget for the town. "
     "Комитет соберётся на следующей неделе, чтобы обсудить новый бюджет города."},
};

class AXLanguageDetectionTest : public ::testing::Test {
 protected:
  // Runs before each test body, so the feature is on before a tree and its manager exist.
  AXLanguageDetectionTest() { features_.InitAndEnableFeature(features::kEnableAccessibilityLanguageDetection); }

  base::test::ScopedFeatureList features_;
};

// Position gives the points: fr first earns 3, en second earns 2, and en first in the next list
// brings it to 2 + 3 = 5.
TEST(AXLanguageInfoStatsTest, ScoresAndTopResults) {
  AXLanguageInfoStats stats;
  stats.Add({"fr", "en"});
  EXPECT_EQ(stats.GetScore("fr"), 3);
  EXPECT_EQ(stats.GetScore("en"), 2);
  stats.Add({"en"});
  EXPECT_EQ(stats.GetScore("en"), 5);
  EXPECT_EQ(stats.GetScore("de"), 0);

  AXLanguageInfoStats single;
  single.Add({"de"});
  // One language still gives three entries, padded with zero scores and empty names. That padding
  // is why the empty string counts as within the top.
  EXPECT_EQ(single.top_results(), (std::vector<std::pair<int, std::string>>{
                                      {3, "de"}, {0, ""}, {0, ""}}));
  EXPECT_TRUE(single.CheckLanguageWithinTop(""));

  AXLanguageInfoStats ties;
  for (const char* l : {"en", "fr", "de", "it"}) ties.Add({l});
  // All four languages tie at 3 points. Equal scores are ordered by name from z to a, so de comes
  // last and falls outside the three places.
  EXPECT_EQ(ties.top_results(), (std::vector<std::pair<int, std::string>>{
                                    {3, "it"}, {3, "fr"}, {3, "en"}}));
  EXPECT_FALSE(ties.CheckLanguageWithinTop("de"));
}

TEST(AXLanguageInfoStatsTest, LabelStatisticsAndMetrics) {
  base::HistogramTester histograms;
  AXLanguageInfoStats stats;
  stats.ReportMetrics();  // No attempt: nothing recorded.
  histograms.ExpectTotalCount("Accessibility.LanguageDetection.CountDetectionAttempted", 0);

  for (int i = 0; i < 4; ++i) stats.RecordDetectionAttempt();
  stats.Add({"fr", "en"});
  stats.Add({"en"});
  stats.RecordLabelStatistics("fr", "fr", true);   // not overridden
  stats.RecordLabelStatistics("en", "", false);    // no author language: overridden
  stats.ReportMetrics();
  // Two of four attempts gave a result: 2 * 100 / 4 = 50. Of the two labels, one used the node's
  // first language and one was overridden, so both shares are 1 * 100 / 2 = 50.
  histograms.ExpectUniqueSample("Accessibility.LanguageDetection.CountDetectionAttempted", 4, 1);
  histograms.ExpectUniqueSample("Accessibility.LanguageDetection.PercentageLanguageDetected", 50, 1);
  histograms.ExpectUniqueSample("Accessibility.LanguageDetection.CountLabelled", 2, 1);
  histograms.ExpectUniqueSample("Accessibility.LanguageDetection.PercentageLabelledWithTop", 50, 1);
  histograms.ExpectUniqueSample("Accessibility.LanguageDetection.PercentageOverridden", 50, 1);
  histograms.ExpectUniqueSample("Accessibility.LanguageDetection.LangsPerPage", 2, 1);
  EXPECT_EQ(stats.detection_attempts(), 0);
  EXPECT_EQ(stats.labelled(), 0);
  EXPECT_EQ(stats.GetScore("en"), 5);  // Scores are never cleared.

  // With clearing disabled, the attempt count survives the report.
  stats.set_disable_metric_clearing(true);
  stats.RecordDetectionAttempt();
  stats.ReportMetrics();
  EXPECT_EQ(stats.detection_attempts(), 1);
}

TEST_F(AXLanguageDetectionTest, DetectsAndLabelsStaticText) {
  FixtureTree fixture(R"(
1 rootWebArea language=en
  2 paragraph
    3 staticText name=$en
    4 staticText name=$fr
    5 staticText name=$short
  6 staticText name=$de
    7 staticText name=$fr
)", kTexts);
  AXLanguageDetectionManager* manager = fixture.tree().GetLanguageDetectionManager();
  manager->DetectLanguages();
  ASSERT_TRUE(fixture.Node(3)->GetLanguageInfo());
  EXPECT_EQ(fixture.Node(3)->GetLanguageInfo()->detected_languages,
            std::vector<std::string>{"en"});
  ASSERT_TRUE(fixture.Node(4)->GetLanguageInfo());
  EXPECT_EQ(fixture.Node(4)->GetLanguageInfo()->detected_languages,
            std::vector<std::string>{"fr"});
  EXPECT_FALSE(fixture.Node(5)->GetLanguageInfo());  // below 140 usable bytes
  ASSERT_TRUE(fixture.Node(6)->GetLanguageInfo());
  EXPECT_FALSE(fixture.Node(7)->GetLanguageInfo());  // inside detected static text
  // Nodes 3 to 6 are tried. The short text of node 5 counts as an attempt although it yields
  // nothing; node 7 is not tried because the walk stops at the detected node 6.
  EXPECT_EQ(manager->statistics().detection_attempts(), 4);

  // A histogram tester sees only samples recorded after its creation, so it must exist before
  // labelling reports the metrics.
  base::HistogramTester histograms;
  manager->LabelLanguages();
  EXPECT_EQ(fixture.Node(3)->GetLanguageInfo()->language, "en");
  EXPECT_TRUE(fixture.Node(3)->GetLanguageInfo()->detected_languages.empty());
  EXPECT_EQ(fixture.Node(4)->GetLanguageInfo()->language, "fr");
  EXPECT_EQ(fixture.Node(6)->GetLanguageInfo()->language, "de");
  EXPECT_EQ(fixture.Node(4)->GetLanguage(), "fr");
  // Nodes 3, 4 and 6 are labelled. Two of the three are overridden, and 2 * 100 / 3 truncates to
  // 66.
  histograms.ExpectUniqueSample("Accessibility.LanguageDetection.CountLabelled", 3, 1);
  // "en" is the author's language of node 3 only.
  histograms.ExpectUniqueSample("Accessibility.LanguageDetection.PercentageOverridden", 66, 1);
  histograms.ExpectUniqueSample("Accessibility.LanguageDetection.LangsPerPage", 3, 1);
}

TEST_F(AXLanguageDetectionTest, LabelsOnlyLanguagesInThePageTop) {
  FixtureTree fixture(R"(
1 rootWebArea
  2 staticText name=$en
  3 staticText name=$en
  4 staticText name=$fr
  5 staticText name=$de
)", kTexts);
  AXLanguageDetectionManager* manager = fixture.tree().GetLanguageDetectionManager();
  manager->DetectLanguages();
  // A fourth language pushes a single-node one out of the top three.
  manager->statistics().Add({"it"});
  manager->statistics().Add({"it"});
  // The scores are now en 6, it 6, fr 3 and de 3. In the tie for third place the later name, fr,
  // wins.
  manager->LabelLanguages();
  EXPECT_EQ(fixture.Node(2)->GetLanguageInfo()->language, "en");
  EXPECT_EQ(fixture.Node(4)->GetLanguageInfo()->language, "fr");
  EXPECT_FALSE(fixture.Node(5)->GetLanguageInfo());  // "de" is outside the top: dropped
}

// Uses TEST rather than the fixture, so nothing turns the feature on, and even a text long enough
// to detect gets no language info.
TEST(AXLanguageDetectionSwitchTest, NothingWithoutTheSwitches) {
  FixtureTree fixture("1 rootWebArea\n  2 staticText name=$en\n", kTexts);
  AXLanguageDetectionManager* manager = fixture.tree().GetLanguageDetectionManager();
  manager->DetectLanguages();
  manager->RegisterLanguageDetectionObserver();
  EXPECT_FALSE(fixture.Node(2)->GetLanguageInfo());
}

TEST_F(AXLanguageDetectionTest, ObserverDetectsChangedNodes) {
  FixtureTree fixture("1 rootWebArea\n  2 staticText name=$short\n", kTexts);
  AXLanguageDetectionManager* manager = fixture.tree().GetLanguageDetectionManager();
  manager->RegisterLanguageDetectionObserver();
  manager->RegisterLanguageDetectionObserver();  // replaces the first observer
  AXTreeUpdate update;
  update.root_id = 1;
  AXNodeData data;
  data.id = 2;
  // The record in an update replaces the node's whole data, so the role has to be given again with
  // the new name.
  data.role = ax::wirram::Role::kStaticText;
  data.SetName(kTexts.at("fr"));
  update.nodes.push_back(data);
  base::HistogramTester histograms;
  // The observer detects and labels the changed node before Unserialize returns, so no manager
  // call follows and the histogram tester is made first.
  ASSERT_TRUE(fixture.tree().Unserialize(update));
  ASSERT_TRUE(fixture.Node(2)->GetLanguageInfo());
  EXPECT_EQ(fixture.Node(2)->GetLanguageInfo()->language, "fr");
  histograms.ExpectUniqueSample("Accessibility.LanguageDetection.CountDetectionAttempted", 1, 1);
}

TEST_F(AXLanguageDetectionTest, AnnotatesStringAttributes) {
  FixtureTree fixture(R"(
1 rootWebArea
  2 staticText name=$mixed
  3 staticText name=$mixed language=es
  4 staticText
)", kTexts);
  AXLanguageDetectionManager* manager = fixture.tree().GetLanguageDetectionManager();
  const std::string& mixed = kTexts.at("mixed");
  std::vector<AXLanguageSpan> spans = manager->GetLanguageAnnotationForStringAttribute(
      *fixture.Node(2), ax::wirram::StringAttribute::kName);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].start_index, 0);
  EXPECT_EQ(spans[0].language, "en");
  // These two bytes are the UTF-8 form of the first Cyrillic letter. find gives a byte offset, the
  // same unit as the span indexes.
  EXPECT_EQ(spans[1].start_index, static_cast<int>(mixed.find("\xD0\x9A")));
  EXPECT_EQ(spans[1].language, "ru");
  EXPECT_EQ(spans[1].end_index, static_cast<int>(mixed.size()));

  // A language attribute on the node takes the place of detection: one span over the whole string
  // with probability 1, although the text is in two other languages.
  spans = manager->GetLanguageAnnotationForStringAttribute(*fixture.Node(3),
                                                           ax::wirram::StringAttribute::kName);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].language, "es");
  EXPECT_EQ(spans[0].end_index, static_cast<int>(mixed.size()));
  EXPECT_EQ(spans[0].probability, 1.0f);
  // Node 4 has no description, so the list is empty.
  EXPECT_TRUE(manager
                  ->GetLanguageAnnotationForStringAttribute(
                      *fixture.Node(4), ax::wirram::StringAttribute::kDescription)
                  .empty());
}

}  // namespace
}  // namespace ui
