/*
 * Connects a client's frame submissions, the surfaces those frames land on and the source of begin
 * frames. A frame enters through MaybeSubmitCompositorFrame, and its surface then reports back
 * through the SurfaceClient overrides as it is committed, activated, drawn and presented.
 * Resources pass through the SurfaceResourceHolder member and come back by ReturnResources. Begin
 * frames arrive through OnBeginFrame, and presentation details gathered meanwhile wait for them.
 * The acknowledgement count, the pending reply and the last created and activated surface ids tie
 * these paths together.
 */
#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_COMPOSITOR_FRAME_SINK_SUPPORT_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_COMPOSITOR_FRAME_SINK_SUPPORT_H_

#include <stdint.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/containers/flat_set.h"
#include "base/functional/callback.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "components/zell/service/frame_sinks/begin_frame_tracker.h"
#include "components/zell/service/frame_sinks/surface_resource_holder.h"
#include "components/zell/service/frame_sinks/surface_resource_holder_client.h"
#include "components/zell/service/frame_sinks/video_capture/capturable_frame_sink.h"
#include "components/zell/service/service_export.h"
#include "components/zell/service/surfaces/pending_copy_output_request.h"
#include "components/zell/service/surfaces/surface_client.h"
#include "components/zell/service/surfaces/surface_reference.h"
#include "gpu/mailbox.h"
#include "services/zell/public/wirram/compositing/compositor_frame_sink.wirram.h"
#include "ui/latency/latency_info.h"
#include "zell_common/frame_sinks/begin_frame_source.h"
#include "zell_common/frame_timing/frame_timing_details.h"
#include "zell_common/hit_test/hit_test_region_list.h"
#include "zell_common/surfaces/frame_sink_bundle_id.h"
#include "zell_common/surfaces/surface_id.h"
#include "zell_common/video_capture/region_capture_bounds.h"
#include "zell_common/view_transitions/compositor_frame_transition_directive.h"
#include "zell_common_frame/compositor_frame.h"

namespace power_scheduler {
// The types declared ahead here and below appear in this header just as pointers or
// std::unique_ptr members, so their names suffice. Inline code that looks inside one of them needs
// its full header.
class PowerModeVoter;
}

