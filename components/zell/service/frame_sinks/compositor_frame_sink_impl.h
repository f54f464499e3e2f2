#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_COMPOSITOR_FRAME_SINK_IMPL_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_COMPOSITOR_FRAME_SINK_IMPL_H_

#include <memory>
#include <optional>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"
#include "components/zell/service/service_export.h"
#include "services/zell/public/wirram/compositing/compositor_frame_sink.wirram.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"
#include "wirra/public/cpp/bindings/pending_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "zell_common/surfaces/frame_sink_bundle_id.h"

namespace zell {

class FrameSinkManagerImpl;

// The IPC endpoint of a client's frame sink. A refused submission closes
// the connection with the result's number as reason code and its text as
// description; the frame sink manager then destroys this object from a
// posted task, never inside the call that refused. A
// sink that belongs to a bundle sends its notifications through the
// bundle.
class ZELL_SERVICE_EXPORT CompositorFrameSinkImpl : public wirram::CompositorFrameSink {
 public:
  CompositorFrameSinkImpl(FrameSinkManagerImpl* frame_sink_manager,
                          const FrameSinkId& frame_sink_id,
                          std::optional<FrameSinkBundleId> bundle_id,
                          wirra::PendingReceiver<wirram::CompositorFrameSink> receiver,
                          wirra::PendingRemote<wirram::CompositorFrameSinkClient> client);
  CompositorFrameSinkImpl(const CompositorFrameSinkImpl&) = delete;
  CompositorFrameSinkImpl& operator=(const CompositorFrameSinkImpl&) = delete;
  ~CompositorFrameSinkImpl() override;

  // wirram::CompositorFrameSink:
  void SetNeedsBeginFrame(bool needs_begin_frame) override;
  void SetWantsAnimateOnlyBeginFrames() override;
  void SubmitCompositorFrame(const LocalSurfaceId& local_surface_id,
                             CompositorFrame frame,
                             const std::optional<HitTestRegionList>& hit_test_region_list,
                             uint64_t submit_time) override;
  void SubmitCompositorFrameSync(const LocalSurfaceId& local_surface_id,
                                 CompositorFrame frame,
                                 const std::optional<HitTestRegionList>& hit_test_region_list,
                                 uint64_t submit_time,
                                 SubmitCompositorFrameSyncCallback callback) override;
  using wirram::CompositorFrameSink::SubmitCompositorFrameSync;
  void DidNotProduceFrame(const BeginFrameAck& ack) override;
  void DidAllocateSharedBitmap(base::ReadOnlySharedMemoryRegion region,
                               const gpu::Mailbox& id) override;
  void DidDeleteSharedBitmap(const gpu::Mailbox& id) override;
  void InitializeCompositorFrameSinkType(wirram::CompositorFrameSinkType type) override;

  CompositorFrameSinkSupport* support() { return support_.get(); }
  // The connection was closed (a refused submission or bitmap, or the
  // client went); the sink is destroyed from a posted task and takes
  // nothing more meanwhile.
  bool closing() const { return closing_; }

 private:
  class BundleClientProxy;

  void SubmitCompositorFrameInternal(const LocalSurfaceId& local_surface_id,
                                     CompositorFrame frame,
                                     std::optional<HitTestRegionList> hit_test_region_list,
                                     uint64_t submit_time,
                                     CompositorFrameSinkSupport::ReplyCallback callback);
  void OnClientConnectionLost();

  FrameSinkManagerImpl* const frame_sink_manager_;
  wirra::Remote<wirram::CompositorFrameSinkClient> compositor_frame_sink_client_;
  std::unique_ptr<BundleClientProxy> bundle_client_proxy_;
  wirra::Receiver<wirram::CompositorFrameSink> compositor_frame_sink_receiver_;
  std::unique_ptr<CompositorFrameSinkSupport> support_;
  bool closing_ = false;
  base::WeakPtrFactory<CompositorFrameSinkImpl> weak_factory_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_COMPOSITOR_FRAME_SINK_IMPL_H_
