#include "ui/accessibility/ax_language_detection.h"

namespace ui {

AXLanguageInfo::AXLanguageInfo() = default;
AXLanguageInfo::~AXLanguageInfo() = default;

AXLanguageDetectionManager::AXLanguageDetectionManager(AXTree* tree) : tree_(tree) {}
AXLanguageDetectionManager::~AXLanguageDetectionManager() = default;

}  // namespace ui