namespace zell {

class FrameSinkManagerImpl;
class HitTestAggregator;
class LatestLocalSurfaceIdLookupDelegate;
class Surface;
class SurfaceAnimationManager;
class SurfaceManager;

// The outcome of a frame submission. Value 2 is never produced.
enum class SubmitResult {
  kAccepted = 0,
  // Goes with allow_copy_output_requests_, which is const, so the permission cannot change during
  // a sink's lifetime.
  kCopyOutputRequestsNotAllowed = 1,
  kSizeMismatch = 3,
  // Surface ids of a sink must move forward: once a newer LocalSurfaceId is in use, a late frame
  // for an older one gets this code.
  kSurfaceIdDecreased = 4,
  kSurfaceOwnedByAnotherClient = 5,
  // Refusals of client input the service does not accept; the connection
  // closes with these codes too.
  kReservedResourceId = 6,
  // There is room for a single ReplyCallback. Taking another submission while
  // HasPendingSyncReply() is true would overwrite the first callback and lose its reply.
  kSubmitWhileSyncReplyPending = 7,
  kHitTestRegionNotEmbedded = 8,
};

// The per-frame-sink core of the service: accepts a client's compositor
// frames, creates the sink's surfaces and queues frames on them,
// acknowledges frames, batches returned resources, drives begin frames and
// presentation feedback, evicts surfaces, runs view-transition directives
// and serves capture. Every frame sink (a client's or a display's root)
// owns one.
//
// A frame that is not queued still completes its protocol: its resources
// return, its acknowledgement is sent and its frame token gets a failed
// presentation (feedback flag 0x10).
class ZELL_SERVICE_EXPORT CompositorFrameSinkSupport : public BeginFrameObserver,
                                                      public SurfaceResourceHolderClient,
                                                      public SurfaceClient,
                                                      public CapturableFrameSink {
 public:
  using AggregatedDamageCallback = base::RepeatingCallback<void(const LocalSurfaceId&,
                                                                const gfx::Size&,
                                                                const gfx::Rect&,
                                                                base::TimeTicks)>;
  using ReplyCallback = base::OnceCallback<void(std::vector<ReturnedResource>)>;

  // Frames with this many undrawn frames ahead of the last drawn one may
  // be throttled.
  static constexpr uint64_t kUndrawnFrameLimit = 3;
  // Timing details wait for the next begin frame sent to the client; a
  // sink that gets none (no begin-frame source) keeps the details of its
  // most recent presentations, this many.
  static constexpr size_t kMaxFrameTimingDetails = 64;

  // Both pointers are borrowed and stored in const members, so they can be neither swapped nor
  // cleared later. The client and the manager must stay alive for as long as this object uses
  // them.
  CompositorFrameSinkSupport(wirram::CompositorFrameSinkClient* client,
                             FrameSinkManagerImpl* frame_sink_manager,
                             const FrameSinkId& frame_sink_id,
                             bool is_root);
  // A begin-frame source knows its observer by address, so a copy would carry
  // added_frame_observer_ without being registered itself. Declaring the copy operations also
  // suppresses the implicit moves.
  CompositorFrameSinkSupport(const CompositorFrameSinkSupport&) = delete;
  CompositorFrameSinkSupport& operator=(const CompositorFrameSinkSupport&) = delete;
  // Must be defined where HitTestAggregator, SurfaceAnimationManager and PowerModeVoter are
  // complete types, because destroying their std::unique_ptr members needs the full definitions.
  ~CompositorFrameSinkSupport() override;

  // The text of a result; null for values without one.
  static const char* GetSubmitResultAsString(SubmitResult result);

  const FrameSinkId& frame_sink_id() const { return frame_sink_id_; }
  bool is_root() const { return is_root_; }
  FrameSinkManagerImpl* frame_sink_manager() const { return frame_sink_manager_; }
  SurfaceManager* surface_manager() const { return surface_manager_; }
  // Between the creation of a new surface and its activation the two ids differ: the created id
  // names the new surface while this one still names its predecessor. Both are ids, not pointers,
  // so they can outlast their surfaces and need a lookup before use.
  const SurfaceId& last_activated_surface_id() const { return last_activated_surface_id_; }
  const SurfaceId& last_created_surface_id() const { return last_created_surface_id_; }
  const std::optional<FrameSinkBundleId>& bundle_id() const { return bundle_id_; }
  // This is the effective need, kept apart from the client's own request in
  // client_needs_begin_frame_. It does not tell whether the sink is registered with a source;
  // added_frame_observer_ records that.
  bool needs_begin_frame() const { return needs_begin_frame_; }
  const RegionCaptureBounds& current_capture_bounds() const { return current_capture_bounds_; }
  bool added_frame_observer_for_testing() const { return added_frame_observer_; }
  // May be null, since the member starts that way and a sink can go without a source.
  BeginFrameSource* begin_frame_source() const { return begin_frame_source_; }
  const BeginFrameTracker& begin_frame_tracker() const { return begin_frame_tracker_; }
  int32_t ack_pending_count_for_testing() const { return ack_pending_count_; }
  size_t pending_received_frame_count_for_testing() const {
    return pending_received_frame_times_.size();
  }

  // Frame submission. SubmitCompositorFrame ignores the result.
  void SubmitCompositorFrame(const LocalSurfaceId& local_surface_id,
                             CompositorFrame frame,
                             std::optional<HitTestRegionList> hit_test_region_list = std::nullopt,
                             uint64_t submit_time = 0);
  // The frame is taken by value, so a caller that moves it in has nothing left to resubmit after a
  // refusal. A non-null callback makes the submission synchronous, and its reply carries returned
  // resources. Callers that need to know why a frame was refused must use this method and read its
  // result.
  SubmitResult MaybeSubmitCompositorFrame(const LocalSurfaceId& local_surface_id,
                                          CompositorFrame frame,
                                          std::optional<HitTestRegionList> hit_test_region_list,
                                          uint64_t submit_time,
                                          ReplyCallback callback);
  // True while a synchronous submission's reply is owed.
  bool HasPendingSyncReply() const { return !compositor_frame_callback_.is_null(); }
  // Lets the client answer a begin frame without submitting anything, so that nobody goes on
  // waiting for a frame that will not come.
  void DidNotProduceFrame(const BeginFrameAck& ack);

  // Acknowledgements and resources.
  void DidReceiveCompositorFrameAck();

  // Begin frames.
  void SetNeedsBeginFrame(bool needs_begin_frame);
  // Takes no argument, and the class declares no counterpart that turns the wish off again.
  void SetWantsAnimateOnlyBeginFrames();
  // The source is borrowed. When it changes, the observer has to leave the old source before the
  // pointer is replaced, as afterwards nothing here can reach that source.
  void SetBeginFrameSource(BeginFrameSource* begin_frame_source);
  // Zero or negative: not throttled.
  void ThrottleBeginFrame(base::TimeDelta interval);
  base::TimeDelta begin_frame_interval() const { return begin_frame_interval_; }
  FrameTimingDetailsMap TakeFrameTimingDetailsMap();
  bool ShouldSendBeginFrame(base::TimeTicks frame_time);

  // Eviction and lookups.
  void EvictSurface(const LocalSurfaceId& local_surface_id);
  bool IsEvicted(const LocalSurfaceId& local_surface_id) const;
  // Null while no aggregator exists. The pointer is borrowed from hit_test_aggregator_ and must
  // not be kept beyond the sink's lifetime.
  HitTestAggregator* GetHitTestAggregator() { return hit_test_aggregator_.get(); }
  Surface* GetLastCreatedSurfaceForTesting();
  SurfaceAnimationManager* GetSurfaceAnimationManagerForTesting() {
    return surface_animation_manager_.get();
  }

  // Shared bitmaps. A client deletes only bitmaps it allocated.
  bool DidAllocateSharedBitmap(base::ReadOnlySharedMemoryRegion region, const gpu::Mailbox& id);
  void DidDeleteSharedBitmap(const gpu::Mailbox& id);
  const base::flat_set<gpu::Mailbox>& owned_bitmaps_for_testing() const { return owned_bitmaps_; }

  // Configuration.
  void SetUpHitTest(LatestLocalSurfaceIdLookupDelegate* local_surface_id_lookup_delegate);
  void InitializeCompositorFrameSinkType(wirram::CompositorFrameSinkType type);
  // Gives two answers: the interval is returned, and the sink type goes out through the pointer
  // argument.
  base::TimeDelta GetPreferredFrameInterval(wirram::CompositorFrameSinkType* type) const;
  void SetThreadIds(bool from_untrusted_client, base::flat_set<base::PlatformThreadId> ids);
  void SetBundle(const FrameSinkBundleId& bundle_id);
  void SetAggregatedDamageCallbackForTesting(AggregatedDamageCallback callback);

  // BeginFrameObserver:
  void OnBeginFrame(const BeginFrameArgs& args) override;
  const BeginFrameArgs& LastUsedBeginFrameArgs() const override;
  void OnBeginFrameSourcePausedChanged(bool paused) override;
  bool WantsAnimateOnlyBeginFrames() const override;
  bool IsRoot() const override;

  // SurfaceClient (ReturnResources is also SurfaceResourceHolderClient's):
  void OnSurfaceCommitted(Surface* surface) override;
  void OnSurfaceActivated(Surface* surface) override;
  void OnSurfaceDestroyed(Surface* surface) override;
  void OnSurfaceWillDraw(Surface* surface) override;
  void RefResources(const std::vector<TransferableResource>& resources) override;
  void UnrefResources(std::vector<ReturnedResource> resources) override;
  void ReturnResources(std::vector<ReturnedResource> resources) override;
  // Incoming resources must reach the holder here before RefResources or UnrefResources name them,
  // or there would be no entry whose count could change.
  void ReceiveFromChild(const std::vector<TransferableResource>& resources) override;
  // Requests wait in the sink until they are pulled through this call, so a capture can be asked
  // for before the frame that will satisfy it is ready.
  std::vector<PendingCopyOutputRequest> TakeCopyOutputRequests(
      const LocalSurfaceId& latest_local_id) override;
  void OnFrameTokenChanged(uint32_t frame_token) override;
  void SendCompositorFrameAck() override;
  void OnSurfacePresented(uint32_t frame_token,
                          base::TimeTicks draw_start_timestamp,
                          const gfx::SwapTimings& swap_timings,
                          const gfx::PresentationFeedback& feedback) override;
  void OnSurfaceAggregatedDamage(Surface* surface,
                                 const LocalSurfaceId& local_surface_id,
                                 const CompositorFrame& frame,
                                 const gfx::Rect& damage_rect,
                                 base::TimeTicks expected_display_time) override;
  bool IsVideoCaptureStarted() override;
  base::flat_set<base::PlatformThreadId> GetThreadIds() override;

  // CapturableFrameSink:
  const FrameSinkId& GetFrameSinkId() const override;
  void AttachCaptureClient(CapturableFrameSink::Client* client) override;
  void DetachCaptureClient(CapturableFrameSink::Client* client) override;
  gfx::Rect GetCopyOutputRequestRegion(const VideoCaptureSubTarget& sub_target) const override;
  // Neither this call nor OnClientCaptureStopped says which client it concerns, so the sink can
  // keep just a tally. Starts and stops must therefore come in pairs, or IsVideoCaptureStarted
  // would go wrong.
  void OnClientCaptureStarted() override;
  void OnClientCaptureStopped() override;
  void RequestCopyOfOutput(PendingCopyOutputRequest request) override;
  const CompositorFrameMetadata* GetLastActivatedFrameMetadata() override;

  // For callbacks that may run after the sink is gone: the weak pointer then tests as null instead
  // of dangling.
  base::WeakPtr<CompositorFrameSinkSupport> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // The top-level root reference of a display's root surface.
  SurfaceReference MakeTopLevelRootReference(const SurfaceId& surface_id) const;

 private:
  void DidRejectCompositorFrame(uint32_t frame_token,
                                std::vector<TransferableResource> frame_resource_list,
                                std::vector<ui::LatencyInfo> latency_info);
  void DidPresentCompositorFrame(uint32_t frame_token,
                                 base::TimeTicks draw_start_timestamp,
                                 const gfx::SwapTimings& swap_timings,
                                 const gfx::PresentationFeedback& feedback);
  void HandleCallback();
  void UpdateNeedsBeginFramesInternal();
  void StartObservingBeginFrameSource();
  void StopObservingBeginFrameSource();
  bool ShouldThrottleBeginFrameAsRequested(base::TimeTicks frame_time) const;
  uint64_t ComputeTraceId();
  void UpdateDisplayRootReference(const Surface* surface);
  void MaybeEvictSurfaces();
  void EvictLastActiveSurface();
  void ProcessCompositorFrameTransitionDirective(const CompositorFrameTransitionDirective& directive,
                                                 Surface* surface);
  void OnCompositorFrameTransitionDirectiveProcessed(
      const CompositorFrameTransitionDirective& directive);
  // Destruction is a separate, later step because deleting the object inside a call still running
  // on it would leave the rest of that call working on freed memory.
  void ScheduleSelfDestruction();
  void DestroySelf();

  wirram::CompositorFrameSinkClient* const client_;
  FrameSinkManagerImpl* const frame_sink_manager_;
  SurfaceManager* const surface_manager_;
  const FrameSinkId frame_sink_id_;
  SurfaceId last_activated_surface_id_;
  SurfaceId last_created_surface_id_;
  // Empty while no root reference is held. The old id has to be remembered so that its reference
  // can be dropped when the display's root surface changes.
  std::optional<LocalSurfaceId> referenced_local_surface_id_;
  SurfaceResourceHolder surface_resource_holder_;
  std::unique_ptr<HitTestAggregator> hit_test_aggregator_;
  // A count rather than a flag, as several frames can await acknowledgement at once.
  int32_t ack_pending_count_ = 0;
  std::vector<ReturnedResource> surface_returned_resources_;
  BeginFrameSource* begin_frame_source_ = nullptr;
  BeginFrameArgs last_begin_frame_args_;
  bool client_needs_begin_frame_ = false;
  bool needs_begin_frame_ = false;
  bool added_frame_observer_ = false;
  bool wants_animate_only_begin_frames_ = false;
  std::optional<FrameSinkBundleId> bundle_id_;
  const bool is_root_;
  // Members are initialised in declaration order, so an initialiser here may read is_root_ above
  // but nothing declared below.
  const bool allow_copy_output_requests_;
  AggregatedDamageCallback aggregated_damage_callback_;
  // Starts equal to last_drawn_frame_index_, so a new sink has no undrawn frames. With frame 5
  // drawn last and 6, 7 and 8 still undrawn, the gap is 8 - 5 = 3 and reaches kUndrawnFrameLimit.
  // Both indexes are unsigned, so the drawn one must not overtake this one or the difference would
  // wrap.
  uint64_t last_frame_index_ = 1;
  std::vector<CapturableFrameSink::Client*> capture_clients_;
  // The record behind the rule that a client deletes only its own bitmaps. Ids still here when the
  // sink goes away belong to bitmaps the client did not delete.
  base::flat_set<gpu::Mailbox> owned_bitmaps_;
  std::vector<PendingCopyOutputRequest> copy_output_requests_;
  // Running a OnceCallback consumes it and leaves this member null, which is how
  // HasPendingSyncReply() turns false again.
  ReplyCallback compositor_frame_callback_;
  // This flag and the next track progress towards the pending reply. Both start true beside a null
  // callback, the state in which nothing is owed.
  bool callback_received_begin_frame_ = true;
  bool callback_received_receive_ack_ = true;
  uint32_t begin_frame_trace_counter_ = 0;
  BeginFrameTracker begin_frame_tracker_;
  base::flat_map<uint32_t, base::TimeTicks> pending_received_frame_times_;
  FrameTimingDetailsMap frame_timing_details_;
  LocalSurfaceId last_evicted_local_surface_id_;
  base::TimeTicks last_frame_time_;
  uint64_t last_drawn_frame_index_ = 1;
  // Zero by default, so a sink is unthrottled until ThrottleBeginFrame sets a positive interval.
  base::TimeDelta begin_frame_interval_;
  // Borrowed pointers: a surface must leave this set before it is destroyed, or the entry would
  // dangle.
  base::flat_set<Surface*> pending_surfaces_;
  base::TimeDelta preferred_frame_interval_;
  wirram::CompositorFrameSinkType frame_sink_type_ = wirram::CompositorFrameSinkType::kUnspecified;
  std::unique_ptr<SurfaceAnimationManager> surface_animation_manager_;
  uint32_t in_flight_save_sequence_id_ = 0;
  std::unique_ptr<power_scheduler::PowerModeVoter> power_mode_voter_;
  base::flat_set<base::PlatformThreadId> thread_ids_;
  int64_t frames_throttled_since_last_ = 0;
  int32_t number_clients_capturing_ = 0;
  RegionCaptureBounds current_capture_bounds_;
  // Must stay the last member. Members are destroyed in reverse order, so weak pointers are
  // invalidated before the state their callbacks would touch goes away.
  base::WeakPtrFactory<CompositorFrameSinkSupport> weak_factory_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_COMPOSITOR_FRAME_SINK_SUPPORT_H_
