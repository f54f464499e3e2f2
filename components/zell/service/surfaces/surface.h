/*
 * Holds the frames of one surface in separate slots (uncommitted, pending, active, interpolated)
 * and answers state questions by looking at which slots are filled. FrameData moves a submitted
 * frame together with its index and its drawn, acked and presentation flags, so that those marks
 * stay with their own frame. Frames enter through QueueFrame. SurfaceAllocationGroup acts on the
 * surface from outside: it pushes a surface towards activation when an embedder references it,
 * reports resolved dependencies back, collects latency records and triggers acknowledgements.
 * Surface and group refer to each other by raw pointer, so registrations have to be undone in
 * time.
 */
#ifndef COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_H_
#define COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_H_

#include <stdint.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/containers/circular_deque.h"
#include "base/containers/flat_set.h"
#include "base/functional/callback.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "components/zell/service/service_export.h"
#include "components/zell/service/surfaces/pending_copy_output_request.h"
#include "components/zell/service/surfaces/surface_client.h"
#include "components/zell/service/surfaces/surface_dependency_deadline.h"
#include "gfx/delegated_ink_metadata.h"
#include "zell_common/frame_sinks/begin_frame_args.h"
#include "zell_common/quads/compositor_render_pass_id.h"
#include "zell_common/surfaces/surface_info.h"
#include "zell_common/surfaces/surface_range.h"
#include "zell_common_frame/compositor_frame.h"

namespace ui {
class LatencyInfo;
}

namespace zell {

class SurfaceAllocationGroup;
class SurfaceManager;

// One surface of a frame sink: at most one active frame (drawn), at most
// one pending frame (waiting for its activation dependencies or their
// deadline) and, with deferred commits, a bounded queue of uncommitted
// frames. Created and owned by the surface manager; talks to its frame sink
// support through SurfaceClient.
//
// Reading a frame that does not exist (GetActiveFrame, GetPendingFrame,
// GetActiveFrameMetadata) is a fatal check: callers test first.
class ZELL_SERVICE_EXPORT Surface {
 public:
  using CommitPredicate =
      base::RepeatingCallback<bool(const SurfaceId&, const BeginFrameId&)>;

  enum class QueueFrameResult { kRejected = 0, kAcceptedActive = 1, kAcceptedPending = 2 };

  // Reports the presentation of one frame to the client, once. Destroyed
  // without DidPresent, it reports a failed presentation.
  class ZELL_SERVICE_EXPORT PresentationHelper {
   public:
    PresentationHelper(base::WeakPtr<SurfaceClient> surface_client, uint32_t frame_token);
    // Not copyable, because the destructor reports too: a copy would send a second report for the
    // same frame token.
    PresentationHelper(const PresentationHelper&) = delete;
    PresentationHelper& operator=(const PresentationHelper&) = delete;
    ~PresentationHelper();

    void DidPresent(base::TimeTicks draw_start_timestamp,
                    const gfx::SwapTimings& timings,
                    const gfx::PresentationFeedback& feedback);

   private:
    // Weak, since TakePresentationHelperForPresentNotification() gives the helper away to a caller
    // who may keep it longer than the client lives.
    base::WeakPtr<SurfaceClient> surface_client_;
    const uint32_t frame_token_;
  };

  // |surface_manager| and |allocation_group| are kept as raw pointers that cannot be reseated, so
  // both must outlive the surface. The client is held weakly and may go away earlier.
  Surface(const SurfaceInfo& surface_info,
          SurfaceManager* surface_manager,
          SurfaceAllocationGroup* allocation_group,
          base::WeakPtr<SurfaceClient> surface_client,
          size_t max_uncommitted_frames);
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  // Allocation groups keep raw Surface pointers in their surface list and in both embedder
  // containers, and nothing there drops them by itself. Each registration must be undone before
  // the object is gone, or a later search or notification would follow a dangling pointer.
  ~Surface();

  // Takes ownership. A pointer obtained from deadline() must not be kept across this call.
  void SetDependencyDeadline(std::unique_ptr<SurfaceDependencyDeadline> deadline);

  const SurfaceId& surface_id() const { return surface_info_.id(); }
  const SurfaceInfo& surface_info() const { return surface_info_; }
  float device_scale_factor() const { return surface_info_.device_scale_factor(); }
  const gfx::Size& size_in_pixels() const { return surface_info_.size_in_pixels(); }
  const SurfaceId& previous_frame_surface_id() const { return previous_frame_surface_id_; }
  // The result can be null once the client is destroyed, so test it at each use.
  base::WeakPtr<SurfaceClient> client() const { return surface_client_; }

