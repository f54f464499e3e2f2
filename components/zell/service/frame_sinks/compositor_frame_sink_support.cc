// Submission, surfaces, resources, eviction, transitions and capture of a
// frame sink support. Begin frames and presentation feedback are in
// compositor_frame_sink_support_begin_frame.cc.

#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/frame_sinks/frame_counter.h"
#include "components/zell/service/frame_sinks/frame_sink_bundle_impl.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "zell_common/resources/shared_bitmap_manager.h"
#include "components/zell/service/hit_test/hit_test_aggregator.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "components/zell/service/transitions/surface_animation_manager.h"
#include "power_scheduler/power_mode_arbiter.h"
#include "ui/latency/latency_info.h"

namespace zell {
namespace {

// A single reserved id refuses the whole frame; a frame without resources passes.
bool HasReservedResourceId(const CompositorFrame& frame) {
  return std::any_of(frame.resource_list.begin(), frame.resource_list.end(),
                     [](const TransferableResource& r) { return IsReservedResourceId(r.id); });
}

// Hit-test regions may name the client's own frame sinks and the sinks the
// frame embeds, nothing else: the host routes input by these ids.
bool HitTestRegionsNameEmbeddedSinksOnly(const FrameSinkId& own_id,
                                         const CompositorFrame& frame,
                                         const HitTestRegionList& list) {
  // Example with own id (4, 1): a region naming (4, 9) passes at once, as does one with client id
  // 0, while (7, 2) passes only if the frame references or depends on a surface of sink (7, 2).
  // One region that fails refuses the whole list.
  for (const HitTestRegion& region : list.regions) {
    const FrameSinkId& id = region.frame_sink_id;
    if (id.client_id() == 0 || id.client_id() == own_id.client_id())
      continue;
    bool embedded = false;
    // Either end of a range will do, and just the frame sink ids are compared, so the surface
    // numbers do not matter. The start is optional and is tested before it is read.
    for (const SurfaceRange& range : frame.metadata.referenced_surfaces) {
      if (range.end().frame_sink_id() == id ||
          (range.start() && range.start()->frame_sink_id() == id)) {
        embedded = true;
        break;
      }
    }
    // A surface the frame waits for before activating counts as embedded even if no reference
    // range names its sink.
    if (!embedded) {
      for (const SurfaceId& dependency : frame.metadata.activation_dependencies) {
        if (dependency.frame_sink_id() == id) {
          embedded = true;
          break;
        }
      }
    }
    if (!embedded)
      return false;
  }
  return true;
}

}  // namespace

// static
const char* CompositorFrameSinkSupport::GetSubmitResultAsString(SubmitResult result) {
  // The text reaches the client as the disconnect description. With no default case, a compiler
  // that checks switches over enums can report a result that has no text yet. A value outside the
  // enum ends at nullptr, which the caller must handle.
  switch (result) {
    case SubmitResult::kAccepted:
      return "Accepted";
    case SubmitResult::kCopyOutputRequestsNotAllowed:
      return "CopyOutputRequests not allowed";
    case SubmitResult::kSizeMismatch:
      return "CompositorFrame size doesn't match surface size";
    case SubmitResult::kSurfaceIdDecreased:
      return "LocalSurfaceId sequence numbers decreased";
    case SubmitResult::kSurfaceOwnedByAnotherClient:
      return "Surface belongs to another client";
    case SubmitResult::kReservedResourceId:
      return "Resource id in the service's reserved range";
    case SubmitResult::kSubmitWhileSyncReplyPending:
      return "CompositorFrame submitted while a synchronous reply is pending";
    case SubmitResult::kHitTestRegionNotEmbedded:
      return "Hit-test region names a frame sink the frame does not embed";
  }
  return nullptr;
}

// The client may be null, so it is tested before it is called. Only a root sink may put copy
// requests into its own frames. Registration comes last, when the rest of the object is set up.
CompositorFrameSinkSupport::CompositorFrameSinkSupport(wirram::CompositorFrameSinkClient* client,
                                                       FrameSinkManagerImpl* frame_sink_manager,
                                                       const FrameSinkId& frame_sink_id,
                                                       bool is_root)
    : client_(client),
      frame_sink_manager_(frame_sink_manager),
      surface_manager_(frame_sink_manager->surface_manager()),
      frame_sink_id_(frame_sink_id),
      surface_resource_holder_(this),
      is_root_(is_root),
      allow_copy_output_requests_(is_root) {
  if (!is_root) {
    power_mode_voter_ =
        power_scheduler::PowerModeArbiter::GetInstance()->NewVoter("PowerModeVoter.Animation");
  }
  frame_sink_manager_->RegisterCompositorFrameSinkSupport(frame_sink_id_, this);
}

CompositorFrameSinkSupport::~CompositorFrameSinkSupport() {
  // These lines remove the support's own grounds for begin frames before the update runs: no
  // synchronous reply outstanding, no timing details to deliver and no request from the client.
  callback_received_begin_frame_ = true;
  callback_received_receive_ack_ = true;
  frame_timing_details_.clear();
  client_needs_begin_frame_ = false;
  UpdateNeedsBeginFramesInternal();

  // The id is reset here so that EvictLastActiveSurface below does not remove the same reference a
  // second time.
  if (referenced_local_surface_id_) {
    surface_manager_->RemoveSurfaceReferences(
        {MakeTopLevelRootReference(SurfaceId(frame_sink_id_, *referenced_local_surface_id_))});
    referenced_local_surface_id_.reset();
  }
  if (last_activated_surface_id_.is_valid())
    EvictLastActiveSurface();
  // EvictLastActiveSurface clears this id when it equals the active one, so what is marked here is
  // a created surface other than the active one.
  if (last_created_surface_id_.is_valid())
    surface_manager_->MarkSurfaceForDestruction(last_created_surface_id_);

  frame_sink_manager_->UnregisterCompositorFrameSinkSupport(frame_sink_id_);

  // What is left in the set was allocated by the client and not deleted by it. Without this loop
  // those bitmaps would stay registered after their owner is gone.
  if (SharedBitmapManager* bitmaps = frame_sink_manager_->shared_bitmap_manager()) {
    for (const gpu::Mailbox& id : owned_bitmaps_)
      bitmaps->ChildDeletedSharedBitmap(id);
  }
  owned_bitmaps_.clear();

  if (begin_frame_source_ && added_frame_observer_) {
    begin_frame_source_->RemoveObserver(this);
    added_frame_observer_ = false;
  }
  if (bundle_id_) {
    // Found by id because the bundle may have been destroyed before its sinks.
    if (FrameSinkBundleImpl* bundle = frame_sink_manager_->GetFrameSinkBundle(*bundle_id_))
      bundle->RemoveFrameSink(this);
  }
  // Frames still owned by surfaces return through this object while it is
  // being destroyed; nothing may reach the client from here on.
  weak_factory_.InvalidateWeakPtrs();
}

SurfaceReference CompositorFrameSinkSupport::MakeTopLevelRootReference(
    const SurfaceId& surface_id) const {
  return SurfaceReference(surface_manager_->GetRootSurfaceId(), surface_id);
}

void CompositorFrameSinkSupport::SubmitCompositorFrame(
    const LocalSurfaceId& local_surface_id,
    CompositorFrame frame,
    std::optional<HitTestRegionList> hit_test_region_list,
    uint64_t submit_time) {
  (void)MaybeSubmitCompositorFrame(local_surface_id, std::move(frame),
                                   std::move(hit_test_region_list), submit_time, ReplyCallback());
}

// Checks a frame, finds or creates its surface and queues it there. A return before QueueFrame
// runs the rejection closure, which gives the resources back, acks the frame and reports a failed
// presentation. kAccepted does not promise that the frame will be shown: a frame for an evicted
// surface is dropped with that result too, as it gives no cause to close the connection.
SubmitResult CompositorFrameSinkSupport::MaybeSubmitCompositorFrame(
    const LocalSurfaceId& local_surface_id,
    CompositorFrame frame,
    std::optional<HitTestRegionList> hit_test_region_list,
    uint64_t submit_time,
    ReplyCallback callback) {
  TRACE_EVENT_WITH_FLOW2("zell,benchmark", "Graphics.Pipeline",
                         TRACE_ID_GLOBAL(frame.metadata.begin_frame_ack.trace_id),
                         TRACE_EVENT_FLAG_FLOW_IN | TRACE_EVENT_FLAG_FLOW_OUT, "step",
                         "ReceiveCompositorFrame", "FrameSinkId", frame_sink_id_.ToString());
  // A submission while an earlier synchronous reply is owed is refused
  // below; the pending reply stays in place.
  const bool sync_reply_pending = !callback_received_begin_frame_ || !callback_received_receive_ack_;

  // A frame also acknowledges the begin frame it answers, so the tracker is told before a check
  // can refuse the frame.
  begin_frame_tracker_.ReceivedAck(frame.metadata.begin_frame_ack);
  // Raised ahead of the checks because the rejection path lowers it again through
  // DidReceiveCompositorFrameAck. Raised later, an early refusal would lower a count that had not
  // been raised for it.
  ++ack_pending_count_;

  if (!sync_reply_pending) {
    // A null callback marks an ordinary submission and leaves the flags alone. A synchronous one
    // waits for a begin frame and an ack; both flags are lowered before the update, so that it
    // takes the wait into account.
    compositor_frame_callback_ = std::move(callback);
    if (!compositor_frame_callback_.is_null()) {
      callback_received_begin_frame_ = false;
      callback_received_receive_ack_ = false;
      UpdateNeedsBeginFramesInternal();
    }
  }

  base::TimeTicks now = base::TimeTicks::Now();
  // Stored before the checks, because a refused frame gets presentation feedback for its token as
  // well.
  pending_received_frame_times_.emplace(frame.metadata.frame_token, now);
  // Set whatever the client sent: a submitted frame counts as damage.
  frame.metadata.begin_frame_ack.has_damage = true;

  std::vector<ui::LatencyInfo>& latency_info = frame.metadata.latency_info;
  // Bad latency data does not refuse the frame. The entries are terminated and cleared, and the
  // frame goes on without them.
  if (!ui::LatencyInfo::Verify(latency_info,
                               "CompositorFrameSinkSupport::MaybeSubmitCompositorFrame")) {
    for (ui::LatencyInfo& info : latency_info)
      info.Terminate();
    latency_info.clear();
  }
  for (ui::LatencyInfo& info : latency_info) {
    if (!info.latency_components().empty())
      info.AddLatencyComponentAt(ui::DISPLAY_COMPOSITOR_RECEIVED_FRAME_COMPONENT, now);
  }

  // Runs DidRejectCompositorFrame when this method returns, unless it has been moved into
  // QueueFrame. It holds copies of the resource list and latency info because the frame itself is
  // moved away, and a weak pointer because it may run after this object is gone.
  base::ScopedClosureRunner frame_rejected_callback(
      base::BindOnce(&CompositorFrameSinkSupport::DidRejectCompositorFrame,
                     weak_factory_.GetWeakPtr(), frame.metadata.frame_token,
                     frame.resource_list, latency_info));

  if (sync_reply_pending) {
    TRACE_EVENT_INSTANT0("zell", "Submit while sync reply pending", TRACE_EVENT_SCOPE_THREAD);
    return SubmitResult::kSubmitWhileSyncReplyPending;
  }
  if (HasReservedResourceId(frame)) {
    TRACE_EVENT_INSTANT0("zell", "Reserved resource id", TRACE_EVENT_SCOPE_THREAD);
    return SubmitResult::kReservedResourceId;
  }
  if (!allow_copy_output_requests_ && frame.HasCopyOutputRequests()) {
    TRACE_EVENT_INSTANT0("zell", "CopyOutputRequests not allowed", TRACE_EVENT_SCOPE_THREAD);
    return SubmitResult::kCopyOutputRequestsNotAllowed;
  }
  if (hit_test_region_list &&
      !HitTestRegionsNameEmbeddedSinksOnly(frame_sink_id_, frame, *hit_test_region_list)) {
    TRACE_EVENT_INSTANT0("zell", "Hit-test region not embedded", TRACE_EVENT_SCOPE_THREAD);
    return SubmitResult::kHitTestRegionNotEmbedded;
  }

  // The checks above look at the frame alone and leave index, hit-test data and surfaces
  // untouched. OnSurfaceActivated compares these indexes to find the newer of two frames, so they
  // must keep rising; a frame refused further down just leaves a gap.
  uint64_t frame_index = ++last_frame_index_;
  preferred_frame_interval_ = frame.metadata.preferred_frame_interval.value_or(base::TimeDelta());

  Surface* current_surface = surface_manager_->GetSurfaceForId(last_created_surface_id_);
  // A frame for the last created surface goes straight to it and skips the id checks. A new id, or
  // a surface that no longer exists, has to pass them before a surface is created.
  if (!current_surface || local_surface_id != last_created_surface_id_.local_surface_id()) {
    TRACE_EVENT_WITH_FLOW2(
        "disabled-by-default-zell.surface_id_flow", "LocalSurfaceId.Submission.Flow",
        TRACE_ID_GLOBAL(uint64_t{local_surface_id.persistent_hash()} * 2 + 1),
        TRACE_EVENT_FLAG_FLOW_IN | TRACE_EVENT_FLAG_FLOW_OUT, "step", "ReceiveCompositorFrame",
        "local_surface_id", local_surface_id.ToString());
    SurfaceInfo surface_info(SurfaceId(frame_sink_id_, local_surface_id),
                             frame.device_scale_factor(), frame.size_in_pixels());
    const LocalSurfaceId& last = last_created_surface_id_.local_surface_id();
    // Example with a last id of parent 5, child 2: (6, 2) and (5, 3) go up and pass, while (4, 3)
    // lowers the parent and (6, 1) lowers the child, so both are refused. Under a different embed
    // token the numbers start afresh and this check does not refuse them.
    const bool child_initiated =
        last.is_valid() && local_surface_id.child_sequence_number() > last.child_sequence_number();
    const bool monotonically_increasing =
        local_surface_id.parent_sequence_number() >= last.parent_sequence_number() &&
        local_surface_id.child_sequence_number() >= last.child_sequence_number() &&
        (local_surface_id.parent_sequence_number() > last.parent_sequence_number() ||
         child_initiated);
    if (!monotonically_increasing && local_surface_id.embed_token() == last.embed_token()) {
      TRACE_EVENT_INSTANT0("zell", "LocalSurfaceId decreased", TRACE_EVENT_SCOPE_THREAD);
      return SubmitResult::kSurfaceIdDecreased;
    }
    // A frame that was in flight when its surface was evicted is dropped
    // here, before the allocation group is consulted: the evicted surface
    // stays in its group until collected, and the frame must not count as
    // going backwards against it.
    if (IsEvicted(local_surface_id)) {
      TRACE_EVENT_INSTANT0("zell", "Submit rejected to evicted surface", TRACE_EVENT_SCOPE_THREAD);
      // The client could not know of the eviction, so its connection stays open. The closure still
      // returns the resources and sends the ack with a failed presentation.
      return SubmitResult::kAccepted;
    }
    // The newest surface of the id's allocation group counts too, so ids
    // of one embedding stay ascending even when embed tokens alternate.
    SurfaceAllocationGroup* group =
        surface_manager_->GetAllocationGroupForSurfaceId(surface_info.id());
    // The id must be newer than the last surface in the group; being equal is refused as well. An
    // empty or absent group sets no limit.
    if (group && !group->surfaces().empty() &&
        !surface_info.id().IsNewerThan(group->surfaces().back()->surface_id())) {
      TRACE_EVENT_INSTANT0("zell", "LocalSurfaceId decreased", TRACE_EVENT_SCOPE_THREAD);
      return SubmitResult::kSurfaceIdDecreased;
    }
    // The surface may outlast this object, hence the weak pointer. last_created_surface_id_
    // changes only once the surface exists, so a refusal leaves the earlier surface in use.
    current_surface = surface_manager_->CreateSurface(weak_factory_.GetWeakPtr(), surface_info);
    if (!current_surface) {
      TRACE_EVENT_INSTANT0("zell", "Surface belongs to another client", TRACE_EVENT_SCOPE_THREAD);
      return SubmitResult::kSurfaceOwnedByAnotherClient;
    }
    last_created_surface_id_ = SurfaceId(frame_sink_id_, local_surface_id);
    surface_manager_->SurfaceDamageExpected(current_surface->surface_id(), last_begin_frame_args_);
  }

  TRACE_EVENT_WITH_FLOW1("disabled-by-default-zell.hit_testing_flow", "Event.Pipeline",
                         TRACE_ID_GLOBAL(~frame.metadata.begin_frame_ack.trace_id),
                         TRACE_EVENT_FLAG_FLOW_OUT, "step", "ReceiveHitTestData");
  // Sent under the same surface id and frame index as the frame queued next, which ties the
  // regions to that frame. An absent list is passed on as well.
  frame_sink_manager_->SubmitHitTestRegionList(last_created_surface_id_, frame_index,
                                               std::move(hit_test_region_list));

  // The surface may be destroyed by what queueing sets off; keep a weak
  // pointer to this object for the steps after it.
  base::WeakPtr<CompositorFrameSinkSupport> self = weak_factory_.GetWeakPtr();
  // The closure moves in along with the frame, so from here on a return from this method no longer
  // runs it.
  Surface::QueueFrameResult result = current_surface->QueueFrame(
      std::move(frame), frame_index, std::move(frame_rejected_callback));
  // This object is gone, so no member may be read, not even to report the result.
  if (!self)
    return SubmitResult::kAccepted;
  // A rejected frame is reported as a size mismatch. Example: after a surface was created by a
  // frame of the default test size, a 30x30 frame under the same LocalSurfaceId is refused; a
  // client that resizes needs a new id.
  if (result == Surface::QueueFrameResult::kRejected) {
    TRACE_EVENT_INSTANT0("zell", "QueueFrame failed", TRACE_EVENT_SCOPE_THREAD);
    return SubmitResult::kSizeMismatch;
  }
  if (begin_frame_source_) {
    begin_frame_source_->DidFinishFrame(this);
    frame_sink_manager_->DidFinishFrame(frame_sink_id_, last_begin_frame_args_);
  }
  return SubmitResult::kAccepted;
}

void CompositorFrameSinkSupport::DidRejectCompositorFrame(
    uint32_t frame_token,
    std::vector<TransferableResource> frame_resource_list,
    std::vector<ui::LatencyInfo> latency_info) {
  TRACE_EVENT_INSTANT0("zell", "DidRejectCompositorFrame", TRACE_EVENT_SCOPE_THREAD);
  for (ui::LatencyInfo& info : latency_info)
    info.Terminate();
  // The resources go first, while ack_pending_count_ still includes this frame: they are then held
  // and leave with the ack on the next line. With the ack first the count could already be 0, and
  // they would go out in a separate ReclaimResources.
  ReturnResources(TransferableResource::ReturnResources(frame_resource_list));
  DidReceiveCompositorFrameAck();
  // The failure feedback settles the frame token, so the client is not left waiting for a
  // presentation that will not come.
  DidPresentCompositorFrame(frame_token, base::TimeTicks(), gfx::SwapTimings(),
                            gfx::PresentationFeedback(base::TimeTicks::Now(), base::TimeDelta(),
                                                      gfx::PresentationFeedback::kFailure));
}

void CompositorFrameSinkSupport::SendCompositorFrameAck() {
  DidReceiveCompositorFrameAck();
}

// Settles one submission and hands over the resources held meanwhile. If a synchronous reply is
// outstanding, the ack only marks its part, and the resources travel in the reply when
// HandleCallback finds both parts in. The count is lowered even when there is no client to tell.
void CompositorFrameSinkSupport::DidReceiveCompositorFrameAck() {
  --ack_pending_count_;
  if (!client_)
    return;
  if (!compositor_frame_callback_.is_null()) {
    callback_received_receive_ack_ = true;
    UpdateNeedsBeginFramesInternal();
    HandleCallback();
    return;
  }
  client_->DidReceiveCompositorFrameAck(std::move(surface_returned_resources_));
  // A moved-from vector is left in an unspecified state; clear() makes it empty for the resources
  // that come next.
  surface_returned_resources_.clear();
}

void CompositorFrameSinkSupport::HandleCallback() {
  // The begin frame and the ack may come in either order. Whichever is first ends here, and the
  // reply and its resources stay held.
  if (compositor_frame_callback_.is_null() || !callback_received_begin_frame_ ||
      !callback_received_receive_ack_) {
    return;
  }
  // Callback and resources are moved into locals first, so the members are already empty if the
  // reply leads back into this object.
  ReplyCallback callback = std::move(compositor_frame_callback_);
  compositor_frame_callback_.Reset();
  std::vector<ReturnedResource> resources = std::move(surface_returned_resources_);
  surface_returned_resources_.clear();
  std::move(callback).Run(std::move(resources));
}

void CompositorFrameSinkSupport::ReturnResources(std::vector<ReturnedResource> resources) {
  if (resources.empty())
    return;
  // Example: with one frame not yet acked, two returned resources wait in
  // surface_returned_resources_ and leave with its ack; with no ack pending they go out at once.
  // Holding them saves the client a separate message. Without a client they are kept.
  if (ack_pending_count_ == 0 && client_) {
    client_->ReclaimResources(std::move(resources));
    return;
  }
  for (ReturnedResource& resource : resources)
    surface_returned_resources_.push_back(std::move(resource));
}

void CompositorFrameSinkSupport::RefResources(const std::vector<TransferableResource>& resources) {
  if (surface_animation_manager_)
    surface_animation_manager_->RefResources(resources);
  surface_resource_holder_.RefResources(resources);
}

void CompositorFrameSinkSupport::UnrefResources(std::vector<ReturnedResource> resources) {
  // The animation manager must see the list first, because the holder takes it by move.
  if (surface_animation_manager_)
    surface_animation_manager_->UnrefResources(resources);
  surface_resource_holder_.UnrefResources(std::move(resources));
}

void CompositorFrameSinkSupport::ReceiveFromChild(
    const std::vector<TransferableResource>& resources) {
  surface_resource_holder_.ReceiveFromChild(resources);
}

void CompositorFrameSinkSupport::OnSurfaceCommitted(Surface* surface) {
  // The set holds raw pointers to surfaces with a frame waiting to activate. OnSurfaceActivated
  // and OnSurfaceDestroyed take them out again, so none stays behind after its surface.
  if (surface->HasPendingFrame()) {
    pending_surfaces_.insert(surface);
    UpdateNeedsBeginFramesInternal();
  }
}

void CompositorFrameSinkSupport::OnSurfaceActivated(Surface* surface) {
  // The update is needed only when the last waiting surface leaves; until then the set still gives
  // the same answer.
  if (pending_surfaces_.erase(surface) && pending_surfaces_.empty())
    UpdateNeedsBeginFramesInternal();

  // Processing a directive can destroy the surface or take its active frame. The directives are
  // therefore copied out of the frame, and the weak pointer is tested before each one and again
  // after the loop.
  base::WeakPtr<Surface> weak_surface = surface->GetWeakPtr();
  std::vector<CompositorFrameTransitionDirective> directives =
      surface->GetActiveFrameMetadata().transition_directives;
  for (const CompositorFrameTransitionDirective& directive : directives) {
    if (!weak_surface || !weak_surface->HasActiveFrame())
      return;
    ProcessCompositorFrameTransitionDirective(directive, surface);
  }
  if (!weak_surface)
    return;
  if (surface_animation_manager_)
    surface_animation_manager_->ReplaceSharedElementResources(surface);

  // Another frame on the surface that is already active changes no ids or references, so the rest
  // is skipped.
  if (surface->surface_id() == last_activated_surface_id_)
    return;

  // The surface whose active frame has the higher index wins. Example: with the previous one at 7,
  // a surface activating at 9 replaces it and the previous one is marked for destruction; one
  // activating at 6 comes late and is itself marked. If the previous surface is gone, the new one
  // takes its place without a comparison.
  Surface* previous = surface_manager_->GetSurfaceForId(last_activated_surface_id_);
  if (!previous) {
    last_activated_surface_id_ = surface->surface_id();
  } else if (previous->GetActiveFrameIndex() < surface->GetActiveFrameIndex()) {
    surface_manager_->MarkSurfaceForDestruction(previous->surface_id());
    last_activated_surface_id_ = surface->surface_id();
    surface->SetPreviousFrameSurface(previous);
  } else {
    surface_manager_->MarkSurfaceForDestruction(surface->surface_id());
  }

  // Only a root sink is referenced from the top-level root, and the reference moves only when the
  // active local id differs from the referenced one.
  if (is_root_ && (!referenced_local_surface_id_ ||
                   *referenced_local_surface_id_ != last_activated_surface_id_.local_surface_id())) {
    if (Surface* active = surface_manager_->GetSurfaceForId(last_activated_surface_id_))
      UpdateDisplayRootReference(active);
  }
  // EvictSurface may have named this id while its surface was still waiting to activate, so the
  // new active surface is checked now.
  MaybeEvictSurfaces();
}

void CompositorFrameSinkSupport::UpdateDisplayRootReference(const Surface* surface) {
  // The new reference is added before the old one is removed, so there is no moment at which the
  // root refers to neither surface.
  surface_manager_->AddSurfaceReferences({MakeTopLevelRootReference(surface->surface_id())});
  if (referenced_local_surface_id_) {
    surface_manager_->RemoveSurfaceReferences(
        {MakeTopLevelRootReference(SurfaceId(frame_sink_id_, *referenced_local_surface_id_))});
  }
  referenced_local_surface_id_ = surface->surface_id().local_surface_id();
}

void CompositorFrameSinkSupport::OnSurfaceDestroyed(Surface* surface) {
  // The raw pointer and both ids are dropped together, so nothing kept here names a surface that
  // is gone.
  pending_surfaces_.erase(surface);
  if (surface->surface_id() == last_activated_surface_id_)
    last_activated_surface_id_ = SurfaceId();
  if (surface->surface_id() == last_created_surface_id_)
    last_created_surface_id_ = SurfaceId();
}

void CompositorFrameSinkSupport::OnSurfaceWillDraw(Surface* surface) {
  // The maximum keeps the index from going back when an older surface of this sink is drawn after
  // a newer one.
  if (surface->HasActiveFrame())
    last_drawn_frame_index_ = std::max(last_drawn_frame_index_, surface->GetActiveFrameIndex());
}

void CompositorFrameSinkSupport::OnFrameTokenChanged(uint32_t frame_token) {
  frame_sink_manager_->OnFrameTokenChanged(frame_sink_id_, frame_token);
}

void CompositorFrameSinkSupport::OnSurfaceAggregatedDamage(Surface* surface,
                                                           const LocalSurfaceId& local_surface_id,
                                                           const CompositorFrame& frame,
                                                           const gfx::Rect& damage_rect,
                                                           base::TimeTicks expected_display_time) {
  gfx::Size frame_size = frame.size_in_pixels();
  if (aggregated_damage_callback_)
    aggregated_damage_callback_.Run(local_surface_id, frame_size, damage_rect,
                                    expected_display_time);
  // Kept for GetCopyOutputRequestRegion, which looks up crop ids in the bounds of the last
  // aggregated frame.
  current_capture_bounds_ = frame.metadata.capture_bounds;
  // Iterating over a copy lets a client attach or detach from inside OnFrameDamaged without
  // invalidating the loop.
  std::vector<CapturableFrameSink::Client*> clients = capture_clients_;
  for (CapturableFrameSink::Client* client : clients)
    client->OnFrameDamaged(frame_size, damage_rect, expected_display_time, frame.metadata);
}

bool CompositorFrameSinkSupport::IsVideoCaptureStarted() {
  return number_clients_capturing_ > 0;
}

base::flat_set<base::PlatformThreadId> CompositorFrameSinkSupport::GetThreadIds() {
  return thread_ids_;
}

std::vector<PendingCopyOutputRequest> CompositorFrameSinkSupport::TakeCopyOutputRequests(
    const LocalSurfaceId& latest_local_id) {
  // Hands over the requests that name no valid id and those whose id does not sort after
  // latest_local_id. A request for a later id stays queued until a call with an id that reaches
  // it. Both groups keep their order.
  std::vector<PendingCopyOutputRequest> taken;
  std::vector<PendingCopyOutputRequest> kept;
  for (PendingCopyOutputRequest& request : copy_output_requests_) {
    const LocalSurfaceId& id = request.local_surface_id;
    if (!id.is_valid() || !(latest_local_id < id))
      taken.push_back(std::move(request));
    else
      kept.push_back(std::move(request));
  }
  copy_output_requests_ = std::move(kept);
  return taken;
}

void CompositorFrameSinkSupport::EvictSurface(const LocalSurfaceId& local_surface_id) {
  // Stored first because MaybeEvictSurfaces reads it, and kept afterwards so that frames still in
  // flight for the evicted id are dropped on submission.
  last_evicted_local_surface_id_ = local_surface_id;
  surface_manager_->DropTemporaryReference(SurfaceId(frame_sink_id_, local_surface_id));
  MaybeEvictSurfaces();
}

bool CompositorFrameSinkSupport::IsEvicted(const LocalSurfaceId& local_surface_id) const {
  // The child number plays no part. After evicting parent 3, child 1, the id (3, 8) with the same
  // embed token counts as evicted too, while (4, 1) does not.
  return local_surface_id.embed_token() == last_evicted_local_surface_id_.embed_token() &&
         local_surface_id.parent_sequence_number() <=
             last_evicted_local_surface_id_.parent_sequence_number();
}

void CompositorFrameSinkSupport::MaybeEvictSurfaces() {
  if (IsEvicted(last_activated_surface_id_.local_surface_id()))
    EvictLastActiveSurface();
  // Covers a surface that was created but has not become the active one. If it was also the active
  // one, the call above has already cleared this id.
  if (IsEvicted(last_created_surface_id_.local_surface_id())) {
    surface_manager_->MarkSurfaceForDestruction(last_created_surface_id_);
    last_created_surface_id_ = SurfaceId();
  }
}

void CompositorFrameSinkSupport::EvictLastActiveSurface() {
  // The id is copied because both members are cleared before the manager is called, so a call back
  // into this object no longer finds the surface as active.
  SurfaceId to_destroy = last_activated_surface_id_;
  if (last_created_surface_id_ == to_destroy)
    last_created_surface_id_ = SurfaceId();
  last_activated_surface_id_ = SurfaceId();
  surface_manager_->MarkSurfaceForDestruction(to_destroy);
  // Without dropping the reference from the root, a root sink's surface would stay referenced
  // although it is marked for destruction.
  if (referenced_local_surface_id_) {
    surface_manager_->RemoveSurfaceReferences(
        {MakeTopLevelRootReference(SurfaceId(frame_sink_id_, *referenced_local_surface_id_))});
    referenced_local_surface_id_.reset();
  }
}

// The pointer leads into the surface's active frame and lasts no longer than that frame, so
// callers should not keep it. Null when no surface has activated, or when it is gone or has no
// active frame.
const CompositorFrameMetadata* CompositorFrameSinkSupport::GetLastActivatedFrameMetadata() {
  if (!last_activated_surface_id_.is_valid())
    return nullptr;
  Surface* surface = surface_manager_->GetSurfaceForId(last_activated_surface_id_);
  if (!surface || !surface->HasActiveFrame())
    return nullptr;
  return &surface->GetActiveFrameMetadata();
}

const FrameSinkId& CompositorFrameSinkSupport::GetFrameSinkId() const {
  return frame_sink_id_;
}

void CompositorFrameSinkSupport::AttachCaptureClient(CapturableFrameSink::Client* client) {
  capture_clients_.push_back(client);
  // A client that was capturing before it was attached has to be counted here, since its start has
  // already happened.
  if (client->IsVideoCaptureStarted())
    OnClientCaptureStarted();
}

void CompositorFrameSinkSupport::DetachCaptureClient(CapturableFrameSink::Client* client) {
  auto it = std::find(capture_clients_.begin(), capture_clients_.end(), client);
  if (it != capture_clients_.end())
    capture_clients_.erase(it);
  if (client->IsVideoCaptureStarted())
    OnClientCaptureStopped();
}

void CompositorFrameSinkSupport::OnClientCaptureStarted() {
  // The manager hears only of the first start and the last stop. With two clients the count runs
  // 0, 1, 2, 1, 0 and gives one OnCaptureStarted and one OnCaptureStopped.
  if (number_clients_capturing_++ == 0)
    frame_sink_manager_->OnCaptureStarted(frame_sink_id_);
}

void CompositorFrameSinkSupport::OnClientCaptureStopped() {
  // A stop without a matching start is ignored, so the count cannot go below zero.
  if (number_clients_capturing_ == 0)
    return;
  if (--number_clients_capturing_ == 0)
    frame_sink_manager_->OnCaptureStopped(frame_sink_id_);
}

void CompositorFrameSinkSupport::RequestCopyOfOutput(PendingCopyOutputRequest request) {
  copy_output_requests_.push_back(std::move(request));
  // The request is served when the surface is next drawn, so the surface is reported as damaged
  // even though the client sent nothing new. Without an active surface the request just waits in
  // the queue.
  if (last_activated_surface_id_.is_valid()) {
    BeginFrameAck ack;
    ack.has_damage = true;
    surface_manager_->SurfaceModified(last_activated_surface_id_, ack);
  }
}

gfx::Rect CompositorFrameSinkSupport::GetCopyOutputRequestRegion(
    const VideoCaptureSubTarget& sub_target) const {
  // A crop id is looked up in the stored bounds alone, before a surface is needed. An unknown id
  // gives an empty rect, as do the other failures in this method.
  if (const base::Token* crop_id = std::get_if<base::Token>(&sub_target)) {
    auto it = current_capture_bounds_.bounds().find(*crop_id);
    return it == current_capture_bounds_.bounds().end() ? gfx::Rect() : it->second;
  }
  if (!last_activated_surface_id_.is_valid())
    return gfx::Rect();
  Surface* surface = surface_manager_->GetSurfaceForId(last_activated_surface_id_);
  if (!surface || !surface->HasActiveFrame())
    return gfx::Rect();
  const CompositorFrame& frame = surface->GetActiveFrame();
  // monostate means no sub-target was chosen, so the region is the whole frame, starting at the
  // origin.
  if (std::holds_alternative<std::monostate>(sub_target))
    return gfx::Rect(frame.size_in_pixels());
  const SubtreeCaptureId& capture_id = std::get<SubtreeCaptureId>(sub_target);
  for (const auto& pass : frame.render_pass_list) {
    if (pass->subtree_capture_id == capture_id) {
      // Both sides must be above zero for subtree_size to be used: 40x0 falls back to the pass's
      // whole output_rect. The first pass with the capture id decides.
      if (pass->subtree_size.width() > 0 && pass->subtree_size.height() > 0)
        return gfx::Rect(pass->subtree_size);
      return pass->output_rect;
    }
  }
  return gfx::Rect();
}

bool CompositorFrameSinkSupport::DidAllocateSharedBitmap(base::ReadOnlySharedMemoryRegion region,
                                                         const gpu::Mailbox& id) {
  SharedBitmapManager* bitmaps = frame_sink_manager_->shared_bitmap_manager();
  if (!bitmaps)
    return false;
  // A duplicate id is refused here. The id joins owned_bitmaps_ only after success, so this
  // support does not later delete a bitmap it failed to register.
  if (!bitmaps->ChildAllocatedSharedBitmap(region.Map(), id, frame_sink_id_))
    return false;
  owned_bitmaps_.insert(id);
  return true;
}

void CompositorFrameSinkSupport::DidDeleteSharedBitmap(const gpu::Mailbox& id) {
  // Only bitmaps this client allocated: a client cannot delete another's.
  if (!owned_bitmaps_.erase(id))
    return;
  if (SharedBitmapManager* bitmaps = frame_sink_manager_->shared_bitmap_manager())
    bitmaps->ChildDeletedSharedBitmap(id);
}

void CompositorFrameSinkSupport::SetUpHitTest(
    LatestLocalSurfaceIdLookupDelegate* local_surface_id_lookup_delegate) {
  hit_test_aggregator_ = std::make_unique<HitTestAggregator>(
      frame_sink_manager_->hit_test_manager(), frame_sink_manager_,
      local_surface_id_lookup_delegate, frame_sink_id_, 100, 10000);
}

void CompositorFrameSinkSupport::InitializeCompositorFrameSinkType(
    wirram::CompositorFrameSinkType type) {
  // The type can be set once: kUnspecified is ignored, and so is a later call. The frame counter
  // is therefore told at most one type by this support.
  if (type == wirram::CompositorFrameSinkType::kUnspecified ||
      frame_sink_type_ != wirram::CompositorFrameSinkType::kUnspecified) {
    return;
  }
  frame_sink_type_ = type;
  if (FrameCounter* counter = frame_sink_manager_->frame_counter())
    counter->SetFrameSinkType(frame_sink_id_, type);
}

base::TimeDelta CompositorFrameSinkSupport::GetPreferredFrameInterval(
    wirram::CompositorFrameSinkType* type) const {
  // The out parameter is optional. The interval is zero if the latest frame to pass the first
  // checks of a submission named none.
  if (type)
    *type = frame_sink_type_;
  return preferred_frame_interval_;
}

void CompositorFrameSinkSupport::SetThreadIds(bool from_untrusted_client,
                                              base::flat_set<base::PlatformThreadId> ids) {
  // If the flag is set and verification fails, the new ids are dropped and the earlier set stays
  // in use.
  if (from_untrusted_client && !frame_sink_manager_->VerifySandboxedThreadIds(ids))
    return;
  thread_ids_ = std::move(ids);
}

void CompositorFrameSinkSupport::SetBundle(const FrameSinkBundleId& bundle_id) {
  FrameSinkBundleImpl* bundle = frame_sink_manager_->GetFrameSinkBundle(bundle_id);
  // Destruction is posted because the constructor of CompositorFrameSinkImpl calls this method and
  // must finish before the sink is destroyed.
  if (!bundle) {
    ScheduleSelfDestruction();
    return;
  }
  bundle->AddFrameSink(this);
  bundle_id_ = bundle_id;
  UpdateNeedsBeginFramesInternal();
}

void CompositorFrameSinkSupport::ScheduleSelfDestruction() {
  // The weak pointer turns the task into nothing if the support is destroyed before it runs.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&CompositorFrameSinkSupport::DestroySelf, weak_factory_.GetWeakPtr()));
}

void CompositorFrameSinkSupport::DestroySelf() {
  frame_sink_manager_->DestroyCompositorFrameSink(frame_sink_id_, base::OnceClosure());
}

void CompositorFrameSinkSupport::ProcessCompositorFrameTransitionDirective(
    const CompositorFrameTransitionDirective& directive,
    Surface* surface) {
  switch (directive.type()) {
    case CompositorFrameTransitionDirective::Type::kRelease:
      surface_animation_manager_.reset();
      return;
    case CompositorFrameTransitionDirective::Type::kAnimateRenderer:
      // A value of 0 means no save is in flight. Until the save reports back, its manager is still
      // at work, so an animate directive is dropped; it is not queued for later.
      if (in_flight_save_sequence_id_ != 0) {
        LOG(ERROR) << "Ignoring animate directive, save operation pending completion";
        return;
      }
      // A navigation id means the saved state was handed to the frame sink manager when its save
      // finished, so it is fetched from there and replaces a manager still held here. Without the
      // id, the manager kept by this support is used.
      if (!directive.navigation_id().is_empty()) {
        if (surface_animation_manager_) {
          LOG(ERROR) << "Deleting existing SurfaceAnimationManager for transition with "
                        "navigation_id : "
                     << directive.navigation_id();
        }
        surface_animation_manager_ = frame_sink_manager_->TakeSurfaceAnimationManager(
            directive.navigation_id(), frame_sink_id_);
      }
      if (surface_animation_manager_)
        surface_animation_manager_->Animate();
      else
        LOG(ERROR) << "Animate directive with no saved data.";
      return;
    case CompositorFrameTransitionDirective::Type::kSave: {
      // Set before the save starts, so that its completion can be matched to it and animate
      // directives are held off meanwhile.
      in_flight_save_sequence_id_ = directive.sequence_id();
      // The manager is stored before its save can finish, so a save that
      // needs no copies reports (and caches) this manager, not an older
      // one. The callback is posted: it may hand the manager on, which
      // must not happen while the manager is still running its save.
      surface_animation_manager_.reset();
      surface_animation_manager_ = SurfaceAnimationManager::CreateWithSave(
          directive, surface, frame_sink_manager_->shared_bitmap_manager(),
          base::BindOnce(
              [](base::WeakPtr<CompositorFrameSinkSupport> support,
                 const CompositorFrameTransitionDirective& done) {
                base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
                    FROM_HERE,
                    base::BindOnce(
                        &CompositorFrameSinkSupport::OnCompositorFrameTransitionDirectiveProcessed,
                        support, done));
              },
              weak_factory_.GetWeakPtr()));
      return;
    }
  }
}

void CompositorFrameSinkSupport::OnCompositorFrameTransitionDirectiveProcessed(
    const CompositorFrameTransitionDirective& directive) {
  if (client_)
    client_->OnCompositorFrameTransitionDirectiveProcessed(directive.sequence_id());
  // Hands the manager on only for the save last started, and only with a navigation id, under
  // which an animate directive can fetch it again. Without that id it stays here for an animate
  // directive on this sink.
  if (directive.sequence_id() == in_flight_save_sequence_id_ &&
      !directive.navigation_id().is_empty()) {
    frame_sink_manager_->CacheSurfaceAnimationManager(directive.navigation_id(), frame_sink_id_,
                                                      std::move(surface_animation_manager_));
  }
  in_flight_save_sequence_id_ = 0;
}

}  // namespace zell
