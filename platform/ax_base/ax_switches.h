#ifndef AX_BASE_AX_SWITCHES_H_
#define AX_BASE_AX_SWITCHES_H_

#include "base/feature_list.h"

namespace features {

BASE_DECLARE_FEATURE(kEnableAccessibilityLanguageDetection);
// Whether language detection over accessibility trees is enabled.
bool IsAccessibilityLanguageDetectionEnabled();

}  // namespace features

namespace switches {

extern const char kEnableExperimentalAccessibilityLanguageDetection[];
extern const char kEnableExperimentalAccessibilityLanguageDetectionDynamic[];
bool IsExperimentalAccessibilityLanguageDetectionEnabled();
bool IsExperimentalAccessibilityLanguageDetectionDynamicEnabled();

}  // namespace switches

#endif  // AX_BASE_AX_SWITCHES_H_
