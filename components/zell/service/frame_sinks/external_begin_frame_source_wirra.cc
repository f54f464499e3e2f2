/*
 * Passes issued begin frames to the observing frame sinks and answers through a stored callback.
 * Sinks that report beginning the frame gather in pending_frame_sinks_ and leave it on finishing
 * or destruction, and no answer goes out while that set has entries. An ack from the display that
 * comes too early is kept in pending_ack_ until the last sink leaves. If no ack is stored by then
 * and the display cannot draw, an ack without damage is made from the last begin frame args.
 */
#include "components/zell/service/frame_sinks/external_begin_frame_source_wirra.h"

#include <utility>

#include "components/zell/service/display/display.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"

namespace zell {

ExternalBeginFrameSourceWirra::ExternalBeginFrameSourceWirra(
    FrameSinkManagerImpl* frame_sink_manager,
    wirra::PendingAssociatedReceiver<wirram::ExternalBeginFrameController> controller_receiver,
    uint32_t restart_id)
    : ExternalBeginFrameSource(this, restart_id), frame_sink_manager_(frame_sink_manager) {
  // An invalid receiver leaves the pipe unbound, and frames can then be issued only by direct
  // calls.
  if (controller_receiver.is_valid())
    receiver_.Bind(std::move(controller_receiver));
  frame_sink_manager_->AddObserver(this);
}

ExternalBeginFrameSourceWirra::~ExternalBeginFrameSourceWirra() {
  frame_sink_manager_->RemoveObserver(this);
  if (display_)
    display_->RemoveObserver(this);
}

void ExternalBeginFrameSourceWirra::SetDisplay(Display* display) {
  if (display_)
    display_->RemoveObserver(this);
  display_ = display;
  if (display_)
    display_->AddObserver(this);
}

void ExternalBeginFrameSourceWirra::IssueExternalBeginFrame(
    const BeginFrameArgs& args,
    bool force,
    IssueExternalBeginFrameCallback callback) {
  // Set before OnBeginFrame, because sinks can report back during that call and reports with
  // another source id are dropped.
  original_source_id_ = args.frame_id.source_id;
  OnBeginFrame(args);
  // Stored after delivery: a sink finishing inside OnBeginFrame may empty the set before the next
  // sink has begun, and with no callback set that cannot trigger an answer.
  pending_frame_callback_ = std::move(callback);
  if (force) {
    if (display_)
      display_->SetNeedsOneBeginFrame();
    MaybeProduceFrameCallback();
  }
}

void ExternalBeginFrameSourceWirra::OnDisplayDidFinishFrame(const BeginFrameAck& ack) {
  if (!pending_frame_callback_)
    return;
  if (pending_frame_sinks_.empty()) {
    DispatchFrameCallback(ack);
    return;
  }
  pending_ack_ = ack;
}

void ExternalBeginFrameSourceWirra::OnDisplayDestroyed() {
  // Clearing the pointer keeps SetDisplay and the destructor from calling RemoveObserver on a
  // destroyed display.
  display_ = nullptr;
}

void ExternalBeginFrameSourceWirra::OnDestroyedCompositorFrameSink(
    const FrameSinkId& frame_sink_id) {
  pending_frame_sinks_.erase(frame_sink_id);
  MaybeProduceFrameCallback();
}

void ExternalBeginFrameSourceWirra::OnFrameSinkDidBeginFrame(const FrameSinkId& frame_sink_id,
                                                             const BeginFrameArgs& args) {
  if (args.frame_id.source_id == original_source_id_)
    pending_frame_sinks_.insert(frame_sink_id);
}

void ExternalBeginFrameSourceWirra::OnFrameSinkDidFinishFrame(const FrameSinkId& frame_sink_id,
                                                              const BeginFrameArgs& args) {
  if (args.frame_id.source_id != original_source_id_)
    return;
  pending_frame_sinks_.erase(frame_sink_id);
  MaybeProduceFrameCallback();
}

void ExternalBeginFrameSourceWirra::MaybeProduceFrameCallback() {
  if (!pending_frame_sinks_.empty() || !pending_frame_callback_)
    return;
  if (pending_ack_) {
    // Copied and reset before dispatch, so that a callback which issues another frame does not
    // find this ack still stored.
    BeginFrameAck ack = *pending_ack_;
    pending_ack_.reset();
    DispatchFrameCallback(ack);
    return;
  }
  // With no display left, nothing will draw: answer now.
  if (!display_ || display_->IsRootFrameMissing() ||
      display_->HasPendingSurfaces(last_begin_frame_args_)) {
    DispatchFrameCallback(BeginFrameAck(last_begin_frame_args_.frame_id.source_id,
                                        last_begin_frame_args_.frame_id.sequence_number,
                                        /*has_damage=*/false));
  }
}

void ExternalBeginFrameSourceWirra::DispatchFrameCallback(const BeginFrameAck& ack) {
  frame_sink_manager_->DiscardPendingCopyOfOutputRequests(this);
  last_begin_frame_args_ = BeginFrameArgs();
  // Running the moved callback leaves the member null, so later finish reports return early.
  std::move(pending_frame_callback_).Run(ack);
}

}  // namespace zell
