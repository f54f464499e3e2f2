#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_TEST_FRAME_SINK_TEST_HELPERS_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_TEST_FRAME_SINK_TEST_HELPERS_H_

#include <stdint.h>

#include <vector>

#include "base/containers/flat_map.h"
#include "base/unguessable_token.h"
#include "services/zell/privileged/wirram/compositing/display_private.wirram.h"
#include "services/zell/privileged/wirram/compositing/frame_sink_manager.wirram.h"
#include "services/zell/public/wirram/compositing/compositor_frame_sink.wirram.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "zell_common/frame_sinks/begin_frame_source.h"
#include "zell_common/surfaces/local_surface_id.h"
#include "zell_common/surfaces/surface_id.h"
#include "zell_common_frame/compositor_frame.h"

namespace zell {

// Records what the service tells a client's sink.
class RecordingCompositorFrameSinkClient : public wirram::CompositorFrameSinkClient {
 public:
  RecordingCompositorFrameSinkClient();
  ~RecordingCompositorFrameSinkClient() override;

  void DidReceiveCompositorFrameAck(std::vector<ReturnedResource> resources) override;
  void OnBeginFrame(const BeginFrameArgs& args,
                    const base::flat_map<uint32_t, FrameTimingDetails>& details) override;
  void OnBeginFramePausedChanged(bool paused) override;
  void ReclaimResources(std::vector<ReturnedResource> resources) override;
  void OnCompositorFrameTransitionDirectiveProcessed(uint32_t sequence_id) override;

  int ack_count = 0;
  std::vector<ReturnedResource> acked_resources;
  std::vector<ReturnedResource> reclaimed_resources;
  std::vector<BeginFrameArgs> begin_frames;
  base::flat_map<uint32_t, FrameTimingDetails> timing_details;
  std::vector<bool> paused_changes;
  std::vector<uint32_t> processed_directives;
};

// A host's display client that asks for nothing.
class NullHostDisplayClient : public wirram::DisplayClient {
 public:
  void CreateLayeredWindowUpdater(
      wirra::PendingReceiver<wirram::LayeredWindowUpdater> receiver) override {}
  void AddChildWindowToBrowser(gpu::SurfaceHandle child_window) override {}
};

// The host's ends of a root compositor frame sink and its display.
struct HostRootSinkEnds {
  HostRootSinkEnds();
  ~HostRootSinkEnds();

  // Parameters of a software-compositing root sink of `frame_sink_id`
  // whose pipes end here.
  wirra::StructPtr<wirram::RootCompositorFrameSinkParams> BindParams(
      const FrameSinkId& frame_sink_id);

  RecordingCompositorFrameSinkClient client;
  wirra::Receiver<wirram::CompositorFrameSinkClient> client_receiver{&client};
  wirra::AssociatedRemote<wirram::CompositorFrameSink> sink;
  wirra::AssociatedRemote<wirram::DisplayPrivate> display_private;
  NullHostDisplayClient display_client;
  wirra::Receiver<wirram::DisplayClient> display_client_receiver{&display_client};
};

// A begin-frame source driven by hand: Tick() sends NORMAL args one
// interval apart.
class ManualBeginFrameSource : public ExternalBeginFrameSource,
                               public ExternalBeginFrameSourceClient {
 public:
  ManualBeginFrameSource();
  ~ManualBeginFrameSource() override;

  // Sends args with the given frame time (and deadline one interval on).
  BeginFrameArgs Tick(base::TimeTicks frame_time,
                      base::TimeDelta interval = BeginFrameArgs::DefaultInterval());
  void OnNeedsBeginFrames(bool needs_begin_frames) override {}

 private:
  uint64_t sequence_number_ = BeginFrameArgs::kStartingFrameNumber;
};

// Local surface ids of one embedding.
class TestLocalIds {
 public:
  TestLocalIds() : token_(base::UnguessableToken::Create()) {}
  LocalSurfaceId Get(uint32_t parent, uint32_t child = 1) const {
    return LocalSurfaceId(parent, child, token_);
  }
  const base::UnguessableToken& token() const { return token_; }

 private:
  base::UnguessableToken token_;
};

// A frame of `size` with one pass, and the given frame token.
CompositorFrame MakeTestFrame(uint32_t frame_token = 1,
                              const gfx::Size& size = gfx::Size(20, 20));

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_TEST_FRAME_SINK_TEST_HELPERS_H_
