/*
 * Turns surface events into news for a display's observers: that the display is damaged, that the
 * root frame is missing or back, or that the set of awaited surfaces changed. For each surface it
 * keeps the begin frame last expected of it and its last acknowledgement, and HasPendingSurfaces
 * compares the two. Surfaces whose damage reaches the display are also collected in a set, which
 * RunDrawCallbacks empties as it acknowledges their clients.
 */
#include "components/zell/service/display/display_damage_tracker.h"

#include "base/trace_event/trace_event.h"
#include "components/zell/service/display/surface_aggregator.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/surfaces/surface_manager.h"

namespace zell {

namespace {

// An acknowledgement with damage for no particular begin frame.
BeginFrameAck DefaultAckWithDamage() {
  BeginFrameAck ack;
  ack.has_damage = true;
  return ack;
}

}  // namespace

// |surface_manager| may be null, and then no surface events arrive. Otherwise it must outlive the
// tracker, whose destructor calls it to unregister.
DisplayDamageTracker::DisplayDamageTracker(SurfaceManager* surface_manager,
                                           SurfaceAggregator* aggregator)
    : surface_manager_(surface_manager), aggregator_(aggregator) {
  if (surface_manager_)
    surface_manager_->AddObserver(this);
}

DisplayDamageTracker::~DisplayDamageTracker() {
  if (surface_manager_)
    surface_manager_->RemoveObserver(this);
}

void DisplayDamageTracker::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void DisplayDamageTracker::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void DisplayDamageTracker::SetNewRootSurface(const SurfaceId& root_surface_id) {
  TRACE_EVENT0("zell", "DisplayDamageTracker::SetNewRootSurface");
  // Set before the calls below, which both read it. The new root counts as damage at once, whether
  // or not it has a frame yet.
  root_surface_id_ = root_surface_id;
  UpdateRootFrameMissing();
  ProcessSurfaceDamage(root_surface_id_, DefaultAckWithDamage(), true);
}

// Reports damage that no client frame caused, so the root is not added to
// surfaces_to_ack_on_next_draw_ as it would be in OnSurfaceDamaged.
void DisplayDamageTracker::SetRootSurfaceDamaged() {
  ProcessSurfaceDamage(root_surface_id_, DefaultAckWithDamage(), true);
}

void DisplayDamageTracker::DisplayResized() {
  // Stays set until damage is processed for the root surface. Observers are told directly, because
  // going through ProcessSurfaceDamage would clear the flag again.
  expecting_resize_damage_ = true;
  NotifyDisplayDamaged(root_surface_id_);
}

bool DisplayDamageTracker::IsRootSurfaceValid() const {
  return root_surface_id_.is_valid();
}

// A surface is pending when it was expected to answer this very begin frame and has not. For
// example, one expected at frame 7 whose last acknowledgement was for frame 6 is pending, and
// stops being so once frame 7 is acknowledged, with or without damage.
bool DisplayDamageTracker::HasPendingSurfaces(const BeginFrameArgs& args) {
  for (const auto& [surface_id, state] : surface_states_) {
    // Expected args with a negative interval are not waited for; a zero interval still counts.
    if (state.expected_args.interval < base::TimeDelta())
      continue;
    if (!(state.expected_args.frame_id == args.frame_id))
      continue;
    if (state.last_ack.frame_id == args.frame_id)
      continue;
    // This client's last frame is still unacknowledged, and RunDrawCallbacks is what acknowledges
    // it, so waiting here could hold up the draw that the client itself is waiting for.
    if (SurfaceHasUnackedFrame(surface_id))
      continue;
    TRACE_EVENT_INSTANT2("zell", "DisplayDamageTracker::HasPendingSurfaces",
                         TRACE_EVENT_SCOPE_THREAD, "has_pending_surfaces", true,
                         "pending_surface_id", surface_id.ToString());
    return true;
  }
  TRACE_EVENT_INSTANT1("zell", "DisplayDamageTracker::HasPendingSurfaces",
                       TRACE_EVENT_SCOPE_THREAD, "has_pending_surfaces", false);
  return false;
}

void DisplayDamageTracker::RunDrawCallbacks() {
  base::flat_set<SurfaceId> to_ack;
  // Swapping first empties the member, so damage reported while the acknowledgements go out lands
  // in a fresh set for the next draw and cannot disturb this loop.
  to_ack.swap(surfaces_to_ack_on_next_draw_);
  if (surface_manager_) {
    for (const SurfaceId& surface_id : to_ack) {
      if (Surface* surface = surface_manager_->GetSurfaceForId(surface_id))
        surface->SendAckToClient();
    }
    if (aggregator_) {
      // Covers surfaces that were part of the previous aggregation without being in the set. A
      // surface in both gets the call twice.
      for (const SurfaceId& surface_id : aggregator_->previous_contained_surfaces()) {
        if (Surface* surface = surface_manager_->GetSurfaceForId(surface_id))
          surface->SendAckToClient();
      }
    }
  }
}

bool DisplayDamageTracker::SurfaceHasUnackedFrame(const SurfaceId& surface_id) const {
  if (!surface_manager_)
    return false;
  Surface* surface = surface_manager_->GetSurfaceForId(surface_id);
  return surface && surface->HasActiveFrame() && surface->HasUnackedActiveFrame();
}

// The root frame is missing when the root id finds no surface or the surface has no active frame,
// so without a surface manager it is missing throughout.
void DisplayDamageTracker::UpdateRootFrameMissing() {
  Surface* surface =
      surface_manager_ ? surface_manager_->GetSurfaceForId(root_surface_id_) : nullptr;
  SetRootFrameMissing(!surface || !surface->HasActiveFrame());
}

void DisplayDamageTracker::SetRootFrameMissing(bool missing) {
  TRACE_EVENT1("zell", "DisplayDamageTracker::SetRootFrameMissing", "missing", missing);
  // Observers hear only of changes, not of each check.
  if (root_frame_missing_ == missing)
    return;
  root_frame_missing_ = missing;
  NotifyRootFrameMissing(missing);
}

bool DisplayDamageTracker::OnSurfaceDamaged(const SurfaceId& surface_id,
                                            const BeginFrameAck& ack) {
  bool display_damaged = false;
  if (ack.has_damage) {
    // Root damage counts without asking the aggregator; for other surfaces the aggregator decides.
    // An acknowledgement without damage skips both and only updates the frame bookkeeping.
    display_damaged = surface_id == root_surface_id_ ||
                      (aggregator_ &&
                       aggregator_->NotifySurfaceDamageAndCheckForDisplayDamage(surface_id));
  }
  // Done before observers are notified, so that a draw made in response already finds the surface
  // in the set.
  if (display_damaged)
    surfaces_to_ack_on_next_draw_.insert(surface_id);
  // Comes before the damage notice, so observers learn that the root frame has arrived before they
  // hear it is damaged.
  if (surface_id == root_surface_id_)
    UpdateRootFrameMissing();
  ProcessSurfaceDamage(surface_id, ack, display_damaged);
  return display_damaged;
}

void DisplayDamageTracker::OnSurfaceDamageExpected(const SurfaceId& surface_id,
                                                   const BeginFrameArgs& args) {
  TRACE_EVENT1("zell", "DisplayDamageTracker::SurfaceDamageExpected", "surface_id",
               surface_id.ToString());
  // Creates the entry on first use. ProcessSurfaceDamage records acknowledgements only for
  // surfaces that have one.
  surface_states_[surface_id].expected_args = args;
  NotifyPendingSurfacesChanged();
}

// From here on the surface is no longer waited for, but an acknowledgement queued for the next
// draw stays until OnSurfaceDestroyed.
void DisplayDamageTracker::OnSurfaceMarkedForDestruction(const SurfaceId& surface_id) {
  auto it = surface_states_.find(surface_id);
  if (it == surface_states_.end())
    return;
  surface_states_.erase(it);
  NotifyPendingSurfacesChanged();
}

void DisplayDamageTracker::OnSurfaceDestroyed(const SurfaceId& surface_id) {
  surfaces_to_ack_on_next_draw_.erase(surface_id);
}

void DisplayDamageTracker::ProcessSurfaceDamage(const SurfaceId& surface_id,
                                                const BeginFrameAck& ack,
                                                bool display_damaged) {
  TRACE_EVENT1("zell", "DisplayDamageTracker::SurfaceDamaged", "surface_id",
               surface_id.ToString());
  if (surface_id == root_surface_id_)
    expecting_resize_damage_ = false;

  if (ack.frame_id.IsSequenceValid()) {
    auto it = surface_states_.find(surface_id);
    // Keeps last_ack from going backwards: with frame 8 recorded, a late acknowledgement for frame
    // 7 is not stored.
    if (it != surface_states_.end() && !it->second.last_ack.frame_id.IsNextInSequenceTo(ack.frame_id)) {
      it->second.last_ack = ack;
      if (!display_damaged) {
        // Only an acknowledgement that leaves the display undamaged is announced this way;
        // otherwise observers get OnDisplayDamaged instead, not both.
        NotifyPendingSurfacesChanged();
        return;
      }
    }
  }
  if (display_damaged)
    NotifyDisplayDamaged(surface_id);
}

void DisplayDamageTracker::NotifyDisplayDamaged(const SurfaceId& surface_id) {
  for (Observer& observer : observers_)
    observer.OnDisplayDamaged(surface_id);
}

void DisplayDamageTracker::NotifyRootFrameMissing(bool missing) {
  for (Observer& observer : observers_)
    observer.OnRootFrameMissing(missing);
}

// The notice carries no details; HasPendingSurfaces gives the current answer for a given begin
// frame.
void DisplayDamageTracker::NotifyPendingSurfacesChanged() {
  for (Observer& observer : observers_)
    observer.OnPendingSurfacesChanged();
}

}  // namespace zell
