/*
 * Lets one client drive many frame sinks over a single pipe and gathers the notifications going
 * back to it. Sinks are grouped by begin frame source, and each SinkGroup observes its source on
 * behalf of its members. Client calls go through GetFrameSink to the sink itself, while acks,
 * begin frames and reclaimed resources come back through the Enqueue methods and are queued in the
 * group until a flush sends them as one message. Sinks without a source belong to no group, so
 * their notifications go out one by one. A sink's group is looked up by its current source, so a
 * change of source has to be reported through UpdateFrameSink.
 */
#include "components/zell/service/frame_sinks/frame_sink_bundle_impl.h"

#include <utility>

#include "base/functional/bind.h"
#include "components/zell/service/frame_sinks/compositor_frame_sink_impl.h"
#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"

namespace zell {

// The member sinks of one begin-frame source: observes the source while
// any of them needs begin frames and batches their notifications.
class FrameSinkBundleImpl::SinkGroup : public BeginFrameObserver {
 public:
  // The client may be null, in which case flushing just empties the queues. The client id must be
  // set before the first sink is added, since OnBeginFrame needs it to look up sinks.
  SinkGroup(FrameSinkManagerImpl* manager,
            BeginFrameSource* source,
            wirram::FrameSinkBundleClient* client)
      : manager_(manager), source_(source), client_(client) {}

  ~SinkGroup() override {
    if (is_observing_)
      source_->RemoveObserver(this);
  }

  bool IsEmpty() const { return frame_sinks_.empty(); }

  void AddFrameSink(uint32_t sink_id, bool needs_begin_frame) {
    frame_sinks_.insert(sink_id);
    if (needs_begin_frame)
      sinks_needing_begin_frames_.insert(sink_id);
    UpdateObservation();
  }

  void RemoveFrameSink(uint32_t sink_id) {
    frame_sinks_.erase(sink_id);
    unacked_submissions_.erase(sink_id);
    // The removed sink may have been the last one whose ack the batch was waiting for, and the
    // group is destroyed right after this call if it is now empty, so whatever is queued has to go
    // out here.
    FlushMessages();
    sinks_needing_begin_frames_.erase(sink_id);
    UpdateObservation();
  }

  void SetNeedsBeginFrame(uint32_t sink_id, bool needs_begin_frame) {
    if (needs_begin_frame)
      sinks_needing_begin_frames_.insert(sink_id);
    else
      sinks_needing_begin_frames_.erase(sink_id);
    UpdateObservation();
  }

  // Marks the sink as owing an ack. Until the set is empty again, acks are held back so that they
  // can share one message.
  void WillSubmitFrame(uint32_t sink_id) { unacked_submissions_.insert(sink_id); }

  void EnqueueDidReceiveCompositorFrameAck(uint32_t sink_id,
                                           std::vector<ReturnedResource> resources) {
    pending_received_frame_acks_.push_back(
        wirram::BundledReturnedResources::New(sink_id, std::move(resources)));
    // With sinks 1 and 2 both marked, the ack for 1 leaves {2} and is only queued; the ack for 2
    // empties the set and sends both together.
    unacked_submissions_.erase(sink_id);
    if (unacked_submissions_.empty())
      FlushMessages();
  }

  void EnqueueOnBeginFrame(uint32_t sink_id,
                           const BeginFrameArgs& args,
                           const base::flat_map<uint32_t, FrameTimingDetails>& details) {
    pending_on_begin_frames_.push_back(wirram::BeginFrameInfo::New(sink_id, args, details));
    // Inside the group's own OnBeginFrame the flush waits until the loop over the sinks is done. A
    // begin frame that reaches a sink in another way is sent at once.
    if (!defer_on_begin_frames_)
      FlushMessages();
  }

  // Does not flush: returned resources wait for the next ack, begin frame or other flush of the
  // group and travel with it.
  void EnqueueReclaimResources(uint32_t sink_id, std::vector<ReturnedResource> resources) {
    pending_reclaimed_resources_.push_back(
        wirram::BundledReturnedResources::New(sink_id, std::move(resources)));
  }

  void FlushMessages() {
    if (pending_received_frame_acks_.empty() && pending_on_begin_frames_.empty() &&
        pending_reclaimed_resources_.empty()) {
      return;
    }
    // The queues are moved to locals and cleared before the client is called, so anything enqueued
    // during that call starts a new batch. The explicit clear is needed because a moved-from
    // vector has no guaranteed content.
    auto acks = std::move(pending_received_frame_acks_);
    auto begin_frames = std::move(pending_on_begin_frames_);
    auto reclaimed = std::move(pending_reclaimed_resources_);
    pending_received_frame_acks_.clear();
    pending_on_begin_frames_.clear();
    pending_reclaimed_resources_.clear();
    if (client_)
      client_->FlushNotifications(std::move(acks), std::move(begin_frames), std::move(reclaimed));
  }

