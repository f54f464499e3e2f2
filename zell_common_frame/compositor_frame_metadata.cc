/*
 * Gives the frame metadata value semantics. The ink metadata sits behind a unique_ptr, which rules
 * out a defaulted copy, so the copy constructor names the fields one by one and clones that one
 * through CopyInk(). Copy assignment builds on the copy constructor and the move, and the moves
 * stay defaulted. The copy constructor and operator== each hold a full list of the fields, so a
 * field added to the class has to be added to both.
 */
#include "zell_common_frame/compositor_frame_metadata.h"

#include <utility>

namespace zell {

namespace {

// Null stays null; otherwise the new object is owned by the copy alone, so changing or resetting
// one side leaves the other as it was.
std::unique_ptr<gfx::DelegatedInkMetadata> CopyInk(
    const std::unique_ptr<gfx::DelegatedInkMetadata>& ink) {
  return ink ? std::make_unique<gfx::DelegatedInkMetadata>(*ink) : nullptr;
}

}  // namespace

CompositorFrameMetadata::CompositorFrameMetadata() = default;

// The initializers follow the declaration order, which is the order the members are initialized in
// whatever is written here. A field left out would still compile and silently take its default in
// the copy.
CompositorFrameMetadata::CompositorFrameMetadata(const CompositorFrameMetadata& other)
    : device_scale_factor(other.device_scale_factor),
      root_scroll_offset(other.root_scroll_offset),
      page_scale_factor(other.page_scale_factor),
      scrollable_viewport_size(other.scrollable_viewport_size),
      content_color_usage(other.content_color_usage),
      may_contain_video(other.may_contain_video),
      may_throttle_if_undrawn_frames(other.may_throttle_if_undrawn_frames),
      is_resourceless_software_draw_with_scroll_or_animation(
          other.is_resourceless_software_draw_with_scroll_or_animation),
      root_background_color(other.root_background_color),
      latency_info(other.latency_info),
      referenced_surfaces(other.referenced_surfaces),
      deadline(other.deadline),
      activation_dependencies(other.activation_dependencies),
      begin_frame_ack(other.begin_frame_ack),
      frame_token(other.frame_token),
      send_frame_token_to_embedder(other.send_frame_token_to_embedder),
      top_controls_visible_height(other.top_controls_visible_height),
      min_page_scale_factor(other.min_page_scale_factor),
      preferred_frame_interval(other.preferred_frame_interval),
      display_transform_hint(other.display_transform_hint),
      delegated_ink_metadata(CopyInk(other.delegated_ink_metadata)),
      transition_directives(other.transition_directives),
      capture_bounds(other.capture_bounds),
      has_shared_element_resources(other.has_shared_element_resources) {}

CompositorFrameMetadata::CompositorFrameMetadata(CompositorFrameMetadata&& other) noexcept =
    default;

CompositorFrameMetadata& CompositorFrameMetadata::operator=(
    const CompositorFrameMetadata& other) {
  if (this != &other) {
    // The copy is finished before this object is touched, so an exception while copying leaves the
    // old value whole; the move that follows is noexcept. The self check just saves the work.
    CompositorFrameMetadata copy(other);
    *this = std::move(copy);
  }
  return *this;
}

CompositorFrameMetadata& CompositorFrameMetadata::operator=(
    CompositorFrameMetadata&& other) noexcept = default;

CompositorFrameMetadata::~CompositorFrameMetadata() = default;

bool operator==(const CompositorFrameMetadata& a, const CompositorFrameMetadata& b) {
  // Two nulls are equal, a null and a value are not, and two values compare by content. Comparing
  // the unique_ptrs themselves would make a copy differ from its original, since each owns its own
  // object.
  const bool ink_equal =
      a.delegated_ink_metadata
          ? (b.delegated_ink_metadata &&
             *a.delegated_ink_metadata == *b.delegated_ink_metadata)
          : !b.delegated_ink_metadata;
  return ink_equal && a.device_scale_factor == b.device_scale_factor &&
         a.root_scroll_offset == b.root_scroll_offset &&
         a.page_scale_factor == b.page_scale_factor &&
         a.scrollable_viewport_size == b.scrollable_viewport_size &&
         a.content_color_usage == b.content_color_usage &&
         a.may_contain_video == b.may_contain_video &&
         a.may_throttle_if_undrawn_frames == b.may_throttle_if_undrawn_frames &&
         a.is_resourceless_software_draw_with_scroll_or_animation ==
             b.is_resourceless_software_draw_with_scroll_or_animation &&
         a.root_background_color == b.root_background_color && a.latency_info == b.latency_info &&
         a.referenced_surfaces == b.referenced_surfaces && a.deadline == b.deadline &&
         a.activation_dependencies == b.activation_dependencies &&
         a.begin_frame_ack == b.begin_frame_ack && a.frame_token == b.frame_token &&
         a.send_frame_token_to_embedder == b.send_frame_token_to_embedder &&
         a.top_controls_visible_height == b.top_controls_visible_height &&
         a.min_page_scale_factor == b.min_page_scale_factor &&
         a.preferred_frame_interval == b.preferred_frame_interval &&
         a.display_transform_hint == b.display_transform_hint &&
         a.transition_directives == b.transition_directives &&
         a.capture_bounds == b.capture_bounds &&
         a.has_shared_element_resources == b.has_shared_element_resources;
}

}  // namespace zell
