#ifndef MEDIA_SESSION_MEDIA_IMAGE_H_
#define MEDIA_SESSION_MEDIA_IMAGE_H_

#include <string>
#include <vector>

#include "gfx/geometry/size.h"
#include "url/gurl.h"

namespace media_session {

// One artwork or icon image a media session offers.
struct MediaImage {
  MediaImage();
  MediaImage(const MediaImage&);
  MediaImage(MediaImage&&) noexcept;
  MediaImage& operator=(const MediaImage&);
  MediaImage& operator=(MediaImage&&) noexcept;
  ~MediaImage();

  friend bool operator==(const MediaImage& a, const MediaImage& b);

  GURL src;
  std::u16string type;
  std::vector<gfx::Size> sizes;
};

}  // namespace media_session

#endif  // MEDIA_SESSION_MEDIA_IMAGE_H_