  // BeginFrameObserver:
  void OnBeginFrame(const BeginFrameArgs& args) override {
    last_used_begin_frame_args_ = args;
    // Each sink's OnBeginFrame can call back into EnqueueOnBeginFrame. With this flag set those
    // entries pile up and leave in the single flush at the end.
    defer_on_begin_frames_ = true;
    // Copied: a sink's begin frame may change the membership.
    std::vector<uint32_t> sinks(frame_sinks_.begin(), frame_sinks_.end());
    for (uint32_t sink_id : sinks) {
      // Looked up again for each id, since an earlier sink in the loop may have caused this one to
      // be destroyed.
      if (CompositorFrameSinkSupport* support =
              manager_->GetFrameSinkForId(FrameSinkId(client_id_, sink_id))) {
        support->OnBeginFrame(args);
      }
    }
    defer_on_begin_frames_ = false;
    FlushMessages();
  }
  const BeginFrameArgs& LastUsedBeginFrameArgs() const override {
    return last_used_begin_frame_args_;
  }
  void OnBeginFrameSourcePausedChanged(bool paused) override {}
  bool WantsAnimateOnlyBeginFrames() const override { return false; }

  void set_client_id(uint32_t client_id) { client_id_ = client_id; }

 private:
  // Keeps the group registered with the source exactly while some member needs begin frames; it
  // acts only on a change, so repeated calls are harmless.
  void UpdateObservation() {
    if (!sinks_needing_begin_frames_.empty() && !is_observing_) {
      // Set before AddObserver: if the source delivers a begin frame during that call and a sink
      // changes its needs, the nested update must not add the observer twice.
      is_observing_ = true;
      source_->AddObserver(this);
    } else if (sinks_needing_begin_frames_.empty() && is_observing_) {
      source_->RemoveObserver(this);
      is_observing_ = false;
    }
  }

