/*
 * Fakes a finished save for tests, with a software root bitmap and unfilled shared slots, so that
 * IsValid() holds without any copy being answered.
 */
#include "components/zell/service/transitions/surface_saved_frame.h"

namespace zell {

void SurfaceSavedFrame::CompleteSavedFrameForTesting() {
  // Cuts off pending copies, whose late answers would otherwise find a zero count.
  weak_factory_.InvalidateWeakPtrs();
  frame_result_.emplace();
  frame_result_->empty_resource_ids = GetEmptyResourceIds();
  KvBitmap bitmap;
  (void)bitmap.tryAllocPixels(KvImageInfo::MakeN32Premul(20, 20));
  frame_result_->root_result.bitmap = std::move(bitmap);
  frame_result_->root_result.draw_data.size = gfx::Size(20, 20);
  frame_result_->root_result.is_software = true;
  frame_result_->shared_results.resize(directive_.shared_elements().size());
  copy_request_count_ = 0;
  valid_result_count_ = ExpectedResultCount();
}

}  // namespace zell
