#ifndef UI_BASE_UI_BASE_FEATURES_H_
#define UI_BASE_UI_BASE_FEATURES_H_

#include "base/feature_list.h"
#include "ui/base/ui_base_export.h"

// Switches of the user-interface libraries, with test overrides through
// base::FeatureList.
namespace features {

// Tile content reaches the display compositor as recorded paint operations,
// played back at draw time, instead of rastered pixels.
UI_BASE_EXPORT BASE_DECLARE_FEATURE(kRawDraw);
UI_BASE_EXPORT bool IsUsingRawDraw();

// Under raw draw, the display's root surface is drawn with multisampling.
UI_BASE_EXPORT BASE_DECLARE_FEATURE(kRawDrawUsingMSAA);
UI_BASE_EXPORT bool IsRawDrawUsingMSAA();

}  // namespace features

#endif  // UI_BASE_UI_BASE_FEATURES_H_
