#ifndef MEDIA_BASE_OVERLAY_INFO_H_
#define MEDIA_BASE_OVERLAY_INFO_H_

#include <optional>

#include "base/unguessable_token.h"
#include "media/base/media_export.h"

namespace media {

// The overlay, if any, that a video decoder is to use.
struct MEDIA_EXPORT OverlayInfo {
  // True exactly when a routing token is present.
  bool HasValidRoutingToken() const;
  // Both tokens equal, or both absent; the flags take no part.
  bool RefersToSameOverlayAs(const OverlayInfo& other) const;

  // Absent: no overlay is to be used.
  std::optional<base::UnguessableToken> routing_token;
  bool is_fullscreen = false;
  bool is_persistent_video = false;
};

}  // namespace media

#endif  // MEDIA_BASE_OVERLAY_INFO_H_