  // Frame submission, by the frame sink support. |frame_rejected_callback|
  // runs when the frame is dropped before it could be shown.
  QueueFrameResult QueueFrame(CompositorFrame frame,
                              uint64_t frame_index,
                              base::ScopedClosureRunner frame_rejected_callback);
  void CommitFramesRecursively(const CommitPredicate& predicate);
  std::optional<BeginFrameId> GetFirstUncommitedFrameId();
  std::optional<BeginFrameId> GetUncommitedFrameIdNewerThan(const BeginFrameId& frame_id);

  void ActivateIfDeadlinePassed();
  void ActivatePendingFrameForDeadline();
  // Called by the allocation group when an active frame references this surface, or a newer id for
  // which this is the closest existing surface, while this one has no active frame to show.
  void ActivatePendingFrameForInheritedDeadline();
  // Called by the allocation group when the newest reference names an id newer than this surface
  // and no surface closer to that id exists. With surfaces 2 and 5, a reference to 4 makes 2 the
  // fallback.
  void SetIsFallbackAndMaybeActivate();
  void SetPreviousFrameSurface(Surface* surface);

  // Called by allocation groups.
  void OnActivationDependencyResolved(const SurfaceId& activation_dependency,
                                      SurfaceAllocationGroup* group);
  // The group calls this on its active embedders before it releases its blocked ones. The embedder
  // may unregister from the group during the call.
  void OnChildActivatedForActiveFrame(const SurfaceId& activated_id);

  // Copy output requests of the shown frame (the interpolated frame while
  // one exists, else the active frame).
  void TakeCopyOutputRequestsFromClient();
  // A multimap, because several requests may target the same render pass id.
  void TakeCopyOutputRequests(
      std::multimap<CompositorRenderPassId, std::unique_ptr<CopyOutputRequest>>* requests);
  bool HasCopyOutputRequests() const;
  bool RequestCopyOfOutputOnActiveFrameRenderPassId(std::unique_ptr<CopyOutputRequest> request,
                                                    CompositorRenderPassId render_pass_id);
  void RequestCopyOfOutputOnRootRenderPass(std::unique_ptr<CopyOutputRequest> request);

  // Drawing and acknowledgement.
  void OnWillBeDrawn();
  void MarkAsDrawn();
  void SendAckToClient();
  void NotifyAggregatedDamage(const gfx::Rect& damage_rect, base::TimeTicks expected_display_time);
  bool IsVideoCaptureOnFromClient();
  base::flat_set<base::PlatformThreadId> GetThreadIds();
  std::unique_ptr<PresentationHelper> TakePresentationHelperForPresentNotification();

  // Latency records for the display; each appends to |out|.
  void TakeActiveLatencyInfo(std::vector<ui::LatencyInfo>* out);
  // The group uses this for surfaces older than the one being drawn: their pending frames are
  // included, as otherwise those records would not reach |out|.
  void TakeActiveAndPendingLatencyInfo(std::vector<ui::LatencyInfo>* out);
  void TakePendingLatencyInfo(std::vector<ui::LatencyInfo>* out);
  std::unique_ptr<gfx::DelegatedInkMetadata> TakeDelegatedInkMetadata();

  // Surface animations.
  void SetInterpolatedFrame(CompositorFrame frame);
  void ResetInterpolatedFrame();
  bool HasInterpolatedFrame() const { return interpolated_frame_.has_value(); }
  bool HasSurfaceAnimationDamage() const;
  void DidAggregate();

  // Frame readers.
  const CompositorFrame& GetActiveFrame() const;
  const CompositorFrame& GetActiveOrInterpolatedFrame() const;
  const CompositorFrameMetadata& GetActiveFrameMetadata() const;
  const CompositorFrame& GetPendingFrame() const;

  bool HasActiveFrame() const { return active_frame_data_.has_value(); }
  bool HasPendingFrame() const { return pending_frame_data_.has_value(); }
  bool HasUncommittedFrames() const { return !uncommitted_frames_.empty(); }
  size_t uncommitted_frame_count() const { return uncommitted_frames_.size(); }
  // Returns 0 without an active frame, so test HasActiveFrame() first where 0 could also be a real
  // index.
  uint64_t GetActiveFrameIndex() const {
    return active_frame_data_ ? active_frame_data_->frame_index : 0;
  }
  // False has two meanings: the active frame was drawn already, or there is no active frame. The
  // same holds for HasUnackedActiveFrame().
  bool HasUndrawnActiveFrame() const {
    return active_frame_data_ && !active_frame_data_->frame_drawn;
  }
  bool HasUnackedActiveFrame() const {
    return active_frame_data_ && !active_frame_data_->frame_acked;
  }
  const base::flat_set<SurfaceId>& activation_dependencies() const {
    return activation_dependencies_;
  }
  // Returns the member itself, not a copy. Changing a flat_set invalidates its iterators, so copy
  // it before looping over calls that may alter the references.
  const base::flat_set<SurfaceId>& active_referenced_surfaces() const {
    return active_referenced_surfaces_;
  }
  const std::vector<SurfaceId>& last_surface_id_for_range() const {
    return last_surface_id_for_range_;
  }
  SurfaceAllocationGroup* allocation_group() const { return allocation_group_; }
  bool is_fallback() const { return is_fallback_; }
  // Ends the group's walk over older surfaces in TakeAggregatedLatencyInfoUpTo(): surfaces older
  // than the first one that returns true are not visited.
  bool is_latency_info_taken() const { return is_latency_info_taken_; }
  bool seen_first_surface_embedding() const { return seen_first_surface_embedding_; }
  SurfaceDependencyDeadline* deadline() const { return deadline_.get(); }

