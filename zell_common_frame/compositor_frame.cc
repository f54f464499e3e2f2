/*
 * Answers questions about a frame from its render passes: the pixel size from the last pass,
 * pending copy requests from a scan of the list.
 */
#include "zell_common_frame/compositor_frame.h"

namespace zell {

CompositorFrame::CompositorFrame() = default;
CompositorFrame::CompositorFrame(CompositorFrame&& other) = default;
CompositorFrame& CompositorFrame::operator=(CompositorFrame&& other) = default;
CompositorFrame::~CompositorFrame() = default;

gfx::Size CompositorFrame::size_in_pixels() const {
  // back() on an empty vector is undefined, hence this check.
  if (render_pass_list.empty())
    return gfx::Size();
  return render_pass_list.back()->output_rect.size();
}

bool CompositorFrame::HasCopyOutputRequests() const {
  for (const auto& pass : render_pass_list) {
    if (pass->HasCopyOutputRequests())
      return true;
  }
  return false;
}

}  // namespace zell
