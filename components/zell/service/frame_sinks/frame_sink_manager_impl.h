/*
 * Keeps the service's per-sink state and answers the host through wirram::FrameSinkManager, while
 * sinks, surfaces and capturers inside the service call the plain methods and delegate overrides.
 * State for one sink is spread over several maps keyed by FrameSinkId, so a change to a sink's
 * lifetime has to consider ids, supports, owned sinks and hierarchy nodes separately. Begin-frame
 * sources are registered at a sink and passed down the hierarchy, and throttling walks the same
 * graph. Results go back to the host through one client pointer, which serves both the remote and
 * the in-process case. Much of the teardown safety rests on the order in which the data members
 * are declared.
 */
#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_FRAME_SINK_MANAGER_IMPL_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_FRAME_SINK_MANAGER_IMPL_H_

#include <stdint.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/containers/flat_set.h"
#include "base/functional/callback.h"
#include "base/functional/callback_helpers.h"
#include "base/observer_list.h"
#include "base/process/process_handle.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/platform_thread.h"
#include "base/time/tick_clock.h"
#include "base/time/time.h"
#include "base/unguessable_token.h"
#include "components/zell/service/frame_sinks/frame_counter.h"
#include "components/zell/service/frame_sinks/frame_sink_observer.h"
#include "components/zell/service/frame_sinks/video_capture/video_capturer.h"
#include "components/zell/service/hit_test/hit_test_aggregator_delegate.h"
#include "components/zell/service/hit_test/hit_test_manager.h"
#include "components/zell/service/service_export.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "components/zell/service/surfaces/surface_manager_delegate.h"
#include "components/zell/service/surfaces/surface_observer.h"
#include "services/zell/privileged/wirram/compositing/frame_sink_manager.wirram.h"
#include "services/zell/public/wirram/compositing/compositor_frame_sink.wirram.h"
#include "services/zell/public/wirram/compositing/frame_sink_bundle.wirram.h"
#include "services/zell/public/wirram/compositing/video_detector_observer.wirram.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"
#include "wirra/public/cpp/bindings/pending_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "zell_common/display/renderer_settings.h"
#include "zell_common/frame_sinks/begin_frame_source.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/quads/frame_deadline.h"
#include "zell_common/surfaces/frame_sink_bundle_id.h"
#include "zell_common/video_capture/video_capture_target.h"

