/*
 * Defines the defaulted special members out of line, so code that includes the header calls these
 * instead of generating its own.
 */
#include "media_session/media_metadata.h"

namespace media_session {

MediaMetadata::MediaMetadata() = default;
MediaMetadata::MediaMetadata(const MediaMetadata&) = default;
MediaMetadata::MediaMetadata(MediaMetadata&&) noexcept = default;
MediaMetadata& MediaMetadata::operator=(const MediaMetadata&) = default;
MediaMetadata& MediaMetadata::operator=(MediaMetadata&&) noexcept = default;
MediaMetadata::~MediaMetadata() = default;

}  // namespace media_session
