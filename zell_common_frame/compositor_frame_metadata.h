#ifndef ZELL_COMMON_FRAME_COMPOSITOR_FRAME_METADATA_H_
#define ZELL_COMMON_FRAME_COMPOSITOR_FRAME_METADATA_H_

#include <stdint.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/time/time.h"
#include "gfx/content_color_usage.h"
#include "gfx/delegated_ink_metadata.h"
#include "gfx/geometry/point_f.h"
#include "gfx/geometry/size_f.h"
#include "gfx/overlay_transform.h"
#include "kelvar/core/kv_color.h"
#include "ui/latency/latency_info.h"
#include "zell_common/frame_sinks/begin_frame_args.h"
#include "zell_common/quads/frame_deadline.h"
#include "zell_common/surfaces/surface_id.h"
#include "zell_common/surfaces/surface_range.h"
#include "zell_common/video_capture/region_capture_bounds.h"
#include "zell_common/view_transitions/compositor_frame_transition_directive.h"

namespace zell {

// What a compositor frame says about itself besides its passes and
// resources. A new value has every number and flag zero and every list
// empty, except |deadline| (the default interval, with the default lower
// bound) and |begin_frame_ack| (trace id -1). Copies are deep.
class CompositorFrameMetadata {
 public:
  CompositorFrameMetadata();
  CompositorFrameMetadata(const CompositorFrameMetadata& other);
  CompositorFrameMetadata(CompositorFrameMetadata&& other) noexcept;
  CompositorFrameMetadata& operator=(const CompositorFrameMetadata& other);
  CompositorFrameMetadata& operator=(CompositorFrameMetadata&& other) noexcept;
  ~CompositorFrameMetadata();

  // A deep copy; the same as the copy constructor, for call sites that want
  // copies to stand out.
  CompositorFrameMetadata Clone() const { return *this; }

  // Field-wise equality; the ink metadata compares by value.
  friend bool operator==(const CompositorFrameMetadata& a,
                         const CompositorFrameMetadata& b);

  float device_scale_factor = 0.0f;
  gfx::PointF root_scroll_offset;
  float page_scale_factor = 0.0f;
  gfx::SizeF scrollable_viewport_size;
  gfx::ContentColorUsage content_color_usage = gfx::ContentColorUsage::kSRGB;
  bool may_contain_video = false;
  // The service may throttle the client's begin frames while the frames it
  // submitted are not drawn.
  bool may_throttle_if_undrawn_frames = false;
  bool is_resourceless_software_draw_with_scroll_or_animation = false;
  KvColor4f root_background_color = KvColors::kTransparent;
  // Latency records of the input events this frame answers.
  std::vector<ui::LatencyInfo> latency_info;
  // The surfaces this frame embeds; the service keeps them alive.
  std::vector<SurfaceRange> referenced_surfaces;
  // How long activation may wait for |activation_dependencies|.
  FrameDeadline deadline{base::TimeTicks(), 0, BeginFrameArgs::DefaultInterval(),
                         true};
  // Surfaces that must exist (have an active frame) before this frame
  // activates, until |deadline|.
  std::vector<SurfaceId> activation_dependencies;
  BeginFrameAck begin_frame_ack;
  // The client's non-zero number of this frame; presentation feedback and
  // timing details refer to it.
  uint32_t frame_token = 0;
  bool send_frame_token_to_embedder = false;
  std::optional<float> top_controls_visible_height;
  float min_page_scale_factor = 0.0f;
  // The interval at which the client would like to produce frames.
  std::optional<base::TimeDelta> preferred_frame_interval;
  gfx::OverlayTransform display_transform_hint = gfx::OVERLAY_TRANSFORM_INVALID;
  // Null when the frame carries no ink trail.
  std::unique_ptr<gfx::DelegatedInkMetadata> delegated_ink_metadata;
  std::vector<CompositorFrameTransitionDirective> transition_directives;
  RegionCaptureBounds capture_bounds;
  bool has_shared_element_resources = false;
};

}  // namespace zell

#endif  // ZELL_COMMON_FRAME_COMPOSITOR_FRAME_METADATA_H_
