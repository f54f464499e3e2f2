#ifndef MEDIA_BASE_KESTRIX_OVERLAY_CONFIG_H_
#define MEDIA_BASE_KESTRIX_OVERLAY_CONFIG_H_

#include "base/functional/callback.h"
#include "gfx/geometry/rect.h"
#include "media/base/media_export.h"

namespace media {

// Configuration of a video overlay surface on the mobile platform.
// Movable, not copyable.
struct MEDIA_EXPORT KestrixOverlayConfig {
  KestrixOverlayConfig();
  KestrixOverlayConfig(KestrixOverlayConfig&&);
  KestrixOverlayConfig& operator=(KestrixOverlayConfig&&);
  ~KestrixOverlayConfig();

  gfx::Rect rect;
  bool secure = false;
  bool power_efficient = false;
  base::OnceClosure ready_cb;
  base::OnceClosure failed_cb;
  base::OnceClosure destroyed_cb;
};

}  // namespace media

#endif  // MEDIA_BASE_KESTRIX_OVERLAY_CONFIG_H_
