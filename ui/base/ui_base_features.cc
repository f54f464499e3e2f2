#include "ui/base/ui_base_features.h"

namespace features {

BASE_FEATURE(kRawDraw, "RawDraw", base::FEATURE_DISABLED_BY_DEFAULT);

bool IsUsingRawDraw() {
  return base::FeatureList::IsEnabled(kRawDraw);
}

}  // namespace features
