/*
 * Defines the two raw-draw switches, both off by default; the multisampling query also needs raw
 * draw itself to be on.
 */
#include "ui/base/ui_base_features.h"

namespace features {

BASE_FEATURE(kRawDraw, "RawDraw", base::FEATURE_DISABLED_BY_DEFAULT);

bool IsUsingRawDraw() {
  return base::FeatureList::IsEnabled(kRawDraw);
}

BASE_FEATURE(kRawDrawUsingMSAA, "RawDrawUsingMSAA", base::FEATURE_DISABLED_BY_DEFAULT);

bool IsRawDrawUsingMSAA() {
  return IsUsingRawDraw() && base::FeatureList::IsEnabled(kRawDrawUsingMSAA);
}

}  // namespace features
