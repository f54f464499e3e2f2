#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_EXTERNAL_BEGIN_FRAME_SOURCE_WIRRA_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_EXTERNAL_BEGIN_FRAME_SOURCE_WIRRA_H_

#include <stdint.h>

#include <optional>

#include "base/containers/flat_set.h"
#include "components/zell/service/display/display_client.h"
#include "components/zell/service/frame_sinks/frame_sink_observer.h"
#include "components/zell/service/service_export.h"
#include "services/zell/privileged/wirram/compositing/external_begin_frame_controller.wirram.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/pending_associated_receiver.h"
#include "zell_common/frame_sinks/begin_frame_source.h"

namespace zell {

class Display;
class FrameSinkManagerImpl;

// The begin-frame source of a display driven from outside: each issued
// begin frame is answered with one acknowledgement once every frame sink
// that began it has finished and the display has drawn (or, when forced,
// at once with a negative ack if there is nothing to draw). Without a
// display a forced frame is answered with a negative ack too.
class ZELL_SERVICE_EXPORT ExternalBeginFrameSourceWirra : public wirram::ExternalBeginFrameController,
                                                         public DisplayObserver,
                                                         public ExternalBeginFrameSource,
                                                         public ExternalBeginFrameSourceClient,
                                                         public FrameSinkObserver {
 public:
  ExternalBeginFrameSourceWirra(
      FrameSinkManagerImpl* frame_sink_manager,
      wirra::PendingAssociatedReceiver<wirram::ExternalBeginFrameController> controller_receiver,
      uint32_t restart_id);
  ExternalBeginFrameSourceWirra(const ExternalBeginFrameSourceWirra&) = delete;
  ExternalBeginFrameSourceWirra& operator=(const ExternalBeginFrameSourceWirra&) = delete;
  ~ExternalBeginFrameSourceWirra() override;

  void SetDisplay(Display* display);

  // wirram::ExternalBeginFrameController:
  void IssueExternalBeginFrame(const BeginFrameArgs& args,
                               bool force,
                               IssueExternalBeginFrameCallback callback) override;

  // DisplayObserver:
  void OnDisplayDidFinishFrame(const BeginFrameAck& ack) override;
  void OnDisplayDestroyed() override;

  // ExternalBeginFrameSourceClient:
  void OnNeedsBeginFrames(bool needs_begin_frames) override {}

  // FrameSinkObserver:
  void OnDestroyedCompositorFrameSink(const FrameSinkId& frame_sink_id) override;
  void OnFrameSinkDidBeginFrame(const FrameSinkId& frame_sink_id,
                                const BeginFrameArgs& args) override;
  void OnFrameSinkDidFinishFrame(const FrameSinkId& frame_sink_id,
                                 const BeginFrameArgs& args) override;

 private:
  void MaybeProduceFrameCallback();
  void DispatchFrameCallback(const BeginFrameAck& ack);

  FrameSinkManagerImpl* const frame_sink_manager_;
  IssueExternalBeginFrameCallback pending_frame_callback_;
  wirra::AssociatedReceiver<wirram::ExternalBeginFrameController> receiver_{this};
  uint64_t original_source_id_ = 0;
  base::flat_set<FrameSinkId> pending_frame_sinks_;
  std::optional<BeginFrameAck> pending_ack_;
  Display* display_ = nullptr;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_EXTERNAL_BEGIN_FRAME_SOURCE_WIRRA_H_
