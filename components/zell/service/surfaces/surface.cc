// The frame lifecycle of a surface: queueing, commit, activation
// dependencies, deadlines, activation, referenced surfaces and release.
// Drawing-side services are in surface_drawing.cc.

#include "components/zell/service/surfaces/surface.h"

#include <utility>

#include "base/check.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/surfaces/surface_allocation_group.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "components/zell/service/surfaces/surface_reference_difference.h"

namespace zell {

Surface::FrameData::FrameData(CompositorFrame frame, uint64_t frame_index)
    : frame(std::move(frame)), frame_index(frame_index) {}
Surface::FrameData::FrameData(FrameData&& other) = default;
Surface::FrameData& Surface::FrameData::operator=(FrameData&& other) = default;
Surface::FrameData::~FrameData() = default;

// Registers with the allocation group at once. If the group's last reference is already newer than
// this surface, the surface starts as a fallback, and its frames then get a zero deadline in
// ResolveFrameDeadline.
Surface::Surface(const SurfaceInfo& surface_info,
                 SurfaceManager* surface_manager,
                 SurfaceAllocationGroup* allocation_group,
                 base::WeakPtr<SurfaceClient> surface_client,
                 size_t max_uncommitted_frames)
    : surface_info_(surface_info),
      surface_manager_(surface_manager),
      surface_client_(std::move(surface_client)),
      allocation_group_(allocation_group),
      max_uncommitted_frames_(max_uncommitted_frames) {
  TRACE_EVENT_ASYNC_BEGIN1("disabled-by-default-zell.surface_lifetime", "Surface", this,
                           "surface_info", surface_info_.ToString());
  allocation_group_->RegisterSurface(this);
  is_fallback_ = allocation_group_->GetLastReference().IsNewerThan(surface_id());
}

// The client and the manager hear of the destruction while the frames are still held. The frames
// are then released from the queue, the pending slot and the active slot in turn, and the groups
// that were given this pointer are told last to forget it.
Surface::~Surface() {
  ClearCopyRequests();
  if (surface_client_)
    surface_client_->OnSurfaceDestroyed(this);
  surface_manager_->SurfaceDestroyed(this);

  // Frames still queued uncommitted complete their protocol too: their
  // resources return and their presentation is reported as failed.
  while (!uncommitted_frames_.empty()) {
    FrameData data = std::move(uncommitted_frames_.front());
    uncommitted_frames_.pop_front();
    UnrefFrameResourcesAndRunCallbacks(std::move(data));
  }
  UnrefFrameResourcesAndRunCallbacks(std::move(pending_frame_data_));
  // A moved-from optional still counts as holding a value, so without the reset the surface would
  // appear to have a pending frame.
  pending_frame_data_.reset();
  UnrefFrameResourcesAndRunCallbacks(std::move(active_frame_data_));
  active_frame_data_.reset();

  for (SurfaceAllocationGroup* group : referenced_allocation_groups_)
    group->UnregisterActiveEmbedder(this);
  for (SurfaceAllocationGroup* group : blocking_allocation_groups_)
    group->UnregisterBlockedEmbedder(this, /*did_activate=*/false);
  if (deadline_)
    deadline_->Cancel();
  TRACE_EVENT_ASYNC_END1("disabled-by-default-zell.surface_lifetime", "Surface", this,
                         "surface_info", surface_info_.ToString());
  allocation_group_->UnregisterSurface(this);
}

void Surface::SetDependencyDeadline(std::unique_ptr<SurfaceDependencyDeadline> deadline) {
  deadline_ = std::move(deadline);
}

void Surface::SetPreviousFrameSurface(Surface* surface) {
  DCHECK(surface);
  previous_frame_surface_id_ = surface->surface_id();
}

// Checks the frame, announces its resources to the client, then commits it at once or queues it. A
// rejected frame leaves the surface unchanged; an accepted one disarms the rejection callback.
Surface::QueueFrameResult Surface::QueueFrame(CompositorFrame frame,
                                              uint64_t frame_index,
                                              base::ScopedClosureRunner frame_rejected_callback) {
  // A surface keeps the size and scale it was created with, so a frame of another size belongs on
  // another surface.
  if (frame.render_pass_list.empty() ||
      frame.size_in_pixels() != surface_info_.size_in_pixels() ||
      !(frame.device_scale_factor() == surface_info_.device_scale_factor())) {
    TRACE_EVENT_INSTANT0("zell", "Surface invariants violation", TRACE_EVENT_SCOPE_THREAD);
    // Destroying the runner runs the rejection callback.
    return QueueFrameResult::kRejected;
  }
  DCHECK(surface_client_);
  // Must come before the commit or queueing below, since every way of releasing the frame ends in
  // UnrefResources for these same resources.
  if (surface_client_)
    surface_client_->ReceiveFromChild(frame.resource_list);

  QueueFrameResult result;
  // A limit of zero means no queue: frames are committed as they arrive.
  if (max_uncommitted_frames_ == 0) {
    result = CommitFrame(FrameData(std::move(frame), frame_index));
  } else {
    // A full queue loses its oldest frame: with a limit of 2, frames 1 and 2 become 2 and 3 when
    // frame 3 arrives. The dropped frame is acked and its resources are returned.
    if (uncommitted_frames_.size() >= max_uncommitted_frames_) {
      TRACE_EVENT_INSTANT1("zell", "DropUncommitedFrame", TRACE_EVENT_SCOPE_THREAD,
                           "queue_length", uncommitted_frames_.size());
      FrameData oldest = std::move(uncommitted_frames_.front());
      uncommitted_frames_.pop_front();
      UnrefFrameResourcesAndRunCallbacks(std::move(oldest));
    }
    uncommitted_frames_.emplace_back(std::move(frame), frame_index);
    // Acks early only while there is still room, which holds back a client that gets ahead. With a
    // limit of 3 the first two frames are acked on arrival; the third waits until
    // CommitFramesRecursively makes room or the frame is released.
    if (uncommitted_frames_.size() < max_uncommitted_frames_) {
      TRACE_EVENT_INSTANT1("zell", "AckingUncommitedFrame", TRACE_EVENT_SCOPE_THREAD,
                           "queue_length", uncommitted_frames_.size());
      AckFrame(uncommitted_frames_.back());
    }
    surface_manager_->OnSurfaceHasNewUncommittedFrame(this);
    result = QueueFrameResult::kAcceptedPending;
  }
  // The frame is the surface's now: its release completes its protocol.
  frame_rejected_callback.ReplaceClosure(base::OnceClosure());
  return result;
}

// Replaces any pending frame, works out what the new one must wait for, and activates it or keeps
// it pending with a deadline. The replaced frame is released near the end, when the surface
// already holds its successor.
Surface::QueueFrameResult Surface::CommitFrame(FrameData frame) {
  TRACE_EVENT1("zell", "Surface::CommitFrame", "SurfaceId", surface_id().ToString());
  is_latency_info_taken_ = false;
  // From its second frame on, a surface is its own predecessor, whatever SetPreviousFrameSurface
  // recorded.
  if (active_frame_data_ || pending_frame_data_)
    previous_frame_surface_id_ = surface_id();

  std::optional<FrameData> previous_pending;
  if (pending_frame_data_) {
    // The replaced frame will never be drawn, so its latency records travel with the new frame
    // instead of ending with it.
    MoveLatencyInfo(&pending_frame_data_->frame, &frame.frame);
    previous_pending = std::move(pending_frame_data_);
    pending_frame_data_.reset();
  }

  UpdateActivationDependencies(frame.frame);

  QueueFrameResult result;
  if (activation_dependencies_.empty()) {
    ActivateFrame(std::move(frame));
    result = QueueFrameResult::kAcceptedActive;
  } else {
    // Stored before the deadline is looked at, because activation by deadline takes the frame from
    // this slot.
    pending_frame_data_ = std::move(frame);
    TRACE_EVENT_NESTABLE_ASYNC_BEGIN1("zell", "SurfaceQueuedPending", this, "LocalSurfaceId",
                                      surface_id().ToString());
    deadline_->Set(ResolveFrameDeadline(pending_frame_data_->frame));
    if (deadline_->HasDeadlinePassed()) {
      ActivatePendingFrameForDeadline();
      result = QueueFrameResult::kAcceptedActive;
    } else {
      // Walks a copy, because the calls leave this class and OnActivationDependencyResolved erases
      // from the member set.
      std::vector<SurfaceAllocationGroup*> groups(blocking_allocation_groups_.begin(),
                                                  blocking_allocation_groups_.end());
      for (SurfaceAllocationGroup* group : groups)
        group->AckLastestActiveUnAckedFrame();
      result = QueueFrameResult::kAcceptedPending;
    }
  }
  UnrefFrameResourcesAndRunCallbacks(std::move(previous_pending));
  if (surface_client_)
    surface_client_->OnSurfaceCommitted(this);
  return result;
}

// Withdraws the waits of the earlier frame, then registers one for each dependency that has no
// active frame. With X active and Y not, only Y ends up in activation_dependencies_.
void Surface::UpdateActivationDependencies(const CompositorFrame& current_frame) {
  for (SurfaceAllocationGroup* group : blocking_allocation_groups_)
    group->UnregisterBlockedEmbedder(this, /*did_activate=*/false);
  blocking_allocation_groups_.clear();
  activation_dependencies_.clear();

  // A zero deadline means the frame does not wait. The empty set left here makes CommitFrame
  // activate it directly.
  if (current_frame.metadata.deadline.IsZero())
    return;

  // Each wait is recorded here as soon as it is registered with its group.
  // Updating a later dependency's group can activate surfaces, and an
  // activation can answer a wait registered earlier in this loop: the answer
  // must find it here, or this surface would keep waiting for a dependency
  // its group has already dropped, and keep a group that no longer counts it
  // as an embedder and may be collected.
  for (const SurfaceId& id : current_frame.metadata.activation_dependencies) {
    SurfaceAllocationGroup* group = surface_manager_->GetOrCreateAllocationGroupForSurfaceId(id);
    // One wait per group is enough: a second dependency in a group already waited on is not
    // recorded.
    if (group && blocking_allocation_groups_.contains(group))
      continue;
    if (group)
      group->UpdateLastPendingReferenceAndMaybeActivate(id);
    // Looked up after the group update above, which may itself have activated this dependency.
    Surface* dependency = surface_manager_->GetSurfaceForId(id);
    if (dependency && dependency->HasActiveFrame())
      continue;
    if (group) {
      group->RegisterBlockedEmbedder(this, id);
      blocking_allocation_groups_.insert(group);
    }
    TRACE_EVENT_WITH_FLOW2(
        "disabled-by-default-zell.surface_id_flow", "LocalSurfaceId.Embed.Flow",
        TRACE_ID_GLOBAL(uint64_t{id.local_surface_id().persistent_hash()} * 2),
        TRACE_EVENT_FLAG_FLOW_IN | TRACE_EVENT_FLAG_FLOW_OUT, "step", "AddedActivationDependency",
        "child_surface_id", id.ToString());
    activation_dependencies_.insert(id);
  }
}

// Chooses how long a pending frame may wait. With a default of 4 frames, a request for 2 gives 4
// if the default is a lower bound and 2 if not, while a request for 10 gives 10 either way.
// Without a default the count is the largest uint32_t, so in practice the deadline does not end
// the wait.
FrameDeadline Surface::ResolveFrameDeadline(const CompositorFrame& current_frame) {
  // A fallback is already superseded by a newer reference, so waiting for its children would only
  // delay something to show.
  if (is_fallback_)
    return FrameDeadline::MakeZero();
  // An embedder's active frame already points at exactly this surface and it has nothing to show
  // yet, so its first frame does not wait.
  if (!HasActiveFrame() && allocation_group_->GetLastActiveReference() == surface_id())
    return FrameDeadline::MakeZero();
  const FrameDeadline& deadline = current_frame.metadata.deadline;
  std::optional<uint32_t> default_frames = surface_manager_->activation_deadline_in_frames();
  uint32_t frames;
  if (!default_frames)
    frames = std::numeric_limits<uint32_t>::max();
  else if (deadline.use_default_lower_bound_deadline())
    frames = std::max(deadline.deadline_in_frames(), *default_frames);
  else
    frames = deadline.deadline_in_frames();
  return FrameDeadline(deadline.frame_start_time(), frames, deadline.frame_interval(), false);
}

void Surface::ActivateIfDeadlinePassed() {
  if (!deadline_->HasDeadlinePassed())
    return;
  TRACE_EVENT1("zell", "Surface deadline passed", "FrameSinkId",
               surface_id().frame_sink_id().ToString());
  ActivatePendingFrameForDeadline();
}

// Gives up on the remaining dependencies and activates without them. blocking_allocation_groups_
// is left filled on purpose: ActivateFrame uses it to tell those groups that this embedder no
// longer waits.
void Surface::ActivatePendingFrameForDeadline() {
  if (!pending_frame_data_)
    return;
  if (!activation_dependencies_.empty())
    TRACE_EVENT_NESTABLE_ASYNC_END0("zell", "SurfaceQueuedPending", this);
  activation_dependencies_.clear();
  ActivatePendingFrame();
}

void Surface::ActivatePendingFrameForInheritedDeadline() {
  ActivatePendingFrameForDeadline();
}

// The flag stays set, so later frames of this surface get a zero deadline as well.
void Surface::SetIsFallbackAndMaybeActivate() {
  is_fallback_ = true;
  ActivatePendingFrameForDeadline();
}

// Called when a wait ends. Both records go first, so that ActivateFrame does not unregister from a
// group that has already dropped this surface.
void Surface::OnActivationDependencyResolved(const SurfaceId& activation_dependency,
                                             SurfaceAllocationGroup* group) {
  activation_dependencies_.erase(activation_dependency);
  blocking_allocation_groups_.erase(group);
  // The answer can arrive while UpdateActivationDependencies is still looping. CommitFrame has
  // emptied the pending slot by then, so nothing activates here, and CommitFrame itself finds the
  // set empty afterwards.
  if (activation_dependencies_.empty() && pending_frame_data_)
    ActivatePendingFrame();
}

void Surface::ActivatePendingFrame() {
  DCHECK(pending_frame_data_);
  // The slot is emptied before ActivateFrame calls out to groups, the manager and the client, so a
  // call that comes back here finds no pending frame to activate twice.
  FrameData frame_data = std::move(*pending_frame_data_);
  pending_frame_data_.reset();
  std::optional<base::TimeDelta> duration = deadline_->Cancel();
  if (duration) {
    TRACE_EVENT_INSTANT2("zell", "SurfaceSynchronizationEvent", TRACE_EVENT_SCOPE_THREAD,
                         "surface_id", surface_id().ToString(), "duration_ms",
                         duration->InMilliseconds());
  }
  ActivateFrame(std::move(frame_data));
}

// Makes a frame the active one. What the old frame still owes is taken from it first, the new
// frame is installed, references are recomputed, and only then is the old frame released and the
// client and manager notified. The callbacks therefore see the new frame.
void Surface::ActivateFrame(FrameData frame_data) {
  TRACE_EVENT1("zell", "Surface::ActivateFrame", "SurfaceId", surface_id().ToString());
  interpolated_frame_.reset();

  std::vector<std::unique_ptr<CopyOutputRequest>> old_copy_requests;
  std::optional<FrameData> previous_frame_data;
  if (active_frame_data_) {
    auto& passes = active_frame_data_->frame.render_pass_list;
    if (!passes.empty()) {
      // Copy requests on the old root pass, the last in the list, have not been served yet and
      // move to the new frame. Requests on the other passes are dropped, since the new frame need
      // not contain those passes.
      old_copy_requests = std::move(passes.back()->copy_requests);
      passes.back()->copy_requests.clear();
      for (auto& pass : passes)
        pass->copy_requests.clear();
    }
    MoveLatencyInfo(&active_frame_data_->frame, &frame_data.frame);
    previous_frame_data = std::move(active_frame_data_);
  }
  active_frame_data_ = std::move(frame_data);

  // Groups still listed here are ones whose dependency never arrived, as after a passed deadline.
  for (SurfaceAllocationGroup* group : blocking_allocation_groups_)
    group->UnregisterBlockedEmbedder(this, /*did_activate=*/true);
  blocking_allocation_groups_.clear();

  RecomputeActiveReferencedSurfaces();

  // Has to wait until the new frame is active, because the requests are attached to the active
  // frame's root pass.
  for (auto& request : old_copy_requests)
    RequestCopyOfOutputOnRootRenderPass(std::move(request));

  UnrefFrameResourcesAndRunCallbacks(std::move(previous_frame_data));

  if (surface_client_)
    surface_client_->OnSurfaceActivated(this);

  // Runs once in the surface's life, however many frames it activates.
  if (!seen_first_frame_activation_) {
    TRACE_EVENT_WITH_FLOW2("disabled-by-default-zell.surface_id_flow",
                           "LocalSurfaceId.Submission.Flow",
                           TRACE_ID_GLOBAL(uint64_t{surface_id().local_surface_id().persistent_hash()} * 2 + 1),
                           TRACE_EVENT_FLAG_FLOW_IN, "step", "FirstSurfaceActivation",
                           "surface_id", surface_id().ToString());
    seen_first_frame_activation_ = true;
    allocation_group_->OnFirstSurfaceActivation(this);
    surface_manager_->FirstSurfaceActivation(surface_info_);
  }

  surface_manager_->SurfaceActivated(this);

  // Both are tested again because the notifications above run outside code, which can leave the
  // weak client pointer null or the frame gone.
  if (surface_client_ && active_frame_data_ &&
      active_frame_data_->frame.metadata.send_frame_token_to_embedder) {
    surface_client_->OnFrameTokenChanged(active_frame_data_->frame.metadata.frame_token);
  }
}

// Resolves each referenced range to its latest in-flight surface, then brings group registrations
// and the manager's reference graph into line with the result.
void Surface::RecomputeActiveReferencedSurfaces() {
  DCHECK(active_frame_data_);
  active_referenced_surfaces_.clear();
  // Gets one entry per range, in the order of the frame's ranges. A range that finds no surface
  // still adds a default id, so positions keep matching.
  last_surface_id_for_range_.clear();
  std::vector<SurfaceAllocationGroup*> new_groups;
  // Copied: group updates below may activate frames that reach back here.
  std::vector<SurfaceRange> ranges = active_frame_data_->frame.metadata.referenced_surfaces;
  for (const SurfaceRange& range : ranges) {
    Surface* surface = surface_manager_->GetLatestInFlightSurface(range);
    if (surface) {
      active_referenced_surfaces_.insert(surface->surface_id());
      last_surface_id_for_range_.push_back(surface->surface_id());
    } else {
      last_surface_id_for_range_.push_back(SurfaceId());
    }
    // The end's group is tracked even when no surface was found, so that this embedder is
    // registered with it before the child appears.
    SurfaceAllocationGroup* end_group =
        surface_manager_->GetOrCreateAllocationGroupForSurfaceId(range.end());
    if (end_group) {
      new_groups.push_back(end_group);
      end_group->UpdateLastActiveReferenceAndMaybeActivate(range.end());
    }
    // When the two ends have different embed tokens they lie in different groups. The start's
    // group matters only while nothing is found or the surface found comes from the start's side;
    // once one from the end's side is shown, the start's group is left out and so unregistered
    // below.
    if (range.HasDifferentEmbedTokens() &&
        (!surface || surface->surface_id().HasSameEmbedTokenAs(*range.start()))) {
      SurfaceAllocationGroup* start_group =
          surface_manager_->GetOrCreateAllocationGroupForSurfaceId(*range.start());
      if (start_group) {
        new_groups.push_back(start_group);
        start_group->UpdateLastActiveReferenceAndMaybeActivate(*range.start());
      }
    }
  }
  UpdateReferencedAllocationGroups(std::move(new_groups));
  UpdateSurfaceReferences();
}

// Touches only what changed: going from groups A and B to B and C unregisters from A and registers
// with C, while B hears nothing. Duplicates in the input vanish in the set.
void Surface::UpdateReferencedAllocationGroups(std::vector<SurfaceAllocationGroup*> new_groups) {
  base::flat_set<SurfaceAllocationGroup*> new_set(new_groups.begin(), new_groups.end());
  for (SurfaceAllocationGroup* group : referenced_allocation_groups_) {
    if (!new_set.contains(group))
      group->UnregisterActiveEmbedder(this);
  }
  for (SurfaceAllocationGroup* group : new_set) {
    if (!referenced_allocation_groups_.contains(group))
      group->RegisterActiveEmbedder(this);
  }
  referenced_allocation_groups_ = std::move(new_set);
}

// Compares the manager's references for this surface with the set just computed and sends only the
// difference. Both lists are complete before the first change, so the changes cannot disturb the
// comparison.
void Surface::UpdateSurfaceReferences() {
  const base::flat_set<SurfaceId>& existing =
      surface_manager_->GetSurfacesReferencedByParent(surface_id());
  std::vector<SurfaceReference> to_add;
  std::vector<SurfaceReference> to_remove;
  GetSurfaceReferenceDifference(surface_id(), existing, active_referenced_surfaces_, &to_add,
                                &to_remove);
  if (!to_add.empty())
    surface_manager_->AddSurfaceReferences(to_add);
  if (!to_remove.empty())
    surface_manager_->RemoveSurfaceReferences(to_remove);
}

// Lets an embedder pick up a newer child without submitting a frame of its own.
void Surface::OnChildActivatedForActiveFrame(const SurfaceId& activated_id) {
  if (!active_frame_data_)
    return;
  for (const SurfaceRange& range : active_frame_data_->frame.metadata.referenced_surfaces) {
    if (range.IsInRangeInclusive(activated_id)) {
      RecomputeActiveReferencedSurfaces();
      // One recomputation covers all ranges, and it may lead to another frame becoming active, so
      // this loop over the frame's own ranges must not continue.
      return;
    }
  }
}

// Commits queued frames from the oldest on until the predicate refuses one, then does the same for
// the surfaces this one refers to. If it accepts 5 and 6 but not 7, the first two are committed
// and 7 and everything behind it stay queued.
void Surface::CommitFramesRecursively(const CommitPredicate& predicate) {
  TRACE_EVENT1("zell", "Surface::CommitFramesRecursively", "SurfaceId", surface_id().ToString());
  while (!uncommitted_frames_.empty()) {
    const BeginFrameId& frame_id =
        uncommitted_frames_.front().frame.metadata.begin_frame_ack.frame_id;
    if (!predicate.Run(surface_id(), frame_id))
      break;
    // frame_id refers into this front element and must not be used from here on.
    FrameData data = std::move(uncommitted_frames_.front());
    uncommitted_frames_.pop_front();
    CommitFrame(std::move(data));
  }
  if (pending_frame_data_) {
    // Copied because commits further down can activate or replace this surface's own frames while
    // the loop runs.
    std::vector<SurfaceRange> ranges = pending_frame_data_->frame.metadata.referenced_surfaces;
    for (const SurfaceRange& range : ranges)
      surface_manager_->CommitFramesInRangeRecursively(range, predicate);
  }
  if (active_frame_data_) {
    std::vector<SurfaceRange> ranges = active_frame_data_->frame.metadata.referenced_surfaces;
    for (const SurfaceRange& range : ranges)
      surface_manager_->CommitFramesInRangeRecursively(range, predicate);
  }
  // Commits may have made room, so the newest queued frame gets the ack that QueueFrame held back.
  // A frame already acked is not acked again.
  if (!uncommitted_frames_.empty() && uncommitted_frames_.size() < max_uncommitted_frames_)
    AckFrame(uncommitted_frames_.back());
}

std::optional<BeginFrameId> Surface::GetFirstUncommitedFrameId() {
  if (uncommitted_frames_.empty())
    return std::nullopt;
  return uncommitted_frames_.front().frame.metadata.begin_frame_ack.frame_id;
}

// Searches from the oldest, so the earliest queued match wins.
std::optional<BeginFrameId> Surface::GetUncommitedFrameIdNewerThan(const BeginFrameId& frame_id) {
  for (const FrameData& data : uncommitted_frames_) {
    const BeginFrameId& id = data.frame.metadata.begin_frame_ack.frame_id;
    if (id.IsNextInSequenceTo(frame_id))
      return id;
  }
  return std::nullopt;
}

// Can be reached on queueing, after a commit and on release; the flag keeps it to one ack per
// frame.
void Surface::AckFrame(FrameData& frame_data) {
  if (frame_data.frame_acked)
    return;
  frame_data.frame_acked = true;
  if (surface_client_)
    surface_client_->SendCompositorFrameAck();
}

// Ends a frame's life: returns its resources, acks it if that has not happened, and reports a
// failed presentation unless a result is already due elsewhere. An empty optional does nothing, so
// callers can pass a slot without checking it. With the client gone there is nobody to tell.
void Surface::UnrefFrameResourcesAndRunCallbacks(std::optional<FrameData> frame_data) {
  if (!frame_data || !surface_client_)
    return;
  std::vector<ReturnedResource> resources =
      TransferableResource::ReturnResources(frame_data->frame.resource_list);
  for (ReturnedResource& resource : resources)
    resource.sync_token.Clear();
  surface_client_->UnrefResources(std::move(resources));
  AckFrame(*frame_data);
  // The client is tested again because the two calls above run its code and may have destroyed it.
  // The second test keeps a frame whose presentation will be reported from also being reported as
  // failed.
  if (surface_client_ && !frame_data->will_be_notified_of_presentation) {
    surface_client_->OnSurfacePresented(
        frame_data->frame.metadata.frame_token, base::TimeTicks(), gfx::SwapTimings(),
        gfx::PresentationFeedback(base::TimeTicks::Now(), base::TimeDelta(),
                                  gfx::PresentationFeedback::kFailure));
  }
  TerminateLatencyInfo(&frame_data->frame);
}

// Needs an active frame and stops the process without one. The reference points into the surface's
// slot, so it must not be kept past the next activation.
const CompositorFrame& Surface::GetActiveFrame() const {
  CHECK(active_frame_data_);
  return active_frame_data_->frame;
}

const CompositorFrameMetadata& Surface::GetActiveFrameMetadata() const {
  CHECK(active_frame_data_);
  return active_frame_data_->frame.metadata;
}

const CompositorFrame& Surface::GetPendingFrame() const {
  CHECK(pending_frame_data_);
  return pending_frame_data_->frame;
}

}  // namespace zell
