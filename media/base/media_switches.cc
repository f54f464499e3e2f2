#include "media/base/media_switches.h"

namespace media {

BASE_FEATURE(kMediaOptimizer, "JointMediaOptimizer", base::FEATURE_DISABLED_BY_DEFAULT);

}  // namespace media
