#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_TEST_SERVICE_OVER_PIPES_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_TEST_SERVICE_OVER_PIPES_H_

#include <stdint.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/zell/service/display_embedder/server_shared_bitmap_manager.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/frame_sinks/test/fake_output_surface_provider.h"
#include "components/zell/service/frame_sinks/test/frame_sink_test_helpers.h"
#include "services/zell/privileged/wirram/compositing/display_private.wirram.h"
#include "services/zell/privileged/wirram/compositing/frame_sink_manager.wirram.h"
#include "services/zell/public/wirram/compositing/frame_sink_bundle.wirram.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "zell_common/surfaces/frame_sink_bundle_id.h"
#include "zell_common/surfaces/surface_range.h"

namespace zell {

class Display;

// The compositing service as a browser and its renderers reach it, over the
// generated bindings: a frame sink manager bound to the host's pipe, a root
// sink on a software display, and renderer sinks (alone or in bundles) that
// the host creates. Runs on the caller's task environment; Settle() runs
// what the pipes carry.
class ServiceOverPipes {
 public:
  static constexpr FrameSinkId kRootId{1, 1};

  // What a renderer's end of a sink sees.
  struct Renderer {
    Renderer(const FrameSinkId& id, std::optional<FrameSinkBundleId> bundle);
    ~Renderer();

    const FrameSinkId id;
    const std::optional<FrameSinkBundleId> bundle;
    TestLocalIds ids;
    RecordingCompositorFrameSinkClient client;
    wirra::Receiver<wirram::CompositorFrameSinkClient> receiver{&client};
    wirra::Remote<wirram::CompositorFrameSink> sink;
    // The reason code of the close, when the service closed the pipe.
    std::optional<uint32_t> closed_with;
  };

  // What a renderer's end of a bundle sees, per sink id.
  class Bundle : public wirram::FrameSinkBundleClient {
   public:
    Bundle();
    ~Bundle() override;

    void FlushNotifications(std::vector<wirram::BundledReturnedResourcesPtr> acks,
                            std::vector<wirram::BeginFrameInfoPtr> begin_frames,
                            std::vector<wirram::BundledReturnedResourcesPtr> reclaimed) override;
    void OnBeginFramePausedChanged(uint32_t sink_id, bool paused) override {}
    void OnCompositorFrameTransitionDirectiveProcessed(uint32_t sink_id,
                                                       uint32_t sequence_id) override {}

    wirra::Receiver<wirram::FrameSinkBundleClient> receiver{this};
    wirra::Remote<wirram::FrameSinkBundle> bundle;
    std::map<uint32_t, int> acks;
  };

  explicit ServiceOverPipes(const gfx::Size& display_size = gfx::Size(64, 64));
  ServiceOverPipes(const ServiceOverPipes&) = delete;
  ServiceOverPipes& operator=(const ServiceOverPipes&) = delete;
  ~ServiceOverPipes();

  // Runs every task that is due, and so what the pipes carry.
  static void Settle();

  // A bundle of the host's making, for the renderer of `id`'s client.
  Bundle* AddBundle(const FrameSinkBundleId& id);
  // A renderer sink the host registers and creates (a member of `bundle`
  // when given). With `under_root`, it gets the display's begin frames.
  Renderer* AddRenderer(const FrameSinkId& id,
                        bool under_root,
                        std::optional<FrameSinkBundleId> bundle = std::nullopt);

  // A new sink over new pipes for `renderer`, after the service closed
  // the last one (or while it is open: the host destroys it first).
  void Reconnect(Renderer* renderer);

  // A root frame of the display's size that embeds `embedded`.
  void SubmitRootFrame(const std::vector<SurfaceRange>& embedded);

  FrameSinkManagerImpl& manager() { return manager_; }
  wirram::FrameSinkManager* host() { return host_.get(); }
  wirram::DisplayPrivate* display_private() { return root_.display_private.get(); }
  Display* display();
  const gfx::Size& display_size() const { return display_size_; }

 private:
  const gfx::Size display_size_;
  ServerSharedBitmapManager bitmap_manager_;
  FakeOutputSurfaceProvider provider_;
  FrameSinkManagerImpl manager_;
  wirra::Remote<wirram::FrameSinkManager> host_;
  HostRootSinkEnds root_;
  TestLocalIds root_ids_;
  uint32_t root_frames_ = 0;
  void CreateSink(Renderer* renderer);

  std::vector<std::unique_ptr<Renderer>> renderers_;
  std::vector<std::unique_ptr<Bundle>> bundles_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_TEST_SERVICE_OVER_PIPES_H_
