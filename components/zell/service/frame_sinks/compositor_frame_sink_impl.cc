/*
 * Passes the calls from one client pipe to the CompositorFrameSinkSupport this object owns, and
 * gives that support a place to send its notifications: the client's own remote, or a proxy that
 * hands them to a bundle. Both submit calls meet in SubmitCompositorFrameInternal, which closes
 * the pipe when the support refuses a frame; a refused bitmap closes it as well. Those two paths
 * and a disconnect end in OnClientConnectionLost, which sets closing_ and posts the destruction,
 * so the object lives on until the current call has returned.
 */
#include "components/zell/service/frame_sinks/compositor_frame_sink_impl.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "components/zell/service/frame_sinks/frame_sink_bundle_impl.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"

namespace zell {

// Routes a bundled sink's notifications through its bundle; drops them when
// the bundle is gone.
class CompositorFrameSinkImpl::BundleClientProxy : public wirram::CompositorFrameSinkClient {
 public:
  BundleClientProxy(FrameSinkManagerImpl* frame_sink_manager,
                    const FrameSinkId& frame_sink_id,
                    const FrameSinkBundleId& bundle_id)
      : frame_sink_manager_(frame_sink_manager),
        frame_sink_id_(frame_sink_id),
        bundle_id_(bundle_id) {}

  // Acks, begin frames and reclaimed resources are enqueued, because FlushNotifications carries
  // those three kinds together; the pause and transition notices have bundle calls of their own.
  // The bundle is given just the sink_id part of the frame sink id.
  void DidReceiveCompositorFrameAck(std::vector<ReturnedResource> resources) override {
    if (FrameSinkBundleImpl* bundle = GetBundle())
      bundle->EnqueueDidReceiveCompositorFrameAck(frame_sink_id_.sink_id(), std::move(resources));
  }
  void OnBeginFrame(const BeginFrameArgs& args,
                    const base::flat_map<uint32_t, FrameTimingDetails>& details) override {
    if (FrameSinkBundleImpl* bundle = GetBundle())
      bundle->EnqueueOnBeginFrame(frame_sink_id_.sink_id(), args, details);
  }
  void OnBeginFramePausedChanged(bool paused) override {
    if (FrameSinkBundleImpl* bundle = GetBundle())
      bundle->SendOnBeginFramePausedChanged(frame_sink_id_.sink_id(), paused);
  }
  void ReclaimResources(std::vector<ReturnedResource> resources) override {
    if (FrameSinkBundleImpl* bundle = GetBundle())
      bundle->EnqueueReclaimResources(frame_sink_id_.sink_id(), std::move(resources));
  }
  void OnCompositorFrameTransitionDirectiveProcessed(uint32_t sequence_id) override {
    if (FrameSinkBundleImpl* bundle = GetBundle()) {
      bundle->SendOnCompositorFrameTransitionDirectiveProcessed(frame_sink_id_.sink_id(),
                                                               sequence_id);
    }
  }

 private:
  // Looked up by id for each notification and not kept, because the bundle can be destroyed while
  // this sink lives.
  FrameSinkBundleImpl* GetBundle() { return frame_sink_manager_->GetFrameSinkBundle(bundle_id_); }

