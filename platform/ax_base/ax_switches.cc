/*
 * Reports whether accessibility language detection is enabled, through a feature that is off by
 * default and, independently of it, through two command-line switches.
 */
#include "ax_base/ax_switches.h"

#include "base/command_line.h"

namespace features {

BASE_FEATURE(kEnableAccessibilityLanguageDetection, "AccessibilityLanguageDetection",
             base::FEATURE_DISABLED_BY_DEFAULT);

bool IsAccessibilityLanguageDetectionEnabled() {
  return base::FeatureList::IsEnabled(kEnableAccessibilityLanguageDetection);
}

}  // namespace features

namespace switches {

const char kEnableExperimentalAccessibilityLanguageDetection[] =
    "enable-experimental-accessibility-language-detection";
const char kEnableExperimentalAccessibilityLanguageDetectionDynamic[] =
    "enable-experimental-accessibility-language-detection-dynamic";

namespace {

// The initialisation test must come first, because ForCurrentProcess requires an initialised
// command line. Until then a switch reads as absent.
bool HasSwitch(const char* name) {
  return base::CommandLine::InitializedForCurrentProcess() &&
         base::CommandLine::ForCurrentProcess()->HasSwitch(name);
}

}  // namespace

bool IsExperimentalAccessibilityLanguageDetectionEnabled() {
  return HasSwitch(kEnableExperimentalAccessibilityLanguageDetection);
}

// Does not imply the switch without the "-dynamic" suffix; each is looked up by its own full name.
bool IsExperimentalAccessibilityLanguageDetectionDynamicEnabled() {
  return HasSwitch(kEnableExperimentalAccessibilityLanguageDetectionDynamic);
}

}  // namespace switches
