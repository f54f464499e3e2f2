#ifndef MEDIA_BASE_MEDIA_SWITCHES_H_
#define MEDIA_BASE_MEDIA_SWITCHES_H_

#include "base/feature_list.h"
#include "media/base/media_export.h"

namespace media {

// Carries the experiment parameters of media::Tuneable.
MEDIA_EXPORT BASE_DECLARE_FEATURE(kMediaOptimizer);

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_SWITCHES_H_
