#ifndef UI_ACCESSIBILITY_AX_LANGUAGE_DETECTION_H_
#define UI_ACCESSIBILITY_AX_LANGUAGE_DETECTION_H_

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ax_base/ax_enums.h"
#include "ui/accessibility/ax_export.h"
#include "ui/accessibility/ax_tree_observer.h"

namespace ostrel_lang_id {
class NNetLanguageIdentifier;
}  // namespace ostrel_lang_id

namespace ui {

class AXNode;
class AXTree;

// The languages detected for one node: the chosen label (empty until
// labelled), and the reliable detected languages, most frequent first.
struct AX_EXPORT AXLanguageInfo {
  AXLanguageInfo();
  ~AXLanguageInfo();

  std::string language;
  std::vector<std::string> detected_languages;
};

// One language run of a string attribute: UTF-8 byte offsets, end exclusive.
struct AX_EXPORT AXLanguageSpan {
  int start_index = 0;
  int end_index = 0;
  std::string language;
  float probability = 0;
};

// Page-wide statistics of detected languages.
class AX_EXPORT AXLanguageInfoStats {
 public:
  AXLanguageInfoStats();
  AXLanguageInfoStats(const AXLanguageInfoStats&) = delete;
  AXLanguageInfoStats& operator=(const AXLanguageInfoStats&) = delete;
  ~AXLanguageInfoStats();

  // Scores 3, 2, 1 to the languages of one node, in order.
  void Add(const std::vector<std::string>& languages);
  int GetScore(const std::string& language) const;
  bool CheckLanguageWithinTop(const std::string& language);
  void RecordLabelStatistics(const std::string& labelled_language,
                             const std::string& author_language, bool labelled_with_first);
  void RecordDetectionAttempt() { ++detection_attempts_; }
  void ReportMetrics();

  void set_disable_metric_clearing(bool disable) { disable_metric_clearing_ = disable; }
  int detection_attempts() const { return detection_attempts_; }
  int detection_results() const { return detection_results_; }
  int labelled() const { return labelled_; }
  int labelled_with_top_result() const { return labelled_with_top_result_; }
  int overridden() const { return overridden_; }
  const std::vector<std::pair<int, std::string>>& top_results() {
    if (!top_results_valid_) GenerateTopResults();
    return top_results_;
  }

 private:
  void InvalidateTopResults() { top_results_valid_ = false; }
  void GenerateTopResults();
  void ClearMetrics();

  std::unordered_map<std::string, int> language_scores_;
  std::vector<std::pair<int, std::string>> top_results_;
  bool top_results_valid_ = false;
  bool disable_metric_clearing_ = false;
  int detection_attempts_ = 0;
  int detection_results_ = 0;
  int labelled_ = 0;
  int labelled_with_top_result_ = 0;
  int overridden_ = 0;
  std::unordered_set<std::string> distinct_top_languages_;
};

// Reruns detection and labelling of the changed nodes after every atomic
// update of its tree.
class AX_EXPORT AXLanguageDetectionObserver : public AXTreeObserver {
 public:
  explicit AXLanguageDetectionObserver(AXTree* tree);
  AXLanguageDetectionObserver(const AXLanguageDetectionObserver&) = delete;
  AXLanguageDetectionObserver& operator=(const AXLanguageDetectionObserver&) = delete;
  ~AXLanguageDetectionObserver() override;

  void OnAtomicUpdateFinished(AXTree* tree, bool root_changed,
                              const std::vector<Change>& changes) override;

 private:
  AXTree* const tree_;
};

// Language detection for one tree. Each tree makes exactly one at the end of
// its construction and owns it.
class AX_EXPORT AXLanguageDetectionManager {
 public:
  explicit AXLanguageDetectionManager(AXTree* tree);
  AXLanguageDetectionManager(const AXLanguageDetectionManager&) = delete;
  AXLanguageDetectionManager& operator=(const AXLanguageDetectionManager&) = delete;
  ~AXLanguageDetectionManager();

  // Whole-tree passes; the tree must have a root.
  void DetectLanguages();
  void LabelLanguages();
  void RegisterLanguageDetectionObserver();
  std::vector<AXLanguageSpan> GetLanguageAnnotationForStringAttribute(
      const AXNode& node, ax::wirram::StringAttribute attribute);

  AXTree* tree() const { return tree_; }
  AXLanguageInfoStats& statistics() { return lang_info_stats_; }

 private:
  friend class AXLanguageDetectionObserver;

  void DetectLanguagesForSubtree(AXNode* node);
  void DetectLanguagesForNode(AXNode* node);
  void LabelLanguagesForSubtree(AXNode* node);
  void LabelLanguagesForNode(AXNode* node);
  static bool IsStaticLanguageDetectionEnabled();
  static bool IsDynamicLanguageDetectionEnabled();
  // The identifiers are made on first use: most trees never detect a
  // language, and making one costs far more than a small tree update.
  ostrel_lang_id::NNetLanguageIdentifier& LanguageIdentifier();
  ostrel_lang_id::NNetLanguageIdentifier& ShortTextLanguageIdentifier();

  std::unique_ptr<ostrel_lang_id::NNetLanguageIdentifier> language_identifier_;
  std::unique_ptr<ostrel_lang_id::NNetLanguageIdentifier> short_text_language_identifier_;
  std::unique_ptr<AXLanguageDetectionObserver> language_detection_observer_;
  AXTree* const tree_;
  AXLanguageInfoStats lang_info_stats_;
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_LANGUAGE_DETECTION_H_