  FrameSinkManagerImpl* const manager_;
  BeginFrameSource* const source_;
  wirram::FrameSinkBundleClient* const client_;
  uint32_t client_id_ = 0;
  bool defer_on_begin_frames_ = false;
  std::vector<wirram::BundledReturnedResourcesPtr> pending_received_frame_acks_;
  std::vector<wirram::BundledReturnedResourcesPtr> pending_reclaimed_resources_;
  std::vector<wirram::BeginFrameInfoPtr> pending_on_begin_frames_;
  base::flat_set<uint32_t> frame_sinks_;
  base::flat_set<uint32_t> sinks_needing_begin_frames_;
  bool is_observing_ = false;
  base::flat_set<uint32_t> unacked_submissions_;
  BeginFrameArgs last_used_begin_frame_args_;
};

FrameSinkBundleImpl::FrameSinkBundleImpl(FrameSinkManagerImpl* manager,
                                         const FrameSinkBundleId& id,
                                         wirra::PendingReceiver<wirram::FrameSinkBundle> receiver,
                                         wirra::PendingRemote<wirram::FrameSinkBundleClient> client)
    : manager_(manager), id_(id), receiver_(this, std::move(receiver)) {
  if (client.is_valid())
    client_.Bind(std::move(client));
  // The handler is held by receiver_, a member of this object, so the unretained pointer does not
  // outlive the bundle.
  receiver_.set_disconnect_handler(
      base::BindOnce(&FrameSinkBundleImpl::OnDisconnect, base::Unretained(this)));
}

FrameSinkBundleImpl::~FrameSinkBundleImpl() = default;

void FrameSinkBundleImpl::OnDisconnect() {
  manager_->DestroyFrameSinkBundle(id_);
}

CompositorFrameSinkImpl* FrameSinkBundleImpl::GetFrameSink(uint32_t sink_id) const {
  // Only the bundle's own sinks, and none whose connection was closed (by
  // a refusal earlier in the same batch, say): other sinks of the client
  // are reached through their own pipes.
  CompositorFrameSinkImpl* sink =
      manager_->GetFrameSinkImpl(FrameSinkId(id_.client_id(), sink_id));
  if (!sink || sink->closing() || sink->support()->bundle_id() != id_)
    return nullptr;
  return sink;
}

// Unlike GetFrameSink, this checks neither the bundle id nor whether the sink is closing. It
// serves the internal group lookup, not calls that act on a sink for the client.
CompositorFrameSinkSupport* FrameSinkBundleImpl::GetFrameSinkSupport(uint32_t sink_id) const {
  return manager_->GetFrameSinkForId(FrameSinkId(id_.client_id(), sink_id));
}

// Returns null if the sink is unknown, has no begin frame source, or has a source for which no
// group exists. Callers then fall back to direct sending or do nothing.
FrameSinkBundleImpl::SinkGroup* FrameSinkBundleImpl::GetSinkGroup(uint32_t sink_id) const {
  CompositorFrameSinkSupport* support = GetFrameSinkSupport(sink_id);
  if (!support || !support->begin_frame_source())
    return nullptr;
  auto it = sink_groups_.find(support->begin_frame_source());
  return it == sink_groups_.end() ? nullptr : it->second.get();
}

void FrameSinkBundleImpl::AddFrameSink(CompositorFrameSinkSupport* support) {
  const uint32_t sink_id = support->frame_sink_id().sink_id();
  BeginFrameSource* source = support->begin_frame_source();
  if (!source) {
    sinks_without_source_.insert(sink_id);
    return;
  }
  // Creates an empty slot on first use of a source, which the next lines fill.
  std::unique_ptr<SinkGroup>& group = sink_groups_[source];
  if (!group) {
    group = std::make_unique<SinkGroup>(manager_, source, client_.is_bound() ? client_.get() : nullptr);
    group->set_client_id(id_.client_id());
  }
  // Has to follow set_client_id, because a sink that needs begin frames makes the group observe
  // the source immediately.
  group->AddFrameSink(sink_id, support->needs_begin_frame());
}

void FrameSinkBundleImpl::RemoveFromGroup(uint32_t sink_id, BeginFrameSource* source) {
  if (!source) {
    sinks_without_source_.erase(sink_id);
    return;
  }
  auto it = sink_groups_.find(source);
  if (it == sink_groups_.end())
    return;
  it->second->RemoveFrameSink(sink_id);
  // A group exists only while it has members; a later sink with the same source gets a new one.
  if (it->second->IsEmpty())
    sink_groups_.erase(it);
}

// The support must still have the source it was added under, or the wrong group is searched.
void FrameSinkBundleImpl::RemoveFrameSink(CompositorFrameSinkSupport* support) {
  RemoveFromGroup(support->frame_sink_id().sink_id(), support->begin_frame_source());
}

// Expects the support to have switched already: its old source is passed in to find the group to
// leave, and AddFrameSink reads the new one, together with the current need for begin frames, from
// the support.
void FrameSinkBundleImpl::UpdateFrameSink(CompositorFrameSinkSupport* support,
                                          BeginFrameSource* old_source) {
  RemoveFromGroup(support->frame_sink_id().sink_id(), old_source);
  AddFrameSink(support);
}

// Changes only the group's observation, whereas SetNeedsBeginFrame below passes a client's request
// on to the sink.
void FrameSinkBundleImpl::SetFrameSinkNeedsBeginFrame(uint32_t sink_id, bool needs_begin_frame) {
  if (SinkGroup* group = GetSinkGroup(sink_id))
    group->SetNeedsBeginFrame(sink_id, needs_begin_frame);
}

void FrameSinkBundleImpl::InitializeCompositorFrameSinkType(uint32_t sink_id,
                                                            wirram::CompositorFrameSinkType type) {
  if (CompositorFrameSinkImpl* sink = GetFrameSink(sink_id))
    sink->InitializeCompositorFrameSinkType(type);
}

void FrameSinkBundleImpl::SetNeedsBeginFrame(uint32_t sink_id, bool needs_begin_frame) {
  if (CompositorFrameSinkImpl* sink = GetFrameSink(sink_id))
    sink->SetNeedsBeginFrame(needs_begin_frame);
}

// Works in three passes: mark the sinks that submit frames, carry out the submissions in order,
// then flush the groups concerned.
void FrameSinkBundleImpl::Submit(std::vector<wirram::BundledFrameSubmissionPtr> submissions) {
  base::flat_set<BeginFrameSource*> affected_groups;
  for (const auto& submission : submissions) {
    if (!submission || !submission->data || !submission->data->is_frame() ||
        !GetFrameSink(submission->sink_id)) {
      continue;
    }
    if (SinkGroup* group = GetSinkGroup(submission->sink_id)) {
      // All sinks are marked before any frame is submitted. Otherwise an ack arriving during the
      // first submission would find the set empty and go out alone.
      group->WillSubmitFrame(submission->sink_id);
      if (CompositorFrameSinkSupport* support = GetFrameSinkSupport(submission->sink_id))
        affected_groups.insert(support->begin_frame_source());
    }
  }
  for (auto& submission : submissions) {
    if (!submission || !submission->data)
      continue;
    // Looked up again rather than kept from the first pass, as an earlier submission in this batch
    // may have closed the sink.
    CompositorFrameSinkImpl* sink = GetFrameSink(submission->sink_id);
    if (!sink)
      continue;
    wirram::BundledFrameSubmissionData& data = *submission->data;
    if (data.is_frame()) {
      wirram::BundledCompositorFramePtr& frame = data.get_frame();
      if (frame) {
        sink->SubmitCompositorFrame(frame->local_surface_id, std::move(frame->frame),
                                    frame->hit_test_region_list, frame->submit_time);
      }
    } else if (data.is_did_not_produce_frame()) {
      sink->DidNotProduceFrame(data.get_did_not_produce_frame());
    } else if (data.is_did_delete_shared_bitmap()) {
      sink->DidDeleteSharedBitmap(data.get_did_delete_shared_bitmap());
    }
  }
  // Groups are found again by source: one may be gone by now.
  for (BeginFrameSource* source : affected_groups) {
    auto it = sink_groups_.find(source);
    if (it != sink_groups_.end())
      it->second->FlushMessages();
  }
}

void FrameSinkBundleImpl::DidAllocateSharedBitmap(uint32_t sink_id,
                                                  base::ReadOnlySharedMemoryRegion region,
                                                  const gpu::Mailbox& id) {
  if (CompositorFrameSinkImpl* sink = GetFrameSink(sink_id))
    sink->DidAllocateSharedBitmap(std::move(region), id);
}

void FrameSinkBundleImpl::EnqueueDidReceiveCompositorFrameAck(
    uint32_t sink_id,
    std::vector<ReturnedResource> resources) {
  if (SinkGroup* group = GetSinkGroup(sink_id)) {
    group->EnqueueDidReceiveCompositorFrameAck(sink_id, std::move(resources));
    return;
  }
  // A sink without a group has nothing to be batched with, so its ack goes out now with the other
  // two lists empty. If no client is bound, it is dropped.
  if (!client_.is_bound())
    return;
  std::vector<wirram::BundledReturnedResourcesPtr> acks;
  acks.push_back(wirram::BundledReturnedResources::New(sink_id, std::move(resources)));
  client_->FlushNotifications(std::move(acks), {}, {});
}

void FrameSinkBundleImpl::EnqueueOnBeginFrame(
    uint32_t sink_id,
    const BeginFrameArgs& args,
    const base::flat_map<uint32_t, FrameTimingDetails>& details) {
  if (SinkGroup* group = GetSinkGroup(sink_id)) {
    group->EnqueueOnBeginFrame(sink_id, args, details);
    return;
  }
  // The same fallback as for acks, with the entry in the second list.
  if (!client_.is_bound())
    return;
  std::vector<wirram::BeginFrameInfoPtr> begin_frames;
  begin_frames.push_back(wirram::BeginFrameInfo::New(sink_id, args, details));
  client_->FlushNotifications({}, std::move(begin_frames), {});
}

void FrameSinkBundleImpl::EnqueueReclaimResources(uint32_t sink_id,
                                                  std::vector<ReturnedResource> resources) {
  if (SinkGroup* group = GetSinkGroup(sink_id)) {
    group->EnqueueReclaimResources(sink_id, std::move(resources));
    return;
  }
  // Without a group there is no later flush to wait for, so the resources are returned
  // immediately.
  if (!client_.is_bound())
    return;
  std::vector<wirram::BundledReturnedResourcesPtr> reclaimed;
  reclaimed.push_back(wirram::BundledReturnedResources::New(sink_id, std::move(resources)));
  client_->FlushNotifications({}, {}, std::move(reclaimed));
}

// Bypasses the group queues, so it can reach the client ahead of notifications that are still
// waiting for a flush.
void FrameSinkBundleImpl::SendOnBeginFramePausedChanged(uint32_t sink_id, bool paused) {
  if (client_.is_bound())
    client_->OnBeginFramePausedChanged(sink_id, paused);
}

void FrameSinkBundleImpl::SendOnCompositorFrameTransitionDirectiveProcessed(
    uint32_t sink_id,
    uint32_t sequence_id) {
  if (client_.is_bound())
    client_->OnCompositorFrameTransitionDirectiveProcessed(sink_id, sequence_id);
}

}  // namespace zell