  base::WeakPtr<Surface> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  // Declaring the move operations removes the implicit copies, so passing a frame from one slot to
  // the next takes an explicit move.
  struct ZELL_SERVICE_EXPORT FrameData {
    FrameData(CompositorFrame frame, uint64_t frame_index);
    FrameData(FrameData&& other);
    FrameData& operator=(FrameData&& other);
    ~FrameData();

    CompositorFrame frame;
    uint64_t frame_index;
    // The three flags start false, so a newly built frame counts as undrawn and unacked until it
    // is marked.
    bool frame_drawn = false;
    bool frame_acked = false;
    bool will_be_notified_of_presentation = false;
  };

  QueueFrameResult CommitFrame(FrameData frame);
  void ActivatePendingFrame();
  void ActivateFrame(FrameData frame_data);
  void UpdateActivationDependencies(const CompositorFrame& current_frame);
  FrameDeadline ResolveFrameDeadline(const CompositorFrame& current_frame);
  void RecomputeActiveReferencedSurfaces();
  void UpdateReferencedAllocationGroups(std::vector<SurfaceAllocationGroup*> new_groups);
  void UpdateSurfaceReferences();
  void UnrefFrameResourcesAndRunCallbacks(std::optional<FrameData> frame_data);
  void AckFrame(FrameData& frame_data);
  void RequestCopyOfOutput(PendingCopyOutputRequest pending_request);
  CompositorFrame* shown_frame();
  void ClearCopyRequests();
  // Appends |frame|'s latency records to |out| (emptied and terminated
  // when the result fails the latency check).
  void TakeLatencyInfoFromFrame(CompositorFrame* frame, std::vector<ui::LatencyInfo>* out);
  void MoveLatencyInfo(CompositorFrame* from, CompositorFrame* to);
  static void TerminateLatencyInfo(CompositorFrame* frame);

  // Const, so id, size and scale factor are fixed for life; a change in any of them needs another
  // surface.
  const SurfaceInfo surface_info_;
  SurfaceId previous_frame_surface_id_;
  SurfaceManager* const surface_manager_;
  base::WeakPtr<SurfaceClient> surface_client_;
  std::unique_ptr<SurfaceDependencyDeadline> deadline_;
  // Moving out of a std::optional leaves it engaged. Code that hands this frame on must also reset
  // the field, or HasPendingFrame() would go on returning true for an emptied frame.
  std::optional<FrameData> pending_frame_data_;
  std::optional<FrameData> active_frame_data_;
  base::circular_deque<FrameData> uncommitted_frames_;
  // Kept beside the active frame instead of replacing it, so the submitted frame is still there
  // when the interpolated one is reset.
  std::optional<CompositorFrame> interpolated_frame_;
  bool seen_first_frame_activation_ = false;
  bool seen_first_surface_embedding_ = false;
  base::flat_set<SurfaceId> active_referenced_surfaces_;
  // A vector, unlike the set above, so it keeps order and can hold the same id twice.
  std::vector<SurfaceId> last_surface_id_for_range_;
  base::flat_set<SurfaceAllocationGroup*> referenced_allocation_groups_;
  // The group reports a resolved dependency with the id that was awaited, which can be older than
  // the surface that activated. If 4 is awaited and 5 activates, the id reported is 4.
  base::flat_set<SurfaceId> activation_dependencies_;
  // A group remembers one awaited id per embedder, so this set and the ids above need not be equal
  // in size.
  base::flat_set<SurfaceAllocationGroup*> blocking_allocation_groups_;
  bool is_fallback_ = false;
  bool is_latency_info_taken_ = false;
  SurfaceAllocationGroup* const allocation_group_;
  bool has_damage_from_interpolated_frame_ = false;
  const size_t max_uncommitted_frames_;
  // Stays the last member: members are destroyed in reverse order, so weak pointers are
  // invalidated before the other fields go.
  base::WeakPtrFactory<Surface> weak_factory_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_H_
