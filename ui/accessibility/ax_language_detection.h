#ifndef UI_ACCESSIBILITY_AX_LANGUAGE_DETECTION_H_
#define UI_ACCESSIBILITY_AX_LANGUAGE_DETECTION_H_

#include <string>
#include <vector>

#include "ui/accessibility/ax_export.h"

namespace ui {

class AXTree;

// The languages detected for one node: the chosen one (empty when none was
// chosen), then every language detected.
struct AX_EXPORT AXLanguageInfo {
  AXLanguageInfo();
  ~AXLanguageInfo();

  std::string language;
  std::vector<std::string> detected_languages;
};

// Language detection for one tree. Each tree makes exactly one at the end of
// its construction and owns it. Binding to the tree registers no observer and
// calls nothing on the tree; detection and labelling are added to this class.
class AX_EXPORT AXLanguageDetectionManager {
 public:
  explicit AXLanguageDetectionManager(AXTree* tree);
  AXLanguageDetectionManager(const AXLanguageDetectionManager&) = delete;
  AXLanguageDetectionManager& operator=(const AXLanguageDetectionManager&) = delete;
  ~AXLanguageDetectionManager();

  AXTree* tree() const { return tree_; }

 private:
  AXTree* const tree_;
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_LANGUAGE_DETECTION_H_
