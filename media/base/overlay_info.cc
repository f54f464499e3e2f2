/*
 * Compares overlays by routing token alone.
 */
#include "media/base/overlay_info.h"

namespace media {

bool OverlayInfo::HasValidRoutingToken() const {
  return routing_token.has_value();
}

bool OverlayInfo::RefersToSameOverlayAs(const OverlayInfo& other) const {
  if (routing_token && other.routing_token)
    return *routing_token == *other.routing_token;
  // At least one token is absent here, so only two absent ones match.
  return !routing_token && !other.routing_token;
}

}  // namespace media
