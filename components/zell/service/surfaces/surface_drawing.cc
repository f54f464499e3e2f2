// What a surface offers the drawing side: copy output requests of the shown
// frame, drawing and acknowledgement, presentation, latency records and the
// interpolated frame of a surface animation.

#include <utility>

#include "base/check.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "ui/latency/latency_info.h"

namespace zell {
namespace {

// A newer request from one source replaces that source's older ones.
void AttachCopyRequest(CompositorRenderPass* pass, std::unique_ptr<CopyOutputRequest> request) {
  // Requests without a source neither replace others nor get replaced, so several can queue on one
  // pass. With requests from A, B and no source queued, a new one from A leaves B, no source, A.
  if (request->has_source()) {
    const base::UnguessableToken source = request->source();
    std::erase_if(pass->copy_requests, [&](const std::unique_ptr<CopyOutputRequest>& existing) {
      return existing->has_source() && existing->source() == source;
    });
  }
  pass->copy_requests.push_back(std::move(request));
}

}  // namespace

Surface::PresentationHelper::PresentationHelper(base::WeakPtr<SurfaceClient> surface_client,
                                                uint32_t frame_token)
    : surface_client_(std::move(surface_client)), frame_token_(frame_token) {}

Surface::PresentationHelper::~PresentationHelper() {
  DidPresent(base::TimeTicks(), gfx::SwapTimings(),
             gfx::PresentationFeedback(base::TimeTicks::Now(), base::TimeDelta(),
                                       gfx::PresentationFeedback::kFailure));
}

void Surface::PresentationHelper::DidPresent(base::TimeTicks draw_start_timestamp,
                                             const gfx::SwapTimings& timings,
                                             const gfx::PresentationFeedback& feedback) {
  if (surface_client_ && frame_token_ != 0)
    surface_client_->OnSurfacePresented(frame_token_, draw_start_timestamp, timings, feedback);
  // Dropping the client makes further calls do nothing. The destructor relies on this: its failure
  // report reaches the client only if no real one was made before.
  surface_client_.reset();
}

// The interpolated frame wins over the active one. It is returned even without an active frame, so
// the callers here test HasActiveFrame first.
CompositorFrame* Surface::shown_frame() {
  if (interpolated_frame_)
    return &*interpolated_frame_;
  return active_frame_data_ ? &active_frame_data_->frame : nullptr;
}

void Surface::RequestCopyOfOutputOnRootRenderPass(std::unique_ptr<CopyOutputRequest> request) {
  TRACE_EVENT1("zell", "Surface::RequestCopyOfOutputOnRootRenderPass", "has_active_frame_data",
               HasActiveFrame());
  CompositorFrame* frame = HasActiveFrame() ? shown_frame() : nullptr;
  // Without a frame or passes the request is destroyed on return, since this method owns it.
  if (!frame || frame->render_pass_list.empty())
    return;
  AttachCopyRequest(frame->render_pass_list.back().get(), std::move(request));
}

void Surface::RequestCopyOfOutput(PendingCopyOutputRequest pending_request) {
  TRACE_EVENT1("zell", "Surface::RequestCopyOfOutput", "has_active_frame_data", HasActiveFrame());
  CompositorFrame* frame = HasActiveFrame() ? shown_frame() : nullptr;
  if (!frame || frame->render_pass_list.empty())
    return;
  // Without a valid capture id the request is for the whole surface and goes to the last pass, as
  // in RequestCopyOfOutputOnRootRenderPass.
  if (!pending_request.subtree_capture_id.is_valid()) {
    AttachCopyRequest(frame->render_pass_list.back().get(),
                      std::move(pending_request.copy_output_request));
    return;
  }
  // The first pass with the wanted capture id gets the request. If no pass has it, the request is
  // dropped rather than moved to the root.
  for (auto& pass : frame->render_pass_list) {
    if (pass->subtree_capture_id == pending_request.subtree_capture_id) {
      AttachCopyRequest(pass.get(), std::move(pending_request.copy_output_request));
      return;
    }
  }
}

// Takes the request over in either case: on false it has been destroyed, not handed back.
bool Surface::RequestCopyOfOutputOnActiveFrameRenderPassId(
    std::unique_ptr<CopyOutputRequest> request,
    CompositorRenderPassId render_pass_id) {
  TRACE_EVENT1("zell", "Surface::RequestCopyOfOurpurRenderPassId", "has_active_frame_data",
               HasActiveFrame());
  CompositorFrame* frame = HasActiveFrame() ? shown_frame() : nullptr;
  if (!frame)
    return false;
  for (auto& pass : frame->render_pass_list) {
    if (pass->id == render_pass_id) {
      AttachCopyRequest(pass.get(), std::move(request));
      return true;
    }
  }
  return false;
}

void Surface::TakeCopyOutputRequestsFromClient() {
  if (!surface_client_)
    return;
  // The requests leave the client here, and RequestCopyOfOutput drops them when there is no frame
  // to attach them to. Call this once a frame is active.
  for (PendingCopyOutputRequest& request :
       surface_client_->TakeCopyOutputRequests(surface_id().local_surface_id())) {
    RequestCopyOfOutput(std::move(request));
  }
}

void Surface::TakeCopyOutputRequests(
    std::multimap<CompositorRenderPassId, std::unique_ptr<CopyOutputRequest>>* requests) {
  if (!HasActiveFrame())
    return;
  for (auto& pass : shown_frame()->render_pass_list) {
    for (auto& request : pass->copy_requests)
      requests->emplace(pass->id, std::move(request));
    // The moves leave null pointers behind. They must go before AttachCopyRequest next walks the
    // list, because it dereferences each entry.
    pass->copy_requests.clear();
  }
  // Taking the requests counts as drawing the frame, even when there were none.
  MarkAsDrawn();
}

bool Surface::HasCopyOutputRequests() const {
  if (!HasActiveFrame())
    return false;
  // Looks at the same frame that shown_frame() picks, which is not callable from a const method.
  return interpolated_frame_ ? interpolated_frame_->HasCopyOutputRequests()
                             : active_frame_data_->frame.HasCopyOutputRequests();
}

void Surface::ClearCopyRequests() {
  if (!HasActiveFrame())
    return;
  for (auto& pass : shown_frame()->render_pass_list)
    pass->copy_requests.clear();
}

void Surface::MarkAsDrawn() {
  if (!active_frame_data_)
    return;
  // The mark goes on the active frame even while an interpolated one is shown. Repeated calls
  // leave it set but notify the client each time.
  active_frame_data_->frame_drawn = true;
  if (surface_client_)
    surface_client_->OnSurfaceWillDraw(this);
}

void Surface::OnWillBeDrawn() {
  // The flag limits this trace step to the first draw. The hash is widened to 64 bits before
  // doubling, so a narrower hash cannot wrap.
  if (!seen_first_surface_embedding_) {
    seen_first_surface_embedding_ = true;
    TRACE_EVENT_WITH_FLOW2(
        "disabled-by-default-zell.surface_id_flow", "LocalSurfaceId.Embed.Flow",
        TRACE_ID_GLOBAL(uint64_t{surface_id().local_surface_id().persistent_hash()} * 2),
        TRACE_EVENT_FLAG_FLOW_IN, "step", "FirstSurfaceEmbedding", "surface_id",
        surface_id().ToString());
  }
  // The manager's observers hear of the draw before the frame is marked as drawn and the client is
  // told.
  surface_manager_->SurfaceWillBeDrawn(this);
  MarkAsDrawn();
}

void Surface::SendAckToClient() {
  if (active_frame_data_)
    AckFrame(*active_frame_data_);
}

void Surface::NotifyAggregatedDamage(const gfx::Rect& damage_rect,
                                     base::TimeTicks expected_display_time) {
  if (!active_frame_data_ || !surface_client_)
    return;
  surface_client_->OnSurfaceAggregatedDamage(this, surface_id().local_surface_id(),
                                             active_frame_data_->frame, damage_rect,
                                             expected_display_time);
}

bool Surface::IsVideoCaptureOnFromClient() {
  return surface_client_ && surface_client_->IsVideoCaptureStarted();
}

base::flat_set<base::PlatformThreadId> Surface::GetThreadIds() {
  if (!surface_client_)
    return {};
  return surface_client_->GetThreadIds();
}

std::unique_ptr<Surface::PresentationHelper>
Surface::TakePresentationHelperForPresentNotification() {
  // Frame data hands out one helper. A second call for the same data gets null, so one frame is
  // not reported as presented by two helpers.
  if (!active_frame_data_ || active_frame_data_->will_be_notified_of_presentation)
    return nullptr;
  active_frame_data_->will_be_notified_of_presentation = true;
  return std::make_unique<PresentationHelper>(surface_client_,
                                              active_frame_data_->frame.metadata.frame_token);
}

std::unique_ptr<gfx::DelegatedInkMetadata> Surface::TakeDelegatedInkMetadata() {
  // The caller must make sure there is an active frame. The metadata is moved out, so asking again
  // for the same frame yields null.
  CHECK(active_frame_data_);
  return std::move(active_frame_data_->frame.metadata.delegated_ink_metadata);
}

void Surface::TakeActiveLatencyInfo(std::vector<ui::LatencyInfo>* out) {
  if (active_frame_data_)
    TakeLatencyInfoFromFrame(&active_frame_data_->frame, out);
}

void Surface::TakePendingLatencyInfo(std::vector<ui::LatencyInfo>* out) {
  if (pending_frame_data_)
    TakeLatencyInfoFromFrame(&pending_frame_data_->frame, out);
}

void Surface::TakeActiveAndPendingLatencyInfo(std::vector<ui::LatencyInfo>* out) {
  // Active before pending, so the records of the frame already shown come first in |out|. The flag
  // below is set even if neither frame had any.
  TakeActiveLatencyInfo(out);
  TakePendingLatencyInfo(out);
  is_latency_info_taken_ = true;
}

void Surface::TakeLatencyInfoFromFrame(CompositorFrame* frame,
                                       std::vector<ui::LatencyInfo>* out) {
  std::vector<ui::LatencyInfo>& source = frame->metadata.latency_info;
  // Both branches leave the frame's own list empty, so a record is not handed out twice. The swap
  // just spares copying when |out| has nothing to keep.
  if (out->empty()) {
    out->swap(source);
  } else {
    out->insert(out->end(), source.begin(), source.end());
    source.clear();
  }
  // The check covers all of |out|, not just what was added. If |out| came with three records and
  // the frame adds two, a failure terminates and drops all five.
  if (!ui::LatencyInfo::Verify(*out, "Surface::TakeLatencyInfoFromFrame")) {
    for (ui::LatencyInfo& info : *out)
      info.Terminate();
    out->clear();
  }
}

void Surface::MoveLatencyInfo(CompositorFrame* from, CompositorFrame* to) {
  // Records already in |to| stay in front of those from |from|, unless the joint check fails,
  // which empties both lists.
  TakeLatencyInfoFromFrame(from, &to->metadata.latency_info);
}

void Surface::TerminateLatencyInfo(CompositorFrame* frame) {
  // The terminated records stay in the frame's list; this does not clear it.
  for (ui::LatencyInfo& info : frame->metadata.latency_info)
    info.Terminate();
}

void Surface::SetInterpolatedFrame(CompositorFrame frame) {
  interpolated_frame_ = std::move(frame);
}

void Surface::ResetInterpolatedFrame() {
  interpolated_frame_.reset();
  // Going back to the active frame changes what is shown, so one more aggregation has to see
  // damage. The flag holds until DidAggregate clears it.
  has_damage_from_interpolated_frame_ = true;
}

bool Surface::HasSurfaceAnimationDamage() const {
  // While an interpolated frame is set this stays true across aggregations, because DidAggregate
  // clears just the flag.
  return interpolated_frame_.has_value() || has_damage_from_interpolated_frame_;
}

void Surface::DidAggregate() {
  has_damage_from_interpolated_frame_ = false;
}

const CompositorFrame& Surface::GetActiveOrInterpolatedFrame() const {
  if (interpolated_frame_)
    return *interpolated_frame_;
  return GetActiveFrame();
}

}  // namespace zell