  FrameSinkManagerImpl* const frame_sink_manager_;
  const FrameSinkId frame_sink_id_;
  const FrameSinkBundleId bundle_id_;
};

// The proxy has to exist before the support, which is constructed with a raw pointer to it or to
// the client remote. SetBundle comes last because it works on the finished support; if the bundle
// is not found, it posts the destruction of this sink.
CompositorFrameSinkImpl::CompositorFrameSinkImpl(
    FrameSinkManagerImpl* frame_sink_manager,
    const FrameSinkId& frame_sink_id,
    std::optional<FrameSinkBundleId> bundle_id,
    wirra::PendingReceiver<wirram::CompositorFrameSink> receiver,
    wirra::PendingRemote<wirram::CompositorFrameSinkClient> client)
    : frame_sink_manager_(frame_sink_manager),
      compositor_frame_sink_receiver_(this) {
  if (client.is_valid())
    compositor_frame_sink_client_.Bind(std::move(client));
  if (bundle_id) {
    bundle_client_proxy_ =
        std::make_unique<BundleClientProxy>(frame_sink_manager, frame_sink_id, *bundle_id);
  }
  compositor_frame_sink_receiver_.Bind(std::move(receiver));
  wirram::CompositorFrameSinkClient* support_client =
      bundle_client_proxy_ ? bundle_client_proxy_.get()
                           : static_cast<wirram::CompositorFrameSinkClient*>(
                                 compositor_frame_sink_client_.get());
  support_ = std::make_unique<CompositorFrameSinkSupport>(support_client, frame_sink_manager,
                                                          frame_sink_id, /*is_root=*/false);
  // Unretained holds here because the receiver that keeps the handler is a member and is reset in
  // the destructor.
  compositor_frame_sink_receiver_.set_disconnect_handler(base::BindOnce(
      &CompositorFrameSinkImpl::OnClientConnectionLost, base::Unretained(this)));
  if (bundle_id)
    support_->SetBundle(*bundle_id);
}

// The support goes first: it holds a raw client pointer to the proxy or the remote, so both must
// outlive it.
CompositorFrameSinkImpl::~CompositorFrameSinkImpl() {
  support_.reset();
  compositor_frame_sink_receiver_.reset();
  bundle_client_proxy_.reset();
}

void CompositorFrameSinkImpl::SetNeedsBeginFrame(bool needs_begin_frame) {
  support_->SetNeedsBeginFrame(needs_begin_frame);
}

void CompositorFrameSinkImpl::SetWantsAnimateOnlyBeginFrames() {
  support_->SetWantsAnimateOnlyBeginFrames();
}

void CompositorFrameSinkImpl::SubmitCompositorFrame(
    const LocalSurfaceId& local_surface_id,
    CompositorFrame frame,
    const std::optional<HitTestRegionList>& hit_test_region_list,
    uint64_t submit_time) {
  // The null ReplyCallback makes the support send the ack as a DidReceiveCompositorFrameAck
  // notification.
  SubmitCompositorFrameInternal(local_surface_id, std::move(frame), hit_test_region_list,
                                submit_time, CompositorFrameSinkSupport::ReplyCallback());
}

void CompositorFrameSinkImpl::SubmitCompositorFrameSync(
    const LocalSurfaceId& local_surface_id,
    CompositorFrame frame,
    const std::optional<HitTestRegionList>& hit_test_region_list,
    uint64_t submit_time,
    SubmitCompositorFrameSyncCallback callback) {
  // The callback is the reply the client waits for. The support runs it with the returned
  // resources once the ack and the begin frame have both come.
  SubmitCompositorFrameInternal(local_surface_id, std::move(frame), hit_test_region_list,
                                submit_time, std::move(callback));
}

void CompositorFrameSinkImpl::SubmitCompositorFrameInternal(
    const LocalSurfaceId& local_surface_id,
    CompositorFrame frame,
    std::optional<HitTestRegionList> hit_test_region_list,
    uint64_t submit_time,
    CompositorFrameSinkSupport::ReplyCallback callback) {
  // Submitting can set off the destruction of this object, so the weak pointer is tested before a
  // member is touched again.
  base::WeakPtr<CompositorFrameSinkImpl> self = weak_factory_.GetWeakPtr();
  SubmitResult result =
      support_->MaybeSubmitCompositorFrame(local_surface_id, std::move(frame),
                                           std::move(hit_test_region_list), submit_time,
                                           std::move(callback));
  if (!self || result == SubmitResult::kAccepted)
    return;
  // Example: a size mismatch closes the pipe with 3 and "CompositorFrame size doesn't match
  // surface size". A result without a text gives an empty description.
  const char* reason = CompositorFrameSinkSupport::GetSubmitResultAsString(result);
  compositor_frame_sink_receiver_.ResetWithReason(static_cast<uint32_t>(result),
                                                  reason ? reason : "");
  OnClientConnectionLost();
}

void CompositorFrameSinkImpl::DidNotProduceFrame(const BeginFrameAck& ack) {
  support_->DidNotProduceFrame(ack);
}

void CompositorFrameSinkImpl::DidAllocateSharedBitmap(base::ReadOnlySharedMemoryRegion region,
                                                      const gpu::Mailbox& id) {
  // False means there is no bitmap manager or it did not take the id, for example a duplicate.
  // Unlike a refused frame, this closes the pipe without a reason code or text.
  if (!support_->DidAllocateSharedBitmap(std::move(region), id)) {
    compositor_frame_sink_receiver_.reset();
    OnClientConnectionLost();
  }
}

void CompositorFrameSinkImpl::DidDeleteSharedBitmap(const gpu::Mailbox& id) {
  support_->DidDeleteSharedBitmap(id);
}

void CompositorFrameSinkImpl::InitializeCompositorFrameSinkType(
    wirram::CompositorFrameSinkType type) {
  support_->InitializeCompositorFrameSinkType(type);
}

void CompositorFrameSinkImpl::OnClientConnectionLost() {
  closing_ = true;
  // Destroyed from a task: this may run inside one of this object's calls
  // (or a bundle's submission loop), which must not see it freed.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<CompositorFrameSinkImpl> sink, FrameSinkManagerImpl* manager,
                        FrameSinkId id) {
                       // If the sink was destroyed before this task runs, its id may already
                       // belong to a new sink, which must not be destroyed in its place. The check
                       // also makes a second posted task do nothing, and keeps the raw manager
                       // pointer unused once the sink is gone.
                       if (sink)
                         manager->DestroyCompositorFrameSink(id, base::DoNothing());
                     },
                     weak_factory_.GetWeakPtr(), frame_sink_manager_, support_->frame_sink_id()));
}

}  // namespace zell
