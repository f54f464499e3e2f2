/*
 * Defines the image's defaulted special members and its equality.
 */
#include "media_session/media_image.h"

namespace media_session {

MediaImage::MediaImage() = default;
MediaImage::MediaImage(const MediaImage&) = default;
MediaImage::MediaImage(MediaImage&&) noexcept = default;
MediaImage& MediaImage::operator=(const MediaImage&) = default;
MediaImage& MediaImage::operator=(MediaImage&&) noexcept = default;
MediaImage::~MediaImage() = default;

// Sizes are compared in order, so the same sizes listed differently make two images unequal.
bool operator==(const MediaImage& a, const MediaImage& b) {
  return a.src == b.src && a.type == b.type && a.sizes == b.sizes;
}

}  // namespace media_session
