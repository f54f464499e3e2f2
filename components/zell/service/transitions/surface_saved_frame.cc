/*
 * Copies the render passes that draw shared elements and keeps the results until someone takes
 * them. RequestCopyOfOutput() walks the active frame and issues one request for each pass named by
 * the directive; each answer arrives in NotifyCopyOfOutputComplete(), which counts it and stores
 * it in the slot of its element. The finished callback runs at the last answer, when there is
 * nothing to request, or at the latest in the destructor. A consumer checks IsValid() first and
 * then moves the copies out with TakeResult().
 */
#include "components/zell/service/transitions/surface_saved_frame.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "components/zell/service/surfaces/surface.h"
#include "zell_common/view_transitions/transition_utils.h"

namespace zell {

SurfaceSavedFrame::RenderPassDrawData::RenderPassDrawData() = default;

SurfaceSavedFrame::RenderPassDrawData::RenderPassDrawData(const CompositorRenderPass& render_pass,
                                                          float opacity)
    : size(render_pass.output_rect.size()),
      target_transform(render_pass.transform_to_root_target),
      opacity(opacity) {
  // The copy's own origin is (0,0), so the offset of the output rect is applied before the pass
  // transform. With an output rect at (10,20), the copy's corner maps to (10,20) in the pass and
  // from there to the root target.
  target_transform.Translate(render_pass.output_rect.x(), render_pass.output_rect.y());
}

SurfaceSavedFrame::OutputCopyResult::OutputCopyResult() = default;
SurfaceSavedFrame::OutputCopyResult::OutputCopyResult(OutputCopyResult&& other) = default;
SurfaceSavedFrame::OutputCopyResult& SurfaceSavedFrame::OutputCopyResult::operator=(
    OutputCopyResult&& other) {
  // The texture held so far is released first, with its own sync token, before that token is
  // overwritten below. Without this its release callback would be dropped without having run.
  // Self-assignment must skip it, or the object would release the texture it keeps.
  if (this != &other) {
    if (release_callback)
      std::move(release_callback).Run(sync_token, /*is_lost=*/false);
    mailbox = other.mailbox;
    sync_token = other.sync_token;
    color_space = other.color_space;
    bitmap = std::move(other.bitmap);
    draw_data = other.draw_data;
    is_software = other.is_software;
    release_callback = std::move(other.release_callback);
    other.release_callback.Reset();
  }
  return *this;
}

SurfaceSavedFrame::OutputCopyResult::~OutputCopyResult() {
  // A moved-from result has a null callback, so a texture is released by its last holder and not
  // by the temporaries it passed through.
  if (release_callback)
    std::move(release_callback).Run(sync_token, /*is_lost=*/false);
}

SurfaceSavedFrame::FrameResult::FrameResult() = default;
SurfaceSavedFrame::FrameResult::FrameResult(FrameResult&& other) = default;
SurfaceSavedFrame::FrameResult& SurfaceSavedFrame::FrameResult::operator=(FrameResult&& other) =
    default;
SurfaceSavedFrame::FrameResult::~FrameResult() = default;

SurfaceSavedFrame::SurfaceSavedFrame(CompositorFrameTransitionDirective directive,
                                     TransitionDirectiveCompleteCallback finished_callback)
    : directive_(std::move(directive)),
      directive_finished_callback_(std::move(finished_callback)) {}

SurfaceSavedFrame::~SurfaceSavedFrame() {
  // Copy answers that arrive from here on are dropped, because they are bound to a weak pointer.
  // The callback then still reports a directive whose copies did not all answer.
  weak_factory_.InvalidateWeakPtrs();
  RunFinishedCallback();
}

void SurfaceSavedFrame::RunFinishedCallback() {
  // Running a OnceCallback clears it first, so the directive is reported once, even if the
  // callback destroys this object and the destructor comes through here again.
  if (directive_finished_callback_)
    std::move(directive_finished_callback_).Run(directive_);
}

// Counts distinct passes, matching the one request made per pass. Two elements on pass 4 and one
// element without a pass give 1.
size_t SurfaceSavedFrame::ExpectedResultCount() const {
  base::flat_set<CompositorRenderPassId> passes;
  for (const auto& element : directive_.shared_elements()) {
    if (element.render_pass_id)
      passes.insert(element.render_pass_id);
  }
  return passes.size();
}

bool SurfaceSavedFrame::IsValid() const {
  return valid_result_count_ == ExpectedResultCount();
}

bool SurfaceSavedFrame::IsSharedElementRenderPass(CompositorRenderPassId pass_id) const {
  for (const auto& element : directive_.shared_elements()) {
    if (element.render_pass_id == pass_id)
      return true;
  }
  return false;
}

base::flat_set<ViewTransitionElementResourceId> SurfaceSavedFrame::GetEmptyResourceIds() const {
  base::flat_set<ViewTransitionElementResourceId> ids;
  for (const auto& element : directive_.shared_elements()) {
    if (!element.render_pass_id)
      ids.insert(element.view_transition_element_resource_id);
  }
  return ids;
}

void SurfaceSavedFrame::RequestCopyOfOutput(Surface* surface) {
  const CompositorFrame& frame = surface->GetActiveFrame();
  for (const auto& pass : frame.render_pass_list) {
    std::unique_ptr<CopyOutputRequest> request =
        CreateCopyRequestIfNeeded(*pass, frame.render_pass_list);
    if (!request)
      continue;
    // Counted before the request is handed over, since its answer expects a count above zero.
    ++copy_request_count_;
    surface->RequestCopyOfOutputOnActiveFrameRenderPassId(std::move(request), pass->id);
  }
  if (copy_request_count_ == 0) {
    // Gives TakeResult() a value even without copies, which ImportResources() insists on. If the
    // directive names passes that the frame lacks, IsValid() still stays false.
    InitFrameResult();
    RunFinishedCallback();
  }
}

std::unique_ptr<CopyOutputRequest> SurfaceSavedFrame::CreateCopyRequestIfNeeded(
    const CompositorRenderPass& render_pass,
    const CompositorRenderPassList& render_passes) {
  const auto& elements = directive_.shared_elements();
  // The first element that names the pass gets the copy, and its index becomes the result slot. A
  // later element with the same pass gets no slot of its own filled.
  for (size_t i = 0; i < elements.size(); ++i) {
    if (elements[i].render_pass_id != render_pass.id)
      continue;
    RenderPassDrawData data(render_pass,
                            TransitionUtils::ComputeAccumulatedOpacity(render_passes,
                                                                       render_pass.id));
    auto request = std::make_unique<CopyOutputRequest>(
        CopyOutputResult::Format::RGBA, CopyOutputResult::Destination::kNativeTextures,
        base::BindOnce(&SurfaceSavedFrame::NotifyCopyOfOutputComplete,
                       weak_factory_.GetWeakPtr(), ResultType::kSharedElement, i, data));
    // Answers must come back on this sequence, because the weak pointer may be dereferenced here
    // only and the counters have no lock.
    if (base::SequencedTaskRunner::HasCurrentDefault())
      request->set_result_task_runner(base::SequencedTaskRunner::GetCurrentDefault());
    return request;
  }
  return nullptr;
}

void SurfaceSavedFrame::InitFrameResult() {
  frame_result_.emplace();
  frame_result_->empty_resource_ids = GetEmptyResourceIds();
}

void SurfaceSavedFrame::NotifyCopyOfOutputComplete(ResultType type,
                                                   size_t shared_index,
                                                   const RenderPassDrawData& data,
                                                   std::unique_ptr<CopyOutputResult> output_copy) {
  DCHECK_GT(copy_request_count_, 0u);
  // The count is unsigned, so decrementing zero would wrap to a huge value and the last answer
  // would not be recognised. The check also holds in builds where DCHECK is compiled out.
  if (copy_request_count_ > 0)
    --copy_request_count_;
  const bool last = copy_request_count_ == 0;

  // An empty answer still counts as answered but not as valid. With three requests and one empty
  // answer, the callback runs at the third answer and IsValid() compares 2 with 3.
  if (!output_copy || output_copy->IsEmpty()) {
    LOG(ERROR) << "SurfaceSavedFrame copy output result for shared index " << shared_index
               << " is empty.";
  } else {
    ++valid_result_count_;
    if (!frame_result_) {
      InitFrameResult();
      // One slot per element, including those without a copy, so that indexes agree with
      // shared_elements().
      frame_result_->shared_results.resize(directive_.shared_elements().size());
    }
    OutputCopyResult* slot = &frame_result_->root_result;
    if (type == ResultType::kSharedElement) {
      CHECK_LT(shared_index, frame_result_->shared_results.size());
      frame_result_->shared_results[shared_index].emplace();
      slot = &*frame_result_->shared_results[shared_index];
    }
    if (output_copy->destination() == CopyOutputResult::Destination::kNativeTextures) {
      const CopyOutputResult::TextureResult* texture = output_copy->GetTextureResult();
      slot->mailbox = texture->planes[0].mailbox;
      slot->sync_token = texture->planes[0].sync_token;
      slot->color_space = texture->color_space;
      // Taking ownership makes this slot responsible for the texture; its destructor runs the
      // callback unless the slot is moved on first.
      CopyOutputResult::ReleaseCallbacks callbacks = output_copy->TakeTextureOwnership();
      if (!callbacks.empty())
        slot->release_callback = std::move(callbacks[0]);
      slot->is_software = false;
    } else {
      auto scoped = output_copy->ScopedAccessKvBitmap();
      slot->bitmap = scoped.bitmap();
      slot->is_software = true;
    }
    slot->draw_data = data;
  }
  // Last: the callback may destroy this object.
  if (last)
    RunFinishedCallback();
}

std::optional<SurfaceSavedFrame::FrameResult> SurfaceSavedFrame::TakeResult() {
  std::optional<FrameResult> result = std::move(frame_result_);
  // Moving from an optional leaves it engaged with a moved-from value, so the reset is what makes
  // a second call return nullopt.
  frame_result_.reset();
  return result;
}

}  // namespace zell
