// Registration, sink creation, the support table, the hierarchy with its
// begin-frame sources, observers and client notices of the frame sink
// manager. Throttling, capture, eviction and the rest are in
// frame_sink_manager_control.cc; root sinks in frame_sink_manager_root_sink.cc.

#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "components/zell/service/frame_sinks/compositor_frame_sink_impl.h"
#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"
#include "components/zell/service/frame_sinks/frame_sink_bundle_impl.h"
#include "components/zell/service/frame_sinks/video_capture/frame_sink_video_capturer_impl.h"
#include "components/zell/service/frame_sinks/video_detector.h"
#include "components/zell/service/transitions/surface_animation_manager.h"
#include "wirra/public/cpp/bindings/message.h"

namespace zell {

FrameSinkManagerImpl::InitParams::InitParams() = default;
FrameSinkManagerImpl::InitParams::InitParams(SharedBitmapManager* shared_bitmap_manager,
                                             OutputSurfaceProvider* output_surface_provider)
    : shared_bitmap_manager(shared_bitmap_manager),
      output_surface_provider(output_surface_provider) {}
FrameSinkManagerImpl::InitParams::InitParams(InitParams&&) = default;
FrameSinkManagerImpl::InitParams& FrameSinkManagerImpl::InitParams::operator=(InitParams&&) =
    default;
FrameSinkManagerImpl::InitParams::InitParams(const InitParams&) = default;
FrameSinkManagerImpl::InitParams& FrameSinkManagerImpl::InitParams::operator=(
    const InitParams&) = default;
FrameSinkManagerImpl::InitParams::~InitParams() = default;

// The surface manager reports back to this object, and the hit-test manager works on the surface
// manager. The capturer factory starts out as the real implementation and can be replaced through
// SetVideoCapturerFactory.
FrameSinkManagerImpl::FrameSinkManagerImpl(const InitParams& params)
    : shared_bitmap_manager_(params.shared_bitmap_manager),
      output_surface_provider_(params.output_surface_provider),
      surface_manager_(this,
                       params.activation_deadline_in_frames,
                       params.max_uncommitted_frames,
                       params.budget.max_surfaces_awaiting_reference),
      hit_test_manager_(&surface_manager_),
      restart_id_(params.restart_id),
      wait_for_all_surfaces_before_draw_(params.wait_for_all_surfaces_before_draw),
      log_capture_pipeline_in_webrtc_(params.log_capture_pipeline_in_webrtc),
      debug_settings_(params.debug_renderer_settings),
      host_process_id_(params.host_process_id),
      hint_session_factory_(params.hint_session_factory),
      gmb_context_provider_(params.gmb_context_provider),
      budget_(params.budget),
      video_capturer_factory_(base::BindRepeating(&FrameSinkVideoCapturerImpl::Create)) {
  // The hit-test manager is added before this object; the destructor removes the two in reverse
  // order.
  surface_manager_.AddObserver(&hit_test_manager_);
  surface_manager_.AddObserver(this);
}

FrameSinkManagerImpl::~FrameSinkManagerImpl() {
  // Capturers may still point at supports they resolved to, so they go while the sinks exist.
  video_capturers_.clear();
  surface_manager_.RemoveObserver(this);
  surface_manager_.RemoveObserver(&hit_test_manager_);
  frame_counter_.reset();
  // Nothing is told from here on; supports unregister without notices.
  destroying_ = true;
  // The connections and the client pointer are cleared before the sinks, so nothing set off by
  // their destruction can reach the client.
  receiver_.reset();
  client_remote_.reset();
  client_ = nullptr;
  ui_task_runner_.reset();
  video_detector_.reset();
  cached_back_buffers_.clear();
  saved_transitions_.clear();
  bundle_map_.clear();
  sink_map_.clear();
  root_sink_map_.clear();
  // This table holds plain pointers and owns nothing. It is cleared last because sinks destroyed
  // above still erase themselves from it through UnregisterCompositorFrameSinkSupport.
  support_map_.clear();
}

// An invalid receiver unbinds the current one, while an invalid client leaves the current client
// as it is.
void FrameSinkManagerImpl::BindAndSetClient(
    wirra::PendingReceiver<wirram::FrameSinkManager> receiver,
    scoped_refptr<base::SequencedTaskRunner> task_runner,
    wirra::PendingRemote<wirram::FrameSinkManagerClient> client) {
  if (receiver.is_valid())
    receiver_.Bind(std::move(receiver), std::move(task_runner));
  else
    receiver_.reset();
  if (client.is_valid()) {
    client_remote_.Bind(std::move(client));
    client_ = client_remote_.get();
  }
}

// The client is not owned and must stay valid while it is set. The task runner is where
// OnFrameTokenChanged posts its notices as long as no remote client is bound.
void FrameSinkManagerImpl::SetLocalClient(
    wirram::FrameSinkManagerClient* client,
    scoped_refptr<base::SingleThreadTaskRunner> ui_task_runner) {
  client_ = client;
  ui_task_runner_ = std::move(ui_task_runner);
}

void FrameSinkManagerImpl::RegisterFrameSinkId(FrameSinkId frame_sink_id,
                                               bool report_activation) {
  // emplace keeps an existing record, so registering an id again changes neither its label nor its
  // report_activation setting, though the detector and observers are told again.
  frame_sink_data_.emplace(frame_sink_id, FrameSinkRecord{std::string(), report_activation});
  if (video_detector_)
    video_detector_->OnFrameSinkIdRegistered(frame_sink_id);
  for (FrameSinkObserver& observer : observer_list_)
    observer.OnFrameSinkIdRegistered(frame_sink_id);
}

// Destroys the sinks this manager owns under the id. A support created directly by a client is not
// owned here and stays in support_map_ until it unregisters, and links in the hierarchy stay until
// UnregisterFrameSinkHierarchy removes them.
void FrameSinkManagerImpl::InvalidateFrameSinkId(FrameSinkId frame_sink_id) {
  DropSavedTransitionsOf(frame_sink_id);
  surface_manager_.InvalidateFrameSinkId(frame_sink_id);
  if (video_detector_)
    video_detector_->OnFrameSinkIdInvalidated(frame_sink_id);
  sink_map_.erase(frame_sink_id);
  root_sink_map_.erase(frame_sink_id);
  // The record goes after the sinks, so the id still counts as registered while they are being
  // destroyed.
  frame_sink_data_.erase(frame_sink_id);
  for (FrameSinkObserver& observer : observer_list_)
    observer.OnFrameSinkIdInvalidated(frame_sink_id);
}

void FrameSinkManagerImpl::SetFrameSinkDebugLabel(FrameSinkId frame_sink_id,
                                                  const std::string& debug_label) {
  // A label for an unregistered id is dropped; it does not create a record.
  auto it = frame_sink_data_.find(frame_sink_id);
  if (it != frame_sink_data_.end())
    it->second.debug_label = debug_label;
}

void FrameSinkManagerImpl::CreateFrameSinkBundle(
    FrameSinkBundleId bundle_id,
    wirra::PendingReceiver<wirram::FrameSinkBundle> receiver,
    wirra::PendingRemote<wirram::FrameSinkBundleClient> client) {
  // Replacing the entry would destroy a bundle in use, so a duplicate is treated as an error of
  // the sender.
  if (bundle_map_.contains(bundle_id)) {
    wirra::ReportBadMessage("Duplicate FrameSinkBundle ID");
    return;
  }
  bundle_map_[bundle_id] = std::make_unique<FrameSinkBundleImpl>(this, bundle_id,
                                                                 std::move(receiver),
                                                                 std::move(client));
}

void FrameSinkManagerImpl::CreateCompositorFrameSink(
    FrameSinkId frame_sink_id,
    std::optional<FrameSinkBundleId> bundle_id,
    wirra::PendingReceiver<wirram::CompositorFrameSink> receiver,
    wirra::PendingRemote<wirram::CompositorFrameSinkClient> client) {
  if (sink_map_.contains(frame_sink_id)) {
    wirra::ReportBadMessage("Duplicate FrameSinkId");
    return;
  }
  // A bundle may already be gone through DestroyFrameSinkBundle when this request arrives, so it
  // is not reported as a bad message. Both pipe ends are destroyed on return, which tells the
  // client that the sink was not made.
  if (bundle_id && !bundle_map_.contains(*bundle_id)) {
    VLOG(1) << "Terminating sink established with non-existent bundle";
    return;
  }
  sink_map_[frame_sink_id] = std::make_unique<CompositorFrameSinkImpl>(
      this, frame_sink_id, bundle_id, std::move(receiver), std::move(client));
}

// The id may belong to either kind of sink, and erasing a missing key does nothing. The
// registration record stays, so a new sink can be created under the same id.
void FrameSinkManagerImpl::DestroyCompositorFrameSink(FrameSinkId frame_sink_id,
                                                      DestroyCompositorFrameSinkCallback callback) {
  sink_map_.erase(frame_sink_id);
  root_sink_map_.erase(frame_sink_id);
  // Runs after the sink is destroyed, so the caller may reuse the id as soon as it hears back.
  if (callback)
    std::move(callback).Run();
}

// Brings a new support up to date with what was set up before it existed: capturers waiting for
// its id, the begin-frame source of its node, the global throttle interval and the frame counter.
void FrameSinkManagerImpl::RegisterCompositorFrameSinkSupport(
    const FrameSinkId& frame_sink_id,
    CompositorFrameSinkSupport* support) {
  // The pointer is not owned; the support must unregister before it is destroyed.
  support_map_[frame_sink_id] = support;
  for (const auto& capturer : video_capturers_) {
    if (capturer->target() && capturer->target()->frame_sink_id == frame_sink_id)
      capturer->SetResolvedTarget(support);
  }
  // AttachBeginFrameSource records a source in the node even when the sink has no support yet, and
  // this is where the support catches up.
  auto node = frame_sink_source_map_.find(frame_sink_id);
  if (node != frame_sink_source_map_.end() && node->second.source)
    support->SetBeginFrameSource(node->second.source);
  for (FrameSinkObserver& observer : observer_list_)
    observer.OnCompositorFrameSinkCreated(frame_sink_id, support->is_root());
  if (global_throttle_interval_)
    UpdateThrottlingRecursively(frame_sink_id, *global_throttle_interval_);
  if (frame_counter_) {
    wirram::CompositorFrameSinkType type;
    support->GetPreferredFrameInterval(&type);
    frame_counter_->AddFrameSink(frame_sink_id, type, support->is_root());
  }
}

void FrameSinkManagerImpl::UnregisterCompositorFrameSinkSupport(
    const FrameSinkId& frame_sink_id) {
  // During destruction observers and capturers are skipped, and just the tables are updated.
  if (!destroying_) {
    for (FrameSinkObserver& observer : observer_list_)
      observer.OnDestroyedCompositorFrameSink(frame_sink_id);
    // A region-capture target may have resolved to this sink under another
    // id; it must let go of it too.
    auto it = support_map_.find(frame_sink_id);
    // May be null when the id has no support. The check on it below keeps a null from matching a
    // capturer that has resolved no target.
    CapturableFrameSink* going = it == support_map_.end() ? nullptr : it->second;
    for (const auto& capturer : video_capturers_) {
      if ((capturer->target() && capturer->target()->frame_sink_id == frame_sink_id) ||
          (going && capturer->resolved_target() == going)) {
        capturer->OnTargetWillGoAway();
      }
    }
  }
  // Erased after the notices, so an observer can still find the support with GetFrameSinkForId
  // while it is being told.
  support_map_.erase(frame_sink_id);
  DropSavedTransitionsOf(frame_sink_id);
}

void FrameSinkManagerImpl::RegisterBeginFrameSource(BeginFrameSource* source,
                                                    const FrameSinkId& frame_sink_id) {
  // A source has one root sink; registering it again overwrites the id kept for it.
  registered_sources_[source] = frame_sink_id;
  RecursivelyAttachBeginFrameSource(frame_sink_id, source);
}

// Detaching clears the source from its subtree, and reattaching then offers the remaining sources
// to sinks left without one. If A at sink 1 and B at sink 2 share child 3 and A came first, 3 has
// A; once A is unregistered, 3 gets B.
void FrameSinkManagerImpl::UnregisterBeginFrameSource(BeginFrameSource* source) {
  FrameSinkId frame_sink_id;
  auto it = registered_sources_.find(source);
  if (it != registered_sources_.end()) {
    frame_sink_id = it->second;
    registered_sources_.erase(it);
  }
  // For a source that was not registered, the id is still the default one, which normally has no
  // node, so nothing happens.
  if (!frame_sink_source_map_.contains(frame_sink_id))
    return;
  RecursivelyDetachBeginFrameSource(frame_sink_id, source);
  ReattachAllBeginFrameSources();
}

void FrameSinkManagerImpl::ReattachAllBeginFrameSources() {
  // Copied: attaching may register or unregister sources.
  std::vector<std::pair<BeginFrameSource*, FrameSinkId>> sources(registered_sources_.begin(),
                                                                 registered_sources_.end());
  // Attaching fills just the nodes without a source, so sinks that already have one keep it.
  for (const auto& [source, id] : sources)
    RecursivelyAttachBeginFrameSource(id, source);
}

void FrameSinkManagerImpl::RecursivelyAttachBeginFrameSource(const FrameSinkId& frame_sink_id,
                                                             BeginFrameSource* source) {
  base::flat_set<FrameSinkId> visited;
  AttachBeginFrameSource(frame_sink_id, source, &visited);
}

// A sink reached along several paths is visited once: a second visit would
// change nothing.
void FrameSinkManagerImpl::AttachBeginFrameSource(const FrameSinkId& frame_sink_id,
                                                  BeginFrameSource* source,
                                                  base::flat_set<FrameSinkId>* visited) {
  // Without this check, a hierarchy with many shared children would be walked once per path
  // instead of once per sink.
  if (!visited->insert(frame_sink_id).second)
    return;
  // Creates the node if it is missing, so a sink's source is remembered even if it has neither
  // children nor a support.
  FrameSinkSourceNode& node = frame_sink_source_map_[frame_sink_id];
  // The first source to arrive wins. The walk still continues below a sink that has a different
  // source, as its descendants may have none.
  if (!node.source) {
    node.source = source;
    if (CompositorFrameSinkSupport* support = GetFrameSinkForId(frame_sink_id))
      support->SetBeginFrameSource(source);
  }
  // The hierarchy is acyclic (RegisterFrameSinkHierarchy refuses cycles).
  base::flat_set<FrameSinkId> children = frame_sink_source_map_[frame_sink_id].children;
  // The loop runs over a copy, because each nested call can insert nodes into
  // frame_sink_source_map_.
  for (const FrameSinkId& child : children)
    AttachBeginFrameSource(child, source, visited);
}

void FrameSinkManagerImpl::RecursivelyDetachBeginFrameSource(const FrameSinkId& frame_sink_id,
                                                             BeginFrameSource* source) {
  base::flat_set<FrameSinkId> visited;
  DetachBeginFrameSource(frame_sink_id, source, &visited);
}

void FrameSinkManagerImpl::DetachBeginFrameSource(const FrameSinkId& frame_sink_id,
                                                  BeginFrameSource* source,
                                                  base::flat_set<FrameSinkId>* visited) {
  if (!visited->insert(frame_sink_id).second)
    return;
  auto it = frame_sink_source_map_.find(frame_sink_id);
  if (it == frame_sink_source_map_.end())
    return;
  // A sink fed by a different source keeps it, but the walk goes on to its children.
  if (it->second.source == source) {
    it->second.source = nullptr;
    if (CompositorFrameSinkSupport* support = GetFrameSinkForId(frame_sink_id))
      support->SetBeginFrameSource(nullptr);
    // Looked up again because the support's reaction may have changed the map and left the
    // iterator invalid.
    it = frame_sink_source_map_.find(frame_sink_id);
    if (it == frame_sink_source_map_.end())
      return;
  }
  // A leaf node is dropped to keep the map small. Callers follow up with
  // ReattachAllBeginFrameSources, which creates the node again if a registered source still
  // reaches it.
  if (it->second.children.empty()) {
    frame_sink_source_map_.erase(it);
    return;
  }
  // Copied because nested calls erase nodes from the map while the loop runs.
  base::flat_set<FrameSinkId> children = it->second.children;
  for (const FrameSinkId& child : children)
    DetachBeginFrameSource(child, source, visited);
}

// Tells whether the searched sink lies strictly below the child. The child itself does not count,
// so RegisterFrameSinkHierarchy compares the two ids separately.
bool FrameSinkManagerImpl::ChildContains(const FrameSinkId& child_frame_sink_id,
                                         const FrameSinkId& search_frame_sink_id) const {
  // Iterative, each sink once: the walk costs no more than the hierarchy.
  std::vector<FrameSinkId> stack = {child_frame_sink_id};
  base::flat_set<FrameSinkId> visited;
  while (!stack.empty()) {
    FrameSinkId id = stack.back();
    stack.pop_back();
    if (!visited.insert(id).second)
      continue;
    auto it = frame_sink_source_map_.find(id);
    if (it == frame_sink_source_map_.end())
      continue;
    // Children are compared as they are pushed, so a direct child is found without visiting it.
    for (const FrameSinkId& child : it->second.children) {
      if (child == search_frame_sink_id)
        return true;
      stack.push_back(child);
    }
  }
  return false;
}

void FrameSinkManagerImpl::RegisterFrameSinkHierarchy(FrameSinkId parent_frame_sink_id,
                                                      FrameSinkId child_frame_sink_id) {
  // A link closes a cycle when the parent is already below the child. With 1 -> 2 -> 3 in place,
  // adding 3 -> 1 searches below 1, passes 2, finds 3 and is refused.
  if (parent_frame_sink_id == child_frame_sink_id ||
      ChildContains(child_frame_sink_id, parent_frame_sink_id)) {
    LOG(ERROR) << "Frame sink hierarchy cycle refused: " << parent_frame_sink_id << " -> "
               << child_frame_sink_id;
    return;
  }
  FrameSinkSourceNode& parent = frame_sink_source_map_[parent_frame_sink_id];
  parent.children.insert(child_frame_sink_id);
  // The child may have come under a throttled or captured parent, so the intervals are computed
  // again.
  UpdateThrottling();
  for (FrameSinkObserver& observer : observer_list_)
    observer.OnFrameSinkHierarchyRegistered(parent_frame_sink_id, child_frame_sink_id);
  // The node is looked up afresh, since observers run in between and may change the hierarchy. If
  // the parent has no source yet, the child gets one when the parent does.
  auto it = frame_sink_source_map_.find(parent_frame_sink_id);
  if (it != frame_sink_source_map_.end() && it->second.source)
    RecursivelyAttachBeginFrameSource(child_frame_sink_id, it->second.source);
}

void FrameSinkManagerImpl::UnregisterFrameSinkHierarchy(FrameSinkId parent_frame_sink_id,
                                                        FrameSinkId child_frame_sink_id) {
  // Observers are told before the link is removed, and also for a pair that was never linked.
  for (FrameSinkObserver& observer : observer_list_)
    observer.OnFrameSinkHierarchyUnregistered(parent_frame_sink_id, child_frame_sink_id);
  auto it = frame_sink_source_map_.find(parent_frame_sink_id);
  if (it == frame_sink_source_map_.end()) {
    // A parent the hierarchy does not know: nothing to remove.
    UpdateThrottling();
    return;
  }
  it->second.children.erase(child_frame_sink_id);
  // The child may have been throttled or exempted just through this parent.
  UpdateThrottling();
  it = frame_sink_source_map_.find(parent_frame_sink_id);
  if (it == frame_sink_source_map_.end())
    return;
  // The child got no source through this parent, so there is nothing to detach; a node with
  // neither source nor children is removed.
  if (!it->second.source) {
    if (it->second.children.empty())
      frame_sink_source_map_.erase(it);
    return;
  }
  // Kept in a local, as detaching may erase nodes and make the iterator unusable.
  BeginFrameSource* source = it->second.source;
  RecursivelyDetachBeginFrameSource(child_frame_sink_id, source);
  // The child may still hang below another parent. If 1 and 2 both have child 3 and the same
  // source, removing 1 -> 3 clears 3, and this call gives it the source again through 2.
  ReattachAllBeginFrameSources();
}

CompositorFrameSinkSupport* FrameSinkManagerImpl::GetFrameSinkForId(
    const FrameSinkId& frame_sink_id) const {
  auto it = support_map_.find(frame_sink_id);
  return it == support_map_.end() ? nullptr : it->second;
}

CompositorFrameSinkImpl* FrameSinkManagerImpl::GetFrameSinkImpl(
    const FrameSinkId& frame_sink_id) const {
  auto it = sink_map_.find(frame_sink_id);
  return it == sink_map_.end() ? nullptr : it->second.get();
}

FrameSinkBundleImpl* FrameSinkManagerImpl::GetFrameSinkBundle(
    const FrameSinkBundleId& bundle_id) const {
  auto it = bundle_map_.find(bundle_id);
  return it == bundle_map_.end() ? nullptr : it->second.get();
}

void FrameSinkManagerImpl::DestroyFrameSinkBundle(const FrameSinkBundleId& bundle_id) {
  bundle_map_.erase(bundle_id);
}

// Returns a copy, so callers can walk it while the hierarchy changes; an unknown parent gives an
// empty set.
base::flat_set<FrameSinkId> FrameSinkManagerImpl::GetChildrenByParent(
    const FrameSinkId& parent_frame_sink_id) const {
  auto it = frame_sink_source_map_.find(parent_frame_sink_id);
  return it == frame_sink_source_map_.end() ? base::flat_set<FrameSinkId>() : it->second.children;
}

// These are the registered ids, whether or not a sink exists for them; video detectors start from
// this list.
std::vector<FrameSinkId> FrameSinkManagerImpl::GetRegisteredFrameSinkIds() const {
  std::vector<FrameSinkId> ids;
  ids.reserve(frame_sink_data_.size());
  for (const auto& entry : frame_sink_data_)
    ids.push_back(entry.first);
  return ids;
}

// An id without a support yields a zero interval and kUnspecified. The type pointer may be null if
// the caller has no use for it.
base::TimeDelta FrameSinkManagerImpl::GetPreferredFrameIntervalForFrameSinkId(
    const FrameSinkId& id,
    wirram::CompositorFrameSinkType* type) const {
  CompositorFrameSinkSupport* support = GetFrameSinkForId(id);
  if (!support) {
    if (type)
      *type = wirram::CompositorFrameSinkType::kUnspecified;
    return base::TimeDelta();
  }
  return support->GetPreferredFrameInterval(type);
}

void FrameSinkManagerImpl::DidBeginFrame(const FrameSinkId& frame_sink_id,
                                         const BeginFrameArgs& args) {
  for (FrameSinkObserver& observer : observer_list_)
    observer.OnFrameSinkDidBeginFrame(frame_sink_id, args);
}

void FrameSinkManagerImpl::DidFinishFrame(const FrameSinkId& frame_sink_id,
                                          const BeginFrameArgs& args) {
  for (FrameSinkObserver& observer : observer_list_)
    observer.OnFrameSinkDidFinishFrame(frame_sink_id, args);
}

void FrameSinkManagerImpl::SubmitHitTestRegionList(
    const SurfaceId& surface_id,
    uint64_t frame_index,
    std::optional<HitTestRegionList> hit_test_region_list) {
  hit_test_manager_.SubmitHitTestRegionList(surface_id, frame_index,
                                            std::move(hit_test_region_list));
}

void FrameSinkManagerImpl::OnFrameTokenChanged(const FrameSinkId& frame_sink_id,
                                               uint32_t frame_token) {
  // Read before any posting, so the client receives the time of the change and not the time its
  // task ran.
  base::TimeTicks now = base::TimeTicks::Now();
  // Without a bound remote the client is a local object called directly, so the call is moved to
  // its UI task runner. If no runner is set, it is called right here.
  if (!client_remote_.is_bound() && ui_task_runner_) {
    ui_task_runner_->PostTask(FROM_HERE,
                              base::BindOnce(&FrameSinkManagerImpl::OnFrameTokenChangedDirect,
                                             base::Unretained(this), frame_sink_id, frame_token,
                                             now));
    return;
  }
  if (client_)
    client_->OnFrameTokenChanged(frame_sink_id, frame_token, now);
}

void FrameSinkManagerImpl::OnFrameTokenChangedDirect(const FrameSinkId& frame_sink_id,
                                                     uint32_t frame_token,
                                                     base::TimeTicks activation_time) {
  // The client is checked when the task runs, because it may have been replaced or cleared after
  // posting.
  if (client_)
    client_->OnFrameTokenChanged(frame_sink_id, frame_token, activation_time);
}

// The client hears of a first activation just for ids registered with report_activation set;
// unregistered ids are passed over.
void FrameSinkManagerImpl::OnFirstSurfaceActivation(const SurfaceInfo& surface_info) {
  auto it = frame_sink_data_.find(surface_info.id().frame_sink_id());
  if (it == frame_sink_data_.end() || !it->second.report_activation || !client_)
    return;
  client_->OnFirstSurfaceActivation(surface_info);
}

void FrameSinkManagerImpl::OnAggregatedHitTestRegionListUpdated(
    const FrameSinkId& frame_sink_id,
    const std::vector<AggregatedHitTestRegion>& hit_test_data) {
  if (client_)
    client_->OnAggregatedHitTestRegionListUpdated(frame_sink_id, hit_test_data);
}

// The view points into the stored record, so it must not be kept beyond a label change or
// InvalidateFrameSinkId. An unregistered id gives an empty view.
std::string_view FrameSinkManagerImpl::GetFrameSinkDebugLabel(
    const FrameSinkId& frame_sink_id) const {
  auto it = frame_sink_data_.find(frame_sink_id);
  return it == frame_sink_data_.end() ? std::string_view() : std::string_view(it->second.debug_label);
}

void FrameSinkManagerImpl::AggregatedFrameSinksChanged() {
  hit_test_manager_.SetNeedsSubmit();
}

}  // namespace zell
