// Throttling, capture, copy requests, eviction, cached back buffers, the
// video detector, test frame counting, the view-transition cache and the
// check of sandboxed thread ids of the frame sink manager.

#include <algorithm>
#include <deque>
#include <utility>

#include "base/feature_list.h"
#include "base/logging.h"
#include "base/process/process_handle.h"
#include "base/time/default_tick_clock.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/frame_sinks/hint_session.h"
#include "components/zell/service/frame_sinks/video_detector.h"
#include "components/zell/service/transitions/surface_animation_manager.h"
#include "zell_common/features.h"

namespace zell {

// The new list replaces the stored one as a whole, so a sink left out of it loses its own
// throttling when UpdateThrottling rebuilds the state.
void FrameSinkManagerImpl::Throttle(const std::vector<FrameSinkId>& ids,
                                    base::TimeDelta interval) {
  // A caller may hand in the stored list itself to change just the interval; there is nothing to
  // copy then.
  if (&ids != &frame_sink_ids_to_throttle_)
    frame_sink_ids_to_throttle_ = ids;
  throttle_interval_ = interval;
  UpdateThrottling();
}

// Supports that exist now get the interval through UpdateThrottling; one created later picks it up
// in RegisterCompositorFrameSinkSupport.
void FrameSinkManagerImpl::StartThrottlingAllFrameSinks(base::TimeDelta interval) {
  global_throttle_interval_ = interval;
  UpdateThrottling();
}

void FrameSinkManagerImpl::StopThrottlingAllFrameSinks() {
  global_throttle_interval_.reset();
  UpdateThrottling();
}

// Rebuilds throttling from zero instead of adjusting it, so later steps override earlier ones:
// reset, global interval, listed subtrees, captured subtrees. With 33 ms global and 50 ms for the
// list, listed sinks and their descendants end at 50 ms, other sinks at 33 ms and captured
// subtrees at zero.
void FrameSinkManagerImpl::UpdateThrottling() {
  for (auto& [id, support] : support_map_)
    support->ThrottleBeginFrame(base::TimeDelta());
  const bool global_set = global_throttle_interval_.has_value();
  // With both intervals zero or unset the reset above is already the final state, for captured
  // sinks too.
  if (throttle_interval_.is_zero() && (!global_set || global_throttle_interval_->is_zero()))
    return;
  bool apply_list = true;
  if (global_set) {
    for (auto& [id, support] : support_map_)
      support->ThrottleBeginFrame(*global_throttle_interval_);
    // The list may slow a sink further but not speed it up: 20 ms for the list against 33 ms
    // global leaves the listed sinks at 33 ms.
    if (throttle_interval_ <= *global_throttle_interval_)
      apply_list = false;
  }
  if (apply_list) {
    for (const FrameSinkId& id : frame_sink_ids_to_throttle_)
      UpdateThrottlingRecursively(id, throttle_interval_);
  }
  // This must come last, because a captured sink can also lie inside a throttled subtree and has
  // to end unthrottled.
  for (const FrameSinkId& id : captured_frame_sink_ids_)
    UpdateThrottlingRecursively(id, base::TimeDelta());
}

void FrameSinkManagerImpl::UpdateThrottlingRecursively(const FrameSinkId& frame_sink_id,
                                                       base::TimeDelta interval) {
  // Each sink once, however many paths reach it.
  base::flat_set<FrameSinkId> visited;
  // The visited set starts empty for each walk, so a later walk can overwrite the interval an
  // earlier one gave the same sink.
  ThrottleOnce(frame_sink_id, interval, &visited);
}

void FrameSinkManagerImpl::ThrottleOnce(const FrameSinkId& frame_sink_id,
                                        base::TimeDelta interval,
                                        base::flat_set<FrameSinkId>* visited) {
  if (!visited->insert(frame_sink_id).second)
    return;
  // A sink can be in the hierarchy without a support. The walk still goes on to its children,
  // which may have one.
  if (CompositorFrameSinkSupport* support = GetFrameSinkForId(frame_sink_id))
    support->ThrottleBeginFrame(interval);
  for (const FrameSinkId& child : GetChildrenByParent(frame_sink_id))
    ThrottleOnce(child, interval, visited);
}

// Lifts the interval from the supports of this subtree; the stored list and intervals stay, so the
// next UpdateThrottling applies them again.
void FrameSinkManagerImpl::ClearThrottling(const FrameSinkId& id) {
  UpdateThrottlingRecursively(id, base::TimeDelta());
}

void FrameSinkManagerImpl::OnCaptureStarted(const FrameSinkId& id) {
  // A repeated start finds the id already in the set and skips the walk, but observers are still
  // told.
  if (captured_frame_sink_ids_.insert(id).second)
    UpdateThrottlingRecursively(id, base::TimeDelta());
  for (FrameSinkObserver& observer : observer_list_)
    observer.OnFrameSinkCaptureStarted(id);
}

// The interval the sink had before the capture is not stored anywhere, so the whole state is
// computed again from the global interval and the list.
void FrameSinkManagerImpl::OnCaptureStopped(const FrameSinkId& id) {
  captured_frame_sink_ids_.erase(id);
  UpdateThrottling();
}

// The constructor installs FrameSinkVideoCapturerImpl::Create; setting an empty factory makes
// CreateVideoCapturer drop its requests.
void FrameSinkManagerImpl::SetVideoCapturerFactory(VideoCapturerFactory factory) {
  video_capturer_factory_ = std::move(factory);
}

void FrameSinkManagerImpl::CreateVideoCapturer(
    wirra::PendingReceiver<wirram::FrameSinkVideoCapturer> receiver) {
  if (!video_capturer_factory_) {
    LOG(ERROR) << "Video capture is not available; the capturer request is dropped";
    return;
  }
  std::unique_ptr<VideoCapturer> capturer =
      video_capturer_factory_.Run(this, gmb_context_provider_, std::move(receiver),
                                  log_capture_pipeline_in_webrtc_);
  // The manager owns the capturer until OnCapturerConnectionLost or its own destructor. A factory
  // that returns null leaves nothing behind.
  if (capturer)
    video_capturers_.push_back(std::move(capturer));
}

// A crop id takes precedence over the frame sink id: supports are scanned for the one whose
// current capture bounds hold the token. When none does, the result is null, with no fallback to
// the frame sink id.
CapturableFrameSink* FrameSinkManagerImpl::FindCapturableFrameSink(
    const VideoCaptureTarget& target) {
  if (const base::Token* crop_id = std::get_if<base::Token>(&target.sub_target)) {
    for (auto& [id, support] : support_map_) {
      if (support->current_capture_bounds().bounds().contains(*crop_id))
        return support;
    }
    return nullptr;
  }
  if (!target.frame_sink_id.is_valid())
    return nullptr;
  return GetFrameSinkForId(target.frame_sink_id);
}

// Erasing the entry destroys the capturer, so the pointer must not be used after this call.
void FrameSinkManagerImpl::OnCapturerConnectionLost(VideoCapturer* capturer) {
  std::erase_if(video_capturers_,
                [capturer](const std::unique_ptr<VideoCapturer>& c) { return c.get() == capturer; });
}

void FrameSinkManagerImpl::RequestCopyOfOutput(const SurfaceId& surface_id,
                                               std::unique_ptr<CopyOutputRequest> request) {
  TRACE_EVENT0("zell", "FrameSinkManagerImpl::RequestCopyOfOutput");
  CompositorFrameSinkSupport* support = GetFrameSinkForId(surface_id.frame_sink_id());
  // Without a support there is nobody to hand the request to, and it is destroyed unanswered when
  // this function returns.
  if (!support || !request)
    return;
  support->RequestCopyOfOutput(PendingCopyOutputRequest(surface_id.local_surface_id(),
                                                        SubtreeCaptureId(), std::move(request)));
}

// Walks breadth first from the sink the source is registered for, through its descendants, and
// drops what their supports have pending. The const_cast serves the lookup alone, as the map is
// keyed by non-const pointers.
void FrameSinkManagerImpl::DiscardPendingCopyOfOutputRequests(const BeginFrameSource* source) {
  auto it = registered_sources_.find(const_cast<BeginFrameSource*>(source));
  // Only registered sources call this; an unknown one has nothing to drop.
  if (it == registered_sources_.end())
    return;
  // Both numbers are at the uint32_t maximum, which makes this id an upper bound rather than the
  // name of a real surface.
  const LocalSurfaceId max_id(std::numeric_limits<uint32_t>::max(),
                              std::numeric_limits<uint32_t>::max(), base::UnguessableToken());
  base::flat_set<FrameSinkId> visited;
  std::deque<FrameSinkId> queue = {it->second};
  while (!queue.empty()) {
    FrameSinkId id = queue.front();
    queue.pop_front();
    if (!visited.insert(id).second)
      continue;
    // The returned requests are destroyed at once, since the result is discarded.
    if (CompositorFrameSinkSupport* support = GetFrameSinkForId(id))
      (void)support->TakeCopyOutputRequests(max_id);
    for (const FrameSinkId& child : GetChildrenByParent(id))
      queue.push_back(child);
  }
}

void FrameSinkManagerImpl::EvictSurfaces(const std::vector<SurfaceId>& surface_ids) {
  for (const SurfaceId& surface_id : surface_ids) {
    CompositorFrameSinkSupport* support = GetFrameSinkForId(surface_id.frame_sink_id());
    if (!support)
      continue;
    support->EvictSurface(surface_id.local_surface_id());
    // An eviction on a root sink that this manager owns must also be passed to the root sink
    // handling.
    if (support->is_root() && root_sink_map_.contains(surface_id.frame_sink_id()))
      RootSinkDidEvictSurface(surface_id.frame_sink_id(), surface_id);
  }
  // Collection runs once after the loop, so a batch of evictions costs a single pass.
  if (base::FeatureList::IsEnabled(features::kEagerSurfaceGarbageCollection))
    surface_manager_.GarbageCollectSurfaces();
}

void FrameSinkManagerImpl::CacheBackBuffer(uint32_t cache_id, FrameSinkId root_frame_sink_id) {
  if (!root_sink_map_.contains(root_frame_sink_id))
    return;
  // Replacing an entry runs the closure of the one it replaces.
  cached_back_buffers_[cache_id] = GetRootSinkCacheBackBufferCb(root_frame_sink_id);
}

void FrameSinkManagerImpl::EvictBackBuffer(uint32_t cache_id, EvictBackBufferCallback callback) {
  // The entry goes before the callback runs, so the caller hears back when the buffer's closure
  // has already been released.
  cached_back_buffers_.erase(cache_id);
  if (callback)
    std::move(callback).Run();
}

void FrameSinkManagerImpl::AddVideoDetectorObserver(
    wirra::PendingRemote<wirram::VideoDetectorObserver> observer) {
  // The detector is created for its first observer. It is given the ids registered so far, because
  // RegisterFrameSinkId reports just those that come after it exists.
  if (!video_detector_) {
    video_detector_ = std::make_unique<VideoDetector>(
        GetRegisteredFrameSinkIds(), &surface_manager_, base::DefaultTickClock::GetInstance());
  }
  video_detector_->AddObserver(std::move(observer));
}

void FrameSinkManagerImpl::UpdateDebugRendererSettings(
    const DebugRendererSettings& debug_settings) {
  debug_settings_ = debug_settings;
}

void FrameSinkManagerImpl::StartFrameCountingForTest(base::TimeDelta bucket_size) {
  // Buckets are whole seconds: a smaller size would divide by zero.
  if (bucket_size.InSeconds() < 1) {
    // InSeconds truncates: 900 ms gives 0 and is refused, while 1500 ms gives 1 and passes.
    LOG(ERROR) << "Frame counting refused: bucket size under one second";
    return;
  }
  frame_counter_ = std::make_unique<FrameCounter>(bucket_size);
  // Sinks that already exist are entered here; later ones are added by
  // RegisterCompositorFrameSinkSupport while the counter lives.
  for (auto& [id, support] : support_map_) {
    wirram::CompositorFrameSinkType type;
    support->GetPreferredFrameInterval(&type);
    frame_counter_->AddFrameSink(id, type, support->is_root());
  }
}

// A stop without a running count still replies, with a freshly made data struct.
void FrameSinkManagerImpl::StopFrameCountingForTest(StopFrameCountingForTestCallback callback) {
  wirra::StructPtr<wirram::FrameCountingData> data =
      frame_counter_ ? frame_counter_->TakeData() : wirram::FrameCountingData::New();
  frame_counter_.reset();
  if (callback)
    std::move(callback).Run(std::move(data));
}

FrameSinkManagerImpl::SavedTransition::SavedTransition() = default;
FrameSinkManagerImpl::SavedTransition::SavedTransition(SavedTransition&&) = default;
FrameSinkManagerImpl::SavedTransition& FrameSinkManagerImpl::SavedTransition::operator=(
    SavedTransition&&) = default;
// Destroying the owned SurfaceAnimationManager needs its complete type, which this file includes.
FrameSinkManagerImpl::SavedTransition::~SavedTransition() = default;

void FrameSinkManagerImpl::CacheSurfaceAnimationManager(
    const base::UnguessableToken& navigation_id,
    const FrameSinkId& saved_by,
    std::unique_ptr<SurfaceAnimationManager> manager) {
  // An id in use is refused whoever saved it, and the manager passed in is destroyed on return.
  if (saved_transitions_.contains(navigation_id)) {
    LOG(ERROR) << "SurfaceAnimationManager already exists for |navigation_id| : "
               << navigation_id;
    return;
  }
  // Navigation ids are the client's choice: a sink keeps only its newest
  // few saves, whatever ids it names.
  auto oldest = saved_transitions_.end();
  size_t count = 0;
  for (auto it = saved_transitions_.begin(); it != saved_transitions_.end(); ++it) {
    if (it->second.saved_by != saved_by)
      continue;
    ++count;
    if (oldest == saved_transitions_.end() || it->second.order < oldest->second.order)
      oldest = it;
  }
  // With a limit of 3 and saves of order 4, 7 and 9, the save of order 4 makes room. The limit is
  // raised to at least 1, because at 0 a sink without saves would reach the erase with oldest
  // still at end().
  if (count >= std::max<size_t>(budget_.max_saved_transitions, 1))
    saved_transitions_.erase(oldest);
  SavedTransition& entry = saved_transitions_[navigation_id];
  entry.saved_by = saved_by;
  entry.order = next_saved_transition_order_++;
  entry.manager = std::move(manager);
}

std::unique_ptr<SurfaceAnimationManager> FrameSinkManagerImpl::TakeSurfaceAnimationManager(
    const base::UnguessableToken& navigation_id,
    const FrameSinkId& taken_by) {
  auto it = saved_transitions_.find(navigation_id);
  if (it == saved_transitions_.end()) {
    LOG(ERROR) << "SurfaceAnimationManager missing for |navigation_id| : " << navigation_id;
    return nullptr;
  }
  // Matching the client is enough, so another sink of the same client may take the save. A refused
  // take leaves the entry in place.
  if (it->second.saved_by.client_id() != taken_by.client_id()) {
    LOG(ERROR) << "SurfaceAnimationManager of another client for |navigation_id| : "
               << navigation_id;
    return nullptr;
  }
  // The manager is moved out first, since erasing the entry would destroy it.
  std::unique_ptr<SurfaceAnimationManager> manager = std::move(it->second.manager);
  saved_transitions_.erase(it);
  return manager;
}

// Runs when a sink id is invalidated and when its support unregisters, so no save outlives the
// sink that made it.
void FrameSinkManagerImpl::DropSavedTransitionsOf(const FrameSinkId& frame_sink_id) {
  base::EraseIf(saved_transitions_,
                [&](const auto& entry) { return entry.second.saved_by == frame_sink_id; });
}

bool FrameSinkManagerImpl::VerifySandboxedThreadIds(
    const base::flat_set<base::PlatformThreadId>& thread_ids) {
  return ThreadIdsOutsideProcesses({host_process_id_, base::GetCurrentProcId()}, thread_ids);
}

}  // namespace zell
