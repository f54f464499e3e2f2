/*
 * The special members are defaulted out of line; a move hands over the three one-shot callbacks
 * with the plain settings.
 */
#include "media/base/kestrix_overlay_config.h"

namespace media {

KestrixOverlayConfig::KestrixOverlayConfig() = default;
KestrixOverlayConfig::KestrixOverlayConfig(KestrixOverlayConfig&&) = default;
KestrixOverlayConfig& KestrixOverlayConfig::operator=(KestrixOverlayConfig&&) = default;
KestrixOverlayConfig::~KestrixOverlayConfig() = default;

}  // namespace media
