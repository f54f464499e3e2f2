#ifndef ZELL_COMMON_VIEW_TRANSITIONS_COMPOSITOR_FRAME_TRANSITION_DIRECTIVE_H_
#define ZELL_COMMON_VIEW_TRANSITIONS_COMPOSITOR_FRAME_TRANSITION_DIRECTIVE_H_

#include <stdint.h>

#include <iosfwd>
#include <string>
#include <vector>

#include "base/unguessable_token.h"
#include "zell_common/quads/compositor_render_pass_id.h"
#include "zell_common/view_transitions/view_transition_element_resource_id.h"

namespace zell {

// A view-transition step that a client's frame asks of the service: save the
// shared elements of the frame, animate with what was saved, or release it.
class CompositorFrameTransitionDirective {
 public:
  enum class Type : uint8_t {
    kSave = 0,
    kAnimateRenderer = 1,
    kRelease = 2,
    kMaxValue = kRelease,
  };

  // One shared element: the render pass that draws it (0 when it has none)
  // and the id under which its saved copy is drawn later.
  struct SharedElement {
    SharedElement() = default;
    SharedElement(CompositorRenderPassId render_pass_id,
                  ViewTransitionElementResourceId view_transition_element_resource_id)
        : render_pass_id(render_pass_id),
          view_transition_element_resource_id(view_transition_element_resource_id) {}

    friend bool operator==(const SharedElement&, const SharedElement&) = default;

    CompositorRenderPassId render_pass_id;
    ViewTransitionElementResourceId view_transition_element_resource_id;
  };

  CompositorFrameTransitionDirective();
  CompositorFrameTransitionDirective(const base::UnguessableToken& navigation_id,
                                     uint32_t sequence_id,
                                     Type type,
                                     std::vector<SharedElement> shared_elements = {});
  CompositorFrameTransitionDirective(const CompositorFrameTransitionDirective&);
  CompositorFrameTransitionDirective(CompositorFrameTransitionDirective&&) noexcept;
  CompositorFrameTransitionDirective& operator=(
      const CompositorFrameTransitionDirective&);
  CompositorFrameTransitionDirective& operator=(
      CompositorFrameTransitionDirective&&) noexcept;
  ~CompositorFrameTransitionDirective();

  static CompositorFrameTransitionDirective CreateSave(
      const base::UnguessableToken& navigation_id,
      uint32_t sequence_id,
      std::vector<SharedElement> shared_elements);
  static CompositorFrameTransitionDirective CreateAnimate(
      const base::UnguessableToken& navigation_id,
      uint32_t sequence_id);
  static CompositorFrameTransitionDirective CreateRelease(uint32_t sequence_id);

  // Ties a save to the animate of the same navigation, possibly in another
  // frame sink; empty when the transition stays within one sink.
  const base::UnguessableToken& navigation_id() const { return navigation_id_; }
  // The client's number for this directive, echoed back once it is done.
  uint32_t sequence_id() const { return sequence_id_; }
  Type type() const { return type_; }
  const std::vector<SharedElement>& shared_elements() const {
    return shared_elements_;
  }

  // "CompositorFrameTransitionDirective(<type>, sequence <n>, <k> elements)".
  std::string ToString() const;

  friend bool operator==(const CompositorFrameTransitionDirective&,
                         const CompositorFrameTransitionDirective&) = default;

 private:
  base::UnguessableToken navigation_id_;
  uint32_t sequence_id_ = 0;
  Type type_ = Type::kSave;
  std::vector<SharedElement> shared_elements_;
};

// "kSave", "kAnimateRenderer", "kRelease".
const char* TransitionDirectiveTypeToString(CompositorFrameTransitionDirective::Type type);
std::ostream& operator<<(std::ostream& out,
                         const CompositorFrameTransitionDirective& directive);

}  // namespace zell

#endif  // ZELL_COMMON_VIEW_TRANSITIONS_COMPOSITOR_FRAME_TRANSITION_DIRECTIVE_H_
