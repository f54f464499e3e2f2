#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_DETECTOR_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_DETECTOR_H_

#include <stdint.h>

#include <array>
#include <memory>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/tick_clock.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/zell/service/service_export.h"
#include "components/zell/service/surfaces/surface_observer.h"
#include "services/zell/public/wirram/compositing/video_detector_observer.wirram.h"
#include "wirra/public/cpp/bindings/pending_remote.h"
#include "wirra/public/cpp/bindings/remote_set.h"
#include "zell_common/surfaces/frame_sink_id.h"

namespace zell {

class SurfaceManager;

// Decides when a client plays video: its drawn frames damage at least
// 333x250 device-independent pixels at least 15 times a second for 3
// seconds. Observers learn that activity started, and that it ended once
// no such frame was drawn for a second. Detection runs only while someone
// observes.
class ZELL_SERVICE_EXPORT VideoDetector : public SurfaceObserver {
 public:
  static constexpr int32_t kMinDamageWidth = 333;
  static constexpr int32_t kMinDamageHeight = 250;
  static constexpr int32_t kMinFramesPerSecond = 15;
  static constexpr base::TimeDelta kVideoTimeout = base::Seconds(1);
  static constexpr base::TimeDelta kMinVideoDuration = base::Seconds(3);

  VideoDetector(const std::vector<FrameSinkId>& registered_frame_sink_ids,
                SurfaceManager* surface_manager,
                const base::TickClock* tick_clock,
                scoped_refptr<base::SequencedTaskRunner> task_runner = nullptr);
  VideoDetector(const VideoDetector&) = delete;
  VideoDetector& operator=(const VideoDetector&) = delete;
  ~VideoDetector() override;

  void AddObserver(wirra::PendingRemote<wirram::VideoDetectorObserver> observer);
  void OnFrameSinkIdRegistered(const FrameSinkId& frame_sink_id);
  void OnFrameSinkIdInvalidated(const FrameSinkId& frame_sink_id);
  bool video_is_playing_for_testing() const { return video_is_playing_; }

  // SurfaceObserver:
  void OnSurfaceWillBeDrawn(Surface* surface) override;

 private:
  class ClientInfo;

  void OnVideoActivityEnded();

  bool video_is_playing_ = false;
  const base::TickClock* const tick_clock_;
  base::OneShotTimer video_inactive_timer_;
  base::flat_map<FrameSinkId, std::unique_ptr<ClientInfo>> client_infos_;
  wirra::RemoteSet<wirram::VideoDetectorObserver> observers_;
  SurfaceManager* const surface_manager_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_DETECTOR_H_
