/*
 * Finds the language of static text in two passes. Detection stores up to three reliable
 * candidates on a node and adds them to scores shared by the whole tree; labelling then gives the
 * node its first candidate that ranks among the tree's top three. Labels depend on those scores,
 * so detection of all nodes concerned has to come before labelling. An observer repeats both
 * passes for changed static text after a tree update. Annotating a single string attribute is a
 * separate path that leaves the scores alone.
 */
#include "ui/accessibility/ax_language_detection.h"

#include <algorithm>

#include "ax_base/ax_switches.h"
#include "base/metrics/histogram_functions.h"
#include "base/trace_event/trace_event.h"
#include "langid/lexor_3/language_identifier.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree.h"

namespace ui {

namespace {

// Serves as the number of results asked of the identifier, the length of the top list and the
// score of a first candidate, so changing it shifts all three.
constexpr int kMaxDetectedLanguagesPerNode = 3;
constexpr int kShortTextMinBytes = 1;
constexpr int kShortTextMaxBytes = 1000;

}  // namespace

AXLanguageInfo::AXLanguageInfo() = default;
AXLanguageInfo::~AXLanguageInfo() = default;

AXLanguageInfoStats::AXLanguageInfoStats() {
  language_scores_.max_load_factor(1.0f);
  distinct_top_languages_.max_load_factor(1.0f);
}
AXLanguageInfoStats::~AXLanguageInfoStats() = default;

// Expects the best language first: {"fr", "en"} adds 3 to fr and 2 to en. The cached top list is
// invalidated because any new score can change the ranking.
void AXLanguageInfoStats::Add(const std::vector<std::string>& languages) {
  ++detection_results_;
  int score = kMaxDetectedLanguagesPerNode;
  for (const std::string& language : languages) {
    language_scores_[language] += score;
    --score;
  }
  if (!languages.empty()) distinct_top_languages_.insert(languages[0]);
  InvalidateTopResults();
}

// Looks up with find, so asking about an unknown language adds no entry.
int AXLanguageInfoStats::GetScore(const std::string& language) const {
  auto it = language_scores_.find(language);
  return it == language_scores_.end() ? 0 : it->second;
}

void AXLanguageInfoStats::GenerateTopResults() {
  top_results_.clear();
  for (const auto& [language, score] : language_scores_) top_results_.emplace_back(score, language);
  std::sort(top_results_.begin(), top_results_.end(),
            [](const auto& a, const auto& b) {
              // Equal scores are ordered by descending language code, which keeps the ranking
              // independent of the map's iteration order: with fr and en both at 3, fr comes
              // first.
              if (a.first != b.first) return a.first > b.first;
              return a.second > b.second;
            });
  // Cuts the list to three or pads it with zero scores. A language tied with the third one can
  // still fall out here.
  top_results_.resize(kMaxDetectedLanguagesPerNode, {0, std::string()});
  top_results_valid_ = true;
}

bool AXLanguageInfoStats::CheckLanguageWithinTop(const std::string& language) {
  // The ranking is rebuilt only after Add has changed a score, so a labelling pass over many nodes
  // sorts once.
  if (!top_results_valid_) GenerateTopResults();
  for (const auto& [score, top] : top_results_) {
    if (top == language) return true;
  }
  return false;
}

void AXLanguageInfoStats::RecordLabelStatistics(const std::string& labelled_language,
                                                const std::string& author_language,
                                                bool labelled_with_first) {
  ++labelled_;
  if (labelled_with_first) ++labelled_with_top_result_;
  // Compares the strings exactly, so a label of "fr" under an author's "fr-CA" counts as
  // overridden.
  if (labelled_language != author_language) ++overridden_;
}

void AXLanguageInfoStats::ReportMetrics() {
  // Also keeps the percentage below from dividing by zero. Percentages are whole numbers rounded
  // down: 2 results from 3 attempts report 66.
  if (detection_attempts_ == 0) return;
  base::UmaHistogramCustomCounts("Accessibility.LanguageDetection.CountDetectionAttempted",
                                 detection_attempts_, 1, 1000, 50);
  base::UmaHistogramPercentageObsoleteDoNotUse(
      "Accessibility.LanguageDetection.PercentageLanguageDetected",
      detection_results_ * 100 / detection_attempts_);
  base::UmaHistogramCustomCounts("Accessibility.LanguageDetection.CountLabelled", labelled_, 1,
                                 1000, 50);
  if (labelled_ > 0) {
    base::UmaHistogramPercentageObsoleteDoNotUse(
        "Accessibility.LanguageDetection.PercentageLabelledWithTop",
        labelled_with_top_result_ * 100 / labelled_);
    base::UmaHistogramPercentageObsoleteDoNotUse(
        "Accessibility.LanguageDetection.PercentageOverridden", overridden_ * 100 / labelled_);
  }
  base::UmaHistogramExactLinear("Accessibility.LanguageDetection.LangsPerPage",
                                static_cast<int>(distinct_top_languages_.size()), 15);
  if (!disable_metric_clearing_) ClearMetrics();
}

// Resets only what is reported, so the next report covers new work. The language scores stay, and
// later labels still weigh the text seen before.
void AXLanguageInfoStats::ClearMetrics() {
  distinct_top_languages_.clear();
  detection_attempts_ = 0;
  detection_results_ = 0;
  labelled_ = 0;
  labelled_with_top_result_ = 0;
  overridden_ = 0;
}

// Registers itself for its whole lifetime. The destructor uses the tree again, so the tree has to
// be alive at that point.
AXLanguageDetectionObserver::AXLanguageDetectionObserver(AXTree* tree) : tree_(tree) {
  tree_->AddObserver(this);
}

AXLanguageDetectionObserver::~AXLanguageDetectionObserver() { tree_->RemoveObserver(this); }

void AXLanguageDetectionObserver::OnAtomicUpdateFinished(AXTree* tree, bool root_changed,
                                                         const std::vector<Change>& changes) {
  // The tree lists only nodes that are still in it. Detection of every
  // changed node comes first so that labels see the updated statistics.
  AXLanguageDetectionManager* manager = tree->GetLanguageDetectionManager();
  for (const Change& change : changes) {
    if (change.node->GetRole() == ax::wirram::Role::kStaticText)
      manager->DetectLanguagesForNode(change.node);
  }
  for (const Change& change : changes) {
    if (change.node->GetRole() == ax::wirram::Role::kStaticText)
      manager->LabelLanguagesForNode(change.node);
  }
  manager->lang_info_stats_.ReportMetrics();
}

AXLanguageDetectionManager::AXLanguageDetectionManager(AXTree* tree) : tree_(tree) {}

AXLanguageDetectionManager::~AXLanguageDetectionManager() = default;

ostrel_lang_id::NNetLanguageIdentifier& AXLanguageDetectionManager::LanguageIdentifier() {
  if (!language_identifier_)
    language_identifier_ = std::make_unique<ostrel_lang_id::NNetLanguageIdentifier>();
  return *language_identifier_;
}

// Kept apart from LanguageIdentifier() because it is built with its own byte limits; it serves
// single attribute values, not whole nodes.
ostrel_lang_id::NNetLanguageIdentifier& AXLanguageDetectionManager::ShortTextLanguageIdentifier() {
  if (!short_text_language_identifier_) {
    short_text_language_identifier_ = std::make_unique<ostrel_lang_id::NNetLanguageIdentifier>(
        kShortTextMinBytes, kShortTextMaxBytes);
  }
  return *short_text_language_identifier_;
}

// The feature turns on both static and dynamic detection, while each switch turns on just one of
// them.
bool AXLanguageDetectionManager::IsStaticLanguageDetectionEnabled() {
  return features::IsAccessibilityLanguageDetectionEnabled() ||
         switches::IsExperimentalAccessibilityLanguageDetectionEnabled();
}

bool AXLanguageDetectionManager::IsDynamicLanguageDetectionEnabled() {
  return features::IsAccessibilityLanguageDetectionEnabled() ||
         switches::IsExperimentalAccessibilityLanguageDetectionDynamicEnabled();
}

void AXLanguageDetectionManager::DetectLanguages() {
  TRACE_EVENT0("accessibility", "AXLanguageInfo::DetectLanguages");
  if (!IsStaticLanguageDetectionEnabled() || !tree_->root()) return;
  DetectLanguagesForSubtree(tree_->root());
}

// Descent ends at a static text node; whatever lies below it is not examined separately.
void AXLanguageDetectionManager::DetectLanguagesForSubtree(AXNode* node) {
  if (node->GetRole() == ax::wirram::Role::kStaticText) {
    DetectLanguagesForNode(node);
    return;
  }
  for (AXNode* child : node->children()) DetectLanguagesForSubtree(child);
}

void AXLanguageDetectionManager::DetectLanguagesForNode(AXNode* node) {
  // Counted before the outcome is known, so text without a reliable result lowers the reported
  // detection percentage.
  lang_info_stats_.RecordDetectionAttempt();
  const std::string text = node->GetStringAttribute(ax::wirram::StringAttribute::kName);
  std::vector<std::string> reliable;
  for (const auto& result :
       LanguageIdentifier().IdentifyTopLanguages(text, kMaxDetectedLanguagesPerNode)) {
    if (result.reliable) reliable.push_back(result.language);
  }
  if (reliable.empty()) return;
  AXLanguageInfo* info = node->GetLanguageInfo();
  if (info) {
    info->detected_languages.clear();
    // LabelLanguagesForNode skips nodes that have a language, so the old label must go or changed
    // text would never be relabelled.
    info->language.clear();
  } else {
    node->SetLanguageInfo(std::make_unique<AXLanguageInfo>());
    info = node->GetLanguageInfo();
  }
  info->detected_languages = reliable;
  lang_info_stats_.Add(info->detected_languages);
}

void AXLanguageDetectionManager::LabelLanguages() {
  TRACE_EVENT0("accessibility", "AXLanguageInfo::LabelLanguages");
  if (!IsStaticLanguageDetectionEnabled() || !tree_->root()) return;
  LabelLanguagesForSubtree(tree_->root());
  lang_info_stats_.ReportMetrics();
}

void AXLanguageDetectionManager::LabelLanguagesForSubtree(AXNode* node) {
  LabelLanguagesForNode(node);
  for (AXNode* child : node->children()) LabelLanguagesForSubtree(child);
}

// Takes the first candidate that is also in the tree's top three. With candidates {"fr", "en"} and
// a top list of en, de and es, the node becomes en and does not count as labelled with its first
// result.
void AXLanguageDetectionManager::LabelLanguagesForNode(AXNode* node) {
  AXLanguageInfo* info = node->GetLanguageInfo();
  // This check must precede the one for empty candidates: a labelled node has had its candidates
  // cleared, and the next pass would otherwise drop its label.
  if (!info || !info->language.empty()) return;
  if (info->detected_languages.empty()) {
    node->ClearLanguageInfo();
    return;
  }
  const bool first_in_top =
      lang_info_stats_.CheckLanguageWithinTop(info->detected_languages[0]);
  for (const std::string& language : info->detected_languages) {
    if (lang_info_stats_.CheckLanguageWithinTop(language)) {
      info->language = language;
      break;
    }
  }
  // None of the candidates ranks in the tree, so the node ends up without language info.
  if (info->language.empty()) {
    node->ClearLanguageInfo();
    return;
  }
  lang_info_stats_.RecordLabelStatistics(
      info->language, node->GetInheritedStringAttribute(ax::wirram::StringAttribute::kLanguage),
      first_in_top);
  info->detected_languages.clear();
}

void AXLanguageDetectionManager::RegisterLanguageDetectionObserver() {
  if (!IsDynamicLanguageDetectionEnabled()) return;
  // Destroys the old observer first, so it leaves the tree before the new one joins. Assignment
  // alone would build the new one while the old was still registered. The enabled check happens
  // here and is not repeated on updates.
  language_detection_observer_.reset();
  language_detection_observer_ = std::make_unique<AXLanguageDetectionObserver>(tree_);
}

std::vector<AXLanguageSpan> AXLanguageDetectionManager::GetLanguageAnnotationForStringAttribute(
    const AXNode& node, ax::wirram::StringAttribute attribute) {
  std::vector<AXLanguageSpan> spans;
  if (!node.HasStringAttribute(attribute)) return spans;
  const std::string value = node.GetStringAttribute(attribute);
  // A language set on the node itself wins over detection and covers the whole value with
  // probability 1. Inherited languages are not consulted.
  if (node.HasStringAttribute(ax::wirram::StringAttribute::kLanguage)) {
    spans.push_back({0, static_cast<int>(value.size()),
                     node.GetStringAttribute(ax::wirram::StringAttribute::kLanguage), 1.0f});
    return spans;
  }
  // Unlike node detection, this does not filter on the reliable flag; callers get each span's
  // probability instead.
  for (const auto& result :
       ShortTextLanguageIdentifier().IdentifyTopLanguages(value, kMaxDetectedLanguagesPerNode)) {
    for (const auto& span : result.spans)
      spans.push_back({span.begin, span.end, result.language, span.probability});
  }
  // Spans arrive grouped by language, so sorting puts them in text order. Spans with the same
  // start have no fixed order among themselves.
  std::sort(spans.begin(), spans.end(), [](const AXLanguageSpan& a, const AXLanguageSpan& b) {
    return a.start_index < b.start_index;
  });
  return spans;
}

}  // namespace ui
