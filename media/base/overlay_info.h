#ifndef MEDIA_BASE_OVERLAY_INFO_H_
#define MEDIA_BASE_OVERLAY_INFO_H_

#include <optional>

#include "base/functional/callback.h"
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

// Hands the decoder a callback that receives overlay information, or
// none when overlays are not available.
using ProvideOverlayInfoCB = base::RepeatingCallback<void(const OverlayInfo&)>;
using RequestOverlayInfoCB =
    base::RepeatingCallback<void(bool decoder_requires_restart_for_overlay,
                                 ProvideOverlayInfoCB overlay_info_cb)>;

}  // namespace media

#endif  // MEDIA_BASE_OVERLAY_INFO_H_
