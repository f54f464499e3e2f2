#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_FRAME_SINK_BUNDLE_IMPL_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_FRAME_SINK_BUNDLE_IMPL_H_

#include <stdint.h>

#include <memory>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/containers/flat_set.h"
#include "components/zell/service/service_export.h"
#include "services/zell/public/wirram/compositing/frame_sink_bundle.wirram.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"
#include "wirra/public/cpp/bindings/pending_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "zell_common/frame_sinks/begin_frame_source.h"
#include "zell_common/surfaces/frame_sink_bundle_id.h"

namespace zell {

class CompositorFrameSinkImpl;
class CompositorFrameSinkSupport;
class FrameSinkManagerImpl;

// A group of one client's frame sinks that submit in one message and get
// their acknowledgements, begin frames and returned resources in batches:
// one sink group per begin-frame source observes the source for its sinks
// and sends what they produce in one FlushNotifications.
//
// A batch keeps the groups it touches alive by source, not by pointer: a
// sink destroyed by its own refused submission may take its group with it.
class ZELL_SERVICE_EXPORT FrameSinkBundleImpl : public wirram::FrameSinkBundle {
 public:
  FrameSinkBundleImpl(FrameSinkManagerImpl* manager,
                      const FrameSinkBundleId& id,
                      wirra::PendingReceiver<wirram::FrameSinkBundle> receiver,
                      wirra::PendingRemote<wirram::FrameSinkBundleClient> client);
  FrameSinkBundleImpl(const FrameSinkBundleImpl&) = delete;
  FrameSinkBundleImpl& operator=(const FrameSinkBundleImpl&) = delete;
  ~FrameSinkBundleImpl() override;

  const FrameSinkBundleId& id() const { return id_; }

  void AddFrameSink(CompositorFrameSinkSupport* support);
  void RemoveFrameSink(CompositorFrameSinkSupport* support);
  void UpdateFrameSink(CompositorFrameSinkSupport* support, BeginFrameSource* old_source);
  void SetFrameSinkNeedsBeginFrame(uint32_t sink_id, bool needs_begin_frame);

  void EnqueueDidReceiveCompositorFrameAck(uint32_t sink_id,
                                           std::vector<ReturnedResource> resources);
  void EnqueueOnBeginFrame(uint32_t sink_id,
                           const BeginFrameArgs& args,
                           const base::flat_map<uint32_t, FrameTimingDetails>& details);
  void EnqueueReclaimResources(uint32_t sink_id, std::vector<ReturnedResource> resources);
  void SendOnBeginFramePausedChanged(uint32_t sink_id, bool paused);
  void SendOnCompositorFrameTransitionDirectiveProcessed(uint32_t sink_id, uint32_t sequence_id);

  size_t sink_group_count_for_testing() const { return sink_groups_.size(); }

  // wirram::FrameSinkBundle:
  void InitializeCompositorFrameSinkType(uint32_t sink_id,
                                         wirram::CompositorFrameSinkType type) override;
  void SetNeedsBeginFrame(uint32_t sink_id, bool needs_begin_frame) override;
  void Submit(std::vector<wirram::BundledFrameSubmissionPtr> submissions) override;
  void DidAllocateSharedBitmap(uint32_t sink_id,
                               base::ReadOnlySharedMemoryRegion region,
                               const gpu::Mailbox& id) override;

 private:
  class SinkGroup;

  CompositorFrameSinkImpl* GetFrameSink(uint32_t sink_id) const;
  CompositorFrameSinkSupport* GetFrameSinkSupport(uint32_t sink_id) const;
  SinkGroup* GetSinkGroup(uint32_t sink_id) const;
  void RemoveFromGroup(uint32_t sink_id, BeginFrameSource* source);
  void OnDisconnect();

  FrameSinkManagerImpl* const manager_;
  const FrameSinkBundleId id_;
  wirra::Receiver<wirram::FrameSinkBundle> receiver_;
  wirra::Remote<wirram::FrameSinkBundleClient> client_;
  base::flat_set<uint32_t> sinks_without_source_;
  base::flat_map<BeginFrameSource*, std::unique_ptr<SinkGroup>> sink_groups_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_FRAME_SINK_BUNDLE_IMPL_H_