namespace zell {

// These types stay incomplete here although some are held by unique_ptr below. The manager's
// destructor is therefore declared without a body, and the place that defines it needs the full
// types it deletes.
class CompositorFrameSinkImpl;
class CompositorFrameSinkSupport;
class FrameSinkBundleImpl;
class GmbVideoFramePoolContextProvider;
class HintSessionFactory;
class OutputSurfaceProvider;
class RootCompositorFrameSinkImpl;
class SharedBitmapManager;
class SurfaceAnimationManager;
class VideoDetector;

// The owner and registry of everything on the frame-sink side of the
// service: the surface manager, the hit-test manager, registered frame sink
// ids, compositor frame sinks, bundles, the support table, the frame sink
// hierarchy with its begin-frame sources, throttling, capture, eviction,
// the video detector, test frame counting and the view-transition cache.
//
// The hierarchy stays acyclic: a RegisterFrameSinkHierarchy that would
// close a cycle is refused (logged, nothing changes). Hierarchy walks visit
// each sink once.
class ZELL_SERVICE_EXPORT FrameSinkManagerImpl : public SurfaceObserver,
                                                public FrameSinkVideoCapturerManager,
                                                public wirram::FrameSinkManager,
                                                public HitTestAggregatorDelegate,
                                                public SurfaceManagerDelegate {
 public:
  // The pointers are plain copies, so copying the struct shares the objects behind them and never
  // transfers ownership.
  struct ZELL_SERVICE_EXPORT InitParams {
    InitParams();
    InitParams(SharedBitmapManager* shared_bitmap_manager,
               OutputSurfaceProvider* output_surface_provider);
    InitParams(InitParams&&);
    InitParams& operator=(InitParams&&);
    InitParams(const InitParams&);
    InitParams& operator=(const InitParams&);
    ~InitParams();

    SharedBitmapManager* shared_bitmap_manager = nullptr;
    OutputSurfaceProvider* output_surface_provider = nullptr;
    // An empty optional is a state of its own. Leaving the field alone gives the default deadline,
    // not nullopt, so a caller who wants no value has to assign nullopt.
    std::optional<uint32_t> activation_deadline_in_frames = kDefaultActivationDeadlineInFrames;
    uint32_t restart_id = 0;
    bool wait_for_all_surfaces_before_draw = false;
    bool log_capture_pipeline_in_webrtc = false;
    DebugRendererSettings debug_renderer_settings;
    // Zero is base's null process id, so the default names no process.
    base::ProcessId host_process_id = 0;
    HintSessionFactory* hint_session_factory = nullptr;
    // Handed to every video capturer; not owned.
    GmbVideoFramePoolContextProvider* gmb_context_provider = nullptr;
    size_t max_uncommitted_frames = 0;
  };

  // Makes the capturer of a capture request: a FrameSinkVideoCapturerImpl
  // unless a test installs another. Without one, capture requests are
  // dropped. |gmb_context_provider| is
  // the one of the init parameters (may be null).
  using VideoCapturerFactory = base::RepeatingCallback<std::unique_ptr<VideoCapturer>(
      FrameSinkVideoCapturerManager* manager,
      GmbVideoFramePoolContextProvider* gmb_context_provider,
      wirra::PendingReceiver<wirram::FrameSinkVideoCapturer> receiver,
      bool log_capture_pipeline)>;

  // Settings are read from `params` into members, several of them const. Editing the struct
  // afterwards does not change the manager, but the objects it points to remain shared and have to
  // outlive it.
  explicit FrameSinkManagerImpl(const InitParams& params);
  FrameSinkManagerImpl(const FrameSinkManagerImpl&) = delete;
  FrameSinkManagerImpl& operator=(const FrameSinkManagerImpl&) = delete;
  ~FrameSinkManagerImpl() override;

  void BindAndSetClient(wirra::PendingReceiver<wirram::FrameSinkManager> receiver,
                        scoped_refptr<base::SequencedTaskRunner> task_runner,
                        wirra::PendingRemote<wirram::FrameSinkManagerClient> client);
  // A host in the same process; frame token changes are posted to
  // `ui_task_runner` when one is given.
  void SetLocalClient(wirram::FrameSinkManagerClient* client,
                      scoped_refptr<base::SingleThreadTaskRunner> ui_task_runner = nullptr);

  // wirram::FrameSinkManager:
  void RegisterFrameSinkId(FrameSinkId frame_sink_id, bool report_activation) override;
  void InvalidateFrameSinkId(FrameSinkId frame_sink_id) override;
  void SetFrameSinkDebugLabel(FrameSinkId frame_sink_id, const std::string& debug_label) override;
  // Root sinks: frame_sink_manager_root_sink.cc.
  void CreateRootCompositorFrameSink(
      wirra::StructPtr<wirram::RootCompositorFrameSinkParams> params) override;
  // A duplicate id is reported as a bad message ("Duplicate FrameSinkBundle ID").
  void CreateFrameSinkBundle(FrameSinkBundleId bundle_id,
                             wirra::PendingReceiver<wirram::FrameSinkBundle> receiver,
                             wirra::PendingRemote<wirram::FrameSinkBundleClient> client) override;
  // A duplicate id is reported as a bad message ("Duplicate FrameSinkId").
  void CreateCompositorFrameSink(
      FrameSinkId frame_sink_id,
      std::optional<FrameSinkBundleId> bundle_id,
      wirra::PendingReceiver<wirram::CompositorFrameSink> receiver,
      wirra::PendingRemote<wirram::CompositorFrameSinkClient> client) override;
  // A callback rather than a return value reports completion, because the caller may be in another
  // process.
  void DestroyCompositorFrameSink(FrameSinkId frame_sink_id,
                                  DestroyCompositorFrameSinkCallback callback) override;
  // An edge that would close a cycle is refused: nothing changes.
  void RegisterFrameSinkHierarchy(FrameSinkId parent_frame_sink_id,
                                  FrameSinkId child_frame_sink_id) override;
  // Both ids are needed because an edge is stored as a child id inside the parent's node. A sink
  // may sit under several parents, so the child id alone would not say which edge to drop.
  void UnregisterFrameSinkHierarchy(FrameSinkId parent_frame_sink_id,
                                    FrameSinkId child_frame_sink_id) override;
  void AddVideoDetectorObserver(
      wirra::PendingRemote<wirram::VideoDetectorObserver> observer) override;
  void CreateVideoCapturer(
      wirra::PendingReceiver<wirram::FrameSinkVideoCapturer> receiver) override;
  void EvictSurfaces(const std::vector<SurfaceId>& surface_ids) override;
  // One interval covers the whole list. The members hold a vector of ids and a single TimeDelta,
  // so two sinks cannot be given different intervals through this call.
  void Throttle(const std::vector<FrameSinkId>& ids, base::TimeDelta interval) override;
  // The global interval is stored apart from the list given to Throttle, so ending global
  // throttling can leave that list and its interval as they were.
  void StartThrottlingAllFrameSinks(base::TimeDelta interval) override;
  void StopThrottlingAllFrameSinks() override;
  void RequestCopyOfOutput(const SurfaceId& surface_id,
                           std::unique_ptr<CopyOutputRequest> request) override;
  void CacheBackBuffer(uint32_t cache_id, FrameSinkId root_frame_sink_id) override;
  // The entry for `cache_id` is a ScopedClosureRunner, so erasing it from the map is enough to run
  // its release closure.
  void EvictBackBuffer(uint32_t cache_id, EvictBackBufferCallback callback) override;
  void UpdateDebugRendererSettings(const DebugRendererSettings& debug_settings) override;
  // A bucket size under one second is refused: nothing changes.
  void StartFrameCountingForTest(base::TimeDelta bucket_size) override;
  // Without a running counter the reply carries no sinks.
  void StopFrameCountingForTest(StopFrameCountingForTestCallback callback) override;

  // Service-internal operations.
  void RegisterCompositorFrameSinkSupport(const FrameSinkId& frame_sink_id,
                                          CompositorFrameSinkSupport* support);
  // The support table holds raw pointers. A support has to leave it before being destroyed, or
  // GetFrameSinkForId would hand out a dangling pointer.
  void UnregisterCompositorFrameSinkSupport(const FrameSinkId& frame_sink_id);
  void RegisterBeginFrameSource(BeginFrameSource* source, const FrameSinkId& frame_sink_id);
  // The source alone is enough here: registered_sources_ is keyed by source and yields the one
  // sink it was registered at.
  void UnregisterBeginFrameSource(BeginFrameSource* source);
  CompositorFrameSinkSupport* GetFrameSinkForId(const FrameSinkId& frame_sink_id) const;
  // Looks for a sink owned by this manager, whereas GetFrameSinkForId deals in supports, which are
  // registered by pointer and may belong to something else.
  CompositorFrameSinkImpl* GetFrameSinkImpl(const FrameSinkId& frame_sink_id) const;
  FrameSinkBundleImpl* GetFrameSinkBundle(const FrameSinkBundleId& bundle_id) const;
  void DestroyFrameSinkBundle(const FrameSinkBundleId& bundle_id);
  base::flat_set<FrameSinkId> GetChildrenByParent(const FrameSinkId& parent_frame_sink_id) const;
  std::vector<FrameSinkId> GetRegisteredFrameSinkIds() const;
  base::TimeDelta GetPreferredFrameIntervalForFrameSinkId(
      const FrameSinkId& id,
      wirram::CompositorFrameSinkType* type) const;
  void DidBeginFrame(const FrameSinkId& frame_sink_id, const BeginFrameArgs& args);
  void DidFinishFrame(const FrameSinkId& frame_sink_id, const BeginFrameArgs& args);
  void SubmitHitTestRegionList(const SurfaceId& surface_id,
                               uint64_t frame_index,
                               std::optional<HitTestRegionList> hit_test_region_list);
  void OnFrameTokenChanged(const FrameSinkId& frame_sink_id, uint32_t frame_token);
  // The time is an argument so that a call running later on the UI task runner can still report
  // when activation happened, not when the task ran.
  void OnFrameTokenChangedDirect(const FrameSinkId& frame_sink_id,
                                 uint32_t frame_token,
                                 base::TimeTicks activation_time);
  // Observers are not owned, so each has to be removed before it is destroyed.
  void AddObserver(FrameSinkObserver* observer) { observer_list_.AddObserver(observer); }
  void RemoveObserver(FrameSinkObserver* observer) { observer_list_.RemoveObserver(observer); }
  void ClearThrottling(const FrameSinkId& id);
  void OnCaptureStarted(const FrameSinkId& id);
  void OnCaptureStopped(const FrameSinkId& id);
  void DiscardPendingCopyOfOutputRequests(const BeginFrameSource* source);
  // Ownership moves in under the navigation token and moves out again through
  // TakeSurfaceAnimationManager, so one cached manager can be collected once.
  void CacheSurfaceAnimationManager(const base::UnguessableToken& navigation_id,
                                    std::unique_ptr<SurfaceAnimationManager> manager);
  std::unique_ptr<SurfaceAnimationManager> TakeSurfaceAnimationManager(
      const base::UnguessableToken& navigation_id);
  bool VerifySandboxedThreadIds(const base::flat_set<base::PlatformThreadId>& thread_ids);
  VideoDetector* CreateVideoDetectorForTesting(const base::TickClock* tick_clock,
                                               scoped_refptr<base::SequencedTaskRunner> task_runner);
  void SetVideoCapturerFactory(VideoCapturerFactory factory);

  // Points into this object, so the result must not be kept beyond the manager's lifetime. The
  // same holds for the hit-test manager and the debug settings.
  SurfaceManager* surface_manager() { return &surface_manager_; }
  HitTestManager* hit_test_manager() { return &hit_test_manager_; }
  SharedBitmapManager* shared_bitmap_manager() const { return shared_bitmap_manager_; }
  OutputSurfaceProvider* output_surface_provider() const { return output_surface_provider_; }
  // Null while no frame counting is running, so callers have to check it.
  FrameCounter* frame_counter() const { return frame_counter_.get(); }
  const DebugRendererSettings* debug_settings() const { return &debug_settings_; }
  uint32_t restart_id() const { return restart_id_; }
  bool wait_for_all_surfaces_before_draw() const { return wait_for_all_surfaces_before_draw_; }
  HintSessionFactory* hint_session_factory() const { return hint_session_factory_; }
  GmbVideoFramePoolContextProvider* gmb_context_provider() const { return gmb_context_provider_; }
  size_t video_capturer_count_for_testing() const { return video_capturers_.size(); }
  RootCompositorFrameSinkImpl* root_sink_for_testing(const FrameSinkId& frame_sink_id) const {
    // Uses find, not operator[], so asking about an unknown id returns null and does not add an
    // empty entry.
    auto it = root_sink_map_.find(frame_sink_id);
    return it == root_sink_map_.end() ? nullptr : it->second.get();
  }
  bool HasCachedSurfaceAnimationManagerForTesting(const base::UnguessableToken& id) const {
    return navigation_to_animation_manager_.contains(id);
  }

  // SurfaceObserver:
  void OnFirstSurfaceActivation(const SurfaceInfo& surface_info) override;

  // FrameSinkVideoCapturerManager:
  CapturableFrameSink* FindCapturableFrameSink(const VideoCaptureTarget& target) override;
  // The list of capturers has no key, so the address is what identifies the one to drop.
  void OnCapturerConnectionLost(VideoCapturer* capturer) override;

  // HitTestAggregatorDelegate:
  void OnAggregatedHitTestRegionListUpdated(
      const FrameSinkId& frame_sink_id,
      const std::vector<AggregatedHitTestRegion>& hit_test_data) override;

  // SurfaceManagerDelegate:
  std::string_view GetFrameSinkDebugLabel(const FrameSinkId& frame_sink_id) const override;
  void AggregatedFrameSinksChanged() override;

 private:
  // Data kept for a registered id, independent of whether a sink with that id has been created
  // yet.
  struct FrameSinkRecord {
    // GetFrameSinkDebugLabel returns a string_view, which owns nothing. A view of this string is
    // unusable once the label changes or the flat_map moves its records on an insert or erase, so
    // use it at once or copy it.
    std::string debug_label;
    bool report_activation = false;
  };
  // Edges point downwards only. Finding a sink's parents means searching the children sets of the
  // other nodes.
  struct FrameSinkSourceNode {
    // Not owned; null means no begin-frame source is attached to this sink.
    BeginFrameSource* source = nullptr;
    base::flat_set<FrameSinkId> children;
  };

  // The root-sink side, in frame_sink_manager_root_sink.cc.
  void RootSinkDidEvictSurface(const FrameSinkId& frame_sink_id, const SurfaceId& surface_id);
  base::ScopedClosureRunner GetRootSinkCacheBackBufferCb(const FrameSinkId& frame_sink_id);

  // Entry point without a visited set; the set belongs to a single walk and is passed along by
  // AttachBeginFrameSource.
  void RecursivelyAttachBeginFrameSource(const FrameSinkId& frame_sink_id,
                                         BeginFrameSource* source);
  void RecursivelyDetachBeginFrameSource(const FrameSinkId& frame_sink_id,
                                         BeginFrameSource* source);
  // `visited` is shared by the whole walk because an acyclic graph can still reach a sink twice.
  // With A over B and C, and both over D, the path through B records D, and the path through C
  // then finds it recorded and stops.
  void AttachBeginFrameSource(const FrameSinkId& frame_sink_id,
                              BeginFrameSource* source,
                              base::flat_set<FrameSinkId>* visited);
  // Taking `source` lets the walk distinguish sinks fed by it from sinks that another source
  // feeds.
  void DetachBeginFrameSource(const FrameSinkId& frame_sink_id,
                              BeginFrameSource* source,
                              base::flat_set<FrameSinkId>* visited);
  // Needs no arguments, since registered_sources_ pairs each source with its starting sink. After
  // a detach, a sink with two parents may still be reachable from another source: if D sits under
  // A and B and loses A's source, B's source can supply it.
  void ReattachAllBeginFrameSources();
  // Searches downwards from the child and serves the cycle check. With A over B and B over C,
  // registering C as parent of A asks whether A's subtree contains C; the path A, B, C finds it,
  // so the edge is refused.
  bool ChildContains(const FrameSinkId& child_frame_sink_id,
                     const FrameSinkId& search_frame_sink_id) const;
  void UpdateThrottling();
  void UpdateThrottlingRecursively(const FrameSinkId& frame_sink_id, base::TimeDelta interval);
  // Carries a visited set for the same reason as the begin-frame walks: a sink below two throttled
  // parents should be handled a single time.
  void ThrottleOnce(const FrameSinkId& frame_sink_id,
                    base::TimeDelta interval,
                    base::flat_set<FrameSinkId>* visited);

  // The pointer is fixed for the manager's lifetime but the object is not owned.
  SharedBitmapManager* const shared_bitmap_manager_;
  OutputSurfaceProvider* const output_surface_provider_;
  // Members are destroyed in reverse order of declaration, so this and the hit-test manager
  // outlive the sink, root sink and bundle maps below. Moving them down would let a dying sink
  // reach a destroyed surface manager.
  SurfaceManager surface_manager_;
  HitTestManager hit_test_manager_;
  const uint32_t restart_id_;
  const bool wait_for_all_surfaces_before_draw_;
  const bool log_capture_pipeline_in_webrtc_;
  DebugRendererSettings debug_settings_;
  const base::ProcessId host_process_id_;
  HintSessionFactory* const hint_session_factory_;
  GmbVideoFramePoolContextProvider* const gmb_context_provider_;
  base::flat_map<FrameSinkId, FrameSinkRecord> frame_sink_data_;
  base::flat_map<BeginFrameSource*, FrameSinkId> registered_sources_;
  // A flat_map keeps its nodes in a sorted vector, so inserting or erasing an entry invalidates
  // references to other nodes. Do not hold a reference to a children set across a call that can
  // change this map.
  base::flat_map<FrameSinkId, FrameSinkSourceNode> frame_sink_source_map_;
  // Declared before sink_map_ so that it still exists while the owned sinks are being destroyed
  // and their supports unregister.
  base::flat_map<FrameSinkId, CompositorFrameSinkSupport*> support_map_;
  base::flat_map<FrameSinkId, std::unique_ptr<CompositorFrameSinkImpl>> sink_map_;
  // Root sinks are created and destroyed in frame_sink_manager_root_sink.cc.
  struct ZELL_SERVICE_EXPORT RootSinkDeleter {
    // Deletion goes through this operator so that code destroying a map entry does not need the
    // complete RootCompositorFrameSinkImpl type; only the definition of the operator does.
    void operator()(RootCompositorFrameSinkImpl* root_sink) const;
  };
  base::flat_map<FrameSinkId, std::unique_ptr<RootCompositorFrameSinkImpl, RootSinkDeleter>>
      root_sink_map_;
  base::flat_map<FrameSinkBundleId, std::unique_ptr<FrameSinkBundleImpl>> bundle_map_;
  std::vector<std::unique_ptr<VideoCapturer>> video_capturers_;
  base::flat_map<base::UnguessableToken, std::unique_ptr<SurfaceAnimationManager>>
      navigation_to_animation_manager_;
  // A set keeps no count, so an id is either captured or not, however many starts were reported
  // for it.
  base::flat_set<FrameSinkId> captured_frame_sink_ids_;
  std::vector<FrameSinkId> frame_sink_ids_to_throttle_;
  base::TimeDelta throttle_interval_ = BeginFrameArgs::DefaultInterval();
  // Destroying an entry runs its closure. Being declared after root_sink_map_, this map goes
  // first, so closures left at teardown run while the root sinks still exist.
  base::flat_map<uint32_t, base::ScopedClosureRunner> cached_back_buffers_;
  // Empty means no global throttling, which keeps that state distinct from an interval of zero.
  std::optional<base::TimeDelta> global_throttle_interval_;
  std::unique_ptr<VideoDetector> video_detector_;
  scoped_refptr<base::SingleThreadTaskRunner> ui_task_runner_;
  wirra::Remote<wirram::FrameSinkManagerClient> client_remote_;
  // Not owned. Null until a client is set, so it needs a check before use; a local client has to
  // outlive its use here.
  wirram::FrameSinkManagerClient* client_ = nullptr;
  // Declared after the maps and so destroyed before them, which keeps the message endpoint from
  // outliving the state that incoming calls use.
  wirra::Receiver<wirram::FrameSinkManager> receiver_{this};
  VideoCapturerFactory video_capturer_factory_;
  base::ObserverList<FrameSinkObserver> observer_list_;
  std::unique_ptr<FrameCounter> frame_counter_;
  // Destroying owned sinks can call back into this object; the flag lets such calls be told apart
  // from those made in normal operation.
  bool destroying_ = false;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_FRAME_SINK_MANAGER_IMPL_H_
