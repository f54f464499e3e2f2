#include "media/base/media_permission.h"

namespace media {

MediaPermission::MediaPermission() = default;
MediaPermission::~MediaPermission() = default;

}  // namespace media
